// Looking up a survey's photos: every missing one counted, and the first
// named in the frames' order, however the look-up is shared out.

#include "project/dataset/PhotoFiles.h"
#include "project/frame/OrvaneFrame.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>

using namespace orvane::test;

TEST(MissingPhotos, CountsEveryOneAndNamesTheFirstInTheFramesOrder)
{
    struct Case {
        std::size_t frames;
        std::set<std::size_t> missing;
    };
    const Case cases[] = {
        {0, {}},
        {3, {}},
        {3, {1, 2}},
        {2000, {}},
        // Spread over the threads that share a long list: the first is not
        // the one the first thread meets.
        {2000, {1999, 1005, 1997, 1002}},
        {2000, {0}},
    };
    const std::string folder = tempDir();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.frames) + " frames, " + std::to_string(c.missing.size()) + " missing");
        std::vector<SPtr<OrvaneFrame>> frames;
        for (std::size_t i = 0; i < c.frames; ++i) {
            auto frame = std::make_shared<OrvaneFrame>(i, 0.0);
            frame->_imagePath = folder + "/" + std::to_string(i) + ".jpg";
            if (!c.missing.count(i))
                std::ofstream(frame->_imagePath) << "x";
            frames.push_back(frame);
        }
        // A live frame has no file and is never missing.
        frames.push_back(std::make_shared<OrvaneFrame>(c.frames, 0.0));

        const MissingPhotos found = findMissingPhotos(frames);
        EXPECT_EQ(found.count, c.missing.size());
        EXPECT_EQ(found.first,
                  c.missing.empty() ? std::string() : folder + "/" + std::to_string(*c.missing.begin()) + ".jpg");
        for (std::size_t i = 0; i < c.frames; ++i)
            std::remove(frames[i]->_imagePath.c_str());
    }
}
