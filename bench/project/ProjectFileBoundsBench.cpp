// Project files that cost far more than their size if read naively: one
// element of a long name holding tens of thousands of empty elements (a
// 316 KB file, and a 2 MB one of the same shape), and a file of 2.99
// million elements. Goals: opening each long-name file peaks within the
// project memory bound of 1 GB; its time grows with its size (the ratio of
// the two files' times to the ratio of their sizes, at most 2); a request
// to stop ends an open within a second; and a process asked to end while
// it opens the big file ends within 2 s of the request.

#include "bench/support/BenchGoal.h"
#include "project/project/OrvaneProject.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kMemoryBoundMB = 1024;
constexpr double kStopSeconds = 1;
constexpr double kEndSeconds = 2;
// Into the open when the stop is asked for, as a user who changes their
// mind at once.
constexpr std::chrono::milliseconds kStopAfter{50};

// `children` empty elements inside one element of a name of `nameBytes`
// bytes, two elements deep, no attributes; the project's own two variables
// beside it.
void writeLongNamed(const std::string& file, std::size_t nameBytes, std::size_t children)
{
    const std::string name(nameBytes, 'n');
    std::ofstream out(file);
    out << "<project><ProjectName value=\"long\"/><ProjectType value=\"none\"/><" << name << ">";
    for (std::size_t i = 0; i < children; ++i)
        out << "<a/>";
    out << "</" << name << "></project>";
}

void writeManyElements(const std::string& file, std::size_t elements)
{
    std::ofstream out(file);
    out << "<project><ProjectName value=\"many\"/><ProjectType value=\"none\"/></project><more>";
    for (std::size_t i = 0; i < elements; ++i)
        out << "<a/>";
    out << "</more>";
}

bool open(const std::string& file)
{
    OrvaneProject project;
    return project.open(file);
}

// The peak resident memory of opening the file in a child process, in MB;
// negative when the open failed.
double peakOpenMB(const std::string& file)
{
    std::fflush(stdout);
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(open(file) ? 0 : 1);
    int status = 0;
    struct rusage usage {};
    if (child < 0 || ::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return double(usage.ru_maxrss) / 1024;
}

// Seconds an open of the file takes, best of `runs`, each in a child process
// of its own: every open starts from a heap of the same size, so the small
// file does not find its memory ready from the last open while the big one
// touches fresh pages. A tiny project opened first in the child takes what
// the first open of a process costs whatever the file. Negative when an
// open failed.
double openSeconds(const std::string& file, const std::string& tiny, int runs)
{
    double best = 1e300;
    for (int run = 0; run < runs; ++run) {
        int result[2];
        if (::pipe(result) != 0)
            return -1;
        std::fflush(stdout);
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(result[0]);
            open(tiny);
            const auto start = Clock::now();
            const double seconds = open(file) ? std::chrono::duration<double>(Clock::now() - start).count() : -1;
            ::_exit(::write(result[1], &seconds, sizeof seconds) == sizeof seconds ? 0 : 1);
        }
        ::close(result[1]);
        double seconds = -1;
        const bool read = child > 0 && ::read(result[0], &seconds, sizeof seconds) == sizeof seconds;
        ::close(result[0]);
        int status = 0;
        if (child < 0 || ::waitpid(child, &status, 0) != child || !read || seconds < 0)
            return -1;
        best = std::min(best, seconds);
    }
    return best;
}

// Seconds from a stop request, made kStopAfter into the open, to the open's
// return.
double stopSeconds(const std::string& file)
{
    OrvaneProject project;
    std::thread opening([&] { project.open(file); });
    std::this_thread::sleep_for(kStopAfter);
    const auto asked = Clock::now();
    project.cancelOpen();
    opening.join();
    return std::chrono::duration<double>(Clock::now() - asked).count();
}

// Seconds from the request to end, made kStopAfter into the open, to the end
// of the process, which stops its open and ends as the program does; negative
// when it could not be measured.
double endSeconds(const std::string& file)
{
    int told[2];
    if (::pipe(told) != 0)
        return -1;
    std::fflush(stdout);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(told[0]);
        auto project = std::make_unique<OrvaneProject>();
        std::thread opening([&] { project->open(file); });
        std::this_thread::sleep_for(kStopAfter);
        const char asked = 1;
        project->cancelOpen();
        if (::write(told[1], &asked, 1) != 1)
            ::_exit(1);
        opening.join();
        project.reset();
        std::exit(0);
    }
    ::close(told[1]);
    char asked = 0;
    const bool read = child > 0 && ::read(told[0], &asked, 1) == 1;
    const auto start = Clock::now();
    ::close(told[0]);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !read || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return -1;
    return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main()
{
    const std::string folder = std::filesystem::temp_directory_path().string() + "/orvane-bench-projectfile";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string small = folder + "/long.orv", large = folder + "/long-2mb.orv", many = folder + "/many.orv";
    const std::string tiny = folder + "/tiny.orv";
    writeLongNamed(tiny, 1, 1);
    writeLongNamed(small, 100000, 29000);
    writeLongNamed(large, 650000, 188500);
    writeManyElements(many, 2990000);
    const double smallBytes = double(std::filesystem::file_size(small));
    const double largeBytes = double(std::filesystem::file_size(large));

    const double smallMB = peakOpenMB(small), largeMB = peakOpenMB(large);
    std::printf("peak resident memory opening: the long-name project (%.0f kB) %.0f MB, its 2 MB variant "
                "(%.0f kB) %.0f MB\n",
                smallBytes / 1000, smallMB, largeBytes / 1000, largeMB);

    bool opened = true;
    std::vector<double> ratios;
    for (int run = 0; run < kBenchRuns; ++run) {
        const double smallSeconds = openSeconds(small, tiny, 9);
        const double largeSeconds = openSeconds(large, tiny, 9);
        opened = opened && smallSeconds > 0 && largeSeconds > 0;
        std::printf("run %d: open %.4f s (%.0f kB), %.4f s (%.0f kB)\n", run + 1, smallSeconds, smallBytes / 1000,
                    largeSeconds, largeBytes / 1000);
        ratios.push_back((largeSeconds / smallSeconds) / (largeBytes / smallBytes));
    }

    double slowestStop = 0;
    for (const std::string& file : {large, many}) {
        const double seconds = stopSeconds(file);
        std::printf("stop requested %lld ms into opening %s: returned after %.3f s\n",
                    static_cast<long long>(kStopAfter.count()), file.c_str(), seconds);
        slowestStop = std::max(slowestStop, seconds);
    }
    const double ended = endSeconds(many);
    std::printf("end requested %lld ms into opening %s: the process ended after %.3f s\n",
                static_cast<long long>(kStopAfter.count()), many.c_str(), ended);
    std::filesystem::remove_all(folder);

    BenchGoals goals;
    const char* const memoryRow = "peak resident memory opening the long-name projects / 1 GB";
    if (smallMB > 0 && largeMB > 0)
        goals.check(memoryRow, std::max(smallMB, largeMB) / kMemoryBoundMB, 1.0);
    else
        goals.broken(memoryRow);
    const char* const timeRow = "open time of the 2 MB long-name project / 316 KB one, per size ratio";
    if (opened)
        goals.checkRuns(timeRow, ratios, 2.0);
    else
        goals.broken(timeRow);
    goals.check("open's return after a stop request / 1 s", slowestStop / kStopSeconds, 1.0);
    const char* const endRow = "process end after a request to end while opening 2.99 M elements / 2 s";
    if (ended >= 0)
        goals.check(endRow, ended / kEndSeconds, 1.0);
    else
        goals.broken(endRow);
    return goals.exitCode();
}
