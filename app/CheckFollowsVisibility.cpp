/*
 * Watches the widget's show and hide events and sets the action's check mark from them.
 */
#include "app/CheckFollowsVisibility.h"

#include <QAction>
#include <QEvent>
#include <QWidget>

CheckFollowsVisibility::CheckFollowsVisibility(QAction* action, QWidget* widget)
    : QObject(widget), action_(action), widget_(widget)
{
    widget->installEventFilter(this);
}

bool CheckFollowsVisibility::eventFilter(QObject* watched, QEvent* event)
{
    // isHidden tells explicit hiding only, so minimising leaves the mark.
    if (watched == widget_ && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
        action_->setChecked(!widget_->isHidden());
    return false;
}
