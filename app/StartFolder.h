#pragma once
// Where the Open dialog starts.

#include <QString>

// The file opened last when there is one, else the user's projects folder
// ("MainWindow.CreateFolder"), where new projects are made: never the
// working folder, which is wherever the program happened to be started.
QString openDialogStart(const QString& lastOpenFile);
