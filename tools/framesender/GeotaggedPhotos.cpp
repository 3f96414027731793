/*
 * Turns a folder of JPEG files into packet headers by reading each file's metadata and picture
 * size; no pixels are decoded. The listing at the bottom feeds one path at a time to the photo
 * reader, which loads the metadata into a store of its own, so nothing carries over between
 * photos. Position and attitude are each taken whole or replaced whole by their fallback.
 */
#include "tools/framesender/GeotaggedPhotos.h"

#include "framework/config/Config.h"
#include "project/exif/ExifReader.h"
#include "project/frame/PictureFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImageReader>

#include <limits>

namespace orvane::framestream {

namespace {

constexpr double kUnknown = std::numeric_limits<double>::quiet_NaN();

// Leaves `value` untouched when the entry is missing, so a caller's starting value serves as its
// default.
bool readDouble(Tarnel::Config& store, const char* name, double& value)
{
    if (!store.doubleTable.Exist(name))
        return false;
    value = store.doubleTable.Get(name);
    return true;
}

GeotaggedPhoto readPhoto(const QString& path)
{
    GeotaggedPhoto photo;
    photo.path = path.toLocal8Bit().toStdString();
    Tarnel::Config store;
    ExifReader().readExifFile(photo.path, store);

    FrameFields& fields = photo.fields;
    fields.kind = PayloadKind::Jpeg;
    double latitude = kUnknown, longitude = kUnknown, altitude = kUnknown, height = kUnknown;
    // Altitude and height are read only once both coordinates are found; otherwise they stay NaN.
    // A latitude without a longitude has already overwritten its default, hence the reset in the
    // else branch.
    if (readDouble(store, "Latitude", latitude) && readDouble(store, "Longitude", longitude)) {
        readDouble(store, "Altitude", altitude);
        readDouble(store, "RelativeAltitude", height);
    } else {
        latitude = longitude = kUnknown;
    }
    fields.latitude = latitude;
    fields.longitude = longitude;
    fields.altitude = float(altitude);
    fields.height = float(height);

    double pitch = -90, yaw = 0, roll = 0;
    // The chain stops at the first missing angle, after earlier ones were stored. A photo with
    // pitch -45 but no yaw must go back to -90, 0, 0 rather than mix the two.
    if (!(readDouble(store, "CameraPitch", pitch) && readDouble(store, "CameraYaw", yaw) &&
          readDouble(store, "CameraRoll", roll))) {
        pitch = -90;
        yaw = roll = 0;
    }
    fields.pitch = float(pitch);
    fields.yaw = float(yaw);
    fields.roll = float(roll);

    double time = 0;
    // A zero timestamp counts as absent and falls through to the EXIF date. If that fails too,
    // `hasTime` stays false.
    if (readDouble(store, "Timestamp", time) && time != 0) {
        fields.time = time;
        photo.hasTime = true;
    } else if (store.stringTable.Exist("DateTime")) {
        // EXIF times are the camera's local time without a zone.
        const QDateTime taken = QDateTime::fromString(
            QString::fromStdString(store.stringTable.Get("DateTime")), "yyyy:MM:dd hh:mm:ss");
        if (taken.isValid()) {
            fields.time = double(taken.toMSecsSinceEpoch() / 1000);
            photo.hasTime = true;
        }
    }

    // Read as the JPEG it is named as, by that plug-in alone.
    QFile file;
    // Declared after `file` so that it is destroyed first, while its device still exists.
    QImageReader reader;
    const bool jpeg = openPictureFile(file, path.toLocal8Bit().toStdString()) &&
                      setAcceptedFormat(reader, file, {"jpeg"});
    const QSize size = jpeg ? reader.size() : QSize();
    // A side that does not fit 16 bits becomes 0 instead of wrapping: 70000 would otherwise be
    // sent as 4464. An unreadable picture, whose QSize is -1 by -1, gives 0 as well.
    fields.width = std::uint16_t(size.width() > 0 && size.width() <= 0xFFFF ? size.width() : 0);
    fields.heightPixels = std::uint16_t(size.height() > 0 && size.height() <= 0xFFFF ? size.height() : 0);
    fields.cameraName = store.GetString("CameraName", "DefaultCamera");
    return photo;
}

}  // namespace

std::vector<GeotaggedPhoto> readGeotaggedPhotos(const std::string& folder)
{
    const QDir dir(QString::fromLocal8Bit(folder.c_str()));
    const QStringList names = dir.entryList({"*.jpg", "*.jpeg"}, QDir::Files | QDir::Readable,
                                            QDir::Name | QDir::IgnoreCase);
    std::vector<GeotaggedPhoto> photos;
    for (const QString& name : names)
        photos.push_back(readPhoto(dir.filePath(name)));
    return photos;
}

}  // namespace orvane::framestream
