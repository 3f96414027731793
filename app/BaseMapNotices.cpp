/*
 * Connects three signals of the global MapNotices object to the window's message slot, wording
 * each one for the user on the way. The window is the context of each connection, so the handlers
 * run in its thread and the connections end with it.
 */
#include "app/BaseMapNotices.h"

#include "app/MainWindow.h"
#include "map/core/MapNotices.h"

void forwardBaseMapNotices(MainWindow* window)
{
    core::MapNotices* notices = core::MapNotices::Global();
    QObject::connect(
        notices, &core::MapNotices::OnTilesUnreachable, window,
        [window] {
            // The status bar's line goes after a few seconds; the log keeps it.
            const QString text = MainWindow::tr("Map offline: showing cached tiles only.");
            window->slotShowMessage(text, 1);
            window->slotShowMessage(text, 2);
        },
        Qt::QueuedConnection);
    QObject::connect(
        notices, &core::MapNotices::OnTilesRefused, window,
        [window](const QString& host, int status) {
            // The host goes in first and leaves %2 for the status.
            const QString text =
                MainWindow::tr("The map tile server %1 refuses tiles (HTTP status %2): the map shows cached tiles.")
                    .arg(host)
                    .arg(status);
            window->slotShowMessage(text, 1);
            window->slotShowMessage(text, 2);
        },
        Qt::QueuedConnection);
    QObject::connect(
        notices, &core::MapNotices::OnCacheUnreadable, window,
        [window](const QString& file, const QString& aside) {
            // An empty second path means the file could not be moved, which picks the first text.
            // The two-argument arg fills both paths in one pass, so a "%2" inside a file name
            // stays untouched.
            window->slotShowMessage(
                aside.isEmpty()
                    ? MainWindow::tr("The map tile cache %1 cannot be read or moved aside: map tiles are not kept.")
                          .arg(file)
                    : MainWindow::tr("The map tile cache %1 could not be read: it was moved to %2 and a new one made.")
                          .arg(file, aside),
                2);
        },
        Qt::QueuedConnection);
}
