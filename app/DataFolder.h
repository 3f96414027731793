#pragma once
// Start-up helpers of the program: where its data folder is and which
// command-line argument names a file to open.

#include <QString>
#include <QStringList>

// The first of "data", "../data", "../Orvane/data", "../OrvaneGUI/data",
// "../Orvane3/data", "<program folder>/../data" and, for an installed
// program, "<program folder>/../share/orvane/data" that holds a readable
// "Orvane.cfg", exactly as written (relative ones stay relative to the
// working folder); that file is parsed into the process-wide store. Empty,
// with nothing parsed, when none qualifies.
QString findDataFolder();

// The last argument after the program name that holds no "=" and names
// something readable (a file or a folder); empty when none does.
QString fileArgument(const QStringList& arguments);
