// The live map end to end, the way a surveyor watches it: a peer on the
// loopback address streams 1920x1080 H.264 (one access unit per packet, no
// B frames, as a drone's live encoder sends), the program's own window has
// the live project open and running with the stand-in engine, and each frame
// counts as shown at the first paint of the 2D tab that covers the frame's
// spot while the mosaic being painted holds the frame's pixels there. A
// marker item above everything else on the map notes each paint and the area
// it exposes, after the mosaic tiles under it were drawn.
//
// Frames are laid out on a grid whose cells are wider than a frame's
// footprint, inside the view, so a frame's spot in the mosaic is painted by
// that frame alone.
//
// Goals at 10 frames a second: 95th percentile of send-to-screen at most
// 150 ms (a lost frame counts as 5 s), and no frame of 300 lost. Then the
// same stream as a peer with a payload cap sends it (pictures larger than
// the largest P picture go in pieces of that size): at most 250 ms. Then
// with the frame sender's --payload-cap 1400, every picture in pieces of a
// network packet: the median at most 1.5 times the uncapped one of the same
// run, the 95th percentile at most twice. With either cap no damaged picture
// reaches the engine. The engine maps the very frames
// the window gets from the dataset, so each one is compared there with
// ffmpeg's own decoding of its access unit, both averaged over 8x8 blocks. The rate
// is then raised step by step; the highest one held without loss is
// reported, with where the time goes: receiving and decoding (until the
// frame reaches the window), the run and the engine (until the engine's
// frame reaches it), and hand-over and paint. The machine's load is printed
// before and after.

#include "app/MainWindow.h"
#include "app/MainWindowData.h"
#include "bench/support/BenchGoal.h"
#include "bench/support/LiveWindow.h"
#include "bench/support/LoopbackSocket.h"
#include "framework/config/Config.h"
#include "framework/core/MapFrame.h"
#include "framework/core/TileManager.h"
#include "map/core/TileService.h"
#include "map/internals/Core.h"
#include "map/internals/PureProjection.h"
#include "map/mapcontrol/MapGraphicItem.h"
#include "map/mapcontrol/MapViewWidget.h"
#include "project/dataset/OrvaneDataset.h"
#include "project/decoder/CDecoder.h"
#include "project/frame/OrvaneFrame.h"
#include "project/project/OrvaneProject.h"
#include "tools/framesender/AccessUnits.h"
#include "tools/framesender/FramePacketWriter.h"
#include "visualizer/VisualizerQGLMap.h"
#include "visualizer/map2d/TileLayerItem.h"
#include "visualizer/map2d/Visualizer2D.h"

#include <QApplication>
#include <QDir>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QStyleOptionGraphicsItem>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = orvane::framestream;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kGoalRate = 10;
constexpr double kGoalP95Ms = 150;
constexpr double kCappedGoalP95Ms = 250;
// A payload cap of one network packet, as --payload-cap 1400 of the frame
// sender; its send-to-screen against the uncapped one.
constexpr std::size_t kPacketCap = 1400;
constexpr double kPacketCapGoalP50Ratio = 1.5;
constexpr double kPacketCapGoalP95Ratio = 2.0;
// Blocks of a picture this far from ffmpeg's decoding of its unit are
// damaged: a picture decoded from part of its unit is far below, a whole
// one (converted to BGRA by another path) far above.
constexpr double kDamagedBelowDb = 30;
constexpr int kBlock = 8;
constexpr int kFramesPerStep = 100;
const int kRisingRates[] = {15, 20, 25, 30, 40, 50, 60};
// A frame not on screen this long after it was sent is lost.
constexpr auto kGiveUp = std::chrono::seconds(5);

// The survey grid: cells wider than a frame's footprint (a 70-degree camera
// 30 m above the ground sees 42 x 24 m).
constexpr double kOriginLat = 47.5;
constexpr double kOriginLon = 8.25;
constexpr double kCellMetres = 46;
constexpr int kColumns = 40;
constexpr double kHeight = 30;
constexpr double kMetresPerDegree = 111320;

