// A dataset plug-in for the extension "fix": two frames from any path.

#include "framework/core/MapFrame.h"
#include "framework/dataset/Dataset.h"

namespace {

class DatasetFix : public Tarnel::Dataset {
public:
    DatasetFix() { _name = "Untitled"; }

    std::string type() override { return "DatasetFix"; }
    bool isOpened() override { return _opened; }

    bool open(const std::string&) override
    {
        // The path is ignored, so every open succeeds, and opening again rewinds to frame 1.
        _opened = true;
        _next = 1;
        return true;
    }

    SPtr<Tarnel::MapFrame> grabFrame() override
    {
        // Gives ids 1 and 2, with 0.5 and 1.0 as second argument, then null until the next open.
        if (!_opened || _next > 2)
            return nullptr;
        const auto id = _next++;
        return std::make_shared<Tarnel::MapFrame>(id, 0.5 * double(id));
    }

private:
    bool _opened = false;
    std::uint64_t _next = 1;
};

}  // namespace

// The name is "createDataset" followed by the extension exactly as written in the path, unmangled
// so that it can be found by name.
extern "C" SPtr<Tarnel::Dataset> createDatasetfix()
{
    return std::make_shared<DatasetFix>();
}
