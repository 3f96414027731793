// The log terminal: messages from any thread, shown in batches, at most
// 10,000 lines, and a view that follows the newest line unless scrolled up.

#include "app/LogTextSink.h"
#include "project/frame/OrvaneLog.h"
#include "tests/support/gui/GuiTest.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QThread>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

using namespace orvane::test;

namespace {

// Calls the sink directly rather than through orvaneLog(), so a test decides exactly which bytes
// arrive, with or without a final line feed.
void sendRaw(LogTextSink& sink, const std::string& message)
{
    sink.send(0, "file", "file", 1, nullptr, message.data(), message.size());
}

// toPlainText() joins the document's blocks with line feeds, so an empty last block shows up as a
// line feed at the end of the text.
QString paneText(LogTextSink& sink)
{
    return sink.textPane->toPlainText();
}

}  // namespace

TEST(Terminal, AMessageLoggedOnTheGuiThreadIsOneLineBeforeTheCallReturns)
{
    guiApp();
    LogTextSink sink;
    // No event runs between this line and the checks, so the sink has to put the text in its pane
    // within the logging call itself.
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
    // wait() blocks the GUI thread without serving events, so all three messages are logged while
    // the pane still has to be empty.
    worker->wait();
    delete worker;
    EXPECT_EQ(paneText(sink), "");
    ASSERT_TRUE(waitUntil([&] { return !paneText(sink).isEmpty(); }));
    // waitUntil ends once the pane holds any text, so messages shown one by one could be caught
    // here with only "one" present.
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
        // A new sink for each case starts with an empty pane, so no text of the case before can
        // count.
        LogTextSink sink;
        sendRaw(sink, c.message);
        EXPECT_EQ(paneText(sink), c.shown) << c.message;
    }
    // The empty message still takes a paragraph of its own: "a\n" loses its line feed and becomes
    // block "a", then "" adds an empty block, and the two joined read "a\n".
    LogTextSink sink;
    sendRaw(sink, "a\n");
    sendRaw(sink, "");
    EXPECT_EQ(paneText(sink), "a\n");
}

TEST(Terminal, MessagesOfOneBatchAreParagraphsOfTheirOwn)
{
    guiApp();
    LogTextSink sink;
    // Sinks also get messages from the engine, which need not end them with
    // a line feed.
    QThread* worker = QThread::create([&sink] {
        for (const char* text : {"no line feed", "", "ends a line\n", "two\nlines", "last"})
            sendRaw(sink, text);
    });
    worker->start();
    // With all five messages sent before the GUI thread serves events again, they wait together
    // and are shown as one batch.
    worker->wait();
    delete worker;
    ASSERT_TRUE(waitUntil([&] { return paneText(sink).endsWith("last"); }));
    EXPECT_EQ(paneText(sink), "no line feed\n\nends a line\ntwo\nlines\nlast");
    // Five messages make six blocks: "two\nlines" fills two and each of the others one, the empty
    // message included.
    EXPECT_EQ(sink.textPane->document()->blockCount(), 6);
}

TEST(Terminal, KeepsTheNewest10000Lines)
{
    guiApp();
    struct Case {
        std::vector<int> messageLines;
        int firstShown;
    };
    // Messages of many lines each, logged on the GUI thread, so each is
    // shown before the next comes.
    const Case cases[] = {
        {{6000, 4000}, 0},
        {{10500}, 500},
        {{9000, 3000}, 2000},
        {{4000, 10000}, 4000},
        {{10000, 10000}, 10000},
        {{25000}, 15000},
    };
    for (const Case& c : cases) {
        LogTextSink sink;
        // Runs on across the messages of a case, so each line's number is its place in everything
        // sent.
        int next = 0;
        for (int count : c.messageLines) {
            std::string message;
            for (const int end = next + count; next < end;)
                message += "line " + std::to_string(next++) + "\n";
            sendRaw(sink, message);
        }
        QTextDocument* document = sink.textPane->document();
        EXPECT_EQ(document->blockCount(), 10000) << c.firstShown;
        EXPECT_EQ(document->firstBlock().text(), QString("line %1").arg(c.firstShown));
        EXPECT_EQ(document->lastBlock().text(), QString("line %1").arg(next - 1));
    }
}

