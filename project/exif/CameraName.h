#pragma once
// The name frames group their camera under: images of one model, focal
// length and size share one calibration.

namespace Tarnel {
class Config;
}

// Stores "CameraName" as model_focal_widthxheight (blanks become '_'), from
// "Model" (default "Model"), "FocalLength", "ImageWidth" and "ImageHeight"
// (default 0): "CAM_1_4.5_4000x3000", or "Model_0_0x0" without any tags.
void composeCameraName(Tarnel::Config& store);
