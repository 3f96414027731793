#include "project/frame/OrvaneFrame.h"

#include "framework/util/Paths.h"
#include "project/frame/DecodeRun.h"
#include "project/frame/FrameImage.h"
#include "project/frame/OrvaneLog.h"
#include "project/frame/ThumbnailCache.h"

#include <QString>

#include <cmath>
#include <filesystem>
#include <mutex>

namespace {

// WGS-84 semi-axes squared, in square metres.
constexpr double equatorialSquared = 40680631590769.0;
constexpr double polarSquared = 40408299984659.16;

}  // namespace

OrvaneFrame::OrvaneFrame(std::uint64_t id, double timestamp)
    : MapFrame(id, timestamp), thumbnailKey_(ThumbnailCache::newKey())
{
}

OrvaneFrame::~OrvaneFrame()
{
    // What was read back of its thumbnail is of no use to anyone else.
    if (thumbnailFolder_ || !thumbnailBytes_.empty())
        ThumbnailCache::instance().forget(thumbnailKey_);
}

void OrvaneFrame::call(const std::string& command, void* argument)
{
    if (command == "GetImagePath") {
        if (argument)
            *static_cast<std::string*>(argument) = _imagePath;
    } else if (command == "ReleaseImage") {
        if (isLive())
            return;
        std::lock_guard<std::mutex> guard(_lock);
        _image.release();
    } else if (command == "GetGPS") {
        if (argument && !_gpsAttitude.empty())
            *static_cast<GpsAttitudeVector*>(argument) = _gpsAttitude;
    }
}

int OrvaneFrame::imageChannels(int /*idx*/)
{
    return 2;
}

Tarnel::Camera OrvaneFrame::camera(int /*idx*/)
{
    return _camera;
}

Tarnel::GImage OrvaneFrame::image(int idx, int /*channel*/)
{
    if (idx != 0) {
        {
            std::lock_guard<std::mutex> guard(thumbnailLock_);
            if (!_thumbnail.empty() || (!thumbnailFolder_ && thumbnailBytes_.empty()))
                return _thumbnail;
        }
        return ThumbnailCache::instance().get(thumbnailKey_, [this] { return readBackThumbnail(); });
    }
    std::lock_guard<std::mutex> guard(_lock);
    if (_image.empty()) {
        // Loading under the lock makes concurrent requests wait and then find
        // the picture loaded instead of reading the file twice.
        _image = readPicture(_imagePath);
        // A decode cut short by a stop request failed nobody.
        if (_image.empty() && !DecodeRun::stopRequested()) {
            orvaneLog().stream << tr("Failed to load image: %1")
                                      .arg(QString::fromLocal8Bit(_imagePath.c_str()))
                                      .toLocal8Bit()
                                      .constData();
            return Tarnel::GImage();
        }
    }
    return _image;
}

Tarnel::GImage OrvaneFrame::loadedImage()
{
    std::lock_guard<std::mutex> guard(_lock);
    return _image;
}

bool OrvaneFrame::setImage(const Tarnel::GImage& image, int idx)
{
    if (idx != 0) {
        std::lock_guard<std::mutex> guard(thumbnailLock_);
        _thumbnail = image;
        return true;
    }
    if (image.empty() && isLive())
        return false;
    std::lock_guard<std::mutex> guard(_lock);
    _image = image;
    return true;
}

void OrvaneFrame::setThumbnailFolder(SPtr<const std::string> folder)
{
    std::lock_guard<std::mutex> guard(thumbnailLock_);
    thumbnailFolder_ = std::move(folder);
}

void OrvaneFrame::setThumbnailBytes(std::string encoded)
{
    std::lock_guard<std::mutex> guard(thumbnailLock_);
    thumbnailBytes_ = std::move(encoded);
}

bool OrvaneFrame::holdsThumbnail()
{
    std::lock_guard<std::mutex> guard(thumbnailLock_);
    return !_thumbnail.empty() || !thumbnailBytes_.empty();
}

