#pragma once
// The recording mode: one line per call into the engine, appended to the
// record file. Calls made before the file is known (before "SetConfig") are
// kept and written when it becomes known, so the file holds every call. A
// "SetConfig" without a record file switches recording off, and nothing is
// kept after it: an engine that is not recording runs in flat memory.

#include <mutex>
#include <string>
#include <vector>

namespace orvanesdk {

class CallRecorder {
public:
    void record(const std::string& line);
    // An empty name switches recording off until a name is given.
    void setFile(const std::string& fileName);

private:
    void append(const std::vector<std::string>& lines);

    std::mutex lock_;
    std::string file_;
    std::vector<std::string> pending_;
    bool off_ = false;
};

}  // namespace orvanesdk
