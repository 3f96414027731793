// The map ripper against the loopback tile server: its progress window,
// its signals, Cancel, its end without a network, and the tiles it leaves
// in the tile database (read with the sqlite3 program).

#include "map/core/TileDatabase.h"
#include "map/mapcontrol/MapRipForm.h"
#include "map/mapcontrol/MapRipper.h"
#include "tests/map/Printers.h"
#include "tests/mapmarkers/QStringPrinter.h"
#include "tests/mapview/MapViewFixture.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QWindow>

#include <functional>
#include <set>
#include <tuple>

namespace {

using internals::RectLatLng;
using mapcontrol::MapRipper;
using orvane::test::runCommand;
using orvane::test::waitUntil;

using StoredTile = std::tuple<int, int, int, int>;  // X, Y, zoom, type

// rip() builds a ripper and records what its signals and its window say, waitForEnd() waits until
// both are gone, and storedTiles() reads the result from disk. The ripper deletes itself, so
// ripper and form are QPointers and may turn null during a test.
class RipperTest : public orvane::test::MapViewTest {
protected:
    void SetUp() override
    {
        MapViewTest::SetUp();
        ASSERT_TRUE(orvane::test::haveProgram("sqlite3")) << "sqlite3 is the oracle of these tests";
        // The Google tile URLs are secure.
        ASSERT_TRUE(server.enableTls()) << "the openssl program makes the test certificate";
        // Comes after enableTls, which makes the certificate to be trusted.
        server.trustCertificate();
    }

    void TearDown() override
    {
        // A ripper still running would outlive the core.
        if (ripper)
            ripper->Cancel();
        // The ripper does not vanish within Cancel, so the test waits for its deletion before the
        // base class takes the core away. A test that made no ripper passes at once.
        EXPECT_TRUE(waitUntil([&] { return ripper.isNull(); }));
        MapViewTest::TearDown();
    }

    // Rips `tiles` tiles of one row at zoom 10, levels up to maxZoom, of
    // the map type; follows its signals from the start.
    void rip(core::MapType::Types type, int maxZoom, int tiles)
    {
        core->ChangeMapType(type);
        // The map's zoom is the first level to be ripped and core->maxZoom the last, so both are
        // set before the ripper is made.
        map->SetZoom(10);
        core->maxZoom = maxZoom;
        // From column 540.3 of zoom 10 eastwards, around latitude 45 (row
        // 368.36).
        const double tileDegrees = 360.0 / 1024;
        // Longitude comes before latitude. The width is one tile less than wanted because the area
        // starts inside a column: three tiles run from 540.3 to 542.3 and touch 540, 541 and 542.
        // One tile means a width of zero.
        const RectLatLng area(540.3 * tileDegrees - 180, 45.001, tileDegrees * (tiles - 1), 0.002);
        ASSERT_EQ(core->projection->TilesInArea(area, 10, 0).size(), tiles);
        ripper = new MapRipper(core, area);
        form = findForm();
        ASSERT_TRUE(form);
        // The constructor's own progress, before the thread starts.
        EXPECT_EQ(label("statuslabel"), QStringLiteral("Downloading tile 0 of 0"));
        connect();
    }

    // The receiver is the context of the lambdas, so they run in the test's thread even for
    // signals sent from the ripper's own, and may read the widgets. They note what the window
    // shows at that moment, which matches the signal only if the window has dealt with it first.
    void connect()
    {
        QObject::connect(ripper, &MapRipper::numberOfTilesChanged, &receiver, [this](int total, int actual) {
            counts << qMakePair(total, actual);
            statusTexts << label("statuslabel");
        });
        QObject::connect(ripper, &MapRipper::percentageChanged, &receiver, [this](int p) {
            percentages << p;
            bars << form->findChild<QProgressBar*>(QStringLiteral("progressBar"))->value();
        });
        QObject::connect(ripper, &MapRipper::providerChanged, &receiver, [this](const QString& name, int zoom) {
            providers << QStringLiteral("%1@%2").arg(name).arg(zoom);
            mainTexts << label("mainlabel");
        });
        // Holds the last total reported, not the number of signals.
        QObject::connect(ripper, &MapRipper::tileSkipped, &receiver, [this](int count) { skipped = count; });
    }

