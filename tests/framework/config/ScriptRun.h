#pragma once
// Runs a configuration script in a test and collects what it printed.

#include "framework/config/Config.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace orvane::test {

struct ScriptOutput {
    std::string out;
    std::string err;
};

inline ScriptOutput runScript(Tarnel::Config& store, const std::string& script)
{
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    std::istringstream in(script);
    store.ParseStream(in);
    return {testing::internal::GetCapturedStdout(), testing::internal::GetCapturedStderr()};
}

}  // namespace orvane::test
