/*
 * Gives a test process one application object and waits on its events; the wait makes the object
 * first if none exists.
 */
#include "tests/support/tileserver/CoreTest.h"

#include <QCoreApplication>
#include <QTest>

namespace orvane::test {

QCoreApplication& coreApp()
{
    // Static, because QCoreApplication keeps a reference to argc and needs argv as long.
    static int argc = 1;
    static char name[] = "orvane-test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = QCoreApplication::instance() ? QCoreApplication::instance()
                                                                 : new QCoreApplication(argc, argv);
    return *app;
}

bool runEventsUntil(const std::function<bool()>& condition, int deadlineMs)
{
    coreApp();
    return QTest::qWaitFor(condition, deadlineMs);
}

}  // namespace orvane::test
