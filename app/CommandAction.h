#pragma once
// A menu or tool-bar entry that runs a command line through the command
// registry when triggered, so menus, scripts and other threads all reach the
// window the same way.

#include <QAction>
#include <QString>

class CommandAction : public QAction {
    Q_OBJECT
public:
    // The object name is the text; a given parent gets the action added.
    CommandAction(const QString& cmd, const QString& text, QWidget* parent = nullptr);
    ~CommandAction() override;

    QString cmd;

public slots:
    void triggerdSlot();
};

// Runs one command line (local 8-bit encoding) through the registry; an
// unregistered command does nothing.
void runCommandLine(const QString& line);
