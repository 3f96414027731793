#pragma once
// One picture taken by the drone, as the program builds it from an image
// file or a received stream: capture time, image file, camera and a
// GPS/attitude record, answered through the frame interface the engine
// reads. The full picture is loaded from its file on first request and may
// be dropped again; a 128-pixel-wide thumbnail stays beside it.

#include "framework/core/MapFrame.h"
#include "project/frame/FrameImage.h"
#include "project/frame/GpsAttitudeVector.h"

#include <cstdint>
#include <string>

class OrvaneFrame : public Tarnel::MapFrame {
public:
    OrvaneFrame(std::uint64_t id, double timestamp);
    ~OrvaneFrame() override;

    std::string type() override { return "OrvaneFrame"; }
    // "GetImagePath" (std::string*), "GetGPS" (GpsAttitudeVector*, left alone
    // for an empty record) and "ReleaseImage" (argument unused).
    void call(const std::string& command, void* argument) override;

    int cameraNum() override { return 1; }
    int imageChannels(int idx) override;
    Tarnel::Camera camera(int idx) override;
    // idx 0 is the full picture, loaded first when empty; any other idx the
    // thumbnail. The channel is ignored.
    Tarnel::GImage image(int idx, int channel) override;
    bool setImage(const Tarnel::GImage& image, int idx) override;
    // The full picture while it is in memory; never reads the file.
    Tarnel::GImage loadedImage();

    int IMUNum() override;
    bool pitchYawRoll(Point3d& out, int idx) override;
    bool PYRSigma(Point3d& out, int idx) override;

    int GPSNum() override;
    bool lonLatAlt(Point3d& out, int idx) override;
    bool lonLatAltSigma(Point3d& out, int idx) override;
    bool ecef(Point3d& out, int idx) override;
    bool height(Point2d& out, int idx) override;

    // Set by the dataset that builds the frame, before it is shared; read
    // without locking afterwards.
    std::string _imagePath;  // local 8-bit encoding; empty for a received picture
    std::string _cameraName;
    Tarnel::Camera _camera;
    GpsAttitudeVector _gpsAttitude;

private:
    // A received picture cannot be read again, so it is never dropped.
    bool isLive() const { return _imagePath.empty(); }
    // Index of the pitch in the record when its attitude is usable, else -1.
    int attitudeIndex() const;
    bool readTriple(int first, Point3d& out) const;

    // Guarded by _lock.
    Tarnel::GImage _image;
    Tarnel::GImage _thumbnail;
};