Tarnel::GImage OrvaneFrame::readBackThumbnail()
{
    SPtr<const std::string> folder;
    std::string encoded;
    {
        std::lock_guard<std::mutex> guard(thumbnailLock_);
        folder = thumbnailFolder_;
        encoded = thumbnailBytes_;
    }
    if (!encoded.empty())
        return thumbnailFromBytes(encoded);
    if (!folder || thumbnailFailed_.load())
        return Tarnel::GImage();
    const std::string file = *folder + "/" + Tarnel::getFileName(_imagePath);
    bool tooLarge = false;
    Tarnel::GImage thumbnail = readSavedThumbnail(file, tooLarge);
    if (tooLarge) {
        // No thumbnail the program saved: one is made from the photo, and
        // kept as the few KB a frame keeps, so it is made once.
        thumbnail = makeThumbnail(_imagePath);
        setThumbnailBytes(encodeThumbnail(thumbnail));
    }
    if (!thumbnail.empty() || DecodeRun::stopRequested())
        return thumbnail;
    // A project saved without this thumbnail simply has none; one that is
    // there and cannot be read is told once. Neither is looked for again.
    std::error_code error;
    if (!thumbnailFailed_.exchange(true) && !tooLarge && std::filesystem::exists(file, error))
        reportUnreadImage(file);
    return thumbnail;
}

std::optional<Tarnel::GImage> OrvaneFrame::thumbnailAtHand()
{
    {
        std::lock_guard<std::mutex> guard(thumbnailLock_);
        if (!_thumbnail.empty() || (!thumbnailFolder_ && thumbnailBytes_.empty()))
            return _thumbnail;
        if (thumbnailBytes_.empty() && thumbnailFailed_.load())
            return Tarnel::GImage();
    }
    return ThumbnailCache::instance().find(thumbnailKey_);
}

int OrvaneFrame::IMUNum()
{
    const size_t n = _gpsAttitude.size();
    return n == 11 || n == 12 || n == 14 ? 1 : 0;
}

int OrvaneFrame::attitudeIndex() const
{
    const GpsAttitudeVector& r = _gpsAttitude;
    switch (r.size()) {
    case 11:
        return r[8] < 20 ? 5 : -1;
    case 12:
        return r[9] < 20 ? 6 : -1;
    case 14:
        // Written as "not zero" so that a NaN sigma still counts as present.
        return !(r[11] == 0) ? 8 : -1;
    default:
        return -1;
    }
}

bool OrvaneFrame::readTriple(int first, Point3d& out) const
{
    if (first < 0)
        return false;
    out = Point3d(_gpsAttitude[first], _gpsAttitude[first + 1], _gpsAttitude[first + 2]);
    return true;
}

bool OrvaneFrame::pitchYawRoll(Point3d& out, int /*idx*/)
{
    return readTriple(attitudeIndex(), out);
}

bool OrvaneFrame::PYRSigma(Point3d& out, int /*idx*/)
{
    const int pitch = attitudeIndex();
    return readTriple(pitch < 0 ? -1 : pitch + 3, out);
}

int OrvaneFrame::GPSNum()
{
    return _gpsAttitude.size() >= 6 && _gpsAttitude[3] < 10 ? 1 : 0;
}

bool OrvaneFrame::lonLatAlt(Point3d& out, int /*idx*/)
{
    if (GPSNum() == 0)
        return false;
    out = Point3d(_gpsAttitude[0], _gpsAttitude[1], _gpsAttitude[2]);
    return _gpsAttitude[3] < 100;
}

bool OrvaneFrame::lonLatAltSigma(Point3d& out, int /*idx*/)
{
    const GpsAttitudeVector& r = _gpsAttitude;
    if (r.size() < 6)
        return false;
    // The 11-element layout holds one horizontal and one vertical sigma where
    // the others hold three; element 5 there is already the pitch.
    if (r.size() == 11)
        out = Point3d(r[3], r[3], r[4]);
    else
        out = Point3d(r[3], r[4], r[5]);
    return true;
}

bool OrvaneFrame::ecef(Point3d& out, int idx)
{
    Point3d lla;
    if (!lonLatAlt(lla, idx))
        return false;
    const double phi = lla.y * M_PI / 180.0;
    const double lambda = lla.x * M_PI / 180.0;
    const double h = lla.z;
    const double cosPhi = std::cos(phi), sinPhi = std::sin(phi);
    const double m = std::sqrt(equatorialSquared * cosPhi * cosPhi + polarSquared * sinPhi * sinPhi);
    const double horizontal = cosPhi * (equatorialSquared / m + h);
    out = Point3d(std::cos(lambda) * horizontal, std::sin(lambda) * horizontal,
                  sinPhi * (polarSquared / m + h));
    return true;
}

bool OrvaneFrame::height(Point2d& out, int /*idx*/)
{
    const size_t n = _gpsAttitude.size();
    if (n != 8 && n != 14)
        return false;
    out = Point2d(_gpsAttitude[6], _gpsAttitude[7]);
    return _gpsAttitude[7] < 100;
}
