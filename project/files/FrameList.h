#pragma once
// The frame list that goes with the script form of an image project
// ("imageLists.txt"): one line per frame, "<image>,<timestamp>,<record...>".

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <string_view>

class OrvaneFrame;

// One line, with its line feed. Numbers have at most ten significant
// digits, which is what the readers of this list have always been given.
QByteArray frameListLine(const OrvaneFrame& frame, const QString& projectFolder);

// Where the image path of a line ends: at the first comma after which only
// numbers follow, so a path that holds commas stays whole; else, for a
// hand-made line with other text among its numbers, at the first comma.
// npos for a line without a comma.
std::size_t frameListPathEnd(std::string_view line);
