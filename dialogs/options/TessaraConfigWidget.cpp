/*
 * Fills a settings page with three rows of named choices and three numeric rows, all bound to the
 * project's store. The numeric rows take their defaults from the engine under the row's own key;
 * the choice rows are given none here.
 */
#include "dialogs/options/TessaraConfigWidget.h"

#include "dialogs/settings/NumericWidget.h"
#include "dialogs/settings/TypeWidget.h"
#include "project/project/EngineDefaults.h"
#include "project/project/OrvaneProject.h"

TessaraConfigWidget::TessaraConfigWidget(const SPtr<OrvaneProject>& project, QWidget* parent)
    : SettingPage(parent)
    , project_(project)
{
    // Needs a project that is not null; project_ then keeps it, and so this store, alive as long
    // as the page.
    Tarnel::Config& store = project_->config();
    // Coordinate systems and blenders are shown by their names in the
    // user's language; the warp modes' names are the same in every one.
    addRow(new TypeWidget(store, tr("Coordinate"), "Tessara.Coordinate",
                          {QT_TR_NOOP("GCJ"), QT_TR_NOOP("GPS"), QT_TR_NOOP("BAIDU")}, nullptr,
                          "TessaraConfigWidget"));
    addRow(new TypeWidget(store, tr("WarpMode"), "Tessara.WarpMode", {"DLT", "MDLT"}, nullptr));
    // QT_TR_NOOP only marks the names for translation and leaves them as they are; the context
    // passed last must match this class's name for their translations to be found.
    addRow(new TypeWidget(store, tr("Blender"), "Tessara.Blender",
                          {QT_TR_NOOP("Multiband"), QT_TR_NOOP("Simple"), QT_TR_NOOP("SeamMultiband")}, nullptr,
                          "TessaraConfigWidget"));
    addRow(new NumericWidget(store, tr("MaxZoom"), "Tessara.MaxZoom", "", nullptr,
                             engineDefaultNumber("Tessara.MaxZoom"), 15, 21, 1));
    addRow(new NumericWidget(store, tr("CacheMB"), "Tessara.CacheMB", "MB", nullptr,
                             engineDefaultNumber("Tessara.CacheMB"), 200, 4000, 1));
    // The label is shorter than the key, so the key cannot be derived from it.
    addRow(new NumericWidget(store, tr("FittingThreshold"), "Tessara.PlaneFittingThreshold", tr("m"), nullptr,
                             engineDefaultNumber("Tessara.PlaneFittingThreshold"),
                             0.1, 30, 10));
}

TessaraConfigWidget::~TessaraConfigWidget() = default;
