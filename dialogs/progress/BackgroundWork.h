#pragma once
// Long work off the GUI thread: it runs on a thread of its own while the GUI
// thread keeps serving events, so the windows keep painting and a progress
// dialog can move.

#include <QString>

#include <functional>

class QWidget;

// Runs `work` on a new thread; `poll` runs on the GUI thread every 10 ms
// while it goes on. Returns the work's result once its thread has been
// joined.
bool runBesideEventLoop(const std::function<bool()>& work, const std::function<void()>& poll);

// The same under a modal progress dialog with this label: `fraction` (0 to
// 1) drives its bar; without one, or while it is negative, the bar shows
// that work goes on. The work must not touch widgets. Without `cancel` the
// dialog has no Cancel button: the work cannot be stopped half way. With
// one, Cancel (or Escape) calls it once, on the GUI thread, to ask the work
// to end early; the dialog stays, saying so, until the work has ended.
bool runShowingProgress(QWidget* parent, const QString& label, const std::function<bool()>& work,
                        const std::function<float()>& fraction = nullptr,
                        const std::function<void()>& cancel = nullptr);
