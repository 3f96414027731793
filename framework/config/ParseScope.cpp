/*
 * Keeps a per-thread stack of the stores being parsed, pushed by the constructor and popped by the
 * destructor, so scopes must end in reverse order. The static queries read that stack and the
 * counters beside it. One process-wide lock is held for the whole life of a scope.
 */
#include "framework/config/ParseScope.h"

#include "framework/config/Config.h"

namespace Tarnel {

namespace {

struct ThreadParses {
    std::vector<Config*> stores;  // one entry per nested parse
    int privateScopes = 0;
    int streams = 0;
    bool abandoned = false;
    size_t openedFiles = 0;
    size_t textBytes = 0;
    std::map<std::string, std::vector<std::string>> privateFunctions;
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
    parses.stores.push_back(&store);
    if (&store != &Config::Instance())
        ++parses.privateScopes;
    if (stream_)
        ++parses.streams;
}

ParseScope::~ParseScope()
{
    // The store is compared before the pop, and only a private one lowers the count. With private,
    // process-wide and private scopes nested, the functions last until the outermost private one
    // ends.
    if (parses.stores.back() != &Config::Instance() && --parses.privateScopes == 0)
        parses.privateFunctions.clear();
    parses.stores.pop_back();
    if (stream_)
        --parses.streams;
    // Nested parses share these totals, so only the thread's last scope resets them.
    if (parses.stores.empty()) {
        parses.abandoned = false;
        parses.openedFiles = 0;
        parses.textBytes = 0;
    }
}

Config& ParseScope::currentStore()
{
    return parses.stores.empty() ? Config::Instance() : *parses.stores.back();
}

bool ParseScope::inPrivateParse() { return parses.privateScopes > 0; }

bool ParseScope::systemAllowed() { return !parses.stores.empty() && parses.privateScopes == 0; }

std::map<std::string, std::vector<std::string>>& ParseScope::privateFunctions()
{
    return parses.privateFunctions;
}

std::vector<std::string>& ParseScope::files()
{
    // Shared by all threads, unlike the counters, so it needs the lock held.
    static std::vector<std::string> stack;
    return stack;
}

void ParseScope::abandon() { parses.abandoned = true; }

bool ParseScope::abandoned() { return parses.abandoned; }

size_t ParseScope::countOpenedFile() { return ++parses.openedFiles; }

size_t ParseScope::countText(size_t bytes) { return parses.textBytes += bytes; }

}  // namespace Tarnel
