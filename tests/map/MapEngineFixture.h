#pragma once
// Tests of the fetching map engine: the process-wide tile service talks only
// to a loopback tile server (as its proxy), keeps its cache in the test
// folder and probes no versions, so nothing reaches the outside network.

#include "map/core/CacheFolders.h"
#include "map/core/TileService.h"
#include "tests/support/TestEnv.h"
#include "tests/support/tileserver/CoreTest.h"
#include "tests/support/tileserver/TileServer.h"

#include <gtest/gtest.h>

#include <QString>

namespace orvane::test {

class MapEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        coreApp();
        ASSERT_TRUE(server.start());
        service = core::TileService::Global();
        service->SetProxy(server.proxy());
        service->correctVersions = false;
        cacheRoot = QString::fromStdString(tempDir()) + QStringLiteral("/cache/");
        core::CacheFolders::Global()->SetCacheRoot(cacheRoot);
    }

    core::TileDatabase& database() { return core::CacheFolders::Global()->database; }

    TileServer server;
    core::TileService* service = nullptr;
    QString cacheRoot;
};

}  // namespace orvane::test
