// The hand-over of results to the GUI thread under a flood of frames: a
// stream of small pictures sent as fast as the link allows must not pile
// up, with their pictures, while the GUI thread is busy.

#include "app/ResultHandOver.h"
#include "framework/core/GEvent.h"
#include "framework/core/Map.h"
#include "framework/core/MapFrame.h"
#include "framework/core/TileManager.h"
#include "project/frame/OrvaneFrame.h"
#include "tests/support/gui/GuiTest.h"

#include <QObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

using namespace orvane::test;

TEST(ResultHandOver, AStalledGuiThreadHoldsTwoOwnFramesHoweverManyCome)
{
    guiApp();
    QObject context;
    std::vector<SPtr<Tarnel::GObject>> delivered;
    ResultHandOver handOver(&context, [&](const ProjectResult& result) { delivered.push_back(result.object()); });
    constexpr int kFrames = 10000;
    std::vector<std::weak_ptr<OrvaneFrame>> posted;
    const auto engineFrame = std::make_shared<Tarnel::MapFrame>(7, 0);
    // Posted while the GUI thread runs no events.
    std::thread([&] {
        for (int i = 0; i < kFrames; ++i) {
            auto frame = std::make_shared<OrvaneFrame>(std::uint64_t(i), double(i));
            posted.push_back(frame);
            handOver.post(ProjectResult::of(frame));
            if (i == kFrames / 2)
                handOver.post(ProjectResult::of(engineFrame));
        }
    }).join();
    const auto waiting = std::count_if(posted.begin(), posted.end(), [](const auto& frame) { return !frame.expired(); });
    EXPECT_EQ(waiting, 2) << "only the first and the newest frame wait for the GUI thread";

    ASSERT_TRUE(waitUntil([&] { return delivered.size() >= 3; }));
    ASSERT_EQ(delivered.size(), 3u);
    EXPECT_EQ(delivered[0], posted.front().lock()) << "the first, which may decide the home";
    EXPECT_EQ(delivered[1], posted.back().lock()) << "the newest, for the frame panel";
    EXPECT_EQ(delivered[2], engineFrame) << "the engine's frames all pass";
}

// Maps, mosaics and current-frame events, each sent many times while the GUI
// thread runs no events: only the newest of each reaches it, in the place
// of the first; the engine's frames and unknown objects between them all do.
TEST(ResultHandOver, AStalledGuiThreadGetsTheNewestMapMosaicAndCurrentFrame)
{
    guiApp();
    QObject context;
    std::vector<SPtr<Tarnel::GObject>> delivered;
    ResultHandOver handOver(&context, [&](const ProjectResult& result) { delivered.push_back(result.object()); });
    const std::vector<std::function<SPtr<Tarnel::GObject>()>> kinds = {
        [] { return std::make_shared<Tarnel::Map>(); },
        [] { return std::make_shared<Tarnel::TileManager>(); },
        [] { return std::make_shared<Tarnel::CurrentFrameEvent>(); },
        [] { return std::make_shared<Tarnel::MapFrame>(7, 0); },
        [] { return std::make_shared<Tarnel::GEvent>(); },
    };
    constexpr int kRounds = 3;
    std::vector<std::vector<SPtr<Tarnel::GObject>>> sent(kinds.size());
    std::thread([&] {
        for (int round = 0; round < kRounds; ++round) {
            for (std::size_t kind = 0; kind < kinds.size(); ++kind) {
                sent[kind].push_back(kinds[kind]());
                handOver.post(ProjectResult::of(sent[kind].back()));
            }
        }
    }).join();

    const std::vector<SPtr<Tarnel::GObject>> expected = {
        sent[0].back(), sent[1].back(), sent[2].back(), sent[3][0], sent[4][0],
        sent[3][1],     sent[4][1],     sent[3][2],     sent[4][2],
    };
    ASSERT_TRUE(waitUntil([&] { return delivered.size() >= expected.size(); }));
    EXPECT_EQ(delivered, expected);
}
