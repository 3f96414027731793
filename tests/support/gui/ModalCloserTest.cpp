// The harness itself: boxes opened by code under test are answered and
// recorded, file dialogs take the chosen file, the opener is caught.

#include "tests/support/gui/GuiTest.h"
#include "tests/support/gui/ModalCloser.h"
#include "tests/support/gui/UrlCatcher.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QThread>
#include <QTimer>

#include <atomic>

using namespace orvane::test;

TEST(ModalCloser, AnswersNestedBoxesAndRecordsTheirTexts)
{
    // The closer must exist before the first box opens: question() blocks in its own event loop
    // until the closer's timer presses a button.
    ModalCloser closer(ModalCloser::pressButton("No"));
    const auto first = QMessageBox::question(nullptr, "Ask", "Go on?", QMessageBox::Yes | QMessageBox::No);
    // This box has only an OK button, so pressButton finds no "No" and falls back to reject, which
    // closes it.
    QMessageBox::warning(nullptr, "Export", "File exported to x.ply");

    EXPECT_EQ(first, QMessageBox::No);
    // An assertion, not an expectation, since the lines below index both entries.
    ASSERT_EQ(closer.seen().size(), 2u) << closer.describe().toStdString();
    EXPECT_EQ(closer.seen()[0].title, "Ask");
    EXPECT_EQ(closer.seen()[0].text, "Go on?");
    EXPECT_EQ(closer.seen()[1].className, "QMessageBox");
    EXPECT_EQ(closer.seen()[1].text, "File exported to x.ply");
}

TEST(ModalCloser, ChoosesAFileInAFileDialog)
{
    ModalCloser closer(ModalCloser::chooseFile(QString::fromStdString(tempDir()) + "/picked.orv"));
    // The closer can fill in only Qt's own dialog, which is a widget; a platform's native one
    // would not answer to it.
    const QString name = QFileDialog::getSaveFileName(nullptr, "Save", QString::fromStdString(tempDir()), "*.orv",
                                                      nullptr, QFileDialog::DontUseNativeDialog);
    EXPECT_EQ(name, QString::fromStdString(tempDir()) + "/picked.orv");
}

TEST(WaitUntil, ServesQueuedCallsFromOtherThreadsAndGivesUpAtTheDeadline)
{
    guiApp();
    std::atomic<bool> arrived{false};
    // The receiver belongs to this thread, so the worker's queued call runs only while waitUntil
    // serves events here.
    QObject receiver;
    QThread* worker = QThread::create([&] {
        QMetaObject::invokeMethod(&receiver, [&] { arrived = true; }, Qt::QueuedConnection);
    });
    worker->start();
    EXPECT_TRUE(waitUntil([&] { return arrived.load(); }));
    // A QThread must have finished before it is deleted.
    worker->wait();
    delete worker;

    EXPECT_FALSE(waitUntil([] { return false; }, 50));
}

TEST(UrlCatcher, KeepsWhatTheProgramWouldOpen)
{
    UrlCatcher catcher;
    QDesktopServices::openUrl(QUrl("https://example.org/help"));
    QDesktopServices::openUrl(QUrl::fromLocalFile("/tmp/a b.jpg"));
    // Both URLs must have reached the slot by the time openUrl returns, as no events are run in
    // between.
    ASSERT_EQ(catcher.opened().size(), 2u);
    EXPECT_EQ(catcher.opened()[0].host(), "example.org");
    EXPECT_EQ(catcher.opened()[1].toLocalFile(), "/tmp/a b.jpg");
}
