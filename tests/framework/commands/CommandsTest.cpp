/*
 * Uses the process-wide command table directly, without the script parser. A name leads to a list
 * of callbacks; Call splits a line into name and parameters, runs that list on the calling thread
 * and returns whether the name was known. The table is shared by the tests and keeps what they
 * register, so they use different names.
 */
#include "framework/commands/Commands.h"
#include "framework/config/Config.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using Tarnel::Commands;

// Stands in for a real command's object and notes what it was called with. The table holds a bare
// pointer to it, so its command may be called only while the recorder lives.
struct Recorder {
    std::vector<std::string> calls;
    std::thread::id thread;

    // Static, so that it can be passed as a plain function pointer, with the object travelling
    // separately as void*. The bar between name and parameters makes leading and trailing blanks
    // visible.
    static void record(void* object, std::string command, std::string parameters)
    {
        auto* self = static_cast<Recorder*>(object);
        self->calls.push_back(command + "|" + parameters);
        self->thread = std::this_thread::get_id();
    }
};

TEST(Commands, LinesSplitAtTheFirstBlankOnly)
{
    Recorder recorder;
    Commands& commands = Commands::Instance();
    commands.RegisterCommand("MainWindow", &Recorder::record, &recorder);
    // One blank separates name and parameters, and a second one stays in the parameters. A tab
    // does not separate, so the whole text is looked up as a name, and a leading blank leaves the
    // name empty. A null call means that no callback may run.
    struct Case {
        const char* line;
        bool known;
        const char* call;
    } const cases[] = {
        {"MainWindow", true, "MainWindow|"},
        {"MainWindow  Open ", true, "MainWindow| Open "},
        {"MainWindow System Start", true, "MainWindow|System Start"},
        {"MainWindow\tOpen", false, nullptr},
        {"", false, nullptr},
        {" MainWindow", false, nullptr},
    };
    for (const auto& c : cases) {
        recorder.calls.clear();
        EXPECT_EQ(commands.Call(c.line), c.known) << c.line;
        EXPECT_EQ(recorder.calls, c.call ? std::vector<std::string>{c.call} : std::vector<std::string>{})
            << c.line;
    }
}

TEST(Commands, EveryCallbackRunsInOrderOnTheCallingThread)
{
    // The first recorder is registered twice and must be called twice: registrations under one
    // name add up and duplicates are not merged.
    Recorder first, second;
    Commands::Instance().RegisterCommand("Two", &Recorder::record, &first);
    Commands::Instance().RegisterCommand("Two", &Recorder::record, &second);
    Commands::Instance().RegisterCommand("Two", &Recorder::record, &first);
    std::thread::id caller;
    // The call is made from a second thread so that a callback moved to some other thread would
    // show. The join comes before the results are read, so the recorders need no lock.
    std::thread([&] {
        caller = std::this_thread::get_id();
        EXPECT_TRUE(Commands::Instance().Call("Two", "p q"));
    }).join();
    EXPECT_EQ(first.calls, (std::vector<std::string>{"Two|p q", "Two|p q"}));
    EXPECT_EQ(second.calls, (std::vector<std::string>{"Two|p q"}));
    EXPECT_EQ(first.thread, caller);
    EXPECT_NE(caller, std::this_thread::get_id());
}

TEST(Commands, BuiltinsAreRegisteredOnceWhateverTheThreads)
{
    const std::string file = orvane::test::tempDir() + "/count.cfg";
    // GetInt gives the unset name the text 0, and the next line appends a 1, which makes the
    // expected 01.
    orvane::test::writeFile(file, "GetInt counted\ncounted = ${counted}1\n");
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([] { Commands::Instance().Call("GetVar", ""); });
    // The four threads are joined before the counts are read, so every racing first use has
    // finished by then.
    for (auto& thread : threads)
        thread.join();
    EXPECT_NE(&Commands::Instance(), nullptr);
    EXPECT_TRUE(Commands::Instance().Call("include", file));
    EXPECT_EQ(Tarnel::Config::Instance().textTable["counted"], "01");
    // The table is read directly here and not through Call, so its mutex has to be held. A size of
    // 0 would mean a missing command and 2 a double registration.
    std::lock_guard<std::mutex> lock(Commands::Instance().table->mutex);
    for (const char* name : {".", "function", "endfunction", "if", "else", "endif", "include", "parse",
                             "echo", "GetVar", "GetInt", "GetDouble", "GetString", "system"})
        EXPECT_EQ(Commands::Instance().table->values[name].size(), 1u) << name;
}

TEST(Commands, UnknownCommandsRunNothing)
{
    // Call reports an unknown name by its return value alone. The "Unknown command" text seen in
    // the script tests comes from the line parser.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Commands::Instance().Call("nobody", "here"));
    EXPECT_FALSE(Commands::Instance().Call("", ""));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
