#pragma once
// Keeps a checkable action's check mark equal to a widget's visibility, so a
// dock or tool bar that the user closes directly unticks its menu entry.
// Only hiding by the user or by the program counts: a widget that is merely
// not shown because its window is minimised keeps its mark.

#include <QObject>

class QAction;
class QWidget;

class CheckFollowsVisibility : public QObject {
public:
    // Lives as long as the widget.
    CheckFollowsVisibility(QAction* action, QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* action_;
    QWidget* widget_;
};
