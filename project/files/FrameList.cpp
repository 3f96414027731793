#include "project/files/FrameList.h"

#include "project/files/FramePaths.h"
#include "project/files/GeneralNumber.h"
#include "project/frame/OrvaneFrame.h"

QByteArray frameListLine(const OrvaneFrame& frame, const QString& projectFolder)
{
    std::string line = storedImagePath(frame._imagePath, projectFolder).toStdString();
    line += ',';
    line += generalNumber(frame._timestamp, 10);
    for (double value : frame._gpsAttitude) {
        line += ',';
        line += generalNumber(value, 10);
    }
    line += '\n';
    return QByteArray::fromStdString(line);
}
