/*
 * Hands its command line to runCommandLine from the mouse press handler.
 */
#include "app/CommandPushButton.h"

#include "app/CommandAction.h"

CommandPushButton::CommandPushButton(const QString& cmd_, QWidget* parent) : QPushButton(parent), cmd(cmd_) {}

CommandPushButton::~CommandPushButton() = default;

void CommandPushButton::mousePressEvent(QMouseEvent* event)
{
    // First, so the button is already down when the command runs.
    QPushButton::mousePressEvent(event);
    runCommandLine(cmd);
}
