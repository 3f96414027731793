#include "project/network/LinkReport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Told {
    std::vector<std::string> logged;
    std::string status;
};

LinkReport reportInto(Told& told)
{
    return LinkReport("10.0.0.7:1212", [&told](const QString& text, bool log) {
        told.status = text.toStdString();
        if (log)
            told.logged.push_back(told.status);
    });
}

}  // namespace

// The wait after a connection that brought no packet doubles with each such
// connection in a row, up to its longest; a connection that brings packets
// starts it over.
TEST(LinkReport, WaitsLongerAfterEachFruitlessConnectionUntilPacketsCome)
{
    using std::chrono::milliseconds;
    Told told;
    LinkReport link = reportInto(told);
    link.waiting();
    std::vector<long> pauses;
    for (int i = 0; i < 7; ++i) {
        link.connected();
        pauses.push_back(long(link.ended(false).count()));
    }
    EXPECT_EQ(pauses, (std::vector<long>{100, 200, 400, 800, 1600, 3000, 3000}));
    EXPECT_EQ(told.status, "The stream at 10.0.0.7:1212 dropped 7 times in a row; waiting for it again.");

    link.connected();
    link.packet();
    link.packet();
    EXPECT_EQ(link.ended(false), milliseconds(100)) << "a connection with packets ends the run";
    link.connected();
    EXPECT_EQ(link.ended(true), milliseconds(100));
    link.connected();
    EXPECT_EQ(link.ended(true), milliseconds(200));
    EXPECT_EQ(told.status, "The peer at 10.0.0.7:1212 does not send a frame stream (2 connections in a row).");

    EXPECT_EQ(told.logged, (std::vector<std::string>{
                               "Waiting for the stream at 10.0.0.7:1212.",
                               "Connected to the stream at 10.0.0.7:1212.",
                               "The stream at 10.0.0.7:1212 dropped; waiting for it again.",
                               // Told when the stream came back, not at every connection before.
                               "Connected to the stream at 10.0.0.7:1212.",
                               "The stream at 10.0.0.7:1212 dropped; waiting for it again.",
                               "Connected to the stream at 10.0.0.7:1212.",
                               "The peer at 10.0.0.7:1212 does not send a frame stream.",
                           }));
}
