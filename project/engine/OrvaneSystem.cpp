#include "project/engine/OrvaneSystem.h"

// Out of line so that the program and the engine library share one
// definition of the class.
OrvaneSystem::~OrvaneSystem() = default;
