#pragma once
// Tests of the fetching map engine: the process-wide tile service talks only
// to a loopback tile server (as its proxy), keeps its cache in the test
// folder and probes no versions, so nothing reaches the outside network.
// Each case starts from a service of its own: default settings, nothing in
// memory, a cache folder of its own, even when the cases of a program run
// in one process.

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
        service->accessMode = core::TileAccess::DatabaseAndNetwork;
        service->retries = 2;
        service->timeout = 5000;
        service->useMemoryCache = true;
        service->SetCapacityMB(22);
        service->Clear();
        service->ResetStatistics();
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        const QString name = QStringLiteral("%1.%2").arg(QLatin1String(test->test_suite_name()), QLatin1String(test->name()));
        cacheRoot = QString::fromStdString(tempDir()) + QStringLiteral("/cache-") + QString(name).replace('/', '.') + '/';
        core::CacheFolders::Global()->SetCacheRoot(cacheRoot);
    }

    // What this case queued for the tile database is written into its own.
    void TearDown() override
    {
        runEventsUntil([this] { return service->cacheQueue.IsIdle(); });
    }

    core::TileDatabase& database() { return core::CacheFolders::Global()->database; }

    TileServer server;
    core::TileService* service = nullptr;
    QString cacheRoot;
};

}  // namespace orvane::test