double nowMs()
{
    return std::chrono::duration<double, std::milli>(Clock::now().time_since_epoch()).count();
}

struct Spot {
    double lat, lon;
};

Spot spotOf(int index)
{
    const int row = index / kColumns, column = index % kColumns;
    return {kOriginLat + row * kCellMetres / kMetresPerDegree,
            kOriginLon + column * kCellMetres / (kMetresPerDegree * std::cos(kOriginLat * M_PI / 180))};
}

// When each frame passed each point of its road, in milliseconds of the
// steady clock; 0 while it has not.
struct Road {
    double sent = 0, atWindow = 0, mapped = 0, shown = 0;
};

class Ledger {
public:
    explicit Ledger(int frames) : roads_(std::size_t(frames)) {}

    void note(int index, double Road::*point)
    {
        std::lock_guard<std::mutex> lock(lock_);
        if (index >= 0 && std::size_t(index) < roads_.size() && roads_[std::size_t(index)].*point == 0)
            roads_[std::size_t(index)].*point = nowMs();
    }
    Road road(int index)
    {
        std::lock_guard<std::mutex> lock(lock_);
        return roads_[std::size_t(index)];
    }

private:
    std::mutex lock_;
    std::vector<Road> roads_;
};

// The peer: listens on 127.0.0.1, takes the project's connection and its
// greeting, then sends the steps it is given, each at its own rate, one
// access unit per packet, the header's time naming the frame.
class Sender {
public:
    Sender(const std::vector<std::string>& units, Ledger& ledger) : units_(units), ledger_(ledger)
    {
        listener_ = listenOnLoopback(port);
        thread_ = std::thread([this] { serve(); });
    }

    ~Sender()
    {
        {
            std::lock_guard<std::mutex> lock(lock_);
            done_ = true;
        }
        wake_.notify_all();
        thread_.join();
        if (connection_ >= 0)
            ::close(connection_);
        ::close(listener_);
    }

    // Frames [first, first + count) at `rate` a second; a unit larger than
    // `cap` bytes (when not 0) goes in pieces of that size. No frames: the
    // peer drops the connection and takes the project's next one. Returns
    // at once.
    void send(int first, int count, int rate, std::size_t cap = 0)
    {
        std::lock_guard<std::mutex> lock(lock_);
        if (count == 0)
            greeted_ = false;
        steps_.push_back({first, count, rate, cap});
        wake_.notify_all();
    }

    bool greeted() const { return greeted_; }

    std::uint16_t port = 0;

private:
    struct Step {
        int first, count, rate;
        std::size_t cap;
    };

