#pragma once
// The frame panel: the data of the most recent frame above one picture view
// per camera. showFrame may be called from any thread: it only swaps the
// current frame under the lock and signals; the GUI thread fills the table.
// The pictures are made panel-sized on a thread of the panel's own
// (PanelPictures); the GUI thread only puts a finished set on the views.
// The panel never takes a frame's picture away, nor puts one into it: work
// still queued with the frame keeps what the frame holds.

#include "app/ImageWidgets.h"
#include "app/PanelPictures.h"
#include "framework/core/GObjectHandle.h"
#include "framework/core/MapFrame.h"

#include <QWidget>

#include <mutex>
#include <vector>

class OrvaneFrame;
class QSplitter;
class QVBoxLayout;

namespace Tarnel {

class InfomationViewer;

class FrameVisualizer : public QWidget, public GObjectHandle {
    Q_OBJECT
public:
    explicit FrameVisualizer(QWidget* parent = nullptr);
    ~FrameVisualizer() override;

    // An empty frame clears the current one without a signal; the display
    // keeps what it shows. The pictures are asked of the frame, or read
    // from a photo's file when the photo holds none.
    void showFrame(const SPtr<MapFrame>& frame);
    // For frames of a run or a stream, which may still wait in the engine's
    // queue. frameArrived, on the thread that delivers the frame, takes
    // what the frame holds at that moment; showArrivedFrame, on the GUI
    // thread, shows the frame with those pictures, never reading a file.
    void frameArrived(const SPtr<OrvaneFrame>& frame);
    void showArrivedFrame(const SPtr<MapFrame>& frame);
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

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Puts the finished pictures of the current frame on the views, when
    // they are there. frameMutex held.
    void showPictures();
    // frameMutex held.
    GImageWidget& view(int camera);

    PanelPictures pictures_;
};

}  // namespace Tarnel
