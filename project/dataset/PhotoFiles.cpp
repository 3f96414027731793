#include "project/dataset/PhotoFiles.h"

#include "project/frame/OrvaneFrame.h"

#include <sys/stat.h>

namespace {

bool isFile(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

MissingPhotos findMissingPhotos(const std::vector<SPtr<OrvaneFrame>>& frames)
{
    MissingPhotos missing;
    for (const auto& frame : frames) {
        if (frame->_imagePath.empty() || isFile(frame->_imagePath))
            continue;
        if (missing.count++ == 0)
            missing.first = frame->_imagePath;
    }
    return missing;
}

bool anyPhotoReadable(const std::vector<SPtr<OrvaneFrame>>& frames, bool keepFirst)
{
    for (const auto& frame : frames) {
        if (frame->_imagePath.empty() || !frame->loadedImage().empty())
            return true;
        if (!isFile(frame->_imagePath) || frame->image(0, 0).empty())
            continue;
        if (!(keepFirst && frame == frames.front()))
            frame->call("ReleaseImage", nullptr);
        return true;
    }
    return false;
}
