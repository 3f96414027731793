/*
 * Fetches the library, then its factory function by name, and answers an empty pointer at the
 * first step that fails.
 */
#include "project/engine/EngineLoader.h"

#include "framework/loading/Registry.h"
#include "framework/loading/SharedLibrary.h"

SPtr<OrvaneSystem> createOrvaneSystem()
{
    SPtr<Tarnel::SharedLibrary> library = Tarnel::Registry::Get("libOrvaneSDK");
    if (!library)
        return nullptr;
    // Nothing checks this cast: the exported function must have exactly this signature.
    auto create = reinterpret_cast<CreateOrvaneInstanceFunction>(library->getSymbol("createOrvaneInstance"));
    if (!create)
        return nullptr;
    return create();
}