    // Takes the project's connection and its greeting.
    bool accept()
    {
        connection_ = acceptGreeted(listener_, 60000);
        if (connection_ < 0)
            return false;
        const int yes = 1;
        ::setsockopt(connection_, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        greeted_ = true;
        return true;
    }

    void serve()
    {
        if (!accept())
            return;
        for (;;) {
            Step step{};
            {
                std::unique_lock<std::mutex> lock(lock_);
                wake_.wait(lock, [&] { return done_ || !steps_.empty(); });
                if (done_)
                    return;
                step = steps_.front();
                steps_.erase(steps_.begin());
            }
            if (step.count == 0) {
                ::close(connection_);
                connection_ = -1;
                if (!accept())
                    return;
                continue;
            }
            const Clock::time_point start = Clock::now();
            for (int k = 0; k < step.count; ++k) {
                std::this_thread::sleep_until(start + std::chrono::microseconds(1000000LL * k / step.rate));
                const int index = step.first + k;
                const Spot spot = spotOf(index);
                fs::FrameFields fields;
                fields.time = index;
                fields.latitude = spot.lat;
                fields.longitude = spot.lon;
                fields.altitude = float(400 + kHeight);
                fields.height = float(kHeight);
                fields.pitch = -90;
                fields.kind = fs::PayloadKind::H264;
                fields.cameraName = "BENCH";
                const std::string& unit = units_[std::size_t(index) % units_.size()];
                const std::size_t piece = step.cap > 0 ? step.cap : unit.size();
                ledger_.note(index, &Road::sent);
                for (std::size_t at = 0; at < unit.size(); at += piece)
                    if (!sendAll(connection_, fs::framePacket(fields, unit.substr(at, piece), fs::ByteOrder::Little)))
                        return;
            }
        }
    }

    const std::vector<std::string>& units_;
    Ledger& ledger_;
    int listener_ = -1;
    int connection_ = -1;
    std::thread thread_;
    std::mutex lock_;
    std::condition_variable wake_;
    std::vector<Step> steps_;
    bool done_ = false;
    std::atomic<bool> greeted_{false};
};

// A BGRA picture averaged over blocks of kBlock x kBlock pixels, blue,
// green and red of each block.
std::vector<float> blockAverage(const unsigned char* bgra, int width, int height)
{
    const int columns = width / kBlock, rows = height / kBlock;
    std::vector<float> blocks(std::size_t(columns) * std::size_t(rows) * 3, 0.0f);
    for (int y = 0; y < rows * kBlock; ++y) {
        const unsigned char* row = bgra + std::size_t(y) * std::size_t(width) * 4;
        float* out = blocks.data() + std::size_t(y / kBlock) * std::size_t(columns) * 3;
        for (int x = 0; x < columns * kBlock; ++x)
            for (int c = 0; c < 3; ++c)
                out[std::size_t(x / kBlock) * 3 + std::size_t(c)] += row[std::size_t(x) * 4 + std::size_t(c)];
    }
    for (float& value : blocks)
        value /= float(kBlock * kBlock);
    return blocks;
}

double psnr(const std::vector<float>& a, const std::vector<float>& b)
{
    if (a.size() != b.size() || a.empty())
        return 0;
    double squares = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        squares += double(a[i] - b[i]) * double(a[i] - b[i]);
    const double mse = squares / double(a.size());
    return mse == 0 ? 1000 : 10 * std::log10(255.0 * 255.0 / mse);
}

// ffmpeg's own decoding of every access unit of the stream, block-averaged.
std::vector<std::vector<float>> referencePictures(const std::string& stream, int width, int height)
{
    std::vector<std::vector<float>> pictures;
    const std::string command = "ffmpeg -v error -i '" + stream + "' -f rawvideo -pix_fmt bgra -";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return pictures;
    std::vector<unsigned char> picture(std::size_t(width) * std::size_t(height) * 4);
    while (std::fread(picture.data(), 1, picture.size(), pipe) == picture.size())
        pictures.push_back(blockAverage(picture.data(), width, height));
    ::pclose(pipe);
    return pictures;
}

// The program's window, noting when the dataset's frames and the engine's
// frames reach it (on the threads that deliver them) before it handles them
// as always. While asked to, it compares each frame of the dataset (the
// frame the engine maps) with ffmpeg's picture of its unit.
class WatchedWindow : public MainWindow {
public:
    WatchedWindow(Ledger& ledger, const std::vector<std::vector<float>>& references)
        : ledger_(ledger), references_(references)
    {
    }

    void handle(const SPtr<Tarnel::GObject>& object) override
    {
        if (auto frame = std::dynamic_pointer_cast<OrvaneFrame>(object)) {
            ledger_.note(int(frame->_timestamp), &Road::atWindow);
            if (checking_)
                check(*frame);
        } else if (auto engineFrame = std::dynamic_pointer_cast<Tarnel::MapFrame>(object)) {
            if (engineFrame->type() == "CurrentFrame")
                ledger_.note(int(engineFrame->_timestamp), &Road::mapped);
        }
        MainWindow::handle(object);
    }

