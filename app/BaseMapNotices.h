#pragma once

class MainWindow;

// What the base map's engine has to tell the user reaches the window: an
// unreachable tile server once an outage, and a server that refuses tiles
// once, in the status bar and the log; an unreadable tile cache in the log.
// Queued, so what the engine says while the window is still being built
// arrives once the window can show it.
void forwardBaseMapNotices(MainWindow* window);
