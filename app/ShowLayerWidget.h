#pragma once
// The layer tree: check boxes bound to integer variables of the process-wide
// store. A click writes the variable, sends "LayerUpdate <name>" through the
// command registry and emits signalStatusChanged, which the window forwards
// to its visualizer.

#include <QString>
#include <QTreeWidget>
#include <QTreeWidgetItem>

#include <string>

class ConfigQTreeItem : public QTreeWidgetItem {
public:
    // Created as the last child of parent (or top-level when none), checked
    // as the variable says: 0, 1 or 2 are Qt's check states; any other value
    // gives no check box. A variable at 2 lifts an unchecked parent to
    // partly checked.
    ConfigQTreeItem(const std::string& name, QTreeWidgetItem* parent, const QString& label, int type = 0,
                    int defaultValue = 2);
    ~ConfigQTreeItem() override;

    int* value;  // the store's integer, valid for the store's life
};

class ShowLayerWidget : public QTreeWidget {
    Q_OBJECT
public:
    explicit ShowLayerWidget(QWidget* parent = nullptr);
    ~ShowLayerWidget() override;

signals:
    void signalStatusChanged(QString name, int value);

public slots:
    void changedSlot(QTreeWidgetItem* item, int column);
    // Relabels the items in the language now installed; true.
    bool changeLanguage();

protected:
    void changeEvent(QEvent* event) override;
};
