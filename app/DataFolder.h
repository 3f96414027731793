#pragma once
// Start-up helpers of the program: where its data folder is and which
// command-line argument names a file to open.

#include <QString>
#include <QStringList>

// Where the program's own data folder may lie, in search order, all found
// from the program's folder (absolute): "<program folder>/../data" (the build
// tree) and "<program folder>/../share/orvane/data" (an installed program).
// Never the working folder: a folder someone sent may hold a
// "data/Orvane.cfg" whose commands would run.
QStringList dataFolderCandidates(const QString& programFolder);

// The first candidate that is a folder holding a readable "Orvane.cfg", as
// the candidates give it; that file is parsed into the process-wide store.
// Empty, with nothing parsed, when none qualifies or the program's folder is
// unknown.
QString findDataFolder();

// The calibration program shipped beside the program: "<program folder>/
// Ombrel", or a bare "Ombrel" (searched along PATH) while the program's
// folder is unknown. Never one in the working folder, where a folder someone
// sent may hold a program of that name.
QString defaultCalibProgram();

// The last argument after the program name that holds no "=" and names
// something readable (a file or a folder); empty when none does.
QString fileArgument(const QStringList& arguments);
