#pragma once
// Bookkeeping of the parses running on this thread. The language's state
// (file stack, block state, "Config.ParsingFile" and friends) is process-wide,
// so one re-entrant lock serialises whole outermost parses: a calibration file
// read on the network thread cannot interleave with a project opened on the
// GUI thread, while nested parses of the same thread re-enter it.
//
// A parse of a private store (a project, a dataset, a calibration file: files
// someone else may have written) stays inside that store: its includes,
// branches and function bodies run against it, the functions it defines
// vanish with it, and it runs no shell command.

#include <map>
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

    // The store of the innermost parse on this thread; the process-wide store
    // when none runs.
    static Config& currentStore();

    // True while a parse of a private store runs on this thread, at any depth.
    static bool inPrivateParse();

    // Shell commands run only when every parse on this thread reads into the
    // process-wide store.
    static bool systemAllowed();

    // Function bodies defined by the private parse running on this thread;
    // emptied when its outermost private scope ends.
    static std::map<std::string, std::vector<std::string>>& privateFunctions();

    // Names of the files being parsed, outermost first.
    static std::vector<std::string>& files();

    // Stops every stream, branch and function of this thread's current parse,
    // used when a bound is hit so that the rest of the work is not done.
    static void abandon();
    static bool abandoned();

    // Counts a file opened by this thread's current parse and gives the
    // count so far, which bounds files that include others many times.
    static size_t countOpenedFile();

    // Adds to the text handled by this thread's current parse and gives the
    // total so far, which bounds values that grow line by line.
    static size_t countText(size_t bytes);

    // The lock that the block commands take for their state as well.
    static std::recursive_mutex& mutex();

private:
    std::lock_guard<std::recursive_mutex> lock_;
    bool stream_;
    bool outermost_;
};

}  // namespace Tarnel
