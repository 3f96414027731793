/*
 * Passes the stored command line to the command registry each time the action is triggered.
 */
#include "app/CommandAction.h"

#include "framework/commands/Commands.h"

#include <QWidget>

CommandAction::CommandAction(const QString& cmd_, const QString& text, QWidget* parent)
    : QAction(text, parent), cmd(cmd_)
{
    setObjectName(text);
    // Being added to the parent lets the action's shortcut work there.
    if (parent)
        parent->addAction(this);
    connect(this, &QAction::triggered, this, &CommandAction::triggerdSlot);
}

CommandAction::~CommandAction() = default;

void CommandAction::triggerdSlot()
{
    runCommandLine(cmd);
}

void runCommandLine(const QString& line)
{
    Tarnel::Commands::Instance().Call(line.toLocal8Bit().toStdString());
}
