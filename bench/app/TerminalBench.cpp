// 4 threads x 25,000 log messages while the log terminal is registered,
// against the same messages with no terminal: the logging threads must not
// pay for the terminal's display (goal: within 2x), and the terminal must end
// with exactly its 10,000 newest lines. Standard error goes to /dev/null so
// both runs measure the logging path and not a console. Rounds with and
// without the terminal alternate, so both meet the same load of the machine.

#include "app/LogTextSink.h"
#include "bench/support/BenchGoal.h"
#include "framework/logging/LogMessage.h"

#include <QApplication>
#include <QPlainTextEdit>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kThreads = 4;
constexpr int kPerThread = 25000;
constexpr int kRounds = 5;
constexpr double kGoal = 2.0;

// Runs the logging threads while the GUI thread keeps serving its event loop
// (as the program's does), and returns the time from their start until the
// last of them had logged its last message. Each thread reads the clock
// itself: a GUI thread busy with a refresh would notice the end late.
double logFromThreads()
{
    std::atomic<int> running{kThreads};
    std::vector<Clock::time_point> finished(kThreads);
    const Clock::time_point start = Clock::now();
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t, &running, &finished] {
            for (int i = 0; i < kPerThread; ++i)
                logging::LogMessage("Orvane", 3, "native", 0).stream << "thread " << t << " message " << i;
            finished[size_t(t)] = Clock::now();
            --running;
        });
    while (running.load() > 0)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    for (std::thread& thread : threads)
        thread.join();
    const std::chrono::duration<double> took = *std::max_element(finished.begin(), finished.end()) - start;
    return took.count();
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const int null = ::open("/dev/null", O_WRONLY);
    if (null < 0 || ::dup2(null, STDERR_FILENO) < 0) {
        std::perror("/dev/null");
        return 2;
    }
    ::close(null);

    LogTextSink terminal;
    terminal.resize(800, 400);
    terminal.show();
    double bare = 1e300;
    double withTerminal = 1e300;
    for (int round = 0; round < kRounds; ++round) {
        logging::removeLogSink(&terminal);
        bare = std::min(bare, logFromThreads());
        logging::addLogSink(&terminal);
        withTerminal = std::min(withTerminal, logFromThreads());
    }
    // Everything queued is shown before the lines are counted.
    QApplication::processEvents();
    terminal.refresh();
    const int lines = terminal.textPane->document()->blockCount();

    std::printf("%d threads x %d log messages, best of %d\n", kThreads, kPerThread, kRounds);
    std::printf("  no terminal:   %.3f s\n", bare);
    std::printf("  with terminal: %.3f s\n", withTerminal);
    std::printf("  terminal lines: %d of its %d\n", lines, terminal.maxLines);
    BenchGoals goals;
    goals.check("terminal logging, 4 threads / the same without the terminal", withTerminal / bare, kGoal);
    goals.check("terminal lines kept, off its line limit / the limit",
                std::abs(lines - terminal.maxLines) / double(terminal.maxLines), 0.0);
    return goals.exitCode();
}
