#include "tests/sdk/EngineTestSupport.h"

#include "framework/core/Tile.h"
#include "tests/support/NamedPipe.h"
#include "tests/support/TestEnv.h"

#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <cstring>
#include <sstream>

namespace orvane::test {
namespace {

class Export : public ::testing::Test {
protected:
    void SetUp() override
    {
        configureEngine(store, "GPS", 19, 18);
        engine = startEngine(store, collector);
        ASSERT_NE(engine, nullptr);
        engine->processFrame(nadirFrame(1, 30.0, 120.0, 50));
        engine->processFrame(nadirFrame(2, 30.0003, 120.0, 50));
        ASSERT_TRUE(collector.waitForCount(2 * kResultsPerFrame));
        map = collector.all<Tarnel::Map>().back();
        mosaic = collector.all<Tarnel::TileManager>().back();
    }

    Tarnel::Config store;
    Collector collector;
    SPtr<OrvaneSystem> engine;
    SPtr<Tarnel::Map> map;
    SPtr<Tarnel::TileManager> mosaic;
};

TEST_F(Export, PointCloudIsAsciiPlyWithEveryPoint)
{
    const std::string file = tempDir() + "/cloud.ply";
    ASSERT_TRUE(map->save(file));
    std::vector<SPtr<Tarnel::MapPoint>> points;
    map->points(points);

    std::istringstream in(readFile(file));
    std::string line;
    std::vector<std::string> header;
    while (std::getline(in, line) && line != "end_header")
        header.push_back(line);
    const std::vector<std::string> expected = {"ply",
                                               "format ascii 1.0",
                                               "element vertex " + std::to_string(points.size()),
                                               "property float x",
                                               "property float y",
                                               "property float z",
                                               "property uchar red",
                                               "property uchar green",
                                               "property uchar blue"};
    EXPECT_EQ(header, expected);
    std::size_t vertices = 0;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        double x, y, z;
        int r, g, b;
        ASSERT_TRUE(fields >> x >> y >> z >> r >> g >> b) << line;
        ++vertices;
    }
    EXPECT_EQ(vertices, points.size());
    EXPECT_GT(vertices, 0u);
}

TEST_F(Export, OrthoImageReadsBackInBothFormats)
{
    for (const char* name : {"ortho.png", "ortho.tif"}) {
        const std::string file = tempDir() + "/" + name;
        ASSERT_TRUE(mosaic->save(file)) << name;
        const QImage ortho(QString::fromStdString(file));
        ASSERT_FALSE(ortho.isNull()) << name;
        EXPECT_EQ(ortho.width() % 256, 0);
        EXPECT_EQ(ortho.height() % 256, 0);
        std::set<QRgb> colours;
        for (int y = 0; y < ortho.height(); ++y)
            for (int x = 0; x < ortho.width(); ++x)
                if (qAlpha(ortho.pixel(x, y)) != 0)
                    colours.insert(ortho.pixel(x, y));
        EXPECT_EQ(colours, (std::set<QRgb>{qRgb(255, 0, 0), qRgb(0, 0, 255), qRgb(0, 255, 0), qRgb(255, 255, 0)}))
            << name;
    }
}

TEST_F(Export, OpeningAnExportedTifGivesTheSameTiles)
{
    const std::string file = tempDir() + "/ortho.tif";
    ASSERT_TRUE(mosaic->save(file));

    // The viewer cuts tiles in the same projection, so they come out equal.
    Tarnel::Config viewerStore;
    configureEngine(viewerStore, "GPS", 19, 18);
    Collector opened;
    auto viewer = startEngine(viewerStore, opened);
    ASSERT_NE(viewer, nullptr);
    std::string path = file;
    viewer->call("Open", &path);
    ASSERT_TRUE(opened.waitForCount(1));
    auto reopened = std::dynamic_pointer_cast<Tarnel::TileManager>(opened.items().at(0).object);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->maxZoomLevel(), 19);

    const Point3d fix = *nadirFrame(1, 30.0, 120.0, 50)->fix;
    const auto [x, y] = webMercatorTile(fix.y, fix.x, 19);
    for (int zoom : {19, 18}) {
        const int shift = 19 - zoom;
        auto original = mosaic->tile(x >> shift, y >> shift, zoom);
        auto copy = reopened->tile(x >> shift, y >> shift, zoom);
        ASSERT_TRUE(original && copy) << zoom;
        const Tarnel::GImage a = original->image(), b = copy->image();
        ASSERT_EQ(a.byteSize(), b.byteSize());
        EXPECT_EQ(std::memcmp(a.data, b.data, a.byteSize()), 0) << zoom;
    }
}

