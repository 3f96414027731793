#pragma once

#include "project/engine/OrvaneSystem.h"

// A new instance of the engine in "libOrvaneSDK", found along the library
// search folders; empty when the library, its entry "createOrvaneInstance"
// or the instance is missing. Callers report that in their own way.
SPtr<OrvaneSystem> createOrvaneSystem();
