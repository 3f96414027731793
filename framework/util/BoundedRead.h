#pragma once
// Files from outside are read whole only up to a bound that fits their kind:
// a file's size is its sender's choice (a sparse file of gigabytes costs
// nothing to send), and the reader's memory and time would follow it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Tarnel {

struct ReadLimit {
    const char* kind;              // names the file in messages: "image list"
    std::uint64_t maxBytes;
    std::size_t maxLineBytes = 0;  // 0: lines are not bounded on their own
    std::size_t maxLines = 0;      // 0: the number of lines is not bounded
};

enum class ReadResult {
    Read,
    Unopened,  // missing, or no regular file (a folder, a pipe, a device)
    Refused,   // past the limit, or a read error
};

// The whole file, opened through the guard, into `bytes` when it keeps
// within the limit. Otherwise `bytes` is empty and `why` says in one
// sentence, naming the file, what stopped it.
ReadResult readBounded(const std::string& path, const ReadLimit& limit, std::string& bytes, std::string& why);

// The lines of a text as std::getline gives them: split at line feeds, which
// are dropped; a last line without one counts.
std::vector<std::string> splitLines(const std::string& text);

}  // namespace Tarnel