    // Tile requests that reached the server, tunnels aside.
    int gets() const
    {
        int n = 0;
        for (const auto& request : server.requests())
            n += request.method == "GET" ? 1 : 0;
        return n;
    }

    // Returns null when no window is open, so it also serves to tell that the window has gone.
    static MapRipForm* findForm()
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* f = qobject_cast<MapRipForm*>(w))
                return f;
        }
        return nullptr;
    }

    QString label(const char* name) const
    {
        // The window can close before the last signal is handled; the text is then empty and
        // nothing is dereferenced.
        return form ? form->findChild<QLabel*>(QLatin1String(name))->text() : QString();
    }

    bool waitForEnd(int deadlineMs = 60000)
    {
        // Both conditions are needed, as the ripper and its window are separate objects.
        return waitUntil([&] { return ripper.isNull() && !findForm(); }, deadlineMs);
    }

    // The tiles stored in the tile database, once the writer thread has
    // stored `count` of them.
    std::set<StoredTile> storedTiles(size_t count)
    {
        const std::string file = (cacheRoot + core::TileDatabase::FileName).toStdString();
        std::set<StoredTile> tiles;
        // The query is repeated until enough rows are there. The result of the wait is not used:
        // after a timeout the rows found so far are returned and the caller's comparison shows
        // what is missing.
        waitUntil([&] {
            const auto result = runCommand("sqlite3 -batch -separator ' ' '" + file
                                           + "' 'SELECT X, Y, Zoom, Type FROM Tiles;' 2>/dev/null");
            // Starts each attempt afresh, so the set reflects a single reading of the table.
            tiles.clear();
            std::istringstream rows(result.output);
            int x, y, z, t;
            while (rows >> x >> y >> z >> t)
                tiles.insert({x, y, z, t});
            return tiles.size() >= count;
        });
        return tiles;
    }

    QPointer<MapRipper> ripper;
    QPointer<MapRipForm> form;
    QObject receiver;
    QList<QPair<int, int>> counts;
    QStringList statusTexts;
    QList<int> percentages;
    QList<int> bars;
    QStringList providers;
    QStringList mainTexts;
    int skipped = 0;
};

TEST_F(RipperTest, ThreeTilesReportTheirProgressAndLandInTheDatabase)
{
    rip(core::MapType::GoogleSatellite, 10, 3);
    ASSERT_TRUE(waitForEnd());
    // The pairs are total and current tile, counted from one.
    EXPECT_EQ(counts, (QList<QPair<int, int>>{{3, 1}, {3, 2}, {3, 3}}));
    EXPECT_EQ(statusTexts, (QStringList{"Downloading tile 1 of 3", "Downloading tile 2 of 3", "Downloading tile 3 of 3"}));
    // The percentage is cut, not rounded: two of three is 66.67 and reported as 66.
    EXPECT_EQ(percentages, (QList<int>{33, 66, 100}));
    EXPECT_EQ(bars, percentages);
    EXPECT_EQ(providers, QVector<QString>(3, "GoogleSatellite@10").toList());
    EXPECT_EQ(mainTexts, QVector<QString>(3, "Currently ripping from: GoogleSatellite at Zoom level 10").toList());
    EXPECT_EQ(skipped, 0);
    // Three neighbouring columns of one row. The last number is the map type's value as stored, 4
    // for the satellite layer.
    const std::set<StoredTile> expected = {{540, 368, 10, 4}, {541, 368, 10, 4}, {542, 368, 10, 4}};
    EXPECT_EQ(storedTiles(3), expected);
}

