#include "framework/util/ReplaceFile.h"

#include "framework/util/Paths.h"

#include <atomic>
#include <climits>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Tarnel {

namespace {

// "<target>.tmp<pid>.<n>": the pid tells a temporary that its writer left
// behind from one still being written.
const std::string temporaryMark = ".tmp";

std::string folderOf(const std::string& path)
{
    const std::string folder = getFolderPath(path);
    return folder.empty() ? std::string(".") : folder;
}

// Someone else could have planted a link that another user owns in a folder
// that others may write to (a shared temporary folder): followed, it would let
// them choose which of our files is replaced.
bool linkIsTrusted(const std::string& link, const struct stat& linkInfo)
{
    if (linkInfo.st_uid == ::geteuid())
        return true;
    struct stat folder;
    return ::stat(folderOf(link).c_str(), &folder) == 0 && folder.st_uid == ::geteuid() &&
           (folder.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// A link is kept and the file it points to is replaced; renaming over the
// link itself would turn it into a plain file and leave its target stale.
// Every link on the way must be trusted; false when one is not, or when the
// links go round.
bool resolvedTarget(const std::string& fileName, std::string& target)
{
    target = fileName;
    for (int hop = 0; hop < 40; ++hop) {
        struct stat link;
        if (::lstat(target.c_str(), &link) != 0 || !S_ISLNK(link.st_mode))
            return true;
        if (!linkIsTrusted(target, link))
            return false;
        std::string next(PATH_MAX, '\0');
        const ssize_t length = ::readlink(target.c_str(), next.data(), next.size());
        if (length <= 0 || size_t(length) >= next.size())
            return false;
        next.resize(size_t(length));
        target = next.front() == '/' ? next : folderOf(target) + "/" + next;
    }
    return false;
}

// Created with 0666 so the kernel applies the umask to a new file (changing
// the umask to read it would race with files other threads create); a
// replaced file keeps its own permissions.
int createTemporary(const std::string& target, std::string& temporary)
{
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = target + temporaryMark + std::to_string(::getpid()) + "." + std::to_string(counter++);
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

bool allDigits(const std::string& text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// The writer's pid when `entry` is a temporary of `target` by our naming,
// else 0.
long writerOf(const std::string& entry, const std::string& targetName)
{
    const std::string prefix = targetName + temporaryMark;
    if (entry.compare(0, prefix.size(), prefix) != 0)
        return 0;
    const std::string rest = entry.substr(prefix.size());
    const size_t dot = rest.find('.');
    if (dot == std::string::npos || !allDigits(rest.substr(0, dot)) || !allDigits(rest.substr(dot + 1)) ||
        dot > 9)
        return 0;
    return std::strtol(rest.substr(0, dot).c_str(), nullptr, 10);
}

bool processAlive(long pid)
{
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// Our own temporaries may belong to another thread that is saving the same
// file right now; those of a live process are that process's business.
void removeStaleTemporaries(const std::string& target)
{
    const std::string folder = getFolderPath(target);
    const std::string name = getFileName(target);
    const std::string listed = folder.empty() ? "." : folder;
    DIR* dir = ::opendir(listed.c_str());
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        const long pid = writerOf(entry->d_name, name);
        if (pid > 0 && pid != ::getpid() && !processAlive(pid))
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

}  // namespace

bool writeAll(int fd, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

bool replaceFile(const std::string& path, const std::string& bytes)
{
    std::string target;
    if (!resolvedTarget(path, target))
        return false;
    struct stat existing;
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode))
        return false;
    removeStaleTemporaries(target);
    std::string temporary;
    const int fd = createTemporary(target, temporary);
    if (fd < 0)
        return false;
    bool ok = (!exists || ::fchmod(fd, existing.st_mode & 07777) == 0) && writeAll(fd, bytes) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok)
        ::unlink(temporary.c_str());
    return ok;
}

}  // namespace Tarnel
