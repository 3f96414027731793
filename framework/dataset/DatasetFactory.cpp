/*
 * Turns a path into a new dataset by the text after its last dot: the creator registered for that
 * text comes first, a plug-in library second. One mutex guards the table.
 */
#include "framework/dataset/DatasetFactory.h"

#include "framework/dataset/Dataset.h"
#include "framework/loading/Registry.h"
#include "framework/loading/SharedLibrary.h"

namespace Tarnel {

namespace {
// Only the file part counts: a dot in a folder name ("/data/v1.2/images")
// names no extension, and a library name built from it can hold no folder.
std::string extensionOf(const std::string& path)
{
    const auto fileStart = path.find_last_of("/\\");
    const auto dot = path.rfind('.');
    if (dot == std::string::npos || (fileStart != std::string::npos && dot < fileStart))
        return std::string();
    // A path ending in a dot yields an empty string, which Create treats as no extension. Case is
    // kept, so "JPG" and "jpg" are different keys.
    return path.substr(dot + 1);
}
}  // namespace

DatasetFactory& DatasetFactory::Instance()
{
    // Built on first use, so a static initialiser in another file can register before this file's
    // own statics are set up.
    static DatasetFactory factory;
    return factory;
}

bool DatasetFactory::Register(const std::string& extension, Creator creator)
{
    if (!creator)
        return false;
    std::lock_guard<std::mutex> guard(_lock);
    return _creators.emplace(extension, creator).second;
}

SPtr<Dataset> DatasetFactory::Create(const std::string& path)
{
    const std::string extension = extensionOf(path);
    if (extension.empty())
        return nullptr;

    Creator creator = nullptr;
    {
        // Held for the lookup alone: a creator that itself calls Register or Create would
        // otherwise deadlock on this non-recursive mutex.
        std::lock_guard<std::mutex> guard(_lock);
        const auto it = _creators.find(extension);
        if (it != _creators.end())
            creator = it->second;
    }
    if (creator)
        return creator();

    const SPtr<SharedLibrary> library = Registry::Get("libtarnelDB_" + extension);
    if (!library)
        return nullptr;
    creator = reinterpret_cast<Creator>(library->getSymbol("createDataset" + extension));
    return creator ? creator() : nullptr;
}

}  // namespace Tarnel
