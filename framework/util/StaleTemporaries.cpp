#include "framework/util/StaleTemporaries.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Tarnel {

namespace {

// The pid tells a temporary that its writer left behind from one still being
// written.
const std::string temporaryMark = ".tmp";

bool allDigits(const std::string& text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// The target and the writer's pid when `entry` is a temporary by our naming;
// else a pid of 0.
std::pair<std::string, long> targetAndWriter(const std::string& entry)
{
    const size_t mark = entry.rfind(temporaryMark);
    if (mark == std::string::npos || mark == 0)
        return {std::string(), 0};
    const std::string rest = entry.substr(mark + temporaryMark.size());
    const size_t dot = rest.find('.');
    if (dot == std::string::npos || !allDigits(rest.substr(0, dot)) || !allDigits(rest.substr(dot + 1)) ||
        dot > 9)
        return {std::string(), 0};
    return {entry.substr(0, mark), std::strtol(rest.substr(0, dot).c_str(), nullptr, 10)};
}

// Our own temporaries may belong to another thread that is saving the same
// file right now; those of a live process are that process's business.
bool writerGone(long pid)
{
    return pid > 0 && pid != ::getpid() && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno != EPERM;
}

}  // namespace

StaleTemporaries& StaleTemporaries::instance()
{
    static StaleTemporaries temporaries;
    return temporaries;
}

std::string StaleTemporaries::temporaryName(const std::string& target, unsigned n)
{
    return target + temporaryMark + std::to_string(::getpid()) + "." + std::to_string(n);
}

void StaleTemporaries::remove(int folder, const std::string& target)
{
    struct stat info;
    if (::fstat(folder, &info) != 0)
        return;
    std::lock_guard<std::mutex> lock(lock_);
    auto [found, fresh] = folders_.try_emplace({info.st_dev, info.st_ino});
    if (fresh) {
        found->second = list(folder);
        ++listings_;
    }
    FolderTemporaries& left = found->second;
    const auto ofTarget = left.find(target);
    if (ofTarget == left.end())
        return;
    for (const Left& temporary : ofTarget->second)
        if (writerGone(temporary.writer))
            ::unlinkat(folder, temporary.name.c_str(), 0);
    left.erase(ofTarget);
}

std::size_t StaleTemporaries::listings()
{
    std::lock_guard<std::mutex> lock(lock_);
    return listings_;
}

StaleTemporaries::FolderTemporaries StaleTemporaries::list(int folder)
{
    FolderTemporaries left;
    const int listed = ::dup(folder);
    DIR* dir = listed >= 0 ? ::fdopendir(listed) : nullptr;
    if (!dir) {
        if (listed >= 0)
            ::close(listed);
        return left;
    }
    while (const dirent* entry = ::readdir(dir)) {
        auto [target, writer] = targetAndWriter(entry->d_name);
        if (writerGone(writer))
            left[target].push_back({entry->d_name, writer});
    }
    ::closedir(dir);
    return left;
}

}  // namespace Tarnel
