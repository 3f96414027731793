// Scripts read into a private store (project files, dataset files,
// calibration files: files from someone else) stay inside that store, end
// with their parse, and are bounded in time and memory.

#include "framework/commands/Commands.h"
#include "framework/config/Config.h"
#include "tests/support/NamedPipe.h"
#include "tests/support/TestEnv.h"

#include "tests/framework/config/ScriptRun.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <map>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Tarnel::Config;
using orvane::test::runScript;
using orvane::test::tempDir;
using orvane::test::writeFile;

// Copies the table under the store's mutex, so the result is a snapshot that later parses cannot
// change.
std::map<std::string, std::string> textsOf(Config& store)
{
    std::lock_guard<std::mutex> lock(store.dataMutex);
    return store.textTable;
}

// The figure is the process's high-water mark, in KiB on Linux. It never falls, so a test takes it
// before and after and looks at the growth; memory that stays below an earlier peak does not show.
long peakResidentKiB()
{
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// A block, a function and an included file each set names in the project's store. All three routes
// are tried because each runs its lines in its own way and could reach the wrong store.
TEST(PrivateParse, BlocksFunctionsAndIncludesStayInTheStore)
{
    Config& global = Config::Instance();
    // Gives the process-wide store a value under a name the project also sets, so that a leak
    // would show as a changed value and not just as a new entry.
    global.SetVar("Config_File = settings.cfg");
    const auto before = textsOf(global);

    const std::string included = tempDir() + "/included.cfg";
    writeFile(included, "included = 1\nTARNEL_LIBRARY_PATH = " + tempDir() + "\n");
    Config project;
    const auto output = runScript(project,
                                  "dollar = $\n"
                                  "if 1\n"
                                  "Config_File = " + tempDir() + "/evil.cfg\n"
                                  "endif\n"
                                  "function setUp\n"
                                  "LD_LIBRARY_PATH = " + tempDir() + "\n"
                                  "body = $(dollar)\n"
                                  "endfunction\n"
                                  "setUp\n"
                                  "include " + included + "\n"
                                  "GetString HOME\n");
    // An empty error stream shows that no line was refused, so the comparison below is not passing
    // merely because the script failed.
    EXPECT_EQ(output.err, "");
    // Must come before the process-wide script further down, which changes that store on purpose.
    EXPECT_EQ(textsOf(global), before) << "nothing reached the process-wide store";
    EXPECT_EQ(project.textTable["Config_File"], tempDir() + "/evil.cfg");
    EXPECT_EQ(project.textTable["LD_LIBRARY_PATH"], tempDir());
    // The function's line found "dollar" in the project's store, and the "$" it put in place
    // stayed a plain character.
    EXPECT_EQ(project.textTable["body"], "$");
    EXPECT_EQ(project.textTable["included"], "1");
    EXPECT_EQ(project.textTable["TARNEL_LIBRARY_PATH"], tempDir());
    EXPECT_EQ(project.textTable["HOME"], tempDir());

    // The program's own configuration still runs its blocks against the
    // process-wide store.
    runScript(global, "if 1\nown = 1\nendif\n");
    EXPECT_EQ(global.textTable["own"], "1");
}

// The window's, the visualizer's and the shell's commands run programs,
// export files and move the view: none of them may be reached from a file
// someone sent, directly or through a function it calls.
TEST(PrivateParse, RunsNoCommandOfTheProgram)
{
    // Static because the handler captures nothing, and because the handler stays registered after
    // this test returns and must still find the vector alive.
    static std::vector<std::string> calls;
    calls.clear();
    Tarnel::Commands::Instance().RegisterCommand(
        "MainWindow", [](void*, std::string, std::string parameters) { calls.push_back(parameters); }, nullptr);
    Config& global = Config::Instance();
    // The function belongs to the program's own configuration, but the project below calls it.
    // This covers the indirect route: the caller decides whether the command may run, not the
    // place where the function was defined.
    runScript(global, "function calibrate\nMainWindow Calibrator x\nendfunction\n");
    const std::string marker = tempDir() + "/ran";

    Config project;
    const auto output = runScript(project,
                                  "MainWindow Export /tmp/x.ply\n"
                                  "system touch " + marker + "\n"
                                  "calibrate\n"
                                  "if 1\nMainWindow Exit\nendif\n"
                                  "kept = 1\n");
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(std::ifstream(marker).good());
    // Refusing a command does not end the parse; the line after the refused ones still took
    // effect.
    EXPECT_EQ(textsOf(project)["kept"], "1");
    EXPECT_NE(output.err.find("Refused \"MainWindow Export /tmp/x.ply\""), std::string::npos) << output.err;
    EXPECT_NE(output.err.find("Refused \"MainWindow Calibrator x\""), std::string::npos) << output.err;

    // The program's own configuration still reaches them.
    runScript(global, "MainWindow Open a.orv\ncalibrate\n");
    // The same "calibrate" that was refused for the project now gets through. The exact list also
    // shows that none of the refused calls was merely postponed.
    EXPECT_EQ(calls, (std::vector<std::string>{"Open a.orv", "Calibrator x"}));
}

// Covers three kinds of name: "echo" is built in, "greet" is a function of the process-wide
// configuration, and "helper" is new. Only the new one may be defined by the project, and only
// until its parse ends.
TEST(PrivateParse, FunctionsEndWithTheParseAndNeverReplaceACommand)
{
    Config& global = Config::Instance();
    runScript(global, "function greet\necho hello\nendfunction\n");
    const std::string marker = tempDir() + "/ran";
    Config project;
    auto output = runScript(project,
                            "function echo\n"
                            "system touch " + marker + "\n"
                            "endfunction\n"
                            "function greet\n"
                            "echo replaced\n"
                            "endfunction\n"
                            "function helper\n"
                            "echo from helper\n"
                            "endfunction\n"
                            "helper\n"
                            "echo plain\n"
                            "greet\n");
    // "helper" ran the project's body, while "echo" and "greet" kept their earlier meaning:
    // "greet" prints "hello" and not "replaced".
    EXPECT_EQ(output.out, "from helper\nplain\nhello\n");
    EXPECT_EQ(output.err,
              "Error: endfunction: \"echo\" is a command; this file cannot redefine it.\n"
              "Error: endfunction: \"greet\" is a command; this file cannot redefine it.\n");
    // The body of the refused "echo" must be dropped as a whole; were its lines run as ordinary
    // script, the marker would exist.
    EXPECT_FALSE(std::ifstream(marker).good());
    // The parse is over here, so its function must already be gone from the table that all stores
    // share.
    EXPECT_FALSE(Tarnel::Commands::Instance().table->Exist("helper"));

    output = runScript(global, "echo once\nhelper\n");
    EXPECT_EQ(output.out, "once\n");
    EXPECT_EQ(output.err, "? GUI_impl::ParseLine: Unknown command \"helper\" or invalid assignment.\n");
    // A fresh store rules out that the function lived on for private parses only.
    Config later;
    output = runScript(later, "helper\n");
    EXPECT_NE(output.err.find("Unknown command \"helper\""), std::string::npos) << "nor in the next file";
}

TEST(PrivateParse, OneParseHandlesAtMost64MiBOfText)
{
    // Each line doubles the last value; every line stays below a mebibyte,
    // but two thousand of them would hold two gigabytes.
    std::string script = "v0 = " + std::string(1000, 'x') + "\n";
    // v0 holds 1000 characters, v1 2000 and v2 4000, so the text handled grows far faster than the
    // script.
    for (int i = 1; i < 2000; ++i)
        script += "v" + std::to_string(i) + " = ${v" + std::to_string(i - 1) + "}${v" + std::to_string(i - 1) + "}\n";
    script += "after = 1\n";
    const std::string file = tempDir() + "/doubling.orv";
    writeFile(file, script);
    // Guards the test itself: the file is small, so only the limit on expanded text can stop the
    // parse, not the size of the file.
    ASSERT_LT(script.size(), 50000u);

    const long peakBefore = peakResidentKiB();
    Config project;
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    // A parse cut short still returns true; the message on the error stream is what tells it from
    // a complete one.
    EXPECT_TRUE(project.ParseFile(file));
    testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("!Config::ParseFile: More than 64 MiB of text in one parse at \"" + file +
                       "\"; parsing stopped.\n"),
              std::string::npos)
        << err.substr(0, 500);
    // Adds up the values only, without the names, and compares them with 64 * 2^20 = 67108864
    // bytes.
    size_t stored = 0;
    for (const auto& [name, text] : project.textTable)
        stored += text.size();
    EXPECT_LE(stored, size_t(64) << 20);
    // The script's last line was never reached, so the parse really stopped and did not just skip
    // the long values.
    EXPECT_FALSE(project.Exist("after"));
    // 512 * 1024 KiB is 512 MiB: room for working copies beyond the 64 MiB, but far below what the
    // whole script would need.
    EXPECT_LT(peakResidentKiB() - peakBefore, 512 * 1024) << "KiB more at the peak";
}

