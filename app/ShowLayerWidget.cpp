/*
 * Builds a tree of check boxes from one static table, each starting from an integer in the
 * configuration store, and writes later changes of a box back to that integer. An item's tooltip
 * holds its variable's name and serves as the key afterwards: a changed box reads it to say which
 * layer changed, and a language change matches it against the table to find the new label.
 * Tooltips must therefore stay the untranslated names.
 */
#include "app/ShowLayerWidget.h"

#include "app/CommandAction.h"
#include "framework/config/Config.h"

#include <QEvent>
#include <QHash>
#include <QSignalBlocker>
#include <QTreeWidgetItemIterator>

namespace {

// The tree, parents first: each item's variable, its label (translated in
// this class's context) and its parent's variable.
struct Layer {
    const char* name;
    const char* label;
    const char* parent;
};
const Layer kLayers[] = {
    {"Root", QT_TRANSLATE_NOOP("ShowLayerWidget", "Root"), nullptr},
    {"SLAM.All", QT_TRANSLATE_NOOP("ShowLayerWidget", "SLAM"), "Root"},
    {"SLAM.Frames", QT_TRANSLATE_NOOP("ShowLayerWidget", "Frames"), "SLAM.All"},
    {"SLAM.Trajectory", QT_TRANSLATE_NOOP("ShowLayerWidget", "Trajectory"), "SLAM.All"},
    {"SLAM.PointCloud", QT_TRANSLATE_NOOP("ShowLayerWidget", "PointCloud"), "SLAM.All"},
    {"SLAM.Connects", QT_TRANSLATE_NOOP("ShowLayerWidget", "Connects"), "SLAM.All"},
    {"SLAM.GPSOffset", QT_TRANSLATE_NOOP("ShowLayerWidget", "GPS"), "SLAM.All"},
    {"SLAM.CurrentFrame", QT_TRANSLATE_NOOP("ShowLayerWidget", "CurrentFrame"), "SLAM.All"},
    {"MainWindow.FrameStatus", QT_TRANSLATE_NOOP("ShowLayerWidget", "FrameStatus"), "Root"},
    {"MainWindow.Terrain", QT_TRANSLATE_NOOP("ShowLayerWidget", "Terrain"), "Root"},
};

}  // namespace

ConfigQTreeItem::ConfigQTreeItem(const std::string& name, QTreeWidgetItem* parent, const QString& label, int type,
                                 int defaultValue)
    : QTreeWidgetItem(parent, QStringList(label), type)
    , value(&Tarnel::Config::Instance().GetInt(name, defaultValue))
{
    setToolTip(0, QString::fromLatin1(name.c_str()));
    // ShowLayerWidget adds Root to the tree only after all items are made, so its items have no
    // tree widget here and stay unselected.
    if (treeWidget())
        setSelected(true);
    if (*value < 0 || *value > 2)
        return;
    setCheckState(0, Qt::CheckState(*value));
    // With SLAM.All at 0 and SLAM.Frames at 2, adding Frames turns the SLAM box partly checked.
    // Only the direct parent is lifted, and its variable keeps the 0.
    if (*value == 2 && parent && parent->data(0, Qt::CheckStateRole).toInt() == 0)
        parent->setCheckState(0, Qt::PartiallyChecked);
}

ConfigQTreeItem::~ConfigQTreeItem() = default;

ShowLayerWidget::ShowLayerWidget(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderLabels({tr("Layers")});
    setHeaderHidden(true);
    QHash<QString, QTreeWidgetItem*> items;
    // A parent is looked up among the items already made, so a row placed before its parent would
    // get a null parent and never join the tree.
    for (const Layer& layer : kLayers)
        items.insert(layer.name, new ConfigQTreeItem(layer.name, items.value(layer.parent), tr(layer.label)));
    addTopLevelItem(items.value("Root"));
    expandAll();
    // Connected last, so building the tree sends nothing.
    connect(this, &QTreeWidget::itemChanged, this, &ShowLayerWidget::changedSlot);
}

ShowLayerWidget::~ShowLayerWidget() = default;

void ShowLayerWidget::changedSlot(QTreeWidgetItem* item, int column)
{
    auto* bound = dynamic_cast<ConfigQTreeItem*>(item);
    if (!bound)
        return;
    // The integer is written before the command and the signal go out, so a handler that reads the
    // store finds the new state, such as 0 after a box is cleared.
    const int state = int(item->checkState(column));
    *bound->value = state;
    const QString name = item->toolTip(0);
    runCommandLine("LayerUpdate " + name);
    emit signalStatusChanged(name, state);
}

bool ShowLayerWidget::changeLanguage()
{
    // A new label is no click: nothing is written or sent.
    const QSignalBlocker quiet(this);
    setHeaderLabels({tr("Layers")});
    for (QTreeWidgetItemIterator it(this); *it; ++it) {
        for (const Layer& layer : kLayers) {
            if ((*it)->toolTip(0) == QLatin1String(layer.name))
                (*it)->setText(0, tr(layer.label));
        }
    }
    return true;
}

void ShowLayerWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        changeLanguage();
    QTreeWidget::changeEvent(event);
}
