/*
 * Paints a made-up countryside into one image from a seed, then tells the colour at a given point
 * of it. The constructor does all the painting: it sets a transform so that the helpers can work
 * in metres east and north, and hands them one painter and one random generator. Fields come
 * first, then the pond, the roads, and houses and trees, with later layers covering earlier ones.
 * Because the generator is shared, adding, dropping or moving a draw changes what is drawn after
 * it for the same seed.
 */
#include "tools/samplesurvey/Landscape.h"

#include "tools/samplesurvey/SeededRandom.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

namespace samplesurvey {

namespace {

const QColor kSoil(128, 104, 78);
// Where shadows fall, per metre of an object's height: the sun stands high
// in the south-west.
const QPointF kShadow(0.25, 0.3);
const QColor kShadowColour(40, 44, 36, 150);

struct Crop {
    QColor ground;
    QColor rows;  // drill rows or furrows
    double rowSpacing;  // metres; 0 for none
};

const Crop kCrops[] = {
    {QColor(196, 176, 96), QColor(170, 150, 78), 1.6},   // ripe wheat
    {QColor(104, 142, 64), QColor(86, 122, 52), 2.2},    // young maize
    {QColor(122, 160, 78), QColor(0, 0, 0), 0},          // meadow
    {QColor(140, 110, 80), QColor(112, 86, 62), 1.2},    // ploughed soil
    {QColor(214, 200, 70), QColor(190, 176, 56), 2.0},   // rapeseed
    {QColor(92, 128, 60), QColor(110, 146, 72), 3.0},    // mown grass
};

// A line across the area from one side to the other, gently curved.
QPainterPath roadThrough(const GroundArea& area, SeededRandom& random, bool northSouth)
{
    const double span = northSouth ? area.north - area.south : area.east - area.west;
    const double width = northSouth ? area.east - area.west : area.north - area.south;
    // In an area 200 m wide the road starts 40 to 160 m from the edge, and its two middle control
    // points are pushed up to 30 m to opposite sides, which gives a slight S.
    const double offset = random.uniform(0.2, 0.8) * width;
    const double bend = random.uniform(-0.15, 0.15) * width;
    auto at = [&](double along, double side) {
        return northSouth ? QPointF(area.west + side, area.south + along) : QPointF(area.west + along, area.south + side);
    };
    // Both ends lie 10 m beyond the area, so the road's cut ends fall outside the picture.
    QPainterPath path(at(-10, offset));
    path.cubicTo(at(span * 0.35, offset + bend), at(span * 0.65, offset - bend),
                 at(span + 10, offset + random.uniform(-0.1, 0.1) * width));
    return path;
}

void paintFields(QPainter& painter, const GroundArea& area, SeededRandom& random)
{
    const double cell = 55;
    // The extra column and row keep the far edges covered although corners move by up to 12 m. A
    // width of 220 m gives 4 + 1 columns reaching 275 m, where 4 could end at 208 m.
    const int columns = int(std::ceil((area.east - area.west) / cell)) + 1;
    const int rows = int(std::ceil((area.north - area.south) / cell)) + 1;
    // Corners shared by neighbouring fields, moved a little so that the
    // fields are not a chessboard.
    std::vector<QPointF> corners;
    for (int j = 0; j <= rows; ++j)
        for (int i = 0; i <= columns; ++i)
            corners.emplace_back(area.west + i * cell + random.uniform(-12, 12),
                                 area.south + j * cell + random.uniform(-12, 12));
    auto corner = [&](int i, int j) { return corners[std::size_t(j * (columns + 1) + i)]; };

    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < columns; ++i) {
            const QPolygonF field({corner(i, j), corner(i + 1, j), corner(i + 1, j + 1), corner(i, j + 1)});
            const Crop& crop = kCrops[random.below(int(std::size(kCrops)))];
            painter.setPen(Qt::NoPen);
            painter.setBrush(crop.ground);
            painter.drawPolygon(field);
            // A spacing of 0 has to be skipped, since the loop over the rows would then never
            // advance.
            if (crop.rowSpacing > 0) {
                // The clip, shift and turn hold for this field alone; without the restore the next
                // field would be cut to this one's shape. The clip is set first because the
                // field's corners are in area metres, not in the turned frame of the rows.
                painter.save();
                QPainterPath clip;
                clip.addPolygon(field);
                painter.setClipPath(clip);
                const QPointF centre = field.boundingRect().center();
                painter.translate(centre);
                painter.rotate(random.uniform(0, 180));
                painter.setPen(QPen(crop.rows, crop.rowSpacing * 0.4));
                // Rows reach 55 m each way from the centre, more than the 39 m half diagonal of an
                // unmoved cell, so they fill such a cell at any angle.
                for (double y = -cell; y <= cell; y += crop.rowSpacing)
                    painter.drawLine(QPointF(-cell, y), QPointF(cell, y));
                painter.restore();
            }
            // Bales, bushes or stones scattered over the field.
            painter.setPen(Qt::NoPen);
            const QRectF box = field.boundingRect();
            for (int k = random.below(12); k > 0; --k) {
                const QPointF spot(random.uniform(box.left(), box.right()), random.uniform(box.top(), box.bottom()));
                if (!field.containsPoint(spot, Qt::OddEvenFill))
                    continue;
                const int shade = random.below(60);
                painter.setBrush(QColor(150 + shade, 140 + shade, 110 + shade / 2));
                const double r = random.uniform(0.4, 1.0);
                painter.drawEllipse(spot, r, r);
            }
        }
    }
    // Field edges: grass strips.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(84, 110, 52), 1.2));
    for (int j = 0; j <= rows; ++j)
        for (int i = 0; i < columns; ++i)
            painter.drawLine(corner(i, j), corner(i + 1, j));
    for (int i = 0; i <= columns; ++i)
        for (int j = 0; j < rows; ++j)
            painter.drawLine(corner(i, j), corner(i, j + 1));
}

