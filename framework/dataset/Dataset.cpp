#include "framework/dataset/Dataset.h"

#include "framework/dataset/DatasetFactory.h"

#include <algorithm>
#include <vector>

namespace Tarnel {

Dataset::~Dataset() = default;

std::string Dataset::type()
{
    return _impl ? _impl->type() : "Dataset";
}

bool Dataset::isOpened()
{
    return _impl && _impl->isOpened();
}

SPtr<MapFrame> Dataset::grabFrame()
{
    return _impl ? _impl->grabFrame() : nullptr;
}

bool Dataset::open(const std::string& path)
{
    // A kind that does not open by itself (a plain Dataset, or one that
    // leaves open alone) would ask the factory for the same path again and
    // again; such a nested open of the same path fails instead.
    thread_local std::vector<std::string> opening;
    if (std::find(opening.begin(), opening.end(), path) != opening.end())
        return false;

    SPtr<Dataset> impl = DatasetFactory::Instance().Create(path);
    if (!impl)
        return false;
    _impl = std::move(impl);
    opening.push_back(path);
    struct Done {
        ~Done() { opening.pop_back(); }
    } done;
    return _impl->open(path);
}

}  // namespace Tarnel
