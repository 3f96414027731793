/*
 * Collects what an image's tags say about its time, camera and position. The tags go into a store
 * first, and the values are then picked from it by name, with a default wherever a missing tag can
 * be tolerated.
 */
#include "project/dataset/ImageMetadata.h"

#include "framework/config/Config.h"
#include "project/exif/ExifReader.h"

#include <QDateTime>
#include <QString>

#include <initializer_list>

namespace {

// The text carries no time zone, so it is read in the machine's local one. Text in another format
// gives 0, the same value as no time at all.
double dateTimeSeconds(const std::string& text)
{
    const QDateTime local = QDateTime::fromString(QString::fromStdString(text), "yyyy:MM:dd hh:mm:ss");
    if (!local.isValid())
        return 0;
    return static_cast<double>(local.toMSecsSinceEpoch() / 1000);
}

// Present means read from the tags as a number, not merely looked up.
bool haveAll(Tarnel::Config& store, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        if (!store.doubleTable.Exist(name))
            return false;
    return true;
}

// The record has no markers, only positions: 6 values for the location, then 2 for the height and
// 6 for the attitude if present. A length of 8 thus means no attitude, 12 no height. Without a
// complete location it stays empty, even if the other tags exist.
GpsAttitudeVector recordOf(Tarnel::Config& store)
{
    if (!haveAll(store, {"Longitude", "Latitude", "Altitude"}))
        return {};
    GpsAttitudeVector record = {store.GetDouble("Longitude"), store.GetDouble("Latitude"),
                                store.GetDouble("Altitude"), store.GetDouble("LongitudeSigma", 5),
                                store.GetDouble("LatitudeSigma", 5), store.GetDouble("AltitudeSigma", 10)};
    if (haveAll(store, {"RelativeAltitude"}))
        record.insert(record.end(),
                      {store.GetDouble("RelativeAltitude"), store.GetDouble("RelativeAltitudeSigma", 10)});
    if (haveAll(store, {"CameraPitch", "CameraYaw", "CameraRoll"}))
        record.insert(record.end(), {store.GetDouble("CameraPitch"), store.GetDouble("CameraYaw"),
                                     store.GetDouble("CameraRoll"), store.GetDouble("CameraPitchSigma", 1),
                                     store.GetDouble("CameraYawSigma", 10), store.GetDouble("CameraRollSigma", 1)});
    return record;
}

}  // namespace

ImageMetadata readImageMetadata(const std::string& path)
{
    // A fresh store per image keeps one image's tags out of the next.
    Tarnel::Config store;
    ExifReader().readExifFile(path, store);

    ImageMetadata metadata;
    metadata.timestamp = store.GetDouble("Timestamp", 0);
    // 0 stands for a missing timestamp, so only then is the date text tried.
    if (metadata.timestamp == 0) {
        const std::string dateTime = store.GetString("DateTime", "");
        if (!dateTime.empty())
            metadata.timestamp = dateTimeSeconds(dateTime);
    }
    // Images without a camera name share this one, and so share one entry in the dataset's camera
    // table.
    metadata.cameraName = store.GetString("CameraName", "DefaultCamera");
    metadata.cameraParameters = store.GetString("CameraParameters", "");
    metadata.record = recordOf(store);
    return metadata;
}
