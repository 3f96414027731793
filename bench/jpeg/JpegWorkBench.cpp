// The JPEG reader's bounds on work, and their price.
//
// Stop: a large progressive picture of as many scans as the reader takes
// is decoded on a thread of its own under a run; once the decode is well
// under way the run is asked to stop. The time from the request to the
// decode's return, against the one second in which Stop and Quit must
// return.
//
// Price: an ordinary 4000 x 3000 photo decoded by the reader (readPicture,
// which watches scans, the stop request and the data's end) against a
// plain libjpeg decode of the same file to the same pixels, with nothing
// watched, in the same run: what the reader did before it had bounds. The
// toolkit's JPEG reader is printed beside them.

#include "bench/support/BenchGoal.h"
#include "bench/support/BenchTimer.h"

#include "project/frame/DecodeRun.h"
#include "project/frame/FrameImage.h"
#include "project/frame/JpegPicture.h"
#include "tests/support/decodes/CraftedJpegs.h"
#include "tests/support/decodes/JpegDecodes.h"

#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QRandomGenerator>
#include <QString>

#include <jpeglib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// How long the decode runs before it is asked to stop.
constexpr auto kUnderWay = std::chrono::milliseconds(150);

std::string writeTemporary(const std::string& name, const std::string& bytes)
{
    const std::string path = "/tmp/bench_jpeg_work_" + std::to_string(::getpid()) + "_" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// Seconds from the stop request to the decode's return; negative when the
// decode ended before it was asked to stop.
double stopLatency(const std::string& path)
{
    std::mutex lock;
    std::condition_variable changed;
    bool started = false, finished = false;
    orvane::test::onDecodeStart([&] {
        std::lock_guard<std::mutex> guard(lock);
        started = true;
        changed.notify_all();
    });
    std::atomic<bool> stop{false};
    std::thread decoding([&] {
        const DecodeRun run(stop);
        readPicture(path);
        std::lock_guard<std::mutex> guard(lock);
        finished = true;
        changed.notify_all();
    });
    std::unique_lock<std::mutex> guard(lock);
    changed.wait(guard, [&] { return started; });
    const bool endedEarly = changed.wait_for(guard, kUnderWay, [&] { return finished; });
    const Clock::time_point asked = Clock::now();
    stop = true;
    changed.wait(guard, [&] { return finished; });
    const std::chrono::duration<double> took = Clock::now() - asked;
    guard.unlock();
    decoding.join();
    orvane::test::onDecodeStart(nullptr);
    return endedEarly ? -1 : took.count();
}

// libjpeg alone: blue, green, red, 255 into memory already mapped.
void plainDecode(const std::string& path, std::vector<unsigned char>& pixels)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return;
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&info);
    const std::size_t rowBytes = std::size_t(info.output_width) * 4;
    pixels.resize(rowBytes * info.output_height);
    JSAMPROW rows[16];
    while (info.output_scanline < info.output_height) {
        const JDIMENSION count = std::min<JDIMENSION>(16, info.output_height - info.output_scanline);
        for (JDIMENSION i = 0; i < count; ++i)
            rows[i] = pixels.data() + (info.output_scanline + i) * rowBytes;
        jpeg_read_scanlines(&info, rows, count);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::fclose(file);
}

QImage photo()
{
    QImage picture(4000, 3000, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < picture.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            const int noise = int(random.bounded(32));
            row[x] = qRgb((x / 16 + noise) & 255, (y / 12 + noise) & 255, ((x + y) / 28 + noise) & 255);
        }
    }
    return picture;
}

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    BenchGoals goals;

    const std::string many = writeTemporary(
        "many.jpg", orvane::test::manyScanJpeg(8192, 8192, JpegPicture::kMaxScans,
                                               orvane::test::CraftedPixels::FlatGrey));
    const double whole = bestSeconds(1, [&] { readPicture(many); });
    std::printf("8192 x 8192, %d scans: whole decode %.3f s\n", JpegPicture::kMaxScans, whole);
    std::vector<double> latencies;
    for (int run = 0; run < kBenchRuns; ++run) {
        const double latency = stopLatency(many);
        std::printf("run %d: returned %.3f s after the stop request\n", run + 1, latency);
        if (latency >= 0)
            latencies.push_back(latency);
    }
    if (latencies.size() == std::size_t(kBenchRuns))
        goals.checkRuns("many-scan JPEG: stop request to return / 1 s", latencies, 1.0);
    else
        goals.broken("many-scan JPEG: the decode ended before the stop request");
    std::remove(many.c_str());

    const std::string ordinary = writeTemporary("photo.jpg", std::string());
    photo().save(QString::fromStdString(ordinary), "JPEG", 90);
    std::vector<unsigned char> pixels;
    plainDecode(ordinary, pixels);
    std::vector<double> ratios;
    for (int run = 0; run < kBenchRuns; ++run) {
        const double reader = bestSeconds(5, [&] { readPicture(ordinary); });
        const double plain = bestSeconds(5, [&] { plainDecode(ordinary, pixels); });
        const double toolkit = bestSeconds(1, [&] {
            QImageReader qt(QString::fromStdString(ordinary), "jpeg");
            qt.read();
        });
        std::printf("run %d: reader %.3f s, plain libjpeg %.3f s, toolkit %.3f s\n", run + 1, reader, plain,
                    toolkit);
        ratios.push_back(reader / plain);
    }
    goals.checkRuns("4000 x 3000 photo: JPEG reader / plain libjpeg", ratios, 1.1);
    std::remove(ordinary.c_str());
    return goals.exitCode();
}
