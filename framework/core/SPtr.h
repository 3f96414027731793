#pragma once
// Objects handed between the program, the engine and plug-ins are owned by
// shared pointers with atomic counts; this is the one alias for them.

#include <memory>

namespace Tarnel {

template <typename T>
using SPtr = std::shared_ptr<T>;

}  // namespace Tarnel

using Tarnel::SPtr;
