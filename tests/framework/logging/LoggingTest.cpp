/*
 * Follows a log message from its stream to standard error and to the registered sinks. A
 * LogMessage gathers text while it lives and delivers it when destroyed, so the tests end its
 * scope, or use a temporary, before they look at the result. StandardErrorCapture collects the
 * written line, while RecordingSink objects note their calls in a Journal. The set of sinks is
 * shared by the whole process, so a test that registers a local sink removes it before the sink
 * goes out of scope.
 */
#include "framework/logging/LogMessage.h"
#include "framework/logging/LogSink.h"
#include "tests/framework/logging/RecordingSink.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <iomanip>
#include <locale>
#include <memory>
#include <thread>
#include <unistd.h>

namespace {

using orvane::test::Journal;
using orvane::test::RecordingSink;
using orvane::test::SinkEvent;

// Collects what is written to file descriptor 2 while it lives.
class StandardErrorCapture {
public:
    StandardErrorCapture() : path_(orvane::test::tempDir() + "/stderr.txt")
    {
        // Keeps a second descriptor for the real standard error, because the dup2 below makes
        // descriptor 2 refer to the file.
        saved_ = ::dup(STDERR_FILENO);
        const int file = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(file, STDERR_FILENO);
        ::close(file);
    }
    ~StandardErrorCapture() { restore(); }
    // Ends the capture before reading, so anything logged after the first call goes to the real
    // standard error. A second call just reads the file again.
    std::string text()
    {
        restore();
        return orvane::test::readFile(path_);
    }

private:
    void restore()
    {
        if (saved_ < 0)
            return;
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
        // Marks the work as done: the destructor also runs after text(), and by then the closed
        // number could belong to another file.
        saved_ = -1;
    }
    std::string path_;
    int saved_ = -1;
};

// A decimal comma, as a German user's locale would have it.
struct CommaPoint : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

// Runs each case through both outputs. Standard error gets the base name, the line number and the
// text; the sink also gets the severity and the full file name. One newline is added even if the
// text is empty or already ends in one.
TEST(Logging, LineFormat)
{
    struct Case {
        std::string fileName;
        int line;
        std::function<void(std::ostream&)> write;
        // The part after the last slash: "a/b/c.cpp" gives "c.cpp", "folder/" gives nothing, and a
        // name without a slash stays whole.
        std::string baseName;
        std::string text;  // as the sinks get it
    } cases[] = {
        {"Orvane", 3, [](std::ostream& s) { s << "SDK " << 2 << " loaded."; }, "Orvane", "SDK 2 loaded.\n"},
        {"a/b/c.cpp", 42, [](std::ostream& s) { s << "x=" << 1.5 << ' ' << -7; }, "c.cpp", "x=1.5 -7\n"},
        {"folder/", -1, [](std::ostream&) {}, "", "\n"},
        {"Orvane", 3, [](std::ostream& s) { s << "ends\n"; }, "Orvane", "ends\n\n"},
        {"", 0, [](std::ostream& s) { s << "two\nlines"; }, "", "two\nlines\n"},
    };
    // The user's locale must not reach the numbers.
    std::locale::global(std::locale(std::locale::classic(), new CommaPoint));

    Journal journal;
    RecordingSink sink("sink", &journal);
    ASSERT_TRUE(logging::addLogSink(&sink));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fileName);
        StandardErrorCapture capture;
        {
            // The inner block destroys the message, and so writes its line, before capture.text()
            // reads the file.
            logging::LogMessage message(c.fileName, c.line, "native", 5);
            c.write(message.stream);
        }
        EXPECT_EQ(capture.text(), c.baseName + ":" + std::to_string(c.line) + " " + c.text);
    }
    // The global locale belongs to the whole process, so later tests would otherwise start with
    // the decimal comma.
    std::locale::global(std::locale::classic());
    logging::removeLogSink(&sink);

    const std::vector<SinkEvent> events = journal.events();
    // One sink gets a send and then a wait for each message, so case i has its events at 2 * i and
    // 2 * i + 1. The second case, for example, is at 2 and 3.
    ASSERT_EQ(events.size(), 2 * std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const SinkEvent& sent = events[2 * i];
        EXPECT_EQ(sent.what, "send sink");
        EXPECT_EQ(sent.severity, 5);
        EXPECT_EQ(sent.fullFileName, cases[i].fileName);
        EXPECT_EQ(sent.baseFileName, cases[i].baseName);
        EXPECT_EQ(sent.line, cases[i].line);
        EXPECT_EQ(sent.message, cases[i].text);
        // The length includes the added newline: "x=1.5 -7" has 8 characters and is sent with
        // length 9.
        EXPECT_EQ(sent.length, cases[i].text.size());
        EXPECT_EQ(events[2 * i + 1].what, "wait sink");
    }
}

