#pragma once

#include "map/core/CacheWriteItem.h"


#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace core {

// Writes fetched tiles into the tile database on a thread of its own, so
// loader threads hand a tile over and go on. The thread ends after a few
// idle seconds and the next item starts it again; no item is lost in that
// hand-over. Destroying the queue writes what is left and joins the thread.
class TileCacheQueue {
public:
    TileCacheQueue();
    ~TileCacheQueue();
    TileCacheQueue(const TileCacheQueue&) = delete;
    TileCacheQueue& operator=(const TileCacheQueue&) = delete;

    // Items added after Stop are not written.
    void AddItem(CacheWriteItem item);
    // Writes what is queued, then ends the thread for good. A cache that
    // cannot take them (another program holds it locked) does not hold up
    // the exit: what is not written within FinalFlushTime is dropped.
    void Stop();

    static constexpr std::chrono::milliseconds FinalFlushTime{2000};

    // How long the thread waits for a new item before it ends.
    void SetIdleTimeout(unsigned long ms);
    bool IsRunning();

private:
    void Run();

    std::deque<CacheWriteItem> queue_;
    std::mutex queueMutex_;
    std::condition_variable wakeCondition_;
    // Decided under queueMutex_: whether the thread takes further items.
    bool running_ = false;
    bool stopping_ = false;
    bool stopped_ = false;
    std::chrono::steady_clock::time_point flushDeadline_;
    unsigned long idleMs_ = 4000;
    // Serialises the join of an ending thread with its restart.
    std::mutex startMutex_;
    std::thread thread_;
};

}  // namespace core