void paintPond(QPainter& painter, const GroundArea& area, SeededRandom& random)
{
    const QPointF centre(random.uniform(area.west, area.east), random.uniform(area.south, area.north));
    const double rx = random.uniform(12, 25), ry = random.uniform(8, 18);
    painter.save();
    painter.translate(centre);
    painter.rotate(random.uniform(0, 180));
    painter.setPen(QPen(QColor(96, 120, 70), 2.5));
    painter.setBrush(QColor(52, 88, 112));
    painter.drawEllipse(QPointF(0, 0), rx, ry);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(70, 110, 134));
    painter.drawEllipse(QPointF(rx * 0.2, ry * 0.15), rx * 0.5, ry * 0.4);
    painter.restore();
}

void paintRoad(QPainter& painter, const QPainterPath& road, bool paved)
{
    painter.setBrush(Qt::NoBrush);
    if (paved) {
        painter.setPen(QPen(QColor(150, 146, 120), 9, Qt::SolidLine, Qt::FlatCap));  // verges
        painter.drawPath(road);
        painter.setPen(QPen(QColor(84, 84, 88), 6.5, Qt::SolidLine, Qt::FlatCap));
        painter.drawPath(road);
        QPen centreLine(QColor(236, 236, 230), 0.2, Qt::CustomDashLine, Qt::FlatCap);
        // Qt counts dash lengths in pen widths: 15 * 0.2 m is 3 m, so another pen width needs
        // another pattern.
        centreLine.setDashPattern({15, 30});  // 3 m dashes, 6 m gaps
        painter.setPen(centreLine);
        painter.drawPath(road);
    } else {
        painter.setPen(QPen(QColor(170, 150, 112), 3.5, Qt::SolidLine, Qt::FlatCap));
        painter.drawPath(road);
        painter.setPen(QPen(QColor(124, 150, 84), 0.8, Qt::SolidLine, Qt::FlatCap));  // grass between the ruts
        painter.drawPath(road);
    }
}

