#pragma once
// Drone makers write the gimbal attitude, the height above the take-off
// point and the position accuracies as XMP attributes, each in its own way;
// this turns them into the keys the image dataset builds a frame from.

namespace Tarnel {
class Config;
}

// For the makes "DJI", "Parrot" and "Xaircraft" (exact text of "Make"):
// "CameraPitch", "CameraYaw", "CameraRoll", and "RelativeAltitude" (DJI) or
// "LongitudeSigma", "LatitudeSigma", "AltitudeSigma" (the others), each from
// its attribute when the store has it. Any other make changes nothing.
void applyMakerAttitude(Tarnel::Config& store);
