#include "project/files/FrameList.h"

#include "framework/config/NumberText.h"
#include "project/files/FramePaths.h"
#include "project/frame/OrvaneFrame.h"

QByteArray frameListLine(const OrvaneFrame& frame, const QString& projectFolder)
{
    std::string line = storedImagePath(frame._imagePath, projectFolder).toStdString();
    line += ',';
    line += Tarnel::RealToGeneralText(frame._timestamp, 10);
    for (double value : frame._gpsAttitude) {
        line += ',';
        line += Tarnel::RealToGeneralText(value, 10);
    }
    line += '\n';
    return QByteArray::fromStdString(line);
}
