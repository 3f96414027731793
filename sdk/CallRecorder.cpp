#include "sdk/CallRecorder.h"

#include "framework/util/InputFile.h"
#include "framework/util/ReplaceFile.h"

#include <fcntl.h>
#include <unistd.h>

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
    // Through the guard: a named pipe in its place would hold every call
    // into the engine, and the window's close with them.
    const int fd = Tarnel::openRegularFile(file_, O_WRONLY | O_APPEND | O_CREAT);
    if (fd < 0)
        return;
    std::string text;
    for (const std::string& line : lines)
        text += line + '\n';
    Tarnel::writeAll(fd, text);
    ::close(fd);
}

}  // namespace orvanesdk
