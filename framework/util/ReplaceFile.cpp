#include "framework/util/ReplaceFile.h"

#include "framework/util/Paths.h"
#include "framework/util/StaleTemporaries.h"

#include <atomic>
#include <climits>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>
#include <vector>

namespace Tarnel {

namespace {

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
// replaced file keeps its own permissions. O_NOFOLLOW: a link that appears
// under the temporary's name is not written through.
int createTemporary(int folder, const std::string& name, std::string& temporary)
{
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = StaleTemporaries::temporaryName(name, counter++);
        const int fd =
            ::openat(folder, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// The parts of a relative path; false for an empty one or one with a part
// that is empty, "." or "..".
bool partsOf(const std::string& relative, std::vector<std::string>& parts)
{
    parts.clear();
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = relative.find('/', start);
        const std::string part = relative.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        parts.push_back(part);
        if (slash == std::string::npos)
            return true;
        start = slash + 1;
    }
}

WriteResult outcome(WriteResult::Outcome kind, const std::string& link = std::string())
{
    WriteResult result;
    result.outcome = kind;
    result.link = link;
    return result;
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

PendingFile::~PendingFile()
{
    discard();
}

PendingFile::PendingFile(PendingFile&& other) noexcept
    : folder_(std::exchange(other.folder_, -1)),
      temporary_(std::move(other.temporary_)),
      name_(std::move(other.name_))
{
}

PendingFile& PendingFile::operator=(PendingFile&& other) noexcept
{
    if (this != &other) {
        discard();
        folder_ = std::exchange(other.folder_, -1);
        temporary_ = std::move(other.temporary_);
        name_ = std::move(other.name_);
    }
    return *this;
}

WriteResult PendingFile::prepare(int folder, const std::string& name, const std::string& bytes,
                                 const std::string& shownPath)
{
    discard();
    folder_ = folder;
    name_ = name;
    struct stat existing;
    const bool exists = ::fstatat(folder, name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0;
    if (exists && S_ISLNK(existing.st_mode))
        return outcome(WriteResult::RefusedLink, shownPath);
    if (exists && !S_ISREG(existing.st_mode))
        return outcome(WriteResult::NoRegularFile);
    StaleTemporaries::instance().remove(folder, name);
    std::string temporary;
    const int fd = createTemporary(folder, name, temporary);
    if (fd < 0)
        return outcome(WriteResult::Failed);
    bool ok = (!exists || ::fchmod(fd, existing.st_mode & 07777) == 0) && writeAll(fd, bytes) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        ::unlinkat(folder, temporary.c_str(), 0);
        return outcome(WriteResult::Failed);
    }
    temporary_ = temporary;
    return outcome(WriteResult::Written);
}

void PendingFile::discard()
{
    if (folder_ < 0)
        return;
    if (!temporary_.empty())
        ::unlinkat(folder_, temporary_.c_str(), 0);
    ::close(folder_);
    folder_ = -1;
    temporary_.clear();
}

bool PendingFile::commit()
{
    if (folder_ < 0 || temporary_.empty())
        return false;
    if (::renameat(folder_, temporary_.c_str(), folder_, name_.c_str()) != 0) {
        discard();
        return false;
    }
    temporary_.clear();
    discard();
    return true;
}

WriteResult prepareFileBelow(const std::string& folder, const std::string& relative, const std::string& bytes,
                             PendingFile& pending)
{
    std::vector<std::string> parts;
    if (!partsOf(relative, parts))
        return outcome(WriteResult::Failed);
    int at = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (at < 0)
        return outcome(WriteResult::Failed);
    std::string shown = folder;
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        shown += "/" + parts[i];
        // O_NOFOLLOW refuses a link in the last part only, which each part
        // is here in turn (with O_DIRECTORY the error is ENOTDIR).
        const int next = ::openat(at, parts[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        struct stat part;
        const bool link = next < 0 && ::fstatat(at, parts[i].c_str(), &part, AT_SYMLINK_NOFOLLOW) == 0 &&
                          S_ISLNK(part.st_mode);
        ::close(at);
        if (next < 0)
            return link ? outcome(WriteResult::RefusedLink, shown) : outcome(WriteResult::Failed);
        at = next;
    }
    PendingFile held;
    const WriteResult result = held.prepare(at, parts.back(), bytes, shown + "/" + parts.back());
    if (result)
        pending = std::move(held);
    return result;
}

WriteResult replaceFileBelow(const std::string& folder, const std::string& relative, const std::string& bytes)
{
    PendingFile pending;
    WriteResult result = prepareFileBelow(folder, relative, bytes, pending);
    if (result && !pending.commit())
        result.outcome = WriteResult::Failed;
    return result;
}

bool replaceFile(const std::string& path, const std::string& bytes)
{
    PendingFile pending;
    return prepareFile(path, bytes, pending) && pending.commit();
}

bool prepareFile(const std::string& path, const std::string& bytes, PendingFile& pending)
{
    std::string target;
    if (!resolvedTarget(path, target))
        return false;
    // The links on the way were checked above; the folder is taken as the
    // system resolves it, the file itself must not be a link any more.
    const std::string name = getFileName(target);
    if (name.empty() || name == "." || name == "..")
        return false;
    const int folder = ::open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return false;
    return bool(pending.prepare(folder, name, bytes, target));
}

std::string linkBelow(const std::string& folder, const std::string& path)
{
    const std::string prefix = folder.empty() || folder.back() != '/' ? folder + "/" : folder;
    if (path.compare(0, prefix.size(), prefix) != 0)
        return std::string();
    std::string walked = prefix.substr(0, prefix.size() - 1);
    std::size_t start = prefix.size();
    while (start < path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        start = slash == std::string::npos ? path.size() : slash + 1;
        if (part.empty() || part == ".")
            continue;
        walked += "/" + part;
        struct stat info;
        if (::lstat(walked.c_str(), &info) != 0)
            return std::string();
        if (S_ISLNK(info.st_mode))
            return walked;
    }
    return std::string();
}

}  // namespace Tarnel
