#pragma once
// Ends the event loop when the window closes, even while other top-level
// windows (option windows without a parent) are still open.

class QWidget;

void quitOnClose(QWidget* window);
