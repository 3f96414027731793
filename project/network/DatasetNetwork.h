#pragma once
// The live dataset: a TCP client of a peer that streams the drone's pictures
// with their position and attitude. A receive thread, running from open()
// until the dataset stops, connects (and reconnects), reads packets, turns
// each picture into an OrvaneFrame, hands it to the receiver at once and
// queues it for grabFrame(), which tells the receiver of each frame taken.

#include "framework/camera/Camera.h"
#include "framework/config/Config.h"
#include "project/dataset/OrvaneDataset.h"
#include "project/decoder/CDecoder.h"
#include "project/network/FramePacketHeader.h"
#include "project/network/LiveFrameQueue.h"
#include "project/network/NetworkCamera.h"
#include "project/network/PictureHeaders.h"
#include "project/network/StreamQuiet.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class OrvaneFrame;
class PeerConnection;

class DatasetNetwork : public OrvaneDataset {
    Q_DECLARE_TR_FUNCTIONS(DatasetNetwork)
public:
    DatasetNetwork();
    // Stops the receive thread first.
    ~DatasetNetwork() override;

    std::string type() override { return "DatasetNetwork"; }
    bool isOpened() override { return true; }
    // The oldest frame not yet taken; empty when none waits. The receiver
    // is told of a frame taken with a FrameTakenEvent, on the caller's
    // thread.
    SPtr<Tarnel::MapFrame> grabFrame() override;
    // Reads "Dataset.IP" and "Dataset.Port" from a project file (XML or
    // script form) and starts receiving; false, logged, when the file cannot
    // be read or its port is not one from 1 to 65535. Opening again restarts
    // the receive thread with the new address.
    bool open(const std::string& path) override;
    // The same from the variables its project has read from the file.
    bool openProject(const std::string& path, const ProjectContents& contents) override;
    bool isOnline() override { return true; }
    // Frames go to `handle` on the receive thread as they arrive; frames
    // taken by grabFrame are told of on its caller's thread.
    bool setObjectHandle(Tarnel::GObjectHandle* handle) override;
    // The link's state as last told ("Waiting for the stream at ...",
    // connected, dropped, with the count of fruitless connections in a row)
    // and the frames produced and skipped so far.
    LiveStatus liveStatus() override;

    // Ends the receive thread at once, whatever it is waiting for.
    void stop();
    // The receive thread reads what has arrived, then hands out the frames
    // of the pictures the decoder holds, as when the stream goes quiet, and
    // goes on with the stream; returns once they are out, or after a few
    // seconds. Any thread but the receive thread.
    void handOutHeldFrames() override;

    // Turns one packet into frames; true when at least one was produced.
    // Pictures of every payload kind are held to one pixel limit,
    // "Dataset.MaxPixels" as the project file and the program set it.
    // Called by the receive thread only.
    bool handlePacket(const FramePacketHeader& header, const QByteArray& payload);
    // The stream ended: frames for every picture the decoder still holds.
    // Called by the receive thread only.
    void endOfStream();
    // The stream went quiet: frames for the pictures the decoder holds,
    // while the stream may go on: those of the access unit in progress when
    // `unit`, else those held for reordering. Called by the receive thread
    // only.
    void handOutHeldPictures(bool unit);

private:
    // Starts receiving from the address the variables name; `path` names
    // the project file in the log.
    bool start(const std::string& path);
    void run();
    // An H.264 payload gives the pictures the decoder finished; each frame
    // takes the header of the packet in which its picture began.
    bool handleH264(const FramePacketHeader& header, const QByteArray& payload);
    CDecoder::PictureSink h264Frames(const FramePacketHeader& fallback);
    void produceFrame(const FramePacketHeader& header, const Tarnel::GImage& picture);
    void updateCamera(const QString& key);
    // Keeps a change of the link for liveStatus() and, when `log`, logs it.
    void announce(const QString& link, bool log);
    // Whether another thread waits for the held frames.
    bool handOutAsked();
    // Every hand-out asked so far is done; from now on one is asked only
    // while `connected` (unconnected, the decoder holds nothing).
    void handOutsDone(bool connected);

    std::atomic<Tarnel::GObjectHandle*> receiver_{nullptr};
    std::thread thread_;
    std::unique_ptr<PeerConnection> peer_;
    std::string peerAddress_;
    std::uint16_t peerPort_ = 1212;
    Tarnel::Config variables_;

    // The receive thread's own.
    Tarnel::Camera camera_;
    QString cameraKey_;
    NetworkCameras cameras_;
    CDecoder decoder_;
    PictureHeaders h264Headers_;
    StreamQuiet quiet_;
    std::int64_t packetNumber_ = 0;
    std::uint64_t frameCounter_ = 0;

    std::atomic<bool> stop_{false};
    // Guards the frames waiting for the run and the counts of frames
    // produced and of frames skipped before anybody took them.
    std::mutex queueLock_;
    LiveFrameQueue waiting_;
    std::uint64_t received_ = 0;
    std::uint64_t skipped_ = 0;
    // UTF-8: implicitly shared text would be shared across threads.
    std::mutex linkLock_;
    std::string link_;
    // Guards the hand-outs asked by other threads and done by the receive
    // thread, and whether it is connected (its peer_ is alive while it is).
    std::mutex handOutLock_;
    std::condition_variable handedOut_;
    std::uint64_t handOutsAsked_ = 0;
    std::uint64_t handOutsDone_ = 0;
    bool handOutConnected_ = false;
};

#ifdef __clang__
#pragma clang diagnostic push
// The entry returns a C++ type: it is looked up by name, and only C++ code
// that knows the type calls it.
#pragma clang diagnostic ignored "-Wreturn-type-c-linkage"
#endif
// The creator the dataset table holds under "net"; also the entry a dataset
// plug-in for "net" would export.
extern "C" SPtr<Tarnel::Dataset> createDatasetnet();
#ifdef __clang__
#pragma clang diagnostic pop
#endif
