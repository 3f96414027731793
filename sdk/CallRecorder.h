#pragma once
// The recording mode: one line per call into the engine, appended to the
// record file. Calls made before the file is known (before "SetConfig") are
// kept and written when it becomes known, so the file holds every call.

#include <mutex>
#include <string>
#include <vector>

namespace orvanesdk {

class CallRecorder {
public:
    void record(const std::string& line);
    // An empty name keeps recording off.
    void setFile(const std::string& fileName);

private:
    void append(const std::vector<std::string>& lines);

    std::mutex lock_;
    std::string file_;
    std::vector<std::string> pending_;
};

}  // namespace orvanesdk
