#pragma once
// The process-wide cache of shared libraries requested by bare name
// ("libOrvaneSDK", "libtarnelDB_net"). A name is searched for along a fixed
// set of folders once per process; the result, a failure included, is kept
// for good, and nothing is ever unloaded.

#include "framework/core/SPtr.h"

#include <map>
#include <mutex>
#include <set>
#include <string>

namespace Tarnel {

class SharedLibrary;

class Registry {
public:
    // The library of that name (".so" appended unless the name ends in it);
    // empty when the name is empty or no search folder holds a loadable copy.
    // A name that holds a folder adds that folder to the search for good.
    static SPtr<SharedLibrary> Get(const std::string& name);

    // The process-wide registry; its folders are set when it is created.
    static Registry& Instance();

    // Refills the search folders: the program's folder, ".", the lists in
    // "LD_LIBRARY_PATH", "TARNEL_LD_LIBRARY_PATH" and "TARNEL_LIBRARY_PATH"
    // (configuration first, then the environment) and the system folders.
    void InitFolders();

    // The cache entry of a file name, inserted empty when absent.
    SPtr<SharedLibrary> Entry(const std::string& fileName);

    // The search folders in search order (byte order of their names).
    std::set<std::string> folders();

private:
    Registry();

    SPtr<SharedLibrary> lookUp(const std::string& name);
    SPtr<SharedLibrary> search(const std::set<std::string>& folders, const std::string& fileName);

    std::set<std::string> _folders;
    std::map<std::string, SPtr<SharedLibrary>> _libraries;
    std::mutex _lock;  // guards both tables; never held while loading
};

}  // namespace Tarnel
