#pragma once
// Folders of copies of the fixture library for the registry tests. Each test
// runs in its own process, so the process-wide registry starts fresh in each.

#include <string>

namespace orvane::test {

// A new folder under the test's temporary folder.
std::string makeFolder(const std::string& name);

// A loadable copy of the fixture library at folder/fileName.
void copyLoadable(const std::string& folder, const std::string& fileName);

// A file the loader refuses, at folder/fileName.
void writeUnloadable(const std::string& folder, const std::string& fileName);

// Sets the three search-list variables in the process-wide configuration, so
// the test does not depend on the environment it was started in.
void pinSearchLists(const std::string& ld, const std::string& tarnelLd, const std::string& tarnel);

// Makes `folder` the working folder.
void enterFolder(const std::string& folder);

// Sets the lists to a new folder "libs" alone and returns its path: then
// only that folder and the system folders are searched.
std::string searchOnlyNewFolder();

}  // namespace orvane::test
