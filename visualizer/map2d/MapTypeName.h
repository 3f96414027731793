#pragma once
// Map types are named in configuration files and commands by their
// enumerator names ("GaoDeMap"); the view takes the value.

#include <string>

// The value of the map type with that exact (case-sensitive) name, or -1
// when no map type is called so.
int mapTypeFromName(const std::string& name);
