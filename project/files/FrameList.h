#pragma once
// The frame list that goes with the script form of an image project
// ("imageLists.txt"): one line per frame, "<image>,<timestamp>,<record...>".

#include <QByteArray>
#include <QString>

class OrvaneFrame;

// One line, with its line feed. Numbers have at most ten significant
// digits, which is what the readers of this list have always been given.
QByteArray frameListLine(const OrvaneFrame& frame, const QString& projectFolder);
