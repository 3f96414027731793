#include "framework/loading/Registry.h"

#include "framework/config/Config.h"
#include "framework/config/ProgramPath.h"
#include "framework/loading/FolderList.h"
#include "framework/loading/SharedLibrary.h"

#include <algorithm>
#include <cstdio>
#include <sys/stat.h>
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

bool isFolder(const std::string& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

void addFolder(std::vector<std::string>& folders, const std::string& folder)
{
    if (!folder.empty() && std::find(folders.begin(), folders.end(), folder) == folders.end())
        folders.push_back(folder);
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
    // A folder in a name would be taken from the working folder (and kept
    // for every later search) when it is relative: a name from a setting
    // must not reach a library beside a project someone sent.
    if (name.find_first_of("/\\") != std::string::npos) {
        std::fprintf(stderr, "Can't load library %s: a library name must not hold a folder\n", name.c_str());
        std::fflush(stderr);
        return nullptr;
    }
    return Instance().lookUp(withSoSuffix(name));
}

void Registry::InitFolders()
{
    // Never the working folder or the root unless a list names them: a
    // library dropped beside a project someone sent would be loaded instead
    // of ours. Empty list entries (which the dynamic loader takes for the
    // working folder) count for nothing.
    std::vector<std::string> folders;
    const std::string program = programFolder();
    addFolder(folders, program);
    // Where an installed program keeps its libraries and plug-ins.
    const std::string installed = program + "/" + libraryFolderFromProgram();
    if (!program.empty() && isFolder(installed))
        addFolder(folders, installed);
    Config& config = Config::Instance();
    for (const char* variable : {"TARNEL_LIBRARY_PATH", "TARNEL_LD_LIBRARY_PATH", "LD_LIBRARY_PATH"}) {
        for (const std::string& folder : splitFolderList(config.GetString(variable, "")))
            addFolder(folders, folder);
    }
    for (const std::string& folder : splitFolderList(kSystemFolders))
        addFolder(folders, folder);

    std::lock_guard<std::mutex> guard(_lock);
    _folders = std::move(folders);
}

SPtr<SharedLibrary> Registry::Entry(const std::string& fileName)
{
    std::lock_guard<std::mutex> guard(_lock);
    return _libraries[fileName];
}

std::vector<std::string> Registry::folders()
{
    std::lock_guard<std::mutex> guard(_lock);
    return _folders;
}

SPtr<SharedLibrary> Registry::lookUp(const std::string& fileName)
{
    std::vector<std::string> folders;
    {
        std::lock_guard<std::mutex> guard(_lock);
        const auto cached = _libraries.find(fileName);
        if (cached != _libraries.end())
            return cached->second;
        // Searched and loaded without the lock.
        folders = _folders;
        if (folders.empty())
            return _libraries[fileName];
    }

    SPtr<SharedLibrary> library = search(folders, fileName);
    std::lock_guard<std::mutex> guard(_lock);
    if (!library)
        return _libraries[fileName];
    _libraries.emplace(fileName, library);
    return library;
}

SPtr<SharedLibrary> Registry::search(const std::vector<std::string>& folders, const std::string& fileName)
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