// A house beside the road: its shadow, then a gabled roof in two shades.
void paintBuilding(QPainter& painter, const QPointF& place, double heading, SeededRandom& random)
{
    static const QColor kRoofs[] = {QColor(168, 74, 54), QColor(120, 120, 126), QColor(96, 70, 56),
                                    QColor(186, 96, 60)};
    const double length = random.uniform(9, 22), depth = random.uniform(7, 12);
    const QColor roof = kRoofs[random.below(int(std::size(kRoofs)))];
    const double height = random.uniform(5, 9);
    const QRectF walls(-length / 2, -depth / 2, length, depth);
    painter.setPen(Qt::NoPen);
    painter.save();
    // The shadow is shifted before it is turned, so it falls the same way whatever the house's
    // heading: a height of 8 m moves it 2 m east and 2.4 m north.
    painter.translate(place + kShadow * height);
    painter.rotate(heading);
    painter.setBrush(kShadowColour);
    painter.drawRect(walls);
    painter.restore();
    painter.save();
    painter.translate(place);
    painter.rotate(heading);
    painter.setBrush(roof);
    painter.drawRect(QRectF(-length / 2, -depth / 2, length, depth / 2));
    painter.setBrush(roof.darker(135));
    painter.drawRect(QRectF(-length / 2, 0, length, depth / 2));
    painter.setPen(QPen(roof.lighter(140), 0.3));
    painter.drawLine(QPointF(-length / 2, 0), QPointF(length / 2, 0));
    painter.restore();
}

void paintTree(QPainter& painter, const QPointF& place, SeededRandom& random)
{
    const double r = random.uniform(1.8, 4.2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kShadowColour);
    painter.drawEllipse(place + kShadow * (r * 1.5), r, r);
    QRadialGradient crown(place + QPointF(-r * 0.3, r * 0.3), r * 1.3);
    const int shade = random.below(30);
    crown.setColorAt(0, QColor(96 + shade, 138 + shade, 60));
    crown.setColorAt(1, QColor(34, 70 + shade, 30));
    painter.setBrush(crown);
    painter.drawEllipse(place, r, r);
}

// Houses and tree rows along a road, and a few copses.
void paintRoadside(QPainter& painter, const QPainterPath& road, SeededRandom& random)
{
    const double length = road.length();
    for (double s = random.uniform(0, 30); s < length; s += random.uniform(25, 70)) {
        // Distance along a curve is not proportional to Qt's percent value, so the metres are
        // converted first.
        const double t = road.percentAtLength(s);
        const double angle = -road.angleAtPercent(t);  // the painter's y axis points north
        // Side 1 adds a quarter turn counter-clockwise, to the left of the road's direction: on a
        // road heading east, a is 90 degrees and the house stands north of it.
        const double side = random.chance(0.5) ? 1 : -1;
        const double a = (angle + 90 * side) * M_PI / 180;
        const QPointF at = road.pointAtPercent(t);
        const double away = random.uniform(14, 24);
        paintBuilding(painter, at + QPointF(std::cos(a), std::sin(a)) * away, angle, random);
    }
    for (double s = 0; s < length; s += random.uniform(7, 12)) {
        const double t = road.percentAtLength(s);
        const double a = (-road.angleAtPercent(t) + 90) * M_PI / 180;
        paintTree(painter, road.pointAtPercent(t) + QPointF(std::cos(a), std::sin(a)) * 7, random);
    }
}

void paintCopse(QPainter& painter, const GroundArea& area, SeededRandom& random)
{
    const QPointF centre(random.uniform(area.west, area.east), random.uniform(area.south, area.north));
    const double spread = random.uniform(6, 16);
    // Gives 10 to 39 trees. An offset can reach twice the spread, 32 m for a spread of 16, but
    // small ones are likelier.
    for (int k = 10 + random.below(30); k > 0; --k) {
        // Roughly bell-shaped around the centre: the sum of uniforms.
        const double dx = (random.uniform(-1, 1) + random.uniform(-1, 1)) * spread;
        const double dy = (random.uniform(-1, 1) + random.uniform(-1, 1)) * spread;
        paintTree(painter, centre + QPointF(dx, dy), random);
    }
}

