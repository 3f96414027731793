#include "framework/loading/Registry.h"
#include "framework/loading/SharedLibrary.h"
#include "tests/framework/loading/RegistryFixture.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

using Tarnel::Registry;
using namespace orvane::test;

// First requests race: of the same new name and of a name found nowhere.
// Every caller gets a library from the right file, and once the race is over
// all callers get the one that was cached.
TEST(RegistryThreads, ConcurrentFirstRequests)
{
    const std::string libs = searchOnlyNewFolder();
    copyLoadable(libs, "libShared.so");

    constexpr int kThreads = 8;
    std::vector<Tarnel::SPtr<Tarnel::SharedLibrary>> shared(kThreads);
    std::vector<char> missing(kThreads, 0);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            shared[i] = Registry::Get("libShared");
            missing[i] = !Registry::Get("libNowhere");
        });
    }
    for (auto& thread : threads)
        thread.join();

    const auto cached = Registry::Get("libShared");
    ASSERT_TRUE(cached);
    for (int i = 0; i < kThreads; ++i) {
        ASSERT_TRUE(shared[i]);
        EXPECT_EQ(shared[i]->path(), libs + "/libShared.so");
        EXPECT_TRUE(missing[i]);
        EXPECT_EQ(Registry::Get("libShared"), cached);
    }
}

}  // namespace
