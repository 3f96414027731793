#pragma once
// Makes the frame panel's pictures on a thread of its own, so that the GUI
// thread never converts or scales a full picture: it takes a finished set
// of panel-sized pictures, one per camera. Requests wait in one place and
// finished sets in another, each newer one replacing the one waiting, so a
// burst of frames costs the work of the newest and holds no more memory.
//
// A frame's pictures are never taken from it or put into it: what it holds
// stays for whatever work is still queued with it. The pictures come from
// what the frame holds, from what it held when it arrived, or, for a photo
// that holds none, from its file.

#include "framework/core/MapFrame.h"
#include "framework/image/GImage.h"
#include "project/threads/CoalescingWorker.h"
#include "project/threads/QueuedOnce.h"

#include <QImage>
#include <QObject>
#include <QSize>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

class OrvaneFrame;

class PanelPictures {
public:
    struct Set {
        SPtr<Tarnel::MapFrame> frame;
        // By camera; null where the camera has nothing to show.
        std::vector<QImage> pictures;
    };

    // `ready` runs on the thread of `context` after a set is finished; the
    // context must outlive this object, which waits for the picture being
    // made when it goes.
    PanelPictures(QObject* context, std::function<void()> ready);
    // Asks the picture being made to stop, and waits for it.
    ~PanelPictures();

    // Any thread. The pictures of a frame to be shown: the frame is asked
    // for them on the worker; a photo that holds no picture is read from
    // its file, and the frame is left as it was.
    void request(const SPtr<Tarnel::MapFrame>& frame);
    // Any thread; for frames as they arrive from a run or a stream, while
    // work may still be queued with them. Only what the photo holds at this
    // moment is used, never its file: once the engine let go of its picture,
    // the panel shows its thumbnail, so that no photo is read twice.
    void arrived(const SPtr<OrvaneFrame>& frame);
    // The finished set of `frame`, when it is the newest; it is handed out
    // once.
    std::optional<Set> take(const SPtr<Tarnel::MapFrame>& frame);
    // Forgets what waits and what is being made.
    void forget();
    // Pictures are scaled to fit within this size (any thread).
    void setBound(const QSize& bound);

private:
    struct Request {
        SPtr<Tarnel::MapFrame> frame;
        bool arrived = false;
        Tarnel::GImage held;  // arrived: camera 0's picture at that moment
        QSize bound;
    };

    void post(Request request);
    // The worker's job: the set of the request waiting, if any.
    void makeWaiting();
    static Set make(const Request& request);

    QueuedOnce ready_;
    std::mutex lock_;
    std::optional<Request> waiting_;
    std::optional<Set> finished_;
    QSize bound_;
    std::uint64_t generation_ = 0;
    // Raised when the panel goes: a picture still being decoded ends.
    std::atomic<bool> stopping_{false};
    // Last: it stops before what its job uses goes.
    CoalescingWorker worker_;
};
