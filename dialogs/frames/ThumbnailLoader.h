#pragma once
// Reads the thumbnails a frame list shows on a thread of its own, so that
// painting the list never reads a file: an item whose thumbnail is not at
// hand shows the default icon and asks for it here; once read (into the
// thumbnail cache) the list paints again. The newest requests are read
// first, as they are what the list shows now; a bounded number wait, the
// oldest are dropped, and frames that went meanwhile are passed over.

#include "framework/core/SPtr.h"
#include "project/threads/CoalescingWorker.h"
#include "project/threads/QueuedOnce.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class OrvaneFrame;
class QObject;

class ThumbnailLoader {
public:
    // `read` runs on the thread of `context` after thumbnails were read,
    // once for any number read meanwhile; the context must outlive this
    // object, which stops the thumbnail being read when it goes and waits
    // for it.
    ThumbnailLoader(QObject* context, std::function<void()> read);
    ~ThumbnailLoader();
    ThumbnailLoader(const ThumbnailLoader&) = delete;
    ThumbnailLoader& operator=(const ThumbnailLoader&) = delete;

    // Any thread. Asks for the frame's thumbnail; asking again while it
    // waits or is read costs nothing.
    void request(const SPtr<OrvaneFrame>& frame);

private:
    // Frames waiting: the newest last.
    static constexpr std::size_t kMaxWaiting = 512;

    void readWaiting();
    bool known(const SPtr<OrvaneFrame>& frame) const;

    QueuedOnce read_;
    std::mutex lock_;
    std::vector<std::weak_ptr<OrvaneFrame>> waiting_;
    std::weak_ptr<OrvaneFrame> reading_;
    // Raised when the loader goes (at Quit): a thumbnail still being
    // decoded ends, and no other is read.
    std::atomic<bool> stopping_{false};
    // Last: it stops before what its job uses goes.
    CoalescingWorker worker_;
};
