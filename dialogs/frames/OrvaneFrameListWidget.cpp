#include "dialogs/frames/OrvaneFrameListWidget.h"

#include "dialogs/frames/OrvaneFrameItem.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QUrl>

OrvaneFrameListWidget::OrvaneFrameListWidget(QWidget* parent, const std::vector<SPtr<OrvaneFrame>>& frames)
    : QListWidget(parent)
    , iconSize_(80, 80)
    , thumbnails_(this, [this] { viewport()->update(); })
{
    setViewMode(QListView::IconMode);
    setDragDropMode(QAbstractItemView::DropOnly);
    setDropIndicatorShown(true);
    setDragEnabled(true);
    setAcceptDrops(true);
    setWrapping(true);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    connect(this, &QListWidget::itemDoubleClicked, this, &OrvaneFrameListWidget::itemDoubleClickedSlot);
    setResizeMode(QListView::Adjust);
    setSpacing(10);
    setIconSize(iconSize_);
    setGridSize(iconSize_ + QSize(10, 10));
    // Laid out a batch at a time between events: a list of tens of thousands
    // of items would hold the window while laid out in one pass.
    setLayoutMode(QListView::Batched);
    setBatchSize(kLayoutBatch);
    for (const auto& frame : frames)
        new OrvaneFrameItem(frame, this);
}

OrvaneFrameListWidget::~OrvaneFrameListWidget() = default;

bool OrvaneFrameListWidget::addFrames(const std::vector<SPtr<OrvaneFrame>>& frames)
{
    // A list filled anew shows its first items, wherever the last one was.
    const bool fresh = count() == 0;
    QProgressDialog progress(tr("Reading EXIF ..."), tr("Cancel"), 0, int(frames.size()));
    progress.setWindowModality(Qt::ApplicationModal);
    progress.show();
    // Items are added in short batches with the events served in between,
    // so the windows stay responsive and Cancel (a click, and so an event)
    // is seen, however many frames there are.
    QElapsedTimer batch;
    batch.start();
    for (size_t i = 0; i < frames.size(); ++i) {
        if (i % kBatchItems == 0 || batch.hasExpired(kBatchMilliseconds)) {
            progress.setValue(int(i));
            QCoreApplication::processEvents();
            if (progress.wasCanceled())
                break;
            batch.restart();
        }
        new OrvaneFrameItem(frames[i], this);
    }
    progress.close();
    if (fresh)
        scrollToTop();
    return true;
}

std::vector<SPtr<OrvaneFrame>> OrvaneFrameListWidget::frames() const
{
    std::vector<SPtr<OrvaneFrame>> all;
    // Items dropped in from another list carry no frame.
    for (int row = 0; row < count(); ++row)
        if (auto* frameItem = dynamic_cast<OrvaneFrameItem*>(item(row)))
            all.push_back(frameItem->frame);
    return all;
}

void OrvaneFrameListWidget::loadThumbnail(const SPtr<OrvaneFrame>& frame)
{
    thumbnails_.request(frame);
}

void OrvaneFrameListWidget::itemDoubleClickedSlot(QListWidgetItem* item)
{
    if (item)
        QDesktopServices::openUrl(QUrl::fromLocalFile(item->statusTip()));
}

void OrvaneFrameListWidget::removeSelected()
{
    qDeleteAll(selectedItems());
}
