// Keyword and reverse lookups with the provider's geocoder, served by the
// loopback tile server, and their answer files in the cache folders.

#include "tests/map/CoreFixture.h"

#include <QDir>

using core::UrlFactory;
using internals::PointLatLng;
using orvane::test::TileReply;
using orvane::test::TileServer;

namespace {

// The geocoder addresses are https, so the loopback server needs TLS and a certificate the client
// trusts before a lookup can reach it.
class Geocoding : public orvane::test::CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        ASSERT_TRUE(server.enableTls()) << "the openssl program makes the test certificate";
        server.trustCertificate();
    }
    // The fixed end of each geocoder address. It is also part of the answer's file name, so tests
    // that look for or plant a cache file must append it to the keywords.
    QString keyTail() const { return "&output=csv&key=" + service->GeocoderKey; }
    // Hidden files are listed too, because a name made from keywords such as "../x" starts with a
    // dot and would otherwise be missed.
    QStringList files(const QString& folder) const
    {
        return QDir(cacheRoot + folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }
};

TEST_F(Geocoding, Addresses)
{
    EXPECT_EQ(service->GeocoderUrl("Unter den Linden"),
              "https://maps.google.com/maps/geo?q=Unter+den+Linden" + keyTail());
    // Coordinates are written with six significant digits: 52.520008 becomes 52.52 and 13.404954
    // becomes 13.405. Replies set for a point must use this shortened form to match.
    EXPECT_EQ(service->ReverseGeocoderUrl({52.520008, 13.404954}, "pt-PT"),
              "https://maps.google.com/maps/geo?hl=pt-PT&ll=52.52,13.405" + keyTail());
}

TEST_F(Geocoding, AGoodAnswerIsKeptAndReadBackWithoutAsking)
{
    server.setReply("geo?q=Alexanderplatz+Berlin", TileReply::raw("200,4,52.5,13.4"));
    int status = 0;
    EXPECT_EQ(service->LatLngFromKeywords("Alexanderplatz Berlin", status), PointLatLng(52.5, 13.4));
    EXPECT_EQ(status, 200);
    ASSERT_EQ(server.requests().last().url, service->GeocoderUrl("Alexanderplatz Berlin"));
    EXPECT_EQ(server.requests().last().header("User-Agent"), service->userAgent);
    EXPECT_EQ(files("GeocoderCache"), QStringList{"Alexanderplatz+Berlin" + keyTail() + ".geo"});

    // With the server gone, the same result can only come from the file. The status is reset
    // first, so the 200 below must be set by the second lookup.
    server.stop();
    status = 0;
    EXPECT_EQ(service->LatLngFromKeywords("Alexanderplatz Berlin", status), PointLatLng(52.5, 13.4));
    EXPECT_EQ(status, 200);
}

TEST_F(Geocoding, AnswerFromAnEarlierRun)
{
    // Plants the file under the name a lookup of "Mitte" builds, encoded keywords plus keyTail(),
    // so the lookup must find it without sending a request.
    core::CacheFolders::Global()->WriteGeocoderCache("Mitte" + keyTail(), "200,4,52.52,13.41");
    int status = 0;
    EXPECT_EQ(service->LatLngFromKeywords("Mitte", status), PointLatLng(52.52, 13.41));
    EXPECT_EQ(status, 200);
    EXPECT_EQ(server.requestCount(), 0);
}

// An answer that must not be accepted, with the status the lookup reports for it.
struct BadAnswer {
    const char* name;
    QByteArray body;
    int status;
};

// GoogleTest finds this by its name and signature and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const BadAnswer& answer, std::ostream* os)
{
    *os << answer.name;
}

class FailedGeocoding : public Geocoding, public ::testing::WithParamInterface<BadAnswer> {};

TEST_P(FailedGeocoding, GivesAnEmptyPointAndKeepsNothing)
{
    server.setReply("geo?q=", TileReply::raw(GetParam().body));
    int status = 0;
    EXPECT_TRUE(service->LatLngFromKeywords("nowhere", status).empty);
    EXPECT_EQ(status, GetParam().status);
    EXPECT_TRUE(files("GeocoderCache").isEmpty());
    // A failure leaves no file, so asking again must reach the server a second time; a cached
    // failure would leave the count at 1.
    service->LatLngFromKeywords("nowhere", status);
    EXPECT_EQ(server.requestCount("geo?q=nowhere"), 2);
}

