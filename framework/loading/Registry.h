#pragma once
// The process-wide cache of shared libraries requested by bare name
// ("libOrvaneSDK", "libtarnelDB_net"). A name is searched for along a fixed
// list of folders once per process; the result, a failure included, is kept
// for good, and nothing is ever unloaded.

#include "framework/core/SPtr.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace Tarnel {

class SharedLibrary;

class Registry {
public:
    // The library of that name (".so" appended unless the name ends in it);
    // empty when the name is empty or no search folder holds a loadable copy.
    // A name with a folder part is refused (with a line on standard error):
    // libraries come from the search folders only.
    static SPtr<SharedLibrary> Get(const std::string& name);

    // The process-wide registry; its folders are set when it is created.
    static Registry& Instance();

    // Refills the search folders, in search order: the program's folder and
    // its "../lib/orvane" (an installed program's own libraries), the
    // lists in "TARNEL_LIBRARY_PATH", "TARNEL_LD_LIBRARY_PATH" and
    // "LD_LIBRARY_PATH" (configuration first, then the environment), then the
    // system folders; each folder once, no empty one.
    void InitFolders();

    // The cache entry of a file name, inserted empty when absent.
    SPtr<SharedLibrary> Entry(const std::string& fileName);

    // The search folders in search order.
    std::vector<std::string> folders();

private:
    Registry();

    SPtr<SharedLibrary> lookUp(const std::string& fileName);
    SPtr<SharedLibrary> search(const std::vector<std::string>& folders, const std::string& fileName);

    std::vector<std::string> _folders;
    std::map<std::string, SPtr<SharedLibrary>> _libraries;
    std::mutex _lock;  // guards both tables; never held while loading
};

}  // namespace Tarnel
