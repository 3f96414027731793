#pragma once
// One thumbnail of the frame list: the frame's picture as icon, its file
// name as text and the full path as tool tip and status tip. The item keeps
// its frame alive. The icon is made when the view asks for it, which it does
// only for the items it shows: the thumbnails of a survey of thousands are
// never all held at once.

#include "framework/core/SPtr.h"

#include <QListWidgetItem>

class OrvaneFrame;

class OrvaneFrameItem : public QListWidgetItem {
public:
    // Appends the item at the end of the list.
    OrvaneFrameItem(const SPtr<OrvaneFrame>& frame, QListWidget* list);
    ~OrvaneFrameItem() override;

    // The decoration is the frame's thumbnail, else the default icon; the
    // size is the list's grid cell, so that laying the list out asks for
    // no picture.
    QVariant data(int role) const override;

    SPtr<OrvaneFrame> frame;

private:
    QVariant icon() const;
};