// The provider's own code is passed on, as with 602. A good code does not save an incomplete
// answer: "200,4,52.5" lacks the fourth field and gives -1. Text in place of the code gives 0.
INSTANTIATE_TEST_SUITE_P(Answers, FailedGeocoding,
                         ::testing::Values(BadAnswer{"Unknown", "602,0,0,0", 602},
                                           BadAnswer{"ThreeFields", "200,4,52.5", -1},
                                           BadAnswer{"NotNumbers", "abc,d,e,f", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Geocoding, NoServerGivesAnEmptyPoint)
{
    server.stop();
    int status = 0;
    EXPECT_TRUE(service->LatLngFromKeywords("Berlin", status).empty);
    // No answer at all gives the same -1 as an answer with too few fields.
    EXPECT_EQ(status, -1);
}

TEST_F(Geocoding, ReverseLookupsKeepOneFilePerPoint)
{
    server.setReply("ll=52.52,13.405", TileReply::raw("200,8,\"Unter den Linden 1, Berlin\""));
    server.setReply("ll=48.8584,2.2945", TileReply::raw("200,9,\"Champ de Mars, Paris\""));
    // The second field is the accuracy and the quoted text the address, whose own comma must not
    // split it.
    const core::Placemark berlin = service->PlacemarkFromLatLng({52.520008, 13.404954});
    EXPECT_EQ(berlin.address, "Unter den Linden 1, Berlin");
    EXPECT_EQ(berlin.accuracy, 8);
    EXPECT_EQ(service->PlacemarkFromLatLng({48.8584, 2.2945}).address, "Champ de Mars, Paris");
    EXPECT_EQ(files("PlacemarkCache").size(), 2);

    // The refused lookup of a third point must leave the count of files at two.
    server.setReply("ll=", TileReply::raw("602,0"));
    EXPECT_TRUE(service->PlacemarkFromLatLng({1, 1}).address.isEmpty());
    EXPECT_EQ(files("PlacemarkCache").size(), 2);
}

TEST_F(Geocoding, KeywordsNeverLeaveTheCacheFolder)
{
    server.setReply("geo?q=", TileReply::raw("200,4,1,2"));
    int status = 0;
    // Each slash becomes an underscore, so "../../evil/name" turns into the plain file name
    // ".._.._evil_name" and cannot climb out of the folder.
    service->LatLngFromKeywords("../../evil/name", status);
    EXPECT_EQ(status, 200);
    const QStringList names = files("GeocoderCache");
    ASSERT_EQ(names.size(), 1);
    EXPECT_FALSE(names.first().contains('/'));
    EXPECT_TRUE(names.first().startsWith(".._.._evil_name"));
}

TEST_F(Geocoding, GoToPlaceMovesTheViewOnlyOnSuccess)
{
    service->accessMode = core::TileAccess::DatabaseOnly;
    openView(core::MapType::OpenStreetMap, 0, 0, 5);
    server.setReply("geo?q=Vienna", TileReply::raw("200,4,48.2,16.37"));
    server.setReply("geo?q=Atlantis", TileReply::raw("602,0,0,0"));
    // The failing place comes first, while the view is still at its start, so a wrong move would
    // show as a position other than (0, 0).
    EXPECT_EQ(core->GoToPlace("Atlantis"), 602);
    EXPECT_EQ(core->position, PointLatLng(0, 0));
    EXPECT_EQ(core->GoToPlace("Vienna"), 200);
    EXPECT_EQ(core->position, PointLatLng(48.2, 16.37));
}

TEST(GreatCircle, OneDegreeAtTheEquator)
{
    // On a sphere of radius 6378.137 km one degree is 6378.137 × π / 180, about 111.3195 km, the
    // same along the equator and along a meridian.
    EXPECT_NEAR(UrlFactory::DistanceKm({0, 0}, {0, 1}), 111.3195, 0.00005);
    EXPECT_NEAR(UrlFactory::DistanceKm({0, 0}, {1, 0}), 111.3195, 0.00005);
    EXPECT_EQ(UrlFactory::DistanceKm({10, 20}, {10, 20}), 0);
}

}  // namespace
