/*
 * Builds an icon grid in which each item holds its frame and carries the image path as status tip,
 * tool tip and, cut to the file name, label. The status tip doubles as data: a double click reads
 * the path back from it to open the file. Items come from the constructor or from addFrames(), and
 * both append in the order given.
 */
#include "app/OrvaneFrameListWidget.h"

#include "app/ImageWrap.h"
#include "framework/config/Config.h"
#include "framework/util/Paths.h"
#include "project/frame/OrvaneFrame.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QIcon>
#include <QPixmap>
#include <QProgressDialog>
#include <QUrl>

namespace {

// Made once, from the icon folder the window set up at start.
const QIcon& defaultIcon()
{
    static const QIcon icon(
        QString::fromLocal8Bit(Tarnel::Config::Instance().GetString("MainWindow.IconFolder", "").c_str()) +
        "/image.png");
    return icon;
}

}  // namespace

OrvaneFrameItem::OrvaneFrameItem(const SPtr<OrvaneFrame>& frame_, QListWidget* list)
    : QListWidgetItem(nullptr, QListWidgetItem::Type), frame(frame_)
{
    const QString path = QString::fromLocal8Bit(frame->_imagePath.c_str());
    setStatusTip(path);
    setToolTip(statusTip());
    setText(QString::fromLocal8Bit(Tarnel::getFileName(frame->_imagePath).c_str()));

    // An empty thumbnail gets the default icon; one that has pixels but cannot be wrapped for
    // display leaves the item with its text alone.
    const Tarnel::GImage thumbnail = frame->image(1, 0);
    if (thumbnail.empty()) {
        setIcon(defaultIcon());
    } else if (const QImage wrapped = wrapForDisplay(thumbnail); !wrapped.isNull()) {
        // A deep copy: the item must not depend on the frame's buffer.
        setIcon(QIcon(QPixmap::fromImage(wrapped.copy())));
    }
    // The base was built without a list, so the item enters here, complete with text and icon, and
    // the list owns it from then on. With a null list it stays with the caller.
    if (list)
        list->insertItem(list->count(), this);
}

OrvaneFrameItem::~OrvaneFrameItem() = default;

OrvaneFrameListWidget::OrvaneFrameListWidget(QWidget* parent, const std::vector<SPtr<OrvaneFrame>>& frames)
    : QListWidget(parent)
{
    setViewMode(QListView::IconMode);
    // Must precede setDragEnabled(true): DropOnly switches dragging off, and the later call
    // switches it on again.
    setDragDropMode(QAbstractItemView::DropOnly);
    setDropIndicatorShown(true);
    setDragEnabled(true);
    setAcceptDrops(true);
    setWrapping(true);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    connect(this, &QListWidget::itemDoubleClicked, this, &OrvaneFrameListWidget::itemDoubleClickedSlot);
    setResizeMode(QListView::Adjust);
    setSpacing(10);
    QListWidget::setIconSize(iconSize);
    setGridSize(iconSize + QSize(10, 10));
    for (const auto& frame : frames)
        new OrvaneFrameItem(frame, this);
}

OrvaneFrameListWidget::~OrvaneFrameListWidget() = default;

bool OrvaneFrameListWidget::addFrames(const std::vector<SPtr<OrvaneFrame>>& frames)
{
    QProgressDialog progress(QObject::tr("Reading EXIF ..."), QObject::tr("Cancel"), 0, int(frames.size()));
    // The loop below serves events, so the other windows must take no input while the list grows.
    progress.setWindowModality(Qt::ApplicationModal);
    progress.show();
    for (size_t i = 0; i < frames.size(); ++i) {
        progress.setValue(int(i));
        progress.repaint();
        // Cancel is a click, and a click is an event: without serving events
        // here the dialog could never be cancelled.
        QCoreApplication::processEvents();
        if (progress.wasCanceled())
            break;
        // Items added before a cancel stay: one seen at i = 2 leaves the first two.
        new OrvaneFrameItem(frames[i], this);
    }
    progress.close();
    return true;
}

void OrvaneFrameListWidget::itemClickedSlot(QListWidgetItem* /*item*/) {}

void OrvaneFrameListWidget::itemDoubleClickedSlot(QListWidgetItem* item)
{
    if (item)
        QDesktopServices::openUrl(QUrl::fromLocalFile(item->statusTip()));
}

void OrvaneFrameListWidget::removeSelected()
{
    // Deleting an item also takes it out of the list and drops its hold on the frame;
    // selectedItems() returns its own list, so this is no walk over changing data.
    qDeleteAll(selectedItems());
}
