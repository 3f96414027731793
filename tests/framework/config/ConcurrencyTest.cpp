/*
 * Puts the process-wide store, a shared private store and the command table under load from many
 * threads and checks that nothing is lost, mixed up or duplicated. Threads wait at a common start
 * flag so that their first calls overlap. Values that may be overwritten by others are not
 * compared; the checks rest on facts that hold in any order, such as totals, addresses and which
 * branch ran.
 */
#include "framework/commands/Commands.h"
#include "framework/config/Config.h"

#include <gtest/gtest.h>

#include <atomic>
#include <sstream>
#include <thread>
#include <vector>

namespace {

using Tarnel::Commands;
using Tarnel::Config;

constexpr int kThreads = 8;
constexpr int kRounds = 200;

// Global because the callback is registered with a null object and has nowhere else to count. It
// is atomic because the eight threads add to it at the same time.
std::atomic<int> counted{0};

void count(void*, std::string, std::string parameters) { counted += std::stoi(parameters); }

TEST(ConfigConcurrency, MixedUseFromEightThreads)
{
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    // One private store is used by all the threads, so it sees as much contention as the
    // process-wide one.
    Config privateStore;
    Config* globals[kThreads] = {};
    Tarnel::CommandTable* tables[kThreads] = {};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            // A thread announces itself and then spins until go is set, so that thread creation
            // time does not spread out the first calls.
            ++ready;
            while (!go)
                std::this_thread::yield();
            // The first Instance() calls of the process race here.
            globals[t] = &Config::Instance();
            tables[t] = Commands::Instance().table;
            // Commands are registered while other threads are already calling theirs. The name
            // carries the thread's number, so each command has one callback.
            Commands::Instance().RegisterCommand("count" + std::to_string(t), &count, nullptr);
            const std::string own = "thread" + std::to_string(t);
            for (int i = 0; i < kRounds; ++i) {
                // Even rounds use the process-wide store and odd rounds the private one, so either
                // gets 100 rounds from each thread.
                Config& store = (i % 2) ? privateStore : Config::Instance();
                store.SetVar("shared = " + std::to_string(i));
                store.Insert(own, std::to_string(i));
                store.GetInt("shared", 0);
                store.GetDouble(own, 0.0);
                store.GetString("shared", "");
                store.GetVar("Colour.Shared", Point3_<unsigned char>(1, 2, 3));
                store.Exist("shared");
                Commands::Instance().Call("count" + std::to_string(t) + " 1");
                // The condition compares the thread's own name with itself and is true. The else
                // line could run only if the block state of two parses got mixed, which the check
                // for "wrong" below would catch.
                std::istringstream script("if " + own + "=" + own + "\n" + own + ".block = $(" + own +
                                          ")\nelse\nwrong = 1\nendif\n");
                store.ParseStream(script);
                store.ParseLine("echo");
                store.Update();
            }
        });
    }
    while (ready < kThreads)
        std::this_thread::yield();
    // The capture must begin before the start flag is set, because the threads' echo lines write
    // to standard output.
    testing::internal::CaptureStdout();
    go = true;
    for (auto& thread : threads)
        thread.join();
    testing::internal::GetCapturedStdout();

    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(globals[t], &Config::Instance());
        EXPECT_EQ(tables[t], Commands::Instance().table);
        // Update() of other threads may write back an older value, so only
        // the branch taken is certain.
        EXPECT_TRUE(Config::Instance().Exist("thread" + std::to_string(t) + ".block"));
    }
    // Each round adds 1, so 8 threads times 200 rounds make 1600. A lost call or a duplicate
    // registration would change the total.
    EXPECT_EQ(counted, kThreads * kRounds);
    EXPECT_FALSE(Config::Instance().Exist("wrong"));
    EXPECT_EQ(Config::Instance().GetInt("Config.Collecting", 0), 0);
}

// First lookups of many names race with lookups of names already known and
// with assignments that re-type them: every thread finds each name's one
// typed copy.
TEST(ConfigConcurrency, LookupsAgreeWhileNamesAreAdded)
{
    constexpr int kNames = 3000;
    Config store;
    std::vector<std::string> names;
    for (int i = 0; i < kNames; ++i) {
        names.push_back("Section" + std::to_string(i % 9) + ".Key" + std::to_string(i));
        store.Insert(names.back(), std::to_string(i));
    }
    // Each thread writes its own row, and the rows are compared after the joins, so the table
    // needs no lock.
    std::vector<std::vector<int*>> seen(kThreads, std::vector<int*>(kNames));
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            while (!go)
                std::this_thread::yield();
            for (int pass = 0; pass < 3; ++pass)
                for (int k = 0; k < kNames; ++k) {
                    // Threads start 337 names apart, the last at 2359, and wrap around, so at one
                    // moment some look up new names while others meet known ones.
                    const int i = (k + t * 337) % kNames;
                    // GetInt returns a reference, and its address identifies the typed copy. The
                    // first pass notes the address and the later two must find the same one, even
                    // while the writer assigns to that name.
                    int* found = &store.GetInt(names[i], -1);
                    if (pass == 0)
                        seen[t][i] = found;
                    else
                        EXPECT_EQ(found, seen[t][i]);
                }
        });
    }
    std::thread writer([&] {
        while (!go)
            std::this_thread::yield();
        // Every seventh name is assigned the number it already holds, which exercises the update
        // without changing the final values.
        for (int i = 0; i < kNames; i += 7)
            store.Insert(names[i], std::to_string(i));
    });
    go = true;
    for (auto& thread : threads)
        thread.join();
    writer.join();
    for (int i = 0; i < kNames; ++i) {
        for (int t = 1; t < kThreads; ++t)
            EXPECT_EQ(seen[t][i], seen[0][i]);
        // The value is the name's own number and not the default of -1, so a lookup during an
        // assignment did not fall back to the default.
        EXPECT_EQ(*seen[0][i], i);
    }
}

}  // namespace
