#include "project/files/SaveFile.h"

#include "framework/util/ReplaceFile.h"

bool replaceFileContents(const QString& path, const QByteArray& bytes)
{
    return Tarnel::replaceFile(path.toLocal8Bit().toStdString(), bytes.toStdString());
}
