#pragma once
// What one engine instance reads from the store given with "SetConfig".

#include <string>

namespace Tarnel {
class Config;
}

namespace orvanesdk {

// The finest zoom level the mosaic paints or places images at.
constexpr int kFinestZoom = 21;

struct EngineSettings {
    // "GPS": plain Web Mercator tiles; "GCJ": the China-offset ones.
    std::string coordinate = "GCJ";
    int minZoom = 15;
    int maxZoom = 19;
    // Mosaic tiles kept in memory, in mebibytes; the rest wait in a folder
    // of the mosaic's own in the cache folder (empty: the temporary folder).
    int cacheMB = 1000;
    std::string cacheFolder;
    // Recording mode: every call into the engine is written to this file,
    // named in the process-wide store only.
    std::string recordFile;
    // In recording mode, the run is asked to stop after this many frames
    // (0: never).
    int stopAfter = 0;
    // In recording mode, the engine works on this many frames and keeps the
    // later ones queued, as an engine that fell behind does (0: all).
    int processOnly = 0;

    // From the store given with "SetConfig", except the record file.
    static EngineSettings read(Tarnel::Config& store);
};

// The names of the recording mode's keys.
inline const char* const kRecordFileKey = "OrvaneSDK.RecordFile";
inline const char* const kStopAfterKey = "OrvaneSDK.StopAfter";
inline const char* const kProcessOnlyKey = "OrvaneSDK.ProcessOnly";

}  // namespace orvanesdk
