#pragma once
// Ends the event loop when the window closes, even while other top-level
// windows (option windows without a parent) are still open.

#include <functional>

class QWidget;

void quitOnClose(QWidget* window);

// Runs `open` once the event loop runs. An open serves events while it
// works, so Quit may come during it; a Quit before the loop starts would be
// forgotten when it starts, and the program would live on without a window.
void openOnceRunning(QWidget* window, std::function<void()> open);
