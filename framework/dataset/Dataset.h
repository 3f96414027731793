#pragma once
// A source of frames opened from a path. Concrete kinds override the table;
// a plain Dataset opens by asking the DatasetFactory for the kind that the
// path's extension names, keeps it and forwards its questions to it.

#include "framework/core/GObject.h"
#include "framework/core/MapFrame.h"

#include <string>

namespace Tarnel {

class Dataset : public GObject {
public:
    ~Dataset() override;

    // The implementation's type; "Dataset" while there is none.
    std::string type() override;

    virtual bool isOpened();
    // The next frame; empty when there is none (or nothing is open).
    virtual SPtr<MapFrame> grabFrame();
    // A failed open keeps the implementation held before.
    virtual bool open(const std::string& path);

protected:
    std::string _name;
    SPtr<Dataset> _impl;
};

}  // namespace Tarnel
