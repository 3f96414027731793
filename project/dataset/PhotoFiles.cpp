#include "project/dataset/PhotoFiles.h"

#include "project/frame/OrvaneFrame.h"

#include <sys/stat.h>

#include <algorithm>
#include <future>
#include <utility>

namespace {

constexpr std::size_t kLookupThreads = 4;
// Fewer frames than this are looked up by one thread: starting another
// costs more than it saves.
constexpr std::size_t kFramesPerThread = 256;

bool isFile(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

MissingPhotos findMissingPhotos(const std::vector<SPtr<OrvaneFrame>>& frames)
{
    // A look-up waits on the file system (a network share, a slow card):
    // a survey's thousands are looked up by a few threads at once, each
    // taking every n-th frame, so that the first missing one is still found.
    const std::size_t threads =
        std::min<std::size_t>(kLookupThreads, std::max<std::size_t>(1, frames.size() / kFramesPerThread));
    std::vector<std::future<std::pair<std::size_t, std::size_t>>> parts;
    for (std::size_t part = 0; part < threads; ++part)
        parts.push_back(std::async(std::launch::async, [&frames, part, threads] {
            std::size_t count = 0;
            std::size_t first = frames.size();
            for (std::size_t i = part; i < frames.size(); i += threads) {
                const std::string& path = frames[i]->_imagePath;
                if (path.empty() || isFile(path))
                    continue;
                if (count++ == 0)
                    first = i;
            }
            return std::make_pair(count, first);
        }));
    MissingPhotos missing;
    std::size_t first = frames.size();
    for (auto& part : parts) {
        const auto [count, firstOfPart] = part.get();
        missing.count += count;
        first = std::min(first, firstOfPart);
    }
    if (first < frames.size())
        missing.first = frames[first]->_imagePath;
    return missing;
}
