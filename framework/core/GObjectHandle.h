#pragma once
// Receiver of the objects the engine and the datasets deliver. The engine
// calls it from its own threads.

#include "framework/core/GObject.h"

namespace Tarnel {

class GObjectHandle {
public:
    virtual ~GObjectHandle();

    virtual void handle(const SPtr<GObject>& /*object*/) {}
};

}  // namespace Tarnel
