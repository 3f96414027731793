#pragma once
// The picture decodes of one run of work on one thread: a photo run, a live
// stream's receive thread, a loader of thumbnails or panel pictures. The
// frame interface gives a decode no way to be told to stop, so a run names
// its stop request for the thread while it lives: the decodes the thread
// makes meanwhile look at it and end early, with nothing, once it is
// raised. A run also tells only the first picture it refuses for what the
// picture holds: a folder or a stream full of them says so once.
//
// Runs nest; the innermost one counts. A decode outside any run is never
// stopped and tells every refusal.

#include <QString>

#include <atomic>

class DecodeRun {
public:
    // `stop` must outlive the run.
    explicit DecodeRun(const std::atomic<bool>& stop);
    ~DecodeRun();
    DecodeRun(const DecodeRun&) = delete;
    DecodeRun& operator=(const DecodeRun&) = delete;

    // Whether this thread's run asks its decodes to stop.
    static bool stopRequested();
    // Logs the line unless this thread's run has told a refusal already.
    static void tellRefusal(const QString& line);

private:
    const std::atomic<bool>& stop_;
    DecodeRun* const outer_;
    bool told_ = false;
};