    void checkPictures(bool on) { checking_ = on; }
    int damaged() const { return damaged_; }
    int compared() const { return compared_; }
    double worstPsnr() const { return worst_; }

private:
    void check(OrvaneFrame& frame)
    {
        const Tarnel::GImage picture = frame.image(0, 0);
        const std::size_t unit = std::size_t(frame._timestamp) % references_.size();
        const double quality = picture.type == 24 ? psnr(blockAverage(picture.data, picture.cols, picture.rows),
                                                         references_[unit])
                                                  : 0;
        worst_ = std::min(worst_.load(), quality);
        ++compared_;
        if (quality < kDamagedBelowDb)
            ++damaged_;
    }

    Ledger& ledger_;
    const std::vector<std::vector<float>>& references_;
    std::atomic<bool> checking_{false};
    std::atomic<int> damaged_{0};
    std::atomic<int> compared_{0};
    std::atomic<double> worst_{1000};
};

// Above every item of the 2D tab: painted last in each paint of the map view
// whose exposed area meets the map, it looks at the frames waiting to be
// shown whose spot lies in that area.
class PaintWatch : public QGraphicsItem {
public:
    PaintWatch(Visualizer2D& view, Ledger& ledger) : view_(view), ledger_(ledger)
    {
        setFlag(ItemUsesExtendedStyleOption);
        setAcceptedMouseButtons(Qt::NoButton);
        setZValue(1e9);
    }

    QRectF boundingRect() const override { return view_.mapItem()->mapToScene(view_.mapItem()->boundingRect()).boundingRect(); }

    void paint(QPainter*, const QStyleOptionGraphicsItem* option, QWidget*) override
    {
        const QRectF exposed = option->exposedRect;
        ++paints_;
        for (auto it = waiting_.begin(); it != waiting_.end();) {
            const Spot spot = spotOf(*it);
            const core::Point local = view_.mapItem()->LatLngToLocal(internals::PointLatLng(spot.lat, spot.lon));
            const QPointF at = view_.mapItem()->mapToScene(QPointF(local.X, local.Y));
            if (exposed.contains(at) && mosaicHolds(spot)) {
                ledger_.note(*it, &Road::shown);
                it = waiting_.erase(it);
            } else {
                ++it;
            }
        }
    }

    void expect(int index) { waiting_.push_back(index); }
    void forget() { waiting_.clear(); }
    std::size_t waiting() const { return waiting_.size(); }
    long paints() const { return paints_; }

private:
    // The mosaic tile the layer draws at this zoom has a painted pixel at
    // the spot: only the spot's own frame paints there. The spot is found
    // in the tile through the map's own projection, as the layer places it.
    bool mosaicHolds(const Spot& spot) const
    {
        const SPtr<Tarnel::TileManager>& source = view_.tileLayer()->tileSource();
        if (!source)
            return false;
        const int zoom = TileLayerItem::tileZoom(view_.mapItem()->ZoomReal(), source->maxZoomLevel());
        const internals::PureProjection& projection = *view_.mapCore()->projection;
        const core::Point pixel = projection.LatLngToPixel(internals::PointLatLng(spot.lat, spot.lon), zoom);
        const core::Point tile = projection.PixelToTile(pixel);
        const core::Point corner = projection.TileToPixel(tile);
        const SPtr<Tarnel::Tile> found = source->tile(tile.X, tile.Y, zoom);
        if (!found)
            return false;
        const Tarnel::GImage image = found->image();
        const int px = pixel.X - corner.X, py = pixel.Y - corner.Y;
        if (image.empty() || image.cols != 256 || image.rows != 256)
            return false;
        return image.data[(std::size_t(py) * 256 + std::size_t(px)) * 4 + 3] != 0;
    }

    Visualizer2D& view_;
    Ledger& ledger_;
    std::vector<int> waiting_;
    long paints_ = 0;
};

double percentile(std::vector<double> values, double share)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, std::size_t(share * double(values.size() - 1) + 0.5))];
}

struct StepResult {
    int rate = 0;
    int sent = 0;
    int lost = 0;
    // Of the lost: skipped by the run (a newer frame came before it took
    // them), otherwise not mapped by the engine, and mapped but never shown.
    int skipped = 0;
    int lostUnmapped = 0;
    int lostUnshown = 0;
    // Lost frames count as the give-up time.
    std::vector<double> latency;
    std::vector<double> network, engine, screen;
};

