// The library's one entry, looked up by name by the program.

#include "sdk/StandInSystem.h"

#if defined(__clang__)
// The program calls this through a pointer of the same C++ type; the C
// linkage only keeps the name unmangled.
#pragma clang diagnostic ignored "-Wreturn-type-c-linkage"
#endif

extern "C" SPtr<OrvaneSystem> createOrvaneInstance()
{
    return std::make_shared<orvanesdk::StandInSystem>();
}
