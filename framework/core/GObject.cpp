#include "framework/core/GObject.h"

namespace Tarnel {

// Out of line so the type's table and type information live in tarnel only,
// and objects made inside the engine or a plug-in cast like our own.
GObject::~GObject() = default;

}  // namespace Tarnel
