// A command whose object goes away: the callback is taken out of the
// command table, and a call racing with the removal either completes before
// the object goes or does not reach it.

#include "visualizer/CommandRegistration.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace {

// Receiver of the test commands. Its fields are atomic because the last test's caller thread
// writes them while the test thread reads.
struct Target {
    std::atomic<int> calls{0};
    std::atomic<bool> alive{true};
    std::atomic<bool> calledWhileDead{false};

    static void onCommand(void* object, std::string /*command*/, std::string /*parameters*/)
    {
        // Constructed before object is dereferenced and kept to the end of the function, so the
        // registration can tell when a call is still using the object.
        const CommandRegistration::Call call(object);
        if (!call)
            return;
        auto* target = static_cast<Target*>(object);
        if (!target->alive)
            target->calledWhileDead = true;
        ++target->calls;
    }
};

TEST(CommandRegistration, EndsWithItsObject)
{
    Target target;
    Tarnel::Commands& commands = Tarnel::Commands::Instance();
    {
        // The inner scope ends the registration while target lives on, so its count can still be
        // read.
        CommandRegistration registration("TestTarget", &Target::onCommand, &target);
        EXPECT_TRUE(commands.Call("TestTarget Do"));
        EXPECT_EQ(target.calls, 1);
    }
    EXPECT_FALSE(commands.Call("TestTarget Do"));
    EXPECT_EQ(target.calls, 1);
}

TEST(CommandRegistration, LeavesOtherCallbacksOfTheName)
{
    Target first;
    Target second;
    auto firstRegistration = std::make_unique<CommandRegistration>("TestTarget", &Target::onCommand, &first);
    CommandRegistration secondRegistration("TestTarget", &Target::onCommand, &second);
    // Both registrations share name and function, so only the object pointer tells which callback
    // must go.
    firstRegistration.reset();
    EXPECT_TRUE(Tarnel::Commands::Instance().Call("TestTarget Do"));
    EXPECT_EQ(first.calls, 0);
    EXPECT_EQ(second.calls, 1);
}

TEST(CommandRegistration, NoCallReachesAnObjectThatWent)
{
    for (int round = 0; round < 200; ++round) {
        auto target = std::make_unique<Target>();
        auto registration = std::make_unique<CommandRegistration>("TestTarget", &Target::onCommand, target.get());
        std::atomic<bool> stop{false};
        std::thread caller([&] {
            while (!stop)
                Tarnel::Commands::Instance().Call("TestTarget Do");
        });
        // Waiting for the first call ensures that the removal meets a caller already in its loop.
        while (target->calls == 0)
            std::this_thread::yield();
        // Order matters: only after reset() returns may the target count as dead and its calls as
        // final. The memory stays until the round ends, so a late call would show up in the flags.
        registration.reset();
        target->alive = false;
        const int callsAtEnd = target->calls;
        stop = true;
        caller.join();
        EXPECT_FALSE(target->calledWhileDead);
        EXPECT_EQ(target->calls, callsAtEnd);
    }
}

}  // namespace
