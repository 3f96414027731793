#pragma once
// Bookkeeping of the parses running on this thread. The language's state
// (file stack, block state, "Config.ParsingFile" and friends) is process-wide,
// so one re-entrant lock serialises whole outermost parses: a calibration file
// read on the network thread cannot interleave with a project opened on the
// GUI thread, while nested parses of the same thread re-enter it.

#include <mutex>
#include <string>
#include <vector>

namespace Tarnel {

class Config;

class ParseScope {
public:
    // Held for the whole of a parse of a file, a stream or a line into `store`.
    ParseScope(Config& store, bool stream);
    ~ParseScope();
    ParseScope(const ParseScope&) = delete;
    ParseScope& operator=(const ParseScope&) = delete;

    // True for the thread's outermost stream, whose end closes open blocks.
    bool outermostStream() const { return outermost_; }

    // Shell commands run only when every parse on this thread reads into the
    // process-wide store: a project or calibration file someone sent must not
    // run commands, not even through a file or a function it brings in.
    static bool systemAllowed();

    // Names of the files being parsed, outermost first.
    static std::vector<std::string>& files();

    // Stops every stream of this thread's current parse, used when nesting
    // runs away so that repeated self-inclusion cannot multiply the work.
    static void abandon();
    static bool abandoned();

    // Counts a file opened by this thread's current parse and gives the
    // count so far, which bounds files that include others many times.
    static size_t countOpenedFile();

    // The lock that the block commands take for their state as well.
    static std::recursive_mutex& mutex();

    // Marks the lines run inside it as untrusted, as if they came from a
    // private store (bodies of functions defined by such a file).
    class Untrusted {
    public:
        Untrusted();
        ~Untrusted();
        Untrusted(const Untrusted&) = delete;
        Untrusted& operator=(const Untrusted&) = delete;
    };

private:
    std::lock_guard<std::recursive_mutex> lock_;
    bool stream_;
    bool outermost_;
};

}  // namespace Tarnel
