#pragma once
// One camera frame of the map, as the engine and the program share it: the
// engine's own frames and the program's frames implement the same table.
// A frame that does not know an answer gives the default below, and callers
// rely on those defaults.

#include "framework/camera/Camera.h"
#include "framework/core/GObject.h"
#include "framework/geometry/Point.h"
#include "framework/geometry/SE3.h"
#include "framework/geometry/SIM3.h"
#include "framework/image/GImage.h"

#include <cstdint>
#include <map>
#include <mutex>

namespace Tarnel {

// What links two frames; only the engine knows its content.
class FrameConnection {
public:
    virtual ~FrameConnection();
};

class MapFrame : public GObject {
public:
    MapFrame(std::uint64_t id, double timestamp);
    ~MapFrame() override;

    // A copy taken under the frame's lock.
    SIM3 pose() const;
    void setPose(const SIM3& pose);

    std::string type() override { return "InvalidFrame"; }

    virtual int cameraNum() { return 0; }
    virtual SE3 cameraPose(int /*idx*/) { return SE3(); }
    // Bits telling how the pictures of that camera are to be presented.
    virtual int imageChannels(int /*idx*/) { return 1; }
    virtual Camera camera(int /*idx*/) { return Camera(); }
    virtual GImage image(int /*idx*/, int /*channel*/) { return GImage(); }
    virtual bool setImage(const GImage& /*image*/, int /*idx*/) { return false; }
    virtual int reserved13() { return 0; }

    virtual int IMUNum() { return 0; }
    virtual SE3 IMUPose(int /*idx*/) { return SE3(); }
    virtual int reserved16() { return 0; }
    virtual int reserved17() { return 0; }
    virtual int reserved18() { return 0; }
    virtual int reserved19() { return 0; }
    virtual int reserved20() { return 0; }
    // Pitch, yaw, roll in degrees.
    virtual bool pitchYawRoll(Point3d& /*out*/, int /*idx*/) { return false; }
    virtual bool PYRSigma(Point3d& /*out*/, int /*idx*/) { return false; }

    virtual int GPSNum() { return 0; }
    virtual SE3 GPSPose(int /*idx*/) { return SE3(); }
    // Longitude, latitude in degrees, altitude in metres.
    virtual bool lonLatAlt(Point3d& /*out*/, int /*idx*/) { return false; }
    virtual bool lonLatAltSigma(Point3d& /*out*/, int /*idx*/) { return false; }
    // Earth-centred earth-fixed position in metres.
    virtual bool ecef(Point3d& /*out*/, int /*idx*/) { return false; }
    // Height above the take-off point, and its standard deviation.
    virtual bool height(Point2d& /*out*/, int /*idx*/) { return false; }

    virtual int featureNum() { return 0; }
    virtual int reserved30() { return 0; }
    virtual bool featurePixel(int /*idx*/, Point2d& /*out*/) { return false; }
    virtual int reserved32() { return 0; }
    virtual int reserved33() { return 0; }
    virtual bool featureColor(int /*idx*/, Point3_<unsigned char>& /*out*/) { return false; }
    // Inverse depth and its information (weight).
    virtual bool featureIDepth(int /*idx*/, Point2d& /*out*/) { return false; }
    virtual int reserved36() { return 0; }
    virtual GImage reserved37() { return GImage(); }
    virtual int reserved38() { return 0; }
    virtual int reserved39() { return 0; }
    virtual Point3d reserved40() { return Point3d(); }
    virtual int reserved41() { return 0; }
    // Map-point id to feature index.
    virtual bool observations(std::map<std::uint64_t, int>& /*out*/) { return false; }
    virtual int reserved43() { return 0; }
    virtual int reserved44() { return 0; }
    virtual int reserved45() { return 0; }
    virtual Point3d reserved46() { return Point3d(); }
    virtual Point3d reserved47() { return Point3d(); }
    // Connected frame id to the link between the two.
    virtual bool connections(std::map<std::uint64_t, SPtr<FrameConnection>>& /*out*/) { return false; }
    virtual int reserved49() { return 0; }
    virtual int reserved50() { return 0; }
    virtual int reserved51() { return 0; }
    virtual int reserved52() { return 0; }
    virtual int reserved53() { return 0; }
    virtual int reserved54() { return 0; }
    virtual int reserved55() { return 0; }
    // The pose's scale, read under the lock.
    virtual double scale();

    // Read directly by the 3D view and the engine; the pose only under _lock.
    const std::uint64_t _id;
    const double _timestamp;
    mutable std::mutex _lock;
    SIM3 _pose;
};

}  // namespace Tarnel
