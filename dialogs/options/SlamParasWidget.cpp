#include "dialogs/options/SlamParasWidget.h"

#include "dialogs/settings/NumericWidget.h"
#include "project/project/OrvaneProject.h"

SlamParasWidget::SlamParasWidget(const SPtr<OrvaneProject>& project, QWidget* parent)
    : SettingPage(parent)
    , project_(project)
{
    Tarnel::Config& store = project_->config();
    addRow(new NumericWidget(store, tr("nFeature"), "SLAM.nFeature", "", nullptr, 1000, 500, 4000, 1));
    addRow(new NumericWidget(store, tr("MaxOverlap"), "SLAM.MaxOverlap", "", nullptr, 0.95, 0.5, 1, 100));
    addRow(new NumericWidget(store, tr("LostRestart"), "SLAM.LostRestart", tr("s"), nullptr, 10, 0, 60, 1));
}

SlamParasWidget::~SlamParasWidget() = default;
