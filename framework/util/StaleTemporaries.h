#pragma once
// The temporaries that file replacement (ReplaceFile.h) writes beside their
// targets, "<target>.tmp<pid>.<n>", and the removal of those that a writer
// killed while it saved left behind.
//
// A folder is listed once per process, the first time a file is written
// into it (known by its device and inode), not on every write: saving N
// files into one folder would list N entries N times. A temporary is
// removed when its own target is written next, and only when its writer is
// gone then as it was at the listing; one that a writer leaves after the
// listing waits for the next process.

#include <sys/types.h>

#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace Tarnel {

class StaleTemporaries {
public:
    // The process's own, which every file replacement uses.
    static StaleTemporaries& instance();

    // The name of this process's temporary number `n` for `target`.
    static std::string temporaryName(const std::string& target, unsigned n);

    // Removes what dead writers left of `target` in the open folder.
    void remove(int folder, const std::string& target);
    // The folders listed so far.
    std::size_t listings();

private:
    struct Left {
        std::string name;
        long writer;
    };
    // By target name.
    using FolderTemporaries = std::map<std::string, std::vector<Left>>;

    static FolderTemporaries list(int folder);

    std::mutex lock_;
    std::map<std::pair<dev_t, ino_t>, FolderTemporaries> folders_;
    std::size_t listings_ = 0;
};

}  // namespace Tarnel
