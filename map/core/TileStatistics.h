#pragma once

namespace core {

// Where tiles came from and how fetches failed.
struct TileStatistics {
    int networkErrors = 0;   // replies that ended with an error or held no whole picture
    int emptyTiles = 0;      // successful replies without bytes
    int timeOuts = 0;        // requests abandoned at the time-out
    int runningThreads = 0;  // filled by the loader's snapshot
    int tilesFromMem = 0;
    int tilesFromNet = 0;
    int tilesFromDB = 0;
};

}  // namespace core
