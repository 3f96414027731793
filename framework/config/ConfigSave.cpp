#include "framework/config/Config.h"

#include "framework/commands/Commands.h"
#include "framework/config/Diagnostics.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

namespace Tarnel {

namespace {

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

// A link is kept and the file it points to is replaced; renaming over the
// link itself would turn it into a plain file and leave its target stale.
std::string resolvedTarget(const std::string& fileName)
{
    struct stat link;
    if (::lstat(fileName.c_str(), &link) != 0 || !S_ISLNK(link.st_mode))
        return fileName;
    std::unique_ptr<char, decltype(&std::free)> real(::realpath(fileName.c_str(), nullptr), &std::free);
    return real ? std::string(real.get()) : fileName;
}

// Created with 0666 so the kernel applies the umask to a new file (changing
// the umask to read it would race with files other threads create); a
// replaced file keeps its own permissions.
int createTemporary(const std::string& target, std::string& temporary)
{
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = target + ".tmp" + std::to_string(::getpid()) + "." + std::to_string(counter++);
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Writes into a temporary file beside the target and renames it over the
// target, so a failed write never leaves a cut-off settings or project file.
bool replaceFile(const std::string& fileName, const std::string& bytes)
{
    const std::string target = resolvedTarget(fileName);
    std::string temporary;
    const int fd = createTemporary(target, temporary);
    if (fd < 0)
        return false;
    struct stat existing;
    bool ok = (::stat(target.c_str(), &existing) != 0 || ::fchmod(fd, existing.st_mode & 07777) == 0) &&
              writeAll(fd, bytes) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok)
        ::unlink(temporary.c_str());
    return ok;
}

bool isLineBreak(char c) { return c == '\n' || c == '\r'; }

// True when the line "name = text" reads back as this very assignment. A
// name that holds a reference, a comment or a second operator would be read
// as something else, and one whose first word is a command runs that command:
// saved from a value someone slipped in, it would act at the next start.
bool readsBack(const std::string& name, const std::string& text, CommandTable& commands)
{
    if (name.empty() || isConfigSpace(name.front()) || isConfigSpace(name.back()))
        return false;
    if (name.find_first_of("${}()=?#\n\r") != std::string::npos || name.find("//") != std::string::npos)
        return false;
    size_t wordEnd = 0;
    while (wordEnd < name.size() && !isConfigSpace(name[wordEnd]))
        ++wordEnd;
    if (commands.Exist(name.substr(0, wordEnd)))
        return false;
    // A trailing backslash would join the next line into this value.
    return std::find_if(text.begin(), text.end(), isLineBreak) == text.end() &&
           (text.empty() || text.back() != '\\');
}

template <typename T>
std::map<std::string, T> snapshot(ConfigWithType<T>& table)
{
    std::lock_guard<std::mutex> lock(table.mutex);
    return table.values;
}

}  // namespace

bool Config::Save(std::string& fileName)
{
    if (fileName.empty())
        fileName = GetString("Config_File", "Default.cfg");
    CommandTable& commands = *Commands::Instance().table;
    std::string bytes;
    std::vector<std::string> skipped;
    {
        std::lock_guard<std::mutex> lock(dataMutex);
        for (const auto& [name, text] : textTable) {
            if (!readsBack(name, text, commands)) {
                skipped.push_back(name);
                continue;
            }
            bytes += name;
            bytes += " = ";
            bytes += text;
            bytes += '\n';
        }
    }
    for (const std::string& name : skipped)
        WriteError("Config::Save: \"" + name + "\" left out of \"" + fileName +
                   "\": it would not read back as the same assignment.\n");
    return replaceFile(fileName, bytes);
}

void Config::Update()
{
    // All snapshots come first, so a pass never reads what an earlier pass
    // wrote; and a name with a real copy takes its text from the real pass,
    // which keeps its fraction.
    const auto ints = snapshot(intTable);
    const auto doubles = snapshot(doubleTable);
    const auto strings = snapshot(stringTable);
    for (const auto& [name, value] : ints)
        if (doubles.count(name) == 0 && Exist(name))
            Insert(name, IntToText(value));
    for (const auto& [name, value] : doubles)
        if (Exist(name))
            Insert(name, RealToText(value, 12));
    for (const auto& [name, value] : strings)
        if (Exist(name))
            Insert(name, value);
}

}  // namespace Tarnel
