/*
 * Converts through QString, passing the length rather than relying on a NUL.
 */
#include "project/files/PathEncoding.h"

#include <QByteArray>
#include <QString>

std::string localPathFromUtf8(const std::string& utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<int>(utf8.size())).toLocal8Bit().toStdString();
}
