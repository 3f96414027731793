#pragma once
// Long work off the GUI thread under a progress dialog that moves while it
// runs (see BesideEventLoop.h).

#include <QString>

#include <functional>

class QWidget;

// Runs `work` as runBesideEventLoop does, under a modal progress dialog
// with this label: `fraction` (0 to 1) drives its bar; without one, or while
// it is negative, the bar shows that work goes on. The work must not touch widgets. Without `cancel` the
// dialog has no Cancel button: the work cannot be stopped half way. With
// one, Cancel (or Escape) calls it once, on the GUI thread, to ask the work
// to end early; the dialog stays, saying so, until the work has ended.
bool runShowingProgress(QWidget* parent, const QString& label, const std::function<bool()>& work,
                        const std::function<float()>& fraction = nullptr,
                        const std::function<void()>& cancel = nullptr);