// Grain in every pixel, as a photo of real ground has, so no two places
// look alike.
void addGrain(QImage& picture, std::uint64_t seed)
{
    for (int y = 0; y < picture.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            // The grain is a hash of the pixel's place and the seed, so it does not depend on how
            // many random numbers the painting used.
            std::uint64_t h = (std::uint64_t(x) * 0x9E3779B97F4A7C15ull) ^ (std::uint64_t(y) * 0xC2B2AE3D27D4EB4Full) ^ seed;
            h ^= h >> 29;
            h *= 0xBF58476D1CE4E5B9ull;
            h ^= h >> 32;
            // Ranges from -10 to 10 and is the same for all three channels, so brightness varies
            // rather than hue. Clamping stops a red of 250 plus 10 from wrapping round to 4.
            const int grain = int(h % 21) - 10;
            const QRgb c = row[x];
            row[x] = qRgb(std::clamp(qRed(c) + grain, 0, 255), std::clamp(qGreen(c) + grain, 0, 255),
                          std::clamp(qBlue(c) + grain, 0, 255));
        }
    }
}

}  // namespace

// Expects east above west, north above south and a pixel size above zero. Sizes are rounded up to
// whole pixels: 200.1 m at 0.5 m gives 401. The 32-bit format lets addGrain and colourAt treat a
// row as QRgb values.
Landscape::Landscape(const GroundArea& area, double metresPerPixel, std::uint64_t seed)
    : area_(area)
    , metresPerPixel_(metresPerPixel)
    , picture_(int(std::ceil((area.east - area.west) / metresPerPixel)),
               int(std::ceil((area.north - area.south) / metresPerPixel)), QImage::Format_RGB32)
{
    picture_.fill(kSoil);
    SeededRandom random(seed);
    QPainter painter(&picture_);
    painter.setRenderHint(QPainter::Antialiasing);
    // Metres east and north onto pixels, north up.
    painter.setTransform(QTransform(1 / metresPerPixel, 0, 0, -1 / metresPerPixel, -area.west / metresPerPixel,
                                    area.north / metresPerPixel));
    paintFields(painter, area, random);
    paintPond(painter, area, random);
    std::vector<QPainterPath> roads = {roadThrough(area, random, false), roadThrough(area, random, true)};
    if (random.chance(0.7))
        roads.push_back(roadThrough(area, random, random.chance(0.5)));
    // All roads go down before any house or tree, so a later road cannot run over an earlier
    // road's houses. The first two are paved, the optional third is a track.
    for (std::size_t i = 0; i < roads.size(); ++i)
        paintRoad(painter, roads[i], i < 2);
    for (const QPainterPath& road : roads)
        paintRoadside(painter, road, random);
    for (int k = 2 + random.below(4); k > 0; --k)
        paintCopse(painter, area, random);
    painter.end();
    addGrain(picture_, seed);
}

QRgb Landscape::colourAt(double east, double north) const
{
    // Pixel centres lie half a pixel in from the edges: with west at -100 and 0.5 m pixels, an
    // east of -99.75 gives exactly 0, the first pixel.
    const double px = (east - area_.west) / metresPerPixel_ - 0.5;
    const double py = (area_.north - north) / metresPerPixel_ - 0.5;
    // Rounding down, not toward zero, turns -0.3 into -1 and so into bare soil; truncation would
    // give pixel 0 with a negative weight.
    const int x0 = int(std::floor(px)), y0 = int(std::floor(py));
    // The neighbours at x0 + 1 and y0 + 1 are read too, so the outermost half pixel all round
    // already counts as outside.
    if (x0 < 0 || y0 < 0 || x0 + 1 >= picture_.width() || y0 + 1 >= picture_.height())
        return kSoil.rgb();
    const double fx = px - x0, fy = py - y0;
    const QRgb* top = reinterpret_cast<const QRgb*>(picture_.constScanLine(y0)) + x0;
    const QRgb* bottom = reinterpret_cast<const QRgb*>(picture_.constScanLine(y0 + 1)) + x0;
    auto mix = [&](int (*channel)(QRgb)) {
        // With fx = 0.25 and fy = 0.5, an upper pair of 100 and 200 gives 125, a lower pair of 60
        // and 100 gives 70, and the result is 97.5, rounded to 98.
        const double upper = channel(top[0]) * (1 - fx) + channel(top[1]) * fx;
        const double lower = channel(bottom[0]) * (1 - fx) + channel(bottom[1]) * fx;
        return int(std::lround(upper * (1 - fy) + lower * fy));
    };
    return qRgb(mix(qRed), mix(qGreen), mix(qBlue));
}

}  // namespace samplesurvey
