// Stops a map view whose tiles wait in name lookups that take long, as on a
// computer offline whose resolver does not answer: the view's stop (what
// closing the window does) must not wait for the lookups. The bench makes
// such a resolver for itself: in namespaces of its own (user, mount and
// network, so nothing outside changes and nothing leaves the computer) the
// resolver file names a loopback port where a socket takes the questions
// and never answers. The peer is one such lookup, timed in the same run.
// Goal: the stop takes at most a tenth of the lookup it leaves behind.

#include "bench/support/BenchGoal.h"
#include "map/core/CacheFolders.h"
#include "map/core/TileService.h"
#include "map/internals/Core.h"
#include "tests/support/tileserver/CoreTest.h"

#include <QTemporaryDir>

#include <arpa/inet.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kGoal = 0.1;
// What the silent resolver makes a lookup take, at least.
constexpr int kResolverTimeoutS = 10;

// Brings the loopback interface of the new network namespace up.
bool loopbackUp()
{
    const int s = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        return false;
    ifreq request{};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    bool up = ::ioctl(s, SIOCGIFFLAGS, &request) == 0;
    request.ifr_flags |= IFF_UP;
    up = up && ::ioctl(s, SIOCSIFFLAGS, &request) == 0;
    ::close(s);
    return up;
}

// A socket on the loopback name server port that takes questions and
// answers none; kept open for the life of the process.
bool silentNameServer()
{
    const int s = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(53);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return s >= 0 && ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
}

// Must run before any thread is started. Returns why it failed, or empty.
std::string silentResolver(const std::string& folder)
{
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS | CLONE_NEWNET) != 0)
        return std::string("no namespaces of its own: ") + std::strerror(errno);
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return std::string("mounts not private: ") + std::strerror(errno);
    if (!loopbackUp() || !silentNameServer())
        return "no loopback name server";
    const std::string file = folder + "/resolv.conf";
    std::ofstream(file) << "nameserver 127.0.0.1\noptions timeout:" << kResolverTimeoutS << " attempts:1\n";
    if (::mount(file.c_str(), "/etc/resolv.conf", nullptr, MS_BIND, nullptr) != 0)
        return std::string("resolver file not replaced: ") + std::strerror(errno);
    return {};
}

// Starts one lookup of host on a thread of its own; its time, in seconds,
// is known once it ends.
class TimedLookup {
public:
    explicit TimedLookup(const char* host)
    {
        std::thread([this, host] {
            const auto start = Clock::now();
            addrinfo* found = nullptr;
            if (::getaddrinfo(host, "80", nullptr, &found) == 0)
                ::freeaddrinfo(found);
            std::lock_guard lock(mutex_);
            seconds_ = std::chrono::duration<double>(Clock::now() - start).count();
            ended_.notify_all();
        }).detach();
    }
    // Waits for the lookup, at most `limit`; its time, or -1 when it goes on.
    double waitFor(std::chrono::seconds limit)
    {
        std::unique_lock lock(mutex_);
        ended_.wait_for(lock, limit, [this] { return seconds_ >= 0; });
        return seconds_;
    }

private:
    std::mutex mutex_;
    std::condition_variable ended_;
    double seconds_ = -1;
};

}  // namespace

int main()
{
    QTemporaryDir dir;
    const std::string failed = silentResolver(dir.path().toStdString());
    BenchGoals goals;
    const char* const path = "stop of a view whose tiles wait in name lookups / one lookup";
    if (!failed.empty()) {
        std::printf("%s\n", failed.c_str());
        goals.broken(path);
        return goals.exitCode();
    }
    orvane::test::coreApp();
    core::TileService* service = core::TileService::Global();
    service->accessMode = core::TileAccess::Network;
    core::CacheFolders::Global()->SetCacheRoot(dir.path() + "/");

    TimedLookup lookup("a.tile.openstreetmap.org");
    auto core = std::make_unique<internals::Core>();
    core->ChangeMapType(core::MapType::OpenStreetMap);
    core->ResizeView(800, 600);
    core->ChangeZoom(8);
    core->SetPosition({45.0, 10.0});
    core->Activate();
    // Give the tiles' lookups time to be under way.
    if (!orvane::test::runEventsUntil([&] { return core->Statistics().runningThreads >= 5; }, 30000)
        || lookup.waitFor(std::chrono::seconds(2)) >= 0) {
        std::printf("the tiles' lookups did not wait\n");
        goals.broken(path);
        return goals.exitCode();
    }
    // As the window's close: the view stops, then goes with its threads.
    const auto start = Clock::now();
    core->StopLoading();
    core.reset();
    const double stopSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    const double lookupSeconds = lookup.waitFor(std::chrono::seconds(3 * kResolverTimeoutS));
    std::printf("stop %.3f s, one lookup %.3f s\n", stopSeconds, lookupSeconds);
    if (lookupSeconds < 0) {
        goals.broken(path);
        return goals.exitCode();
    }
    goals.check(path, stopSeconds / lookupSeconds, kGoal);
    // The lookups left behind end with the process.
    std::fflush(stdout);
    std::_Exit(goals.exitCode());
}
