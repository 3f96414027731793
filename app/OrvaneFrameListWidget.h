#pragma once
// The grid of frame thumbnails with their file names. A double click opens
// the frame's image file with the desktop's default application.

#include "framework/core/SPtr.h"

#include <QListWidget>
#include <QListWidgetItem>
#include <QSize>

#include <vector>

class OrvaneFrame;

// One frame of the list; keeps its frame alive.
class OrvaneFrameItem : public QListWidgetItem {
public:
    // Appends itself at the end of the list.
    OrvaneFrameItem(const SPtr<OrvaneFrame>& frame, QListWidget* list);
    ~OrvaneFrameItem() override;

    SPtr<OrvaneFrame> frame;
};

class OrvaneFrameListWidget : public QListWidget {
    Q_OBJECT
public:
    OrvaneFrameListWidget(QWidget* parent, const std::vector<SPtr<OrvaneFrame>>& frames);
    ~OrvaneFrameListWidget() override;

    // Appends one item per frame under a modal progress dialog whose Cancel
    // stops the adding. Always true.
    bool addFrames(const std::vector<SPtr<OrvaneFrame>>& frames);

    const QSize iconSize{80, 80};

public slots:
    void itemClickedSlot(QListWidgetItem* item);
    void itemDoubleClickedSlot(QListWidgetItem* item);
    void removeSelected();
};
