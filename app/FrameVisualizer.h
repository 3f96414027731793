#pragma once
// The frame panel: the data of the most recent frame above one picture view
// per camera. showFrame may be called from any thread: it only swaps the
// current frame under the lock and signals; the GUI thread fills the table
// and the views.

#include "framework/core/GObjectHandle.h"
#include "framework/core/MapFrame.h"

#include <QWidget>

#include <mutex>
#include <vector>

class QSplitter;
class QVBoxLayout;

namespace Tarnel {

class GImageWidget;
class InfomationViewer;

class FrameVisualizer : public QWidget, public GObjectHandle {
    Q_OBJECT
public:
    explicit FrameVisualizer(QWidget* parent = nullptr);
    ~FrameVisualizer() override;

    // An empty frame clears the current one without a signal; the display
    // keeps what it shows.
    void showFrame(const SPtr<MapFrame>& frame);
    // Forgets the current frame and empties the table and the views, so that
    // a newly shown project does not show the last frame of the one before.
    // GUI thread.
    void clear();

    std::mutex frameMutex;
    SPtr<MapFrame> curFrame;                  // guarded by frameMutex
    std::vector<GImageWidget*> imageWidgets;  // children of splitter
    InfomationViewer* infoViewer;
    QVBoxLayout* boxLayout;
    QSplitter* splitter;

signals:
    void signalFrameUpdated();

public slots:
    void slotFrameUpdated();

private:
    // frameMutex held.
    void replaceFrame(const SPtr<MapFrame>& frame);
    void showCamera(int index);
};

}  // namespace Tarnel
