#pragma once
// Where the running program lies, as the start-up recorded it in "argv"
// (Config::ParseMain). Its own configuration, data folder and libraries are
// found from here, never from the working folder: a folder someone sent may
// hold files of those names.

#include <string>

namespace Tarnel {

// The program file: the first argument when it names a folder part (the
// program as started, relative to the working folder of the start), else,
// for a program started through PATH, the file the kernel started. Empty
// before "argv" was recorded.
std::string programPath();

// The folder part of programPath(); empty when that is empty.
std::string programFolder();

}  // namespace Tarnel
