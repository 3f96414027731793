#pragma once
// Paths inside image lists and project files are UTF-8 text; the program
// opens and stores paths in the local 8-bit encoding.

#include <string>

std::string localPathFromUtf8(const std::string& utf8);
