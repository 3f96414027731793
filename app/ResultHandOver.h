#pragma once
// Carries the results that engine, network and run threads hand the window
// over to the GUI thread, in the order they came. Posting never waits for
// the GUI thread. While a hand-over is pending, a newer map, mosaic or
// current-frame event replaces the one waiting, so a stalled GUI thread
// holds at most one of each. Of the project's own frames, which come as
// fast as a stream sends them and hold their pictures, the first and the
// newest waiting pass (the first may decide the home, the frame panel shows
// the newest): however far the GUI thread falls behind, at most two wait.
// The engine's frames and other results all pass, in order.
//
// forget() drops everything posted before it: what a project delivered
// before the window let go of it never reaches the widgets.

#include "project/project/ProjectResult.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

class ResultHandOver {
public:
    using Deliver = std::function<void(const ProjectResult&)>;

    // `deliver` runs on the thread of `context`; the context must outlive
    // every thread that posts.
    ResultHandOver(QObject* context, Deliver deliver);

    // Any thread.
    void post(const ProjectResult& result);
    // The context's thread only.
    void forget();

private:
    void deliverPending();
    // Lock held. Where a waiting result that a newer one of its kind
    // replaces sits in pending_ (-1 while none waits); null for the kinds
    // that all pass.
    int* newestWinsSlot(ProjectResult::Kind kind);
    void clearSlots();

    QObject* const context_;
    Deliver deliver_;
    std::mutex lock_;
    // A hand-over is pending while it is not empty.
    std::vector<ProjectResult> pending_;
    int mapSlot_ = -1;
    int mosaicSlot_ = -1;
    int currentFrameSlot_ = -1;
    // The second own frame waiting; the first keeps its place.
    int ownFrameSlot_ = -1;
    bool ownFrameWaits_ = false;
    // Counts forget(), so that a batch being delivered learns of one.
    std::uint64_t generation_ = 0;
};
