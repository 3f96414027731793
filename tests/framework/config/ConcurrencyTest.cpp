#include "framework/commands/Commands.h"
#include "framework/config/Config.h"

#include <gtest/gtest.h>

#include <atomic>
#include <sstream>
#include <thread>

namespace {

using Tarnel::Commands;
using Tarnel::Config;

constexpr int kThreads = 8;
constexpr int kRounds = 200;

std::atomic<int> counted{0};

void count(void*, std::string, std::string parameters) { counted += std::stoi(parameters); }

TEST(ConfigConcurrency, MixedUseFromEightThreads)
{
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    Config privateStore;
    Config* globals[kThreads] = {};
    Commands* registries[kThreads] = {};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            ++ready;
            while (!go)
                std::this_thread::yield();
            // The first Instance() calls of the process race here.
            globals[t] = &Config::Instance();
            registries[t] = &Commands::Instance();
            registries[t]->RegisterCommand("count" + std::to_string(t), &count, nullptr);
            const std::string own = "thread" + std::to_string(t);
            for (int i = 0; i < kRounds; ++i) {
                Config& store = (i % 2) ? privateStore : Config::Instance();
                store.SetVar("shared = " + std::to_string(i));
                store.Insert(own, std::to_string(i));
                store.GetInt("shared", 0);
                store.GetDouble(own, 0.0);
                store.GetString("shared", "");
                store.GetVar("Colour.Shared", Point3_<unsigned char>(1, 2, 3));
                store.Exist("shared");
                Commands::Instance().Call("count" + std::to_string(t) + " 1");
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
    testing::internal::CaptureStdout();
    go = true;
    for (auto& thread : threads)
        thread.join();
    testing::internal::GetCapturedStdout();

    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(globals[t], &Config::Instance());
        EXPECT_EQ(registries[t]->table, Commands::Instance().table);
        EXPECT_EQ(Tarnel::readRealText(Config::Instance().textTable["thread" + std::to_string(t) + ".block"], -1),
                  kRounds - 2);
    }
    EXPECT_EQ(counted, kThreads * kRounds);
    EXPECT_FALSE(Config::Instance().Exist("wrong"));
    EXPECT_EQ(Config::Instance().GetInt("Config.Collecting", 0), 0);
}

}  // namespace