TEST(Logging, EachMessageStartsEmptyInTheDefaultFormat)
{
    StandardErrorCapture capture;
    {
        logging::LogMessage outer("Orvane", 3, "native", 0);
        // Changes every setting that could leak into another message. Here 255 becomes FF, filled
        // with stars to six places, and precision 2 shortens 3.14159 to 3.1.
        outer.stream << std::hex << std::uppercase << std::setprecision(2) << std::setfill('*') << std::setw(6)
                     << 255 << ' ' << 3.14159;
        // A message made while another one is open has its own stream.
        logging::LogMessage("Orvane", 3, "native", 0).stream << "inner " << 255;
    }
    // Back to decimal, six significant digits and blanks as fill: the 7 gets three blanks in
    // front, besides the one written before it.
    logging::LogMessage("Orvane", 3, "native", 0).stream << 255 << ' ' << 3.14159 << ' ' << std::setw(4) << 7;
    // The inner line comes first because its temporary dies at the end of its statement, while the
    // outer message is still open.
    EXPECT_EQ(capture.text(), "Orvane:3 inner 255\nOrvane:3 ****FF 3.1\nOrvane:3 255 3.14159    7\n");
}

TEST(Logging, SinksGetTheLocalTimeOfTheMessage)
{
    ::setenv("TZ", "Asia/Kolkata", 1);  // +05:30, no daylight saving
    ::tzset();
    // The other cases of this program run in UTC.
    const std::unique_ptr<const char, void (*)(const char*)> backToUtc("UTC", [](const char* zone) {
        ::setenv("TZ", zone, 1);
        ::tzset();
    });
    Journal journal;
    RecordingSink sink("sink", &journal);
    logging::addLogSink(&sink);
    // The two clock readings enclose the message, so its time can be checked without knowing the
    // exact second.
    const std::time_t before = std::time(nullptr);
    StandardErrorCapture quiet;
    // A thread converts the time once per second: a fresh one has not
    // converted it in the zone of an earlier case yet.
    std::thread([] { logging::LogMessage("Orvane", 3, "native", 0).stream << "now"; }).join();
    const std::time_t after = std::time(nullptr);

    const struct ::tm got = journal.events().at(0).localTime;
    // mktime may rewrite the structure it is given, so it works on a copy and the recorded fields
    // stay as the sink got them. It reads them in the zone set above, which must still be in force
    // here.
    struct ::tm copy = got;
    const std::time_t when = std::mktime(&copy);
    EXPECT_GE(when, before);
    EXPECT_LE(when, after);
    EXPECT_EQ(got.tm_gmtoff, 5 * 3600 + 30 * 60);
    logging::removeLogSink(&sink);
}

TEST(Logging, NoSinkMeansStandardErrorOnly)
{
    // Also fails if an earlier test in the same process left a sink registered.
    EXPECT_TRUE(logging::logSinks().empty());
    StandardErrorCapture capture;
    logging::LogMessage("src/x.cpp", 9, "native", 0).stream << "alone";
    EXPECT_EQ(capture.text(), "x.cpp:9 alone\n");
}

TEST(Logging, SinksAreCalledInPointerOrderAllSendsFirst)
{
    Journal journal;
    // Elements of one array have a defined address order, so sinks[0] is surely the lower pointer.
    // Two separate local variables would give no such promise.
    RecordingSink sinks[2];
    sinks[0].attach("low", &journal);
    sinks[1].attach("high", &journal);
    // Registered high first: delivery follows the pointers, not registration.
    ASSERT_TRUE(logging::addLogSink(&sinks[1]));
    ASSERT_TRUE(logging::addLogSink(&sinks[0]));
    StandardErrorCapture quiet;
    logging::LogMessage("Orvane", 3, "native", 0).stream << "one";
    logging::LogMessage("Orvane", 3, "native", 0).stream << "two";
    // Within a message every send comes before the first wait, and the second message starts only
    // after both waits of the first.
    EXPECT_EQ(journal.order(), (std::vector<std::string>{"send low", "send high", "wait low", "wait high",
                                                         "send low", "send high", "wait low", "wait high"}));
    logging::removeLogSink(&sinks[0]);
    logging::removeLogSink(&sinks[1]);
}

