#pragma once
// A call handed to the thread of a context object, queued, and at most one
// waiting at a time: posts made while one waits are merged into it. A worker
// that finishes things faster than the GUI thread takes them so never builds
// a queue; the call takes whatever is newest when it runs.

#include <atomic>
#include <functional>

class QObject;

class QueuedOnce {
public:
    // `call` runs on the thread of `context`. The context's thread must not
    // run a posted call after this object is gone: keep it a member of the
    // context, or of what the context outlives and destroys on its thread.
    QueuedOnce(QObject* context, std::function<void()> call);

    // Any thread.
    void post();

private:
    QObject* const context_;
    const std::function<void()> call_;
    std::atomic<bool> posted_{false};
};
