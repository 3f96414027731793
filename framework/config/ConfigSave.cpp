#include "framework/config/Config.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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

// A replaced file keeps its permissions; a new one gets what the umask allows.
mode_t modeFor(const std::string& fileName)
{
    struct stat existing;
    if (::stat(fileName.c_str(), &existing) == 0)
        return existing.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Writes into a temporary file beside the target and renames it over the
// target, so a failed write never leaves a cut-off settings or project file.
bool replaceFile(const std::string& fileName, const std::string& bytes)
{
    std::string temporary = fileName + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return false;
    bool ok = ::fchmod(fd, modeFor(fileName)) == 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temporary.c_str(), fileName.c_str()) == 0;
    if (!ok)
        ::unlink(temporary.c_str());
    return ok;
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
    std::string bytes;
    {
        std::lock_guard<std::mutex> lock(dataMutex);
        for (const auto& [name, text] : textTable) {
            bytes += name;
            bytes += " = ";
            bytes += text;
            bytes += '\n';
        }
    }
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
