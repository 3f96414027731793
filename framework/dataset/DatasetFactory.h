#pragma once
// The process-wide table of dataset kinds by file extension. Kinds register
// from static initialisers; an extension nobody registered is looked for as
// the plug-in library "libtarnelDB_<ext>" with the entry "createDataset<ext>".

#include "framework/core/SPtr.h"

#include <map>
#include <mutex>
#include <string>

namespace Tarnel {

class Dataset;

class DatasetFactory {
public:
    // Also the signature of a plug-in's entry (declared extern "C").
    using Creator = SPtr<Dataset> (*)();

    static DatasetFactory& Instance();

    // The first registration of an extension wins; false when it was taken.
    bool Register(const std::string& extension, Creator creator);

    // A new, unopened dataset of the kind the path's extension names; empty
    // when the path has no extension or no kind or plug-in provides one.
    SPtr<Dataset> Create(const std::string& path);

private:
    DatasetFactory() = default;

    std::map<std::string, Creator> _creators;
    std::mutex _lock;
};

}  // namespace Tarnel
