/*
 * Fills a settings page with three numeric rows bound to the project's store. Each row names its
 * key twice, once for the value and once for the engine's default, so the two must be changed
 * together.
 */
#include "dialogs/options/SlamParasWidget.h"

#include "dialogs/settings/NumericWidget.h"
#include "project/project/EngineDefaults.h"
#include "project/project/OrvaneProject.h"

SlamParasWidget::SlamParasWidget(const SPtr<OrvaneProject>& project, QWidget* parent)
    : SettingPage(parent)
    , project_(project)
{
    // The project must not be null, as its store is taken here at once.
    Tarnel::Config& store = project_->config();
    addRow(new NumericWidget(store, tr("nFeature"), "SLAM.nFeature", "", nullptr,
                             engineDefaultNumber("SLAM.nFeature"), 500, 4000, 1));
    addRow(new NumericWidget(store, tr("MaxOverlap"), "SLAM.MaxOverlap", "", nullptr,
                             engineDefaultNumber("SLAM.MaxOverlap"), 0.5, 1, 100));
    addRow(new NumericWidget(store, tr("LostRestart"), "SLAM.LostRestart", tr("s"), nullptr,
                             engineDefaultNumber("SLAM.LostRestart"), 0, 60, 1));
}

SlamParasWidget::~SlamParasWidget() = default;