StepResult runStep(QApplication& app, OrvaneProject& project, Sender& sender, Ledger& ledger, PaintWatch& watch,
                   int first, int rate, std::size_t cap = 0)
{
    const std::uint64_t skippedBefore = project.liveProgress().skipped;
    for (int i = first; i < first + kFramesPerStep; ++i)
        watch.expect(i);
    sender.send(first, kFramesPerStep, rate, cap);
    const Clock::time_point deadline =
        Clock::now() + std::chrono::milliseconds(1000 * kFramesPerStep / rate) + kGiveUp;
    while (watch.waiting() > 0 && Clock::now() < deadline)
        app.processEvents(QEventLoop::AllEvents, 5);

    StepResult result;
    result.rate = rate;
    result.sent = kFramesPerStep;
    result.skipped = int(project.liveProgress().skipped - skippedBefore);
    for (int i = first; i < first + kFramesPerStep; ++i) {
        const Road road = ledger.road(i);
        if (road.shown == 0) {
            ++result.lost;
            ++(road.mapped == 0 ? result.lostUnmapped : result.lostUnshown);
            result.latency.push_back(std::chrono::duration<double, std::milli>(kGiveUp).count());
            continue;
        }
        result.latency.push_back(road.shown - road.sent);
        if (road.atWindow > 0 && road.mapped > 0) {
            result.network.push_back(road.atWindow - road.sent);
            result.engine.push_back(road.mapped - road.atWindow);
            result.screen.push_back(road.shown - road.mapped);
        }
    }
    // Lost ones stay lost: a late paint must not count them.
    watch.forget();
    std::printf("%2d fps%s: %d sent, %d lost (%d not mapped, of which %d skipped by the run; %d mapped but not "
                "shown); send to screen p50 %.0f ms, p95 %.0f ms, max %.0f ms; median receive+decode %.1f ms, "
                "run+engine %.1f ms, hand-over+paint %.1f ms\n",
                rate, cap > 0 ? " capped" : "", result.sent, result.lost, result.lostUnmapped, result.skipped, result.lostUnshown,
                percentile(result.latency, 0.5), percentile(result.latency, 0.95), percentile(result.latency, 1.0),
                percentile(result.network, 0.5), percentile(result.engine, 0.5), percentile(result.screen, 0.5));
    std::fflush(stdout);
    return result;
}

bool makeStream(const std::string& path, int frames)
{
    // As a live encoder sends: no B frames, a key frame every 5 s at 10 fps.
    const std::string command = "ffmpeg -v error -y -f lavfi -i testsrc2=size=1920x1080:rate=10 -frames:v " +
                                std::to_string(frames) +
                                " -pix_fmt yuv420p -c:v libx264 -preset veryfast -tune zerolatency -bf 0 -g 50 "
                                "-x264-params aud=1 -f h264 '" + path + "'";
    return std::system(command.c_str()) == 0;
}

std::vector<std::string> readUnits(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return fs::splitAccessUnits(bytes.str());
}

bool holdsIdrSlice(const std::string& unit)
{
    for (std::size_t at = unit.find(std::string("\0\0\1", 3)); at != std::string::npos && at + 3 < unit.size();
         at = unit.find(std::string("\0\0\1", 3), at + 3))
        if ((unit[at + 3] & 0x1F) == 5)
            return true;
    return false;
}

// The cap of a peer that sends every P picture whole: the largest of them.
std::size_t largestPPicture(const std::vector<std::string>& units)
{
    std::size_t largest = 0;
    for (const std::string& unit : units)
        if (!holdsIdrSlice(unit))
            largest = std::max(largest, unit.size());
    return largest;
}

std::string machineLoad()
{
    std::ifstream in("/proc/loadavg");
    std::string load;
    std::getline(in, load);
    return load;
}