TEST_F(RipperTest, HybridFetchesEveryLayerOfEveryTileAtEachLevel)
{
    rip(core::MapType::GoogleHybrid, 11, 1);
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(providers,
              (QStringList{"GoogleSatellite@10", "GoogleLabels@10", "GoogleSatellite@11", "GoogleLabels@11"}));
    EXPECT_EQ(mainTexts.last(), QStringLiteral("Currently ripping from: GoogleLabels at Zoom level 11"));
    // The tile is counted once per level, not once per layer, and both count and percentage start
    // again at the next level. The provider signal is the one that comes for every layer.
    EXPECT_EQ(counts, (QList<QPair<int, int>>{{1, 1}, {1, 1}}));
    EXPECT_EQ(percentages, (QList<int>{100, 100}));
    // The next level doubles the coordinates: column 540.3 becomes 1080.6 and row 368.36 becomes
    // 736.7, so the tile is (1080, 736). Each place appears twice, once per layer.
    const std::set<StoredTile> expected = {
        {540, 368, 10, 4}, {540, 368, 10, 8}, {1080, 736, 11, 4}, {1080, 736, 11, 8}};
    EXPECT_EQ(storedTiles(4), expected);
    EXPECT_EQ(gets(), 4);
}

TEST_F(RipperTest, ClosingItsWindowAnyWayStopsTheRipper)
{
    // The button, the widget's own close and a close of the native window take different routes
    // through Qt and must end the same way.
    const std::vector<std::pair<const char*, std::function<void(MapRipForm&)>>> ways = {
        {"Cancel", [](MapRipForm& f) { f.findChild<QPushButton*>(QStringLiteral("cancelButton"))->click(); }},
        {"close", [](MapRipForm& f) { f.close(); }},
        {"the window manager", [](MapRipForm& f) { f.windowHandle()->close(); }},
    };
    server.setDefaultReply(orvane::test::TileReply::png(300));
    for (const auto& [name, close] : ways) {
        SCOPED_TRACE(name);
        server.clearRequests();
        // All three rounds share the fixture's lists. Left uncleared, the two counts of an earlier
        // round would satisfy the wait below at once, and the window would be closed before the
        // ripper had begun.
        counts.clear();
        percentages.clear();
        providers.clear();
        rip(core::MapType::GoogleSatellite, 12, 20);
        ASSERT_TRUE(waitUntil([&] { return counts.size() >= 2; }));
        close(*form);
        ASSERT_TRUE(waitForEnd());
        // Where exactly the ripper stops depends on timing, so the test asks for less than the
        // full 20 tiles of the first level.
        EXPECT_LT(percentages.size(), 20);
        EXPECT_LT(gets(), 20);
        // No report from level 11 means that the rest of the rip was dropped and not just the
        // current level.
        EXPECT_TRUE(providers.filter("@11").isEmpty());
    }
}

TEST_F(RipperTest, TileThatCannotBeHadIsRetriedTwentyTimesThenSkipped)
{
    server.setDefaultReply(orvane::test::TileReply::status404());
    rip(core::MapType::GoogleSatellite, 10, 1);
    ASSERT_TRUE(waitForEnd());
    // One first request and then the retries, all for the same tile.
    EXPECT_EQ(gets(), 1 + MapRipper::maxRetries);
    EXPECT_EQ(skipped, 1);
    // The tile counts as done, so the window ends at 100.
    EXPECT_EQ(percentages, QList<int>{100});
    // Each attempt reports the tile again, whereas the percentage above is sent once, when the
    // tile is given up.
    EXPECT_EQ(counts.size(), 1 + MapRipper::maxRetries);
}

TEST_F(RipperTest, RipperWithoutANetworkEndsByItself)
{
    // Stopped before the rip, so that no request at all can succeed. Both tiles are then skipped
    // and still move the progress on to 100.
    server.stop();
    rip(core::MapType::GoogleSatellite, 10, 2);
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(skipped, 2);
    EXPECT_EQ(percentages, (QList<int>{50, 100}));
}

