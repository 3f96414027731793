#pragma once
// Long work off the GUI thread: it runs on another thread while the GUI
// thread keeps serving events, so the windows keep painting.

#include <functional>

// Runs `work` on the thread kept for such work (see WorkThread.h), or on a
// new thread while that one is busy; `poll` runs on the GUI thread every
// 10 ms while it goes on. Returns the work's result once it has returned.
bool runBesideEventLoop(const std::function<bool()>& work, const std::function<void()>& poll);