TEST(Terminal, WhatAStalledGuiThreadHasNotShownStaysBounded)
{
    guiApp();
    LogTextSink sink;
    // More than the 2 * maxLines that may wait, so the sink has to drop messages before the GUI
    // thread gets a turn. With maxLines at 10,000 this is 30,005 messages, and the first one shown
    // at the end is "message 20005".
    const int messages = 3 * sink.maxLines + 5;
    // The GUI thread runs no events until the worker is done.
    QThread* worker = QThread::create([&sink, messages] {
        for (int i = 0; i < messages; ++i)
            sendRaw(sink, "message " + std::to_string(i) + "\n");
    });
    worker->start();
    worker->wait();
    delete worker;
    {
        // The buffer is read under the sink's own lock, and the block gives it up before waitUntil
        // lets the GUI thread serve events again.
        std::lock_guard<SpinLock> lock(sink.bufferLock);
        EXPECT_LE(sink.pendingLines, size_t(2 * sink.maxLines));
        // The counter has to match the line feeds really held in the buffer, also after old text
        // was dropped from it.
        EXPECT_EQ(size_t(std::count(sink.pending.begin(), sink.pending.end(), '\n')), sink.pendingLines);
        const std::string newest = "message " + std::to_string(messages - 1) + "\n";
        // The newest message must still end the buffer, so what is dropped has to come from the
        // older text.
        EXPECT_EQ(sink.pending.substr(sink.pending.size() - newest.size()), newest);
    }
    const QString last = QString("message %1").arg(messages - 1);
    ASSERT_TRUE(waitUntil([&] { return sink.textPane->document()->lastBlock().text() == last; }));
    EXPECT_EQ(sink.textPane->document()->blockCount(), sink.maxLines);
    EXPECT_EQ(sink.textPane->document()->firstBlock().text(), QString("message %1").arg(messages - sink.maxLines));
}

TEST(Terminal, FollowsTheNewestLineUnlessTheUserScrolledUp)
{
    guiApp();
    LogTextSink sink;
    // Small enough that 200 lines don't fit, which gives the scroll bar a range.
    sink.resize(300, 120);
    sink.show();
    for (int i = 0; i < 200; ++i)
        sendRaw(sink, "line " + std::to_string(i) + "\n");
    QScrollBar* bar = sink.textPane->verticalScrollBar();
    // With a maximum of 0 the bar could only stand at 0, and the checks below would hold without
    // any scrolling.
    ASSERT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());

    bar->setValue(10);
    sendRaw(sink, "while scrolled up\n");
    EXPECT_EQ(bar->value(), 10);

    bar->setValue(bar->maximum());
    sendRaw(sink, "at the bottom again\n");
    EXPECT_EQ(bar->value(), bar->maximum());

    // The same while the oldest lines leave the pane.
    const auto lines = [](int count) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += "more " + std::to_string(i) + "\n";
        return text;
    };
    // As many lines as the pane may hold, so from here on each added line pushes out an old one.
    sendRaw(sink, lines(sink.maxLines));
    ASSERT_EQ(sink.textPane->document()->blockCount(), sink.maxLines);
    EXPECT_EQ(bar->value(), bar->maximum());
    bar->setValue(10);
    sendRaw(sink, lines(500));
    // The bar's value is what stays, not the text beside it: 500 lines left at the top, so
    // position 10 now shows later lines.
    EXPECT_EQ(bar->value(), 10);
    bar->setValue(bar->maximum());
    sendRaw(sink, lines(500));
    EXPECT_EQ(bar->value(), bar->maximum());
}

TEST(Terminal, StopsReceivingWhenDestroyed)
{
    guiApp();
    // Made with new so that the test picks the moment of destruction and can log afterwards.
    auto* sink = new LogTextSink;
    EXPECT_EQ(logging::logSinks().count(sink), 1u);
    delete sink;
    // The pointer serves only as a key to look up here; the deleted object is not touched.
    EXPECT_EQ(logging::logSinks().count(sink), 0u);
    orvaneLog().stream << "nobody listens";
}
