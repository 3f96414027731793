#include "app/ShowLayerWidget.h"

#include "app/CommandAction.h"
#include "framework/config/Config.h"

ConfigQTreeItem::ConfigQTreeItem(const std::string& name, QTreeWidgetItem* parent, const QString& label, int type,
                                 int defaultValue)
    : QTreeWidgetItem(parent, QStringList(label), type)
    , value(&Tarnel::Config::Instance().GetInt(name, defaultValue))
{
    setToolTip(0, QString::fromLatin1(name.c_str()));
    if (treeWidget())
        setSelected(true);
    if (*value < 0 || *value > 2)
        return;
    setCheckState(0, Qt::CheckState(*value));
    if (*value == 2 && parent && parent->data(0, Qt::CheckStateRole).toInt() == 0)
        parent->setCheckState(0, Qt::PartiallyChecked);
}

ConfigQTreeItem::~ConfigQTreeItem() = default;

ShowLayerWidget::ShowLayerWidget(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderLabels({tr("Layers")});
    setHeaderHidden(true);
    auto* root = new ConfigQTreeItem("Root", nullptr, tr("Root"));
    auto* slam = new ConfigQTreeItem("SLAM.All", root, tr("SLAM"));
    new ConfigQTreeItem("SLAM.Frames", slam, tr("Frames"));
    new ConfigQTreeItem("SLAM.Trajectory", slam, tr("Trajectory"));
    new ConfigQTreeItem("SLAM.PointCloud", slam, tr("PointCloud"));
    new ConfigQTreeItem("SLAM.Connects", slam, tr("Connects"));
    new ConfigQTreeItem("SLAM.GPSOffset", slam, tr("GPS"));
    new ConfigQTreeItem("SLAM.CurrentFrame", slam, tr("CurrentFrame"));
    new ConfigQTreeItem("MainWindow.FrameStatus", root, tr("FrameStatus"));
    new ConfigQTreeItem("MainWindow.Terrain", root, tr("Terrain"));
    addTopLevelItem(root);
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
    const int state = int(item->checkState(column));
    *bound->value = state;
    const QString name = item->toolTip(0);
    runCommandLine("LayerUpdate " + name);
    emit signalStatusChanged(name, state);
}

bool ShowLayerWidget::changeLanguage()
{
    return false;
}