// A footprint too wide for the finest level is painted at the finest level
// that takes it, and the export comes out at that level.
TEST(WideFootprint, IsPaintedAtACoarserLevelAndExported)
{
    Tarnel::Config store;
    configureEngine(store, "GPS", 21, 15);
    Collector collector;
    auto engine = startEngine(store, collector);
    ASSERT_NE(engine, nullptr);
    // 64 x 48 pixels with focal length 40 from 250 m: 400 m by 300 m of
    // ground, some 470 tiles of 16.5 m at zoom 21 and 130 at zoom 20.
    engine->processFrame(nadirFrame(1, 30.0, 120.0, 250));
    ASSERT_TRUE(collector.waitForCount(kResultsPerFrame));
    auto mosaic = collector.all<Tarnel::TileManager>().back();
    EXPECT_EQ(mosaic->maxZoomLevel(), 21);
    const auto [x, y] = webMercatorTile(30.0, 120.0, 20);
    EXPECT_NE(mosaic->tile(x, y, 20), nullptr);
    EXPECT_EQ(mosaic->tile(2 * x, 2 * y, 21), nullptr);

    const std::string file = tempDir() + "/ortho.tif";
    ASSERT_TRUE(mosaic->save(file));
    std::istringstream world(readFile(tempDir() + "/ortho.tfw"));
    double pixelSize = 0;
    world >> pixelSize;
    // Web Mercator metres per pixel at zoom 20: the equator's length over
    // 256 x 2^20 pixels.
    EXPECT_NEAR(pixelSize, 2 * M_PI * 6378137.0 / (256.0 * (1 << 20)), 1e-9);
    EXPECT_FALSE(QImage(QString::fromStdString(file)).isNull());
}

// A write that fails (a full disk) fails the export and keeps the earlier
// files, the world file of an ortho image too.
TEST_F(Export, AFullDiskKeepsTheEarlierFiles)
{
    struct Case {
        std::string file;
        std::function<bool(const std::string&)> save;
    } cases[] = {
        {tempDir() + "/cloud.ply", [this](const std::string& f) { return map->save(f); }},
        {tempDir() + "/ortho.png", [this](const std::string& f) { return mosaic->save(f); }},
        {tempDir() + "/ortho.tif", [this](const std::string& f) { return mosaic->save(f); }},
    };
    const std::string world = tempDir() + "/ortho.tfw";
    writeFile(world, "earlier world");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        writeFile(c.file, "earlier");
        // Room for a world file, not for a picture or a cloud.
        EXPECT_EQ(withFileSizeLimit(200, [&] { return c.save(c.file); }), false);
        EXPECT_EQ(readFile(c.file), "earlier");
        EXPECT_EQ(readFile(world), "earlier world");
    }
}

// What lies where the ortho image's world file goes is not taken on trust:
// a pipe there neither holds the export nor is written to, and a file too
// large to be a world file (which could not be put back) is left alone.
TEST_F(Export, AWorldFileThatIsNoneFailsTheExportAndStays)
{
    const std::string image = tempDir() + "/ortho.tif";
    const std::string world = tempDir() + "/ortho.tfw";
    {
        const NamedPipe pipe(world);
        bool saved = true;
        // On this thread: what Qt keeps for a thread it did not start outlives
        // that thread, and the leak checker would report it.
        EXPECT_TRUE(returnsHereWithin([&] { saved = mosaic->save(image); }, pipe)) << "the export waited on the pipe";
        EXPECT_FALSE(saved);
        EXPECT_TRUE(std::filesystem::is_fifo(world));
        EXPECT_FALSE(std::filesystem::exists(image));
        std::filesystem::remove(world);
    }
    const std::string large(5000, '1');
    writeFile(world, large);
    EXPECT_FALSE(mosaic->save(image));
    EXPECT_EQ(readFile(world), large);
    EXPECT_FALSE(std::filesystem::exists(image));
}

// GIS tools place a TIFF export by its world file and its ".prj", which
// names the coordinate system: Web Mercator.
TEST_F(Export, ATifExportNamesItsCoordinateSystem)
{
    ASSERT_TRUE(haveProgram("projinfo")) << "proj-bin is needed";
    const std::string image = caseDir() + "/ortho.tif";
    ASSERT_TRUE(mosaic->save(image));
    const std::string prj = caseDir() + "/ortho.prj";
    ASSERT_TRUE(std::filesystem::is_regular_file(prj));
    const std::string identified = runCommand("projinfo --identify -o PROJ '@" + prj + "' 2>&1").output;
    EXPECT_NE(identified.find("EPSG:3857: 100 %"), std::string::npos) << identified;

    ASSERT_TRUE(mosaic->save(caseDir() + "/png.png"));
    EXPECT_FALSE(std::filesystem::exists(caseDir() + "/png.prj")) << "a png has no world file to go with";
}

// A project someone sent may hold links where the export writes the files
// that go beside the image: they are refused, whoever owns them, and what
// they point to stays as it was; neither is the image written.
TEST_F(Export, LinksWhereTheFilesBesideTheImageGoAreRefused)
{
    const std::string victim = caseDir() + "/victim.txt";
    for (const char* beside : {"ortho.tfw", "ortho.prj"}) {
        SCOPED_TRACE(beside);
        const std::string folder = caseDir() + "/" + beside + ".project";
        std::filesystem::create_directories(folder);
        writeFile(victim, "kept");
        std::filesystem::create_symlink(victim, folder + "/" + beside);
        EXPECT_FALSE(mosaic->save(folder + "/ortho.tif"));
        EXPECT_EQ(readFile(victim), "kept");
        EXPECT_TRUE(std::filesystem::is_symlink(folder + "/" + beside));
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1)
            << "nothing else written, no temporary left";
    }
}

TEST_F(Export, RefusedTargetsFail)
{
    EXPECT_FALSE(mosaic->save(tempDir() + "/ortho.jpg"));
    EXPECT_FALSE(mosaic->save(tempDir() + "/ortho"));
    EXPECT_FALSE(mosaic->save(tempDir() + "/missing/ortho.png"));
    EXPECT_FALSE(map->save(tempDir() + "/missing/cloud.ply"));
}

}  // namespace
}  // namespace orvane::test
