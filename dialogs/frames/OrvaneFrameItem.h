#pragma once
// One thumbnail of the frame list: the frame's picture as icon, its file
// name as text and the full path as tool tip and status tip. The item keeps
// its frame alive. All of them are made from the frame when the view asks
// for them, which it does only for the items it shows: an item costs little
// more than its frame, and the thumbnails of a survey of thousands are never
// all held at once.

#include "framework/core/SPtr.h"

#include <QListWidgetItem>

class OrvaneFrame;

class OrvaneFrameItem : public QListWidgetItem {
public:
    // Appends the item at the end of the list.
    OrvaneFrameItem(const SPtr<OrvaneFrame>& frame, QListWidget* list);
    ~OrvaneFrameItem() override;

    // What was set on the item; else the text, tips and decoration from the
    // frame (its thumbnail, else the default icon, which also stands in
    // while a frame list reads the thumbnail), and the list's grid cell as
    // size, so that laying the list out asks for no picture.
    QVariant data(int role) const override;

    SPtr<OrvaneFrame> frame;

private:
    QVariant icon() const;
};
