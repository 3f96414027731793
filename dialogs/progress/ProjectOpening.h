#pragma once
// Opening a project reads and parses its file and builds its frames, which
// takes seconds for a survey of tens of thousands of photos: it runs beside
// the event loop under a progress dialog whose Cancel ends it early, so the
// windows stay responsive.

#include <functional>
#include <string>

class OrvaneProject;
class QWidget;

// OrvaneProject::open(file) under a progress dialog, followed on the same
// thread by `then` when it succeeded (more work on the opened project that
// must not hold the windows either; it must not touch widgets). The open's
// result; false when the user cancelled it, or closed the parent's window
// (Quit) meanwhile, which `cancelled` then tells.
bool openShowingProgress(QWidget* parent, OrvaneProject& project, const std::string& file,
                         const std::function<void()>& then, bool& cancelled);
