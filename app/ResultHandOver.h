#pragma once
// Carries the objects that engine, network and run threads hand the window
// over to the GUI thread, in the order they came. Posting never waits for
// the GUI thread. While a hand-over is pending, a newer map, mosaic or
// current-frame event replaces the one waiting, so a stalled GUI thread
// holds at most one of each. Of the project's own frames, which come as
// fast as a stream sends them and hold their pictures, the first and the
// newest waiting pass (the first may decide the home, the frame panel shows
// the newest): however far the GUI thread falls behind, at most two wait.
// The engine's frames and other objects all pass, in order.
//
// forget() drops everything posted before it: what a project delivered
// before the window let go of it never reaches the widgets.

#include "framework/core/GObject.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

class ResultHandOver {
public:
    using Deliver = std::function<void(const SPtr<Tarnel::GObject>&)>;

    // `deliver` runs on the thread of `context`; the context must outlive
    // every thread that posts.
    ResultHandOver(QObject* context, Deliver deliver);

    // Any thread.
    void post(const SPtr<Tarnel::GObject>& object);
    // The context's thread only.
    void forget();

private:
    void deliverPending();
    // Lock held.
    void clearSlots();

    QObject* const context_;
    Deliver deliver_;
    std::mutex lock_;
    std::vector<SPtr<Tarnel::GObject>> pending_;
    // Where the waiting object of each newest-wins kind sits in pending_.
    int mapSlot_ = -1;
    int mosaicSlot_ = -1;
    int currentFrameSlot_ = -1;
    // The second own frame waiting, which newer ones replace.
    int ownFrameSlot_ = -1;
    int ownFrames_ = 0;
    bool posted_ = false;
    std::uint64_t generation_ = 0;
};
