#pragma once
// Work its waiter may leave behind: a step that cannot be stopped half way
// (a parser that reads a whole document in one call) runs on a thread of its
// own, so that Cancel and Quit need not wait for it. One such work runs at a
// time in the process, so what one left behind has freed its memory before
// the next starts.

#include <atomic>
#include <functional>

class LeavableWork {
public:
    // `stop` is set once the waiter has gone: the work looks at it between
    // its steps and ends early.
    using Work = std::function<void(const std::atomic<bool>& stop)>;

    // Runs `work` once no other work run here is running. Without `leave`
    // on the calling thread; true. With it on a thread of its own, named
    // `name` for whoever looks at the program's threads, while the caller
    // waits: true once the work has returned, false soon after `leave` is
    // set, leaving the work to end alone. Whatever `work` holds is destroyed
    // on its thread before the next work may start.
    static bool run(const char* name, Work work, const std::atomic<bool>* leave);
};
