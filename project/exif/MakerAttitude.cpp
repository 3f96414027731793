#include "project/exif/MakerAttitude.h"

#include "framework/config/Config.h"
#include "project/exif/XmpNumber.h"

#include <cmath>
#include <string>

namespace {

// DJI attributes are plain reals; an empty text takes the default, which
// points the camera straight down.
void applyDji(Tarnel::Config& store)
{
    const struct {
        const char* attribute;
        const char* key;
        double fallback;
    } rules[] = {
        {"drone-dji:GimbalPitchDegree", "CameraPitch", -90},
        {"drone-dji:GimbalYawDegree", "CameraYaw", 90},
        {"drone-dji:GimbalRollDegree", "CameraRoll", 0},
        {"drone-dji:RelativeAltitude", "RelativeAltitude", 0},
    };
    for (const auto& rule : rules)
        if (store.Exist(rule.attribute))
            store.doubleTable.Get(rule.key) = store.GetDouble(rule.attribute, rule.fallback);

    // Some gimbals report a level camera as rolled half a turn.
    if (store.Exist("drone-dji:GimbalRollDegree")) {
        double& roll = store.doubleTable.Get("CameraRoll");
        if (std::abs(180 - std::abs(roll)) < 10)
            roll += 180;
    }
}

// Parrot and Xaircraft write Pix4D camera attributes, numbers or fractions;
// their pitch counts from the horizon and Parrot's yaw from east.
void applyPix4d(Tarnel::Config& store, double yawOffset)
{
    const struct {
        const char* attribute;
        double offset;
        const char* keys[2];
    } rules[] = {
        {"Camera:Pitch", -90, {"CameraPitch"}},
        {"Camera:Yaw", yawOffset, {"CameraYaw"}},
        {"Camera:Roll", 0, {"CameraRoll"}},
        {"Camera:GPSXYAccuracy", 0, {"LongitudeSigma", "LatitudeSigma"}},
        {"Camera:GPSZAccuracy", 0, {"AltitudeSigma"}},
    };
    for (const auto& rule : rules) {
        if (!store.Exist(rule.attribute))
            continue;
        // A text that is no number leaves the key unwritten.
        const auto number = parseXmpNumber(store.GetString(rule.attribute, ""));
        if (!number)
            continue;
        for (const char* key : rule.keys)
            if (key)
                store.doubleTable.Get(key) = *number + rule.offset;
    }
}

}  // namespace

void applyMakerAttitude(Tarnel::Config& store)
{
    // The tag itself, not the environment fallback of a string lookup.
    const std::string make = store.stringTable.Exist("Make") ? store.stringTable.Get("Make") : std::string();
    if (make == "DJI")
        applyDji(store);
    else if (make == "Parrot")
        applyPix4d(store, 90);
    else if (make == "Xaircraft")
        applyPix4d(store, 0);
}
