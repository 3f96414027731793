#include "framework/config/ParseScope.h"

#include "framework/config/Config.h"

#include <algorithm>

namespace Tarnel {

namespace {

struct ThreadParses {
    std::vector<bool> trusted;  // one entry per nested parse or untrusted run
    int streams = 0;
    bool abandoned = false;
    size_t openedFiles = 0;
};

thread_local ThreadParses parses;

}  // namespace

std::recursive_mutex& ParseScope::mutex()
{
    static std::recursive_mutex lock;
    return lock;
}

ParseScope::ParseScope(Config& store, bool stream)
    : lock_(mutex()), stream_(stream), outermost_(stream && parses.streams == 0)
{
    parses.trusted.push_back(&store == &Config::Instance());
    if (stream_)
        ++parses.streams;
}

ParseScope::~ParseScope()
{
    parses.trusted.pop_back();
    if (stream_ && --parses.streams == 0)
        parses.abandoned = false;
    if (parses.trusted.empty())
        parses.openedFiles = 0;
}

bool ParseScope::systemAllowed()
{
    return !parses.trusted.empty() &&
           std::all_of(parses.trusted.begin(), parses.trusted.end(), [](bool t) { return t; });
}

std::vector<std::string>& ParseScope::files()
{
    static std::vector<std::string> stack;
    return stack;
}

void ParseScope::abandon() { parses.abandoned = true; }

bool ParseScope::abandoned() { return parses.abandoned; }

size_t ParseScope::countOpenedFile() { return ++parses.openedFiles; }

ParseScope::Untrusted::Untrusted() { parses.trusted.push_back(false); }

ParseScope::Untrusted::~Untrusted() { parses.trusted.pop_back(); }

}  // namespace Tarnel