TEST_F(RipperTest, EmptyAreaShowsNothingAndDeletesItself)
{
    // Made directly and not through rip(), which insists on a window. The object must still exist
    // for the isRunning call below, so it goes later and not inside its constructor.
    ripper = new MapRipper(core, RectLatLng::Empty);
    EXPECT_EQ(findForm(), nullptr);
    EXPECT_FALSE(ripper->isRunning());
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(gets(), 0);
}

TEST_F(RipperTest, MapViewRipsItsSelectedArea)
{
    core->ChangeMapType(core::MapType::GoogleSatellite);
    map->SetZoom(10);
    core->maxZoom = 10;
    // Longitude 7.3 lies at column 532.76 of zoom 10 and the width adds less than 0.03, so the
    // area touches the single column 532.
    map->SetSelectedArea(RectLatLng(7.3, 45.001, 0.01, 0.002));
    view->RipMap();
    ASSERT_TRUE(findForm());
    // The view makes the ripper itself and the test holds no pointer to it, so the closing of the
    // window is what shows the end.
    ASSERT_TRUE(waitUntil([&] { return !findForm(); }));
    EXPECT_EQ(storedTiles(1), (std::set<StoredTile>{{532, 368, 10, 4}}));
}

// A null text means that the text is not checked, as for the progress bar.
struct FormChild {
    const char* name;
    const char* className;
    QRect geometry;
    const char* text;
};

TEST(MapRipFormTest, LayoutAndTexts)
{
    // Qt needs an application object before the first widget. This test uses no fixture, so it
    // asks for one itself.
    orvane::test::guiApp();
    MapRipForm form;
    EXPECT_EQ(form.objectName(), QStringLiteral("MapRipForm"));
    EXPECT_EQ(form.size(), QSize(492, 151));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("MapRipper"));
    EXPECT_EQ(form.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    EXPECT_EQ(form.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    const std::vector<FormChild> children = {
        {"mainlabel", "QLabel", {20, 10, 451, 16}, "Currently ripping from:"},
        {"statuslabel", "QLabel", {20, 40, 451, 16}, "Downloading tile"},
        {"progressBar", "QProgressBar", {20, 70, 451, 23}, nullptr},
        {"cancelButton", "QPushButton", {400, 110, 75, 23}, "Cancel"},
    };
    for (const FormChild& c : children) {
        SCOPED_TRACE(c.name);
        auto* w = form.findChild<QWidget*>(QLatin1String(c.name));
        ASSERT_TRUE(w);
        EXPECT_STREQ(w->metaObject()->className(), c.className);
        EXPECT_EQ(w->geometry(), c.geometry);
        if (c.text) {
            EXPECT_EQ(w->property("text").toString(), QLatin1String(c.text));
        }
    }
    EXPECT_EQ(form.findChild<QProgressBar*>()->value(), 0);

    form.SetProvider(QStringLiteral("BingMap"), 17);
    EXPECT_EQ(form.findChild<QLabel*>("mainlabel")->text(), QStringLiteral("Currently ripping from: BingMap at Zoom level 17"));
    // The total comes first in the call but last in the text.
    form.SetNumberOfTiles(12, 5);
    EXPECT_EQ(form.findChild<QLabel*>("statuslabel")->text(), QStringLiteral("Downloading tile 5 of 12"));
    form.SetPercentage(41);
    EXPECT_EQ(form.findChild<QProgressBar*>()->value(), 41);

    // Shown first, so that being invisible at the end is the work of the click. The button is the
    // form's only one among the children listed above and is found by its class.
    form.show();
    bool closed = false;
    QObject::connect(&form, &MapRipForm::closed, [&] { closed = true; });
    form.findChild<QPushButton*>()->click();
    EXPECT_TRUE(closed);
    EXPECT_FALSE(form.isVisible());
}

}  // namespace
