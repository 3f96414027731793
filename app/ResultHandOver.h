#pragma once
// Carries the results that engine, network and run threads hand the window
// over to the GUI thread, in the order they came. Posting never waits for
// the GUI thread. While a hand-over is pending, the results of each kind
// wait as the kind's policy says (ResultPolicy): all of them, the newest
// only, or the first and the newest, so however far a stalled GUI thread
// falls behind, at most two of a coalesced kind wait.
//
// forget() drops everything posted before it: what a project delivered
// before the window let go of it never reaches the widgets.

#include "project/project/ProjectResult.h"

#include <QObject>

#include <array>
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
    // replaces sits in pending_ (-1 while none waits); null when the result
    // passes.
    int* newestWinsSlot(ProjectResult::Kind kind);
    void clearSlots();

    struct Waiting {
        // The waiting result of the kind that a newer one replaces.
        int slot = -1;
        // One of the kind waits already.
        bool first = false;
    };

    QObject* const context_;
    Deliver deliver_;
    std::mutex lock_;
    // A hand-over is pending while it is not empty.
    std::vector<ProjectResult> pending_;
    std::array<Waiting, ProjectResult::kKinds> waiting_;
    // Counts forget(), so that a batch being delivered learns of one.
    std::uint64_t generation_ = 0;
};
