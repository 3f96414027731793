// The cut of a 4:3 picture out of a 1280x720 stream between black side
// bars, on pictures made here: which pictures of a stream are cut, what a
// cut picture holds, and how often the picture size (and so the frames'
// camera) changes.

#include "project/decoder/PillarboxCrop.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kBar = 160;

struct Bgr {
    unsigned char b, g, r;
};
constexpr Bgr kBlack{0, 0, 0};

// What a picture shows at (column, row).
using Look = std::function<Bgr(int column, int row)>;

Tarnel::GImage pictureOf(const Look& look, int width = kWidth, int height = kHeight)
{
    Tarnel::GImage picture(width, height, 24);
    unsigned char* pixel = picture.data;
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column, pixel += 4) {
            const Bgr colour = look(column, row);
            pixel[0] = colour.b;
            pixel[1] = colour.g;
            pixel[2] = colour.r;
            pixel[3] = 255;
        }
    return picture;
}

// A busy scene, `level` of 255 as bright; its pattern follows the column,
// so a cut taken at the wrong place shows.
Bgr scene(int column, int row, int level)
{
    const auto scaled = [level](int value) { return static_cast<unsigned char>(value * level / 255); };
    return {scaled(column % 256), scaled(row % 256), scaled(255 - column % 200)};
}

bool inLeftBar(int column)
{
    return column < kBar;
}
bool inRightBar(int column)
{
    return column >= kWidth - kBar;
}
bool inBars(int column)
{
    return inLeftBar(column) || inRightBar(column);
}

const Look kAllBlack = [](int, int) { return kBlack; };
// A camera's boot splash: a logo in the middle of a black picture.
const Look kSplash = [](int column, int row) {
    const bool logo = column >= 540 && column < 740 && row >= 260 && row < 460;
    return logo ? Bgr{230, 230, 230} : kBlack;
};
const Look kWide = [](int column, int row) { return scene(column, row, 255); };
const Look kPillarboxed = [](int column, int row) { return inBars(column) ? kBlack : scene(column, row, 255); };
// The codec rings next to the picture and scatters a little noise over the
// bars: they are still black.
const Look kRingingPillarboxed = [](int column, int row) {
    if ((column >= kBar - 3 && column < kBar) || (column >= kWidth - kBar && column < kWidth - kBar + 3))
        return Bgr{90, 90, 90};
    if (inBars(column))
        return row % 400 == 7 && column % 3 == 0 ? Bgr{120, 120, 120} : kBlack;
    return scene(column, row, 255);
};
const Look kLeftBarOnlyBlack = [](int column, int row) { return inLeftBar(column) ? kBlack : scene(column, row, 255); };
const Look kRightBarOnlyBlack = [](int column, int row) {
    return inRightBar(column) ? kBlack : scene(column, row, 255);
};
// Dark in blue and green, bright in red.
const Look kRedBars = [](int column, int row) { return inBars(column) ? Bgr{0, 0, 200} : scene(column, row, 255); };

// A 16:9 scene fading in from black, its edges darker than its middle: the
// middle shows before the edges do.
Look fadingIn(int level, int edgeLevel)
{
    return [level, edgeLevel](int column, int row) { return scene(column, row, inBars(column) ? edgeLevel : level); };
}

struct Shot {
    Look look;
    bool cut;  // the picture comes out as its middle 960 columns
    int width = kWidth;
    int height = kHeight;
};

std::vector<Shot> repeated(int count, const Look& look, bool cut)
{
    return std::vector<Shot>(std::size_t(count), Shot{look, cut});
}

std::vector<Shot> operator+(std::vector<Shot> first, const std::vector<Shot>& then)
{
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

struct Case {
    const char* name;
    std::vector<Shot> shots;
};

std::vector<Shot> fadeIn()
{
    std::vector<Shot> shots = repeated(3, kAllBlack, true);
    for (int level : {16, 32, 48, 64})
        shots.push_back({fadingIn(level, level / 8), true});
    for (int level : {128, 192, 255})
        shots.push_back({fadingIn(level, level / 2), false});
    return shots + repeated(3, kWide, false);
}

// Gives the shots to one cut in turn: each picture must come out cut or
// whole as its shot says, and a 1280x720 stream may change its picture size
// once at most.
void expectCuts(const std::vector<Shot>& shots)
{
    orvane::decoder::PillarboxCrop crop;
    int sizeChanges = 0;
    int lastWidth = 0;
    for (std::size_t i = 0; i < shots.size(); ++i) {
        SCOPED_TRACE("picture " + std::to_string(i));
        const Shot& shot = shots[i];
        const Tarnel::GImage source = pictureOf(shot.look, shot.width, shot.height);
        Tarnel::GImage picture = source;
        ASSERT_TRUE(crop.apply(picture));
        const int left = shot.cut ? kBar : 0;
        const int width = shot.cut ? shot.width - 2 * kBar : shot.width;
        ASSERT_EQ(picture.cols, width);
        ASSERT_EQ(picture.rows, shot.height);
        EXPECT_EQ(picture.type, 24);
        for (int row = 0; row < shot.height; row += 97)
            ASSERT_EQ(std::memcmp(picture.data + std::size_t(row) * width * 4,
                                  source.data + (std::size_t(row) * shot.width + left) * 4, std::size_t(width) * 4),
                      0)
                << "row " << row;
        if (shot.height == kHeight) {
            sizeChanges += lastWidth != 0 && lastWidth != picture.cols;
            lastWidth = picture.cols;
        }
    }
    EXPECT_LE(sizeChanges, 1);
}

}  // namespace

TEST(PillarboxCrop, CutsOnlyWhileTheBarsOfEveryPictureSoFarStayedBlack)
{
    const Case cases[] = {
        {"splash, then 16:9", repeated(4, kAllBlack, true) + repeated(6, kSplash, true) + repeated(5, kWide, false)},
        {"fade-in of 16:9", fadeIn()},
        {"16:9 from the first picture", repeated(5, kWide, false)},
        {"pillarboxed 4:3", repeated(2, kAllBlack, true) + repeated(8, kPillarboxed, true)},
        {"pillarboxed 4:3, ringing", repeated(6, kRingingPillarboxed, true)},
        {"only the left bar black", repeated(4, kLeftBarOnlyBlack, false)},
        {"only the right bar black", repeated(4, kRightBarOnlyBlack, false)},
        {"bars bright in red only", repeated(4, kRedBars, false)},
        // Once the bars showed something the stream stays whole, also
        // after pictures of another size.
        {"bars show something once",
         repeated(3, kPillarboxed, true) + repeated(1, kWide, false) + repeated(4, kPillarboxed, false)},
        {"back from another size",
         repeated(2, kWide, false) + std::vector<Shot>{{kPillarboxed, false, 1920, 1080}} +
             repeated(3, kPillarboxed, false)},
        {"other sizes are never cut", std::vector<Shot>(3, Shot{kPillarboxed, false, 1920, 1080})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectCuts(c.shots);
    }
}
