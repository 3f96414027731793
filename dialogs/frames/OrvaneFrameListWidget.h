#pragma once
// Frames as a grid of 80 x 80 thumbnails with their file names; thumbnails
// that have to be read are read off the GUI thread. A double click opens the
// image file with the desktop's default program. The window
// shows the open project's frames in it; the new-project wizard the images
// it has read.

#include "dialogs/frames/ThumbnailLoader.h"
#include "framework/core/SPtr.h"

#include <QListWidget>
#include <QSize>

#include <cstddef>
#include <vector>

class OrvaneFrame;

class OrvaneFrameListWidget : public QListWidget {
    Q_OBJECT
public:
    OrvaneFrameListWidget(QWidget* parent, const std::vector<SPtr<OrvaneFrame>>& frames);
    ~OrvaneFrameListWidget() override;

    // Appends one item per frame under a modal progress dialog, in batches
    // with the events served between them; cancelling keeps the items made
    // so far. Always true.
    bool addFrames(const std::vector<SPtr<OrvaneFrame>>& frames);
    // The frames of the items, in list order.
    std::vector<SPtr<OrvaneFrame>> frames() const;
    // Reads the frame's thumbnail off the GUI thread and paints the list
    // again once it is read; for items whose thumbnail is not at hand.
    void loadThumbnail(const SPtr<OrvaneFrame>& frame);

public slots:
    void itemDoubleClickedSlot(QListWidgetItem* item);
    // Deletes the selected items, and with them their frame references.
    void removeSelected();

private:
    // A batch ends after this many items or this long, whichever comes first.
    static constexpr std::size_t kBatchItems = 1024;
    static constexpr qint64 kBatchMilliseconds = 20;
    static constexpr int kLayoutBatch = 1000;

    // Named apart from QAbstractItemView::iconSize(), which it would hide.
    QSize iconSize_;
    ThumbnailLoader thumbnails_;
};
