#pragma once
// One picture taken by the drone, as the program builds it from an image
// file or a received stream: capture time, image file, camera and a
// GPS/attitude record, answered through the frame interface the engine
// reads. The full picture is loaded from its file on first request and may
// be dropped again. The 128-pixel-wide thumbnail is either held by the frame
// or read back when asked for, from a thumbnail file or from a few KB of
// encoded bytes the frame keeps, through the process's bounded thumbnail
// cache: memory does not grow by a thumbnail per frame.

#include "framework/core/MapFrame.h"
#include "project/frame/FrameImage.h"
#include "project/frame/FrameRecord.h"
#include "project/frame/GpsAttitudeVector.h"

#include <QCoreApplication>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

// The record's fields are set by the dataset that builds the frame, before
// it is shared, and read without locking afterwards.
class OrvaneFrame : public Tarnel::MapFrame, public FrameRecord {
    Q_DECLARE_TR_FUNCTIONS(OrvaneFrame)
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
    // thumbnail, held or read back. The channel is ignored. Asking for the
    // thumbnail never waits for a full picture being loaded.
    Tarnel::GImage image(int idx, int channel) override;
    // idx 0 replaces the full picture; any other idx sets a thumbnail the
    // frame holds, which wins over where it would be read back from.
    bool setImage(const Tarnel::GImage& image, int idx) override;
    // The full picture while it is in memory; never reads the file.
    Tarnel::GImage loadedImage();

    // Where the thumbnail is read back from when the frame holds none; set
    // by the dataset before the frame is shared. Either the picture file of
    // the image's own file name in a folder (the "thumbnail" folder saved
    // beside a project; its text shared by the project's frames; a missing
    // file gives no thumbnail, one larger than a thumbnail is made again
    // from the photo), or the bytes of an encoded picture, which the frame
    // keeps.
    void setThumbnailFolder(SPtr<const std::string> folder);
    void setThumbnailBytes(std::string encoded);
    // Whether the frame holds its thumbnail, as a picture or as encoded
    // bytes; a thumbnail file is only known once it is read.
    bool holdsThumbnail();
    // The thumbnail when it can be had without reading or decoding: held by
    // the frame, kept in the thumbnail cache, or known to be none. Nothing
    // when it has yet to be read back (image(1, 0) reads it).
    std::optional<Tarnel::GImage> thumbnailAtHand();

    int IMUNum() override;
    bool pitchYawRoll(Point3d& out, int idx) override;
    bool PYRSigma(Point3d& out, int idx) override;

    int GPSNum() override;
    bool lonLatAlt(Point3d& out, int idx) override;
    bool lonLatAltSigma(Point3d& out, int idx) override;
    bool ecef(Point3d& out, int idx) override;
    bool height(Point2d& out, int idx) override;

private:
    // A received picture cannot be read again, so it is never dropped.
    bool isLive() const { return _imagePath.empty(); }
    // Index of the pitch in the record when its attitude is usable, else -1.
    int attitudeIndex() const;
    bool readTriple(int first, Point3d& out) const;

    Tarnel::GImage readBackThumbnail();

    // Guarded by _lock.
    Tarnel::GImage _image;

    // Guarded by thumbnailLock_, not _lock, which is held while the full
    // picture is read from its file.
    std::mutex thumbnailLock_;
    Tarnel::GImage _thumbnail;
    SPtr<const std::string> thumbnailFolder_;
    std::string thumbnailBytes_;
    // The thumbnail cache's key for this frame.
    const std::uint64_t thumbnailKey_;
    // A thumbnail file that is not there or could not be read is not read
    // again.
    std::atomic<bool> thumbnailFailed_{false};
};
