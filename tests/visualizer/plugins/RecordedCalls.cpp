/*
 * Sets up the folder from which tests load the visualizer plug-ins, and reads back what the
 * recording plug-in noted. The folder has to be in place before the first library lookup, and the
 * log can be read once the plug-in is loaded.
 */
#include "tests/visualizer/plugins/RecordedCalls.h"

#include "framework/loading/Registry.h"
#include "framework/loading/SharedLibrary.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace orvane::test {

std::string pluginBuildFolder()
{
    return ORVANE_PLUGIN_DIR;
}

void usePluginFolder(bool withEngine)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(tempDir()) / "plugins";
    fs::create_directories(folder);
    std::vector<std::string> names = {"libOrvaneVis_rec.so", "libOrvaneVis_noentry.so"};
    if (withEngine)
        names.push_back("libOrvaneSDK.so");
    for (const std::string& name : names) {
        // With an error code, create_symlink does not throw when the link is already there.
        std::error_code ignored;
        fs::create_symlink(fs::path(pluginBuildFolder()) / name, folder / name, ignored);
    }
    ::setenv("TARNEL_LIBRARY_PATH", folder.c_str(), 1);
}

VisualizerCallLog& recordedVisualizerCalls()
{
    // Gives the caller a valid, empty log to refer to after the expectation below has failed.
    static VisualizerCallLog none;
    SPtr<Tarnel::SharedLibrary> plugin = Tarnel::Registry::Get("libOrvaneVis_rec");
    auto entry = plugin ? reinterpret_cast<VisualizerCallLog* (*)()>(plugin->getSymbol("orvaneVisRecLog")) : nullptr;
    EXPECT_NE(entry, nullptr) << "the recording visualizer is not loaded";
    return entry ? *entry() : none;
}

}  // namespace orvane::test
