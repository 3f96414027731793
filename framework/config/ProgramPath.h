#pragma once
// Where the running program lies. Its own configuration, data folder and
// libraries are found from here, never from the working folder: a folder
// someone sent may hold files of those names.

#include <string>

namespace Tarnel {

// The file the kernel started, every link resolved (/proc/self/exe): the
// dynamic loader takes "$ORIGIN" from the same file, so the program finds
// its data and its engine beside the libraries it was linked with, also
// when it was started through a link in another folder. Empty when the
// system does not tell.
std::string programPath();

// The folder part of programPath(); empty when that is empty.
std::string programFolder();

// Where the install puts the program's own libraries and plug-ins, and its
// shared files (data folder, help pages), relative to the program's folder
// ("../lib/orvane" and "../share/orvane" unless the build was configured
// with other install folders). The build tree keeps its help pages there
// too.
const char* libraryFolderFromProgram();
const char* shareFolderFromProgram();

}  // namespace Tarnel