TEST(Logging, RegistrationHelpers)
{
    Journal journal;
    RecordingSink a("a", &journal);
    RecordingSink b("b", &journal);
    // The result tells whether the set changed: a null pointer and a sink already present are
    // refused, as is the removal of one that is no longer there.
    EXPECT_FALSE(logging::addLogSink(nullptr));
    EXPECT_TRUE(logging::addLogSink(&a));
    EXPECT_FALSE(logging::addLogSink(&a));
    EXPECT_TRUE(logging::addLogSink(&b));
    EXPECT_EQ(logging::logSinks(), (std::set<logging::LogSink*>{&a, &b}));
    EXPECT_TRUE(logging::removeLogSink(&a));
    EXPECT_FALSE(logging::removeLogSink(&a));
    EXPECT_EQ(logging::logSinks(), (std::set<logging::LogSink*>{&b}));

    StandardErrorCapture quiet;
    logging::LogMessage("Orvane", 3, "native", 0).stream << "only b";
    EXPECT_EQ(journal.order(), (std::vector<std::string>{"send b", "wait b"}));
    logging::removeLogSink(&b);
}

// A sink that misbehaves from inside send: logs, and adds and removes sinks.
class MeddlingSink : public logging::LogSink {
public:
    void send(int, const char*, const char*, int, const struct ::tm*, const char* message, size_t length) override
    {
        ++sends;
        // Drops the trailing newline, since the inner message adds its own: "hello\n" has length
        // 6, and 5 characters are passed on. If this message reached the sink again, send would
        // call itself without end.
        logging::LogMessage("inner", 1, "native", 0).stream << "from inside: " << std::string(message, length - 1);
        added = logging::addLogSink(&other);
        removed = logging::removeLogSink(this);
    }
    int sends = 0;
    // Both flags start as true, so the false that the test expects can only come from the refused
    // calls.
    bool added = true;
    bool removed = true;
    Journal journal;
    RecordingSink other{"other", &journal};
};

TEST(Logging, SinksCannotChangeTheSetOrRecurse)
{
    MeddlingSink sink;
    logging::addLogSink(&sink);
    StandardErrorCapture capture;
    logging::LogMessage("Orvane", 3, "native", 0).stream << "hello";
    const std::string text = capture.text();
    // The inner message reached standard error but not the sink, or this count would be higher.
    EXPECT_EQ(sink.sends, 1);
    EXPECT_FALSE(sink.added);
    EXPECT_FALSE(sink.removed);
    EXPECT_EQ(logging::logSinks(), (std::set<logging::LogSink*>{&sink}));
    // Looks for each line separately, so the test does not fix which of the two is written first.
    EXPECT_NE(text.find("Orvane:3 hello\n"), std::string::npos);
    EXPECT_NE(text.find("inner:1 from inside: hello\n"), std::string::npos);
    logging::removeLogSink(&sink);
}

// Writes straight to standard error, so the dying child shows both passes.
class MarkingSink : public logging::LogSink {
public:
    void send(int severity, const char*, const char*, int, const struct ::tm*, const char*, size_t) override
    {
        const std::string line = "sent " + std::to_string(severity) + "\n";
        // A direct write leaves nothing in a buffer that would be lost when the process aborts.
        EXPECT_EQ(::write(STDERR_FILENO, line.data(), line.size()), ssize_t(line.size()));
    }
    void waitUntilSent() override { EXPECT_EQ(::write(STDERR_FILENO, "waited\n", 7), 7); }
};

TEST(LoggingDeathTest, SeverityMinusThreeAbortsAfterDelivery)
{
    // This style starts the test program afresh for the child instead of going on from a bare
    // fork.
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    // The child must die by SIGABRT with the line, the send and the wait already on standard
    // error. If the message returned, _Exit(0) would end the child normally and the check would
    // fail. The sink is registered in the child alone, so the parent's set stays empty.
    EXPECT_EXIT(
        {
            static MarkingSink sink;
            logging::addLogSink(&sink);
            logging::LogMessage("Orvane", 3, "native", -3).stream << "fatal";
            std::_Exit(0);
        },
        testing::KilledBySignal(SIGABRT), "Orvane:3 fatal\nsent -3\nwaited\n");

    // Any other severity returns.
    std::string expected;
    StandardErrorCapture capture;
    for (int severity : {-2, -1, 0, 1, 3}) {
        logging::LogMessage("Orvane", 3, "native", severity).stream << severity;
        expected += "Orvane:3 " + std::to_string(severity) + "\n";
    }
    EXPECT_EQ(capture.text(), expected);
}

}  // namespace
