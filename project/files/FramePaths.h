#pragma once
// How a frame's image is named in the project files written beside it.

#include <QByteArray>
#include <QString>

#include <string>

// The image path (local 8-bit encoding) as UTF-8, with the project folder
// replaced by "." for images below it, so a project folder can be moved
// with its images. Other paths stay as they are.
QByteArray storedImagePath(const std::string& imagePath, const QString& projectFolder);
