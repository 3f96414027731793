#pragma once
// Another program holding the tile cache locked for writing, as a second
// copy of the program or a database tool can: the sqlite3 program in an
// exclusive transaction until this object goes.

#include "tests/support/tileserver/CoreTest.h"

#include <QFileInfo>
#include <QProcess>
#include <QString>

namespace orvane::test {

class ForeignLock {
public:
    explicit ForeignLock(const QString& file) : flag_(file + QStringLiteral(".locked"))
    {
        process_.start(QStringLiteral("sqlite3"), {QStringLiteral("-batch"), file});
        process_.write("BEGIN EXCLUSIVE;\n.shell touch '" + flag_.toLocal8Bit() + "'\n");
        held_ = runEventsUntil([&] { return QFileInfo::exists(flag_); });
    }
    ~ForeignLock()
    {
        process_.write("ROLLBACK;\n.quit\n");
        process_.closeWriteChannel();
        process_.waitForFinished(30000);
    }
    ForeignLock(const ForeignLock&) = delete;
    ForeignLock& operator=(const ForeignLock&) = delete;

    bool held() const { return held_; }

private:
    QString flag_;
    QProcess process_;
    bool held_ = false;
};

}  // namespace orvane::test
