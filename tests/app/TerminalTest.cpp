// The log terminal: messages from any thread, shown in batches, at most
// 10,000 lines, and a view that follows the newest line unless scrolled up.

#include "app/LogTextSink.h"
#include "project/frame/OrvaneLog.h"
#include "tests/support/gui/GuiTest.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QScrollBar>
#include <QThread>

#include <atomic>
#include <string>

using namespace orvane::test;

namespace {

void sendRaw(LogTextSink& sink, const std::string& message)
{
    sink.send(0, "file", "file", 1, nullptr, message.data(), message.size());
}

QString paneText(LogTextSink& sink)
{
    return sink.textPane->toPlainText();
}

}  // namespace

TEST(Terminal, AMessageLoggedOnTheGuiThreadIsOneLineBeforeTheCallReturns)
{
    guiApp();
    LogTextSink sink;
    orvaneLog().stream << "first message";
    EXPECT_EQ(paneText(sink), "first message");
    EXPECT_EQ(sink.textPane->document()->blockCount(), 1);
    EXPECT_TRUE(sink.textPane->isReadOnly());
}

TEST(Terminal, MessagesOfAnotherThreadAreShownTogetherByOneRefresh)
{
    guiApp();
    LogTextSink sink;
    int refreshes = 0;
    QObject::connect(&sink, &LogTextSink::signalUpdated, [&] { ++refreshes; });
    QThread* worker = QThread::create([] {
        for (const char* text : {"one", "two", "three"})
            orvaneLog().stream << text;
    });
    worker->start();
    worker->wait();
    delete worker;
    EXPECT_EQ(paneText(sink), "");
    ASSERT_TRUE(waitUntil([&] { return !paneText(sink).isEmpty(); }));
    EXPECT_EQ(paneText(sink), "one\ntwo\nthree");
    QApplication::processEvents();
    EXPECT_EQ(sink.textPane->document()->blockCount(), 3);
}

TEST(Terminal, TextIsShownAsGivenAndOnlyAFinalLineFeedIsDropped)
{
    guiApp();
    struct Case {
        std::string message;
        QString shown;
    };
    const Case cases[] = {
        {"inner\nline feed\n", "inner\nline feed"},
        {"no final line feed", "no final line feed"},
        {"", ""},
        {"ends in a blank ", "ends in a blank "},
        {"中文消息\n", QString::fromUtf8("中文消息")},
    };
    for (const Case& c : cases) {
        LogTextSink sink;
        sendRaw(sink, c.message);
        EXPECT_EQ(paneText(sink), c.shown) << c.message;
    }
    LogTextSink sink;
    sendRaw(sink, "a\n");
    sendRaw(sink, "");
    EXPECT_EQ(paneText(sink), "a\n");
}

TEST(Terminal, KeepsTheNewest10000Lines)
{
    guiApp();
    LogTextSink sink;
    std::string batch;
    for (int i = 0; i < 10500; ++i)
        batch += "line " + std::to_string(i) + "\n";
    {
        std::lock_guard<SpinLock> lock(sink.bufferLock);
        sink.pending = batch;
        sink.pendingMessages = 10500;
    }
    sink.refresh();
    EXPECT_EQ(sink.textPane->document()->blockCount(), 10000);
    EXPECT_EQ(sink.textPane->document()->firstBlock().text(), "line 500");
    EXPECT_EQ(sink.textPane->document()->lastBlock().text(), "line 10499");
}

TEST(Terminal, FollowsTheNewestLineUnlessTheUserScrolledUp)
{
    guiApp();
    LogTextSink sink;
    sink.resize(300, 120);
    sink.show();
    for (int i = 0; i < 200; ++i)
        sendRaw(sink, "line " + std::to_string(i) + "\n");
    QScrollBar* bar = sink.textPane->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());

    bar->setValue(10);
    sendRaw(sink, "while scrolled up\n");
    EXPECT_EQ(bar->value(), 10);

    bar->setValue(bar->maximum());
    sendRaw(sink, "at the bottom again\n");
    EXPECT_EQ(bar->value(), bar->maximum());
}

TEST(Terminal, StopsReceivingWhenDestroyed)
{
    guiApp();
    auto* sink = new LogTextSink;
    EXPECT_EQ(logging::logSinks().count(sink), 1u);
    delete sink;
    EXPECT_EQ(logging::logSinks().count(sink), 0u);
    orvaneLog().stream << "nobody listens";
}