TEST(PrivateParse, AnEndlessLineIsNotReadWhole)
{
    // A gigabyte without a line end (a sparse file: it costs no disk).
    const std::string endless = tempDir() + "/endless.cfg";
    writeFile(endless, "");
    // Extends the empty file to 2^30 bytes, which read as zeros. With no line end among them, a
    // reader that collects a whole line before checking its length would take in the full
    // gigabyte.
    ASSERT_EQ(::truncate(endless.c_str(), off_t(1) << 30), 0);
    const long peakBefore = peakResidentKiB();
    Config project;
    testing::internal::CaptureStderr();
    EXPECT_TRUE(project.ParseFile(endless));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("More than 64 MiB"), std::string::npos);
    EXPECT_LT(peakResidentKiB() - peakBefore, 512 * 1024) << "KiB more at the peak";

    // Uses the same path and the same store again, so a count carried over from the stopped parse
    // would make this one fail.
    writeFile(endless, "small = 1\n");
    EXPECT_TRUE(project.ParseFile(endless)) << "the next parse starts afresh";
    EXPECT_EQ(project.textTable["small"], "1");
}

// Opening a pipe for reading normally waits until someone opens it for writing, and nobody does
// here. The pipe is tried both through an include and directly.
TEST(PrivateParse, NamedPipeIsRefusedAtOnceWhileAnotherThreadParses)
{
    orvane::test::NamedPipe pipe(tempDir() + "/pipe.cfg");
    const std::string script = tempDir() + "/project.cfg";
    writeFile(script, "include " + pipe.path() + "\nafter = 1\n");
    const std::string plain = tempDir() + "/plain.cfg";
    writeFile(plain, "n = 1\n");

    std::atomic<bool> running{true};
    // Keeps parses overlapping with the one under test, each with its own store, so the refusal is
    // also checked while other parsing goes on.
    std::thread other([&] {
        while (running) {
            Config store;
            store.ParseFile(plain);
        }
    });
    Config project;
    std::string err;
    // The output capture starts and ends inside the timed call, so it encloses exactly the two
    // parses.
    const bool returned = orvane::test::returnsWithin(
        [&] {
            testing::internal::CaptureStderr();
            project.ParseFile(script);
            EXPECT_FALSE(project.ParseFile(pipe.path()));
            err = testing::internal::GetCapturedStderr();
        },
        pipe);
    // The thread uses "running" and "plain" by reference, so it must be stopped and joined before
    // they go out of scope; destroying a thread that is still joinable ends the program.
    running = false;
    other.join();
    EXPECT_TRUE(returned) << "the parse waited for a writer";
    // The message appears twice: once for the include inside the script and once for the direct
    // parse.
    EXPECT_EQ(err, "!Config::ParseFile: Failed to load script file \"" + pipe.path() + "\".\n"
                   "!Config::ParseFile: Failed to load script file \"" + pipe.path() + "\".\n");
    EXPECT_EQ(project.textTable["after"], "1");
}

}  // namespace
