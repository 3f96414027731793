#pragma once
// One thumbnail of the frame list: the frame's picture as icon, its file
// name as text and the full path as tool tip and status tip. The item keeps
// its frame alive.

#include "framework/core/SPtr.h"

#include <QListWidgetItem>

class OrvaneFrame;

class OrvaneFrameItem : public QListWidgetItem {
public:
    // Appends the item at the end of the list.
    OrvaneFrameItem(const SPtr<OrvaneFrame>& frame, QListWidget* list);
    ~OrvaneFrameItem() override;

    SPtr<OrvaneFrame> frame;
};
