#include "framework/loading/Registry.h"

#include "framework/config/Config.h"
#include "framework/loading/FolderList.h"
#include "framework/loading/SharedLibrary.h"
#include "framework/util/Paths.h"

#include <cstdio>
#include <unistd.h>

namespace Tarnel {

namespace {
const char* const kSystemFolders = "/usr/lib/:/usr/lib64/:/usr/local/lib/:/usr/local/lib64/";

std::string withSoSuffix(const std::string& name)
{
    const auto dot = name.rfind('.');
    if (dot != std::string::npos && name.compare(dot, std::string::npos, ".so") == 0)
        return name;
    return name + ".so";
}
}  // namespace

Registry::Registry()
{
    InitFolders();
}

Registry& Registry::Instance()
{
    static Registry registry;
    return registry;
}

SPtr<SharedLibrary> Registry::Get(const std::string& name)
{
    if (name.empty())
        return nullptr;
    return Instance().lookUp(withSoSuffix(name));
}

void Registry::InitFolders()
{
    std::set<std::string> folders;
    Config& config = Config::Instance();
    if (char** argv = static_cast<char**>(config.GetPointer("argv", nullptr)); argv && argv[0])
        folders.insert(getFolderPath(argv[0]));
    folders.insert(".");
    for (const char* variable : {"LD_LIBRARY_PATH", "TARNEL_LD_LIBRARY_PATH", "TARNEL_LIBRARY_PATH"}) {
        for (const std::string& folder : splitFolderList(config.GetString(variable, "")))
            folders.insert(folder);
    }
    for (const std::string& folder : splitFolderList(kSystemFolders))
        folders.insert(folder);

    std::lock_guard<std::mutex> guard(_lock);
    _folders = std::move(folders);
}

SPtr<SharedLibrary> Registry::Entry(const std::string& fileName)
{
    std::lock_guard<std::mutex> guard(_lock);
    return _libraries[fileName];
}

std::set<std::string> Registry::folders()
{
    std::lock_guard<std::mutex> guard(_lock);
    return _folders;
}

SPtr<SharedLibrary> Registry::lookUp(const std::string& name)
{
    const std::string folder = getFolderPath(name);
    const std::string fileName = getFileName(name);
    std::set<std::string> folders;
    {
        std::lock_guard<std::mutex> guard(_lock);
        if (!folder.empty())
            _folders.insert(folder);
        const auto cached = _libraries.find(fileName);
        if (cached != _libraries.end())
            return cached->second;
        if (_folders.empty())
            return _libraries[fileName];
        // A copy, so a request that adds a folder meanwhile cannot disturb
        // this search.
        folders = _folders;
    }

    SPtr<SharedLibrary> library = search(folders, fileName);
    std::lock_guard<std::mutex> guard(_lock);
    if (!library)
        return _libraries[fileName];
    _libraries.emplace(fileName, library);
    return library;
}

SPtr<SharedLibrary> Registry::search(const std::set<std::string>& folders, const std::string& fileName)
{
    for (const std::string& folder : folders) {
        const std::string path = folder + '/' + fileName;
        if (::access(path.c_str(), F_OK) != 0)
            continue;
        auto library = std::make_shared<SharedLibrary>();
        std::string error;
        if (library->open(path, error))
            return library;
        std::fprintf(stderr, "Can't open file %s since %s\n", path.c_str(), error.c_str());
        std::fflush(stderr);
    }
    return nullptr;
}

}  // namespace Tarnel
