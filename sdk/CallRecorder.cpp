#include "sdk/CallRecorder.h"

#include <fstream>

namespace orvanesdk {

void CallRecorder::record(const std::string& line)
{
    std::lock_guard<std::mutex> guard(lock_);
    if (!file_.empty())
        append({line});
    else if (!off_)
        pending_.push_back(line);
}

void CallRecorder::setFile(const std::string& fileName)
{
    std::lock_guard<std::mutex> guard(lock_);
    if (!file_.empty())
        return;
    if (fileName.empty()) {
        off_ = true;
        pending_.clear();
        return;
    }
    file_ = fileName;
    append(pending_);
    pending_.clear();
}

void CallRecorder::append(const std::vector<std::string>& lines)
{
    std::ofstream out(file_, std::ios::app | std::ios::binary);
    for (const std::string& line : lines)
        out << line << '\n';
}

}  // namespace orvanesdk