// The decoder alone on the same access units: milliseconds per unit, each
// picture converted to BGRA as the dataset has it.
std::vector<double> decoderAlone(const std::vector<std::string>& units)
{
    CDecoder decoder;
    decoder.prepare();
    std::vector<double> times;
    std::int64_t number = 0;
    for (const std::string& unit : units) {
        const double start = nowMs();
        const int pictures = decoder.decode(number++, QByteArray::fromRawData(unit.data(), int(unit.size())),
                                            [](Tarnel::GImage&, std::int64_t) {});
        if (pictures > 0)
            times.push_back(nowMs() - start);
    }
    return times;
}

}  // namespace

int main(int argc, char** argv)
{
    bench::WindowApp program(argc, argv);
    QApplication& app = program.app();
    BenchGoals goals;

    const int rates = int(std::size(kRisingRates));
    const int streamFrames = 2 * kFramesPerStep;
    // The last session may start up to a stream's length later, at its first
    // picture.
    const int frames = (3 * kBenchRuns + rates) * kFramesPerStep + streamFrames;
    const std::string stream = program.home() + "/live.h264";
    if (!makeStream(stream, streamFrames)) {
        std::fprintf(stderr, "ffmpeg could not make the stream\n");
        goals.broken("live latency");
        return goals.exitCode();
    }
    const std::vector<std::string> units = readUnits(stream);
    const std::vector<std::vector<float>> references = referencePictures(stream, 1920, 1080);
    if (references.size() != units.size()) {
        std::fprintf(stderr, "ffmpeg decoded %zu pictures of %zu access units\n", references.size(), units.size());
        goals.broken("live latency");
        return goals.exitCode();
    }
    std::printf("load before: %s\n", machineLoad().c_str());

    Ledger ledger(frames);
    WatchedWindow window(ledger, references);
    window.resize(1600, 1000);
    // No tile server here: the base map looks only into its cache.
    core::TileService::Global()->accessMode = core::TileAccess::DatabaseOnly;
    auto* visualizer = dynamic_cast<VisualizerQGLMap*>(window.data()->visualizer.get());
    if (!visualizer) {
        std::fprintf(stderr, "no built-in visualizer\n");
        goals.broken("live latency");
        return goals.exitCode();
    }
    Visualizer2D& view = *visualizer->view2D();

    Sender sender(units, ledger);
    const std::string folder = program.home() + "/live";
    QDir().mkpath(QString::fromStdString(folder));
    const std::string project = bench::saveLiveProject(folder, "live", sender.port, {{"Tessara.CacheMB", "200"}});
    if (project.empty() || !window.slotOpen(QString::fromStdString(project))) {
        std::fprintf(stderr, "the live project did not open\n");
        goals.broken("live latency");
        return goals.exitCode();
    }
    const Clock::time_point connecting = Clock::now();
    while (!sender.greeted() && Clock::now() - connecting < std::chrono::seconds(30))
        app.processEvents(QEventLoop::AllEvents, 10);
    // The view shows the whole grid; the first frame does not move it.
    Tarnel::Config::Instance().GetInt("HomeSetted", 0) = 1;
    const Spot last = spotOf(frames - 1);
    const Spot corner = spotOf(kColumns - 1);
    view.mapItem()->SetZoomToFitRect(
        internals::RectLatLng(kOriginLon, last.lat, corner.lon - kOriginLon, last.lat - kOriginLat));
    auto* watch = new PaintWatch(view, ledger);
    view.mapView()->scene()->addItem(watch);
    for (int i = 0; i < 20; ++i)
        app.processEvents(QEventLoop::AllEvents, 10);
    window.slotStart();

    int first = 0;
    std::vector<double> p95s, cappedP95s;
    std::vector<double> uncappedP50Ms, uncappedP95Ms;
    int lost = 0;
    for (int round = 0; round < kBenchRuns; ++round, first += kFramesPerStep) {
        const StepResult result = runStep(app, *window.data()->project, sender, ledger, *watch, first, kGoalRate);
        p95s.push_back(percentile(result.latency, 0.95) / kGoalP95Ms);
        uncappedP50Ms.push_back(percentile(result.latency, 0.5));
        uncappedP95Ms.push_back(percentile(result.latency, 0.95));
        lost += result.lost;
    }
    int held = lost == 0 ? kGoalRate : 0;
    for (const int rate : kRisingRates) {
        const StepResult result = runStep(app, *window.data()->project, sender, ledger, *watch, first, rate);
        first += kFramesPerStep;
        if (result.lost > 0)
            break;
        held = rate;
    }

    // A peer that caps its payloads does so from its first one: a new
    // connection for each cap.
    const auto reconnect = [&] {
        sender.send(0, 0, 0);
        const Clock::time_point reconnecting = Clock::now();
        while (!sender.greeted() && Clock::now() - reconnecting < std::chrono::seconds(30))
            app.processEvents(QEventLoop::AllEvents, 10);
    };
    first = (kBenchRuns + rates) * kFramesPerStep;
    reconnect();
    const std::size_t cap = largestPPicture(units);
    std::printf("payload cap: %zu bytes, the largest P picture\n", cap);
    window.checkPictures(true);
    for (int round = 0; round < kBenchRuns; ++round, first += kFramesPerStep) {
        const StepResult result =
            runStep(app, *window.data()->project, sender, ledger, *watch, first, kGoalRate, cap);
        cappedP95s.push_back(percentile(result.latency, 0.95) / kCappedGoalP95Ms);
    }
    // Like the session before, the new connection begins with the stream's
    // key picture: one joined later would wait for the next.
    first = (first + streamFrames - 1) / streamFrames * streamFrames;
    reconnect();
    std::printf("payload cap: %zu bytes, a network packet\n", kPacketCap);
    std::vector<double> packetCapP50s, packetCapP95s;
    for (int round = 0; round < kBenchRuns; ++round, first += kFramesPerStep) {
        const StepResult result =
            runStep(app, *window.data()->project, sender, ledger, *watch, first, kGoalRate, kPacketCap);
        packetCapP50s.push_back(percentile(result.latency, 0.5) / uncappedP50Ms[std::size_t(round)]);
        packetCapP95s.push_back(percentile(result.latency, 0.95) / uncappedP95Ms[std::size_t(round)]);
    }
    window.checkPictures(false);
    std::printf("capped payloads: %d of %d pictures compared reached the engine damaged; the worst %.1f dB from "
                "ffmpeg's (1000: the same)\n",
                window.damaged(), window.compared(), window.worstPsnr());
    window.slotStop();

    const std::vector<double> decoding = decoderAlone(units);
    std::printf("decoder alone on the same access units: median %.1f ms, p95 %.1f ms per picture\n",
                percentile(decoding, 0.5), percentile(decoding, 0.95));
    std::printf("highest rate held without loss: %d frames a second (%ld paints of the map)\n", held,
                watch->paints());
    std::printf("load after: %s\n", machineLoad().c_str());
    goals.checkRuns("live send-to-screen p95 at 10 fps 1080p H.264 / 150 ms", p95s, 1.0);
    goals.check("live frames lost at 10 fps 1080p H.264, of 300", lost, 0.0);
    goals.checkRuns("live send-to-screen p95 at 10 fps 1080p H.264, capped payloads / 250 ms", cappedP95s, 1.0);
    goals.checkRuns("live send-to-screen p50 at 10 fps 1080p H.264, --payload-cap 1400 / uncapped", packetCapP50s,
                    kPacketCapGoalP50Ratio);
    goals.checkRuns("live send-to-screen p95 at 10 fps 1080p H.264, --payload-cap 1400 / uncapped", packetCapP95s,
                    kPacketCapGoalP95Ratio);
    goals.check("live damaged pictures mapped at 10 fps 1080p H.264, capped payloads, of 600", window.damaged(), 0.0);
    return goals.exitCode();
}
