/*
 * Shows the current frame's data in a table and its pictures in one view per camera. A new frame
 * is stored under frameMutex and announced by a signal, whose slot fills the table, makes sure the
 * views exist and puts up pictures that are ready. Pictures that finish later come in through the
 * callback given to pictures_, which ends in the same showPictures. The mutex is not recursive, so
 * nothing that holds it may call a method that locks it.
 */
#include "app/FrameVisualizer.h"

#include "app/ImageWidgets.h"
#include "app/InfomationViewer.h"
#include "project/frame/OrvaneFrame.h"

#include <QSplitter>
#include <QVBoxLayout>

namespace Tarnel {

namespace {

// Pictures are made twice the panel's size, so that the first zoom steps
// still show detail, and never smaller than a small window.
constexpr int kZoomHeadroom = 2;
constexpr int kSmallestBound = 256;

QSize pictureBound(const QWidget& panel)
{
    // A panel of 100 x 600 at pixel ratio 1 is first widened to 256 x 600, then doubled to 512 x
    // 1200.
    const QSize size = panel.size().expandedTo(QSize(kSmallestBound, kSmallestBound));
    return size * (kZoomHeadroom * panel.devicePixelRatioF());
}

// The view makes its pixmap of the picture, and fits it, at its next paint.
void showPicture(GImageWidget& view, const QImage& picture)
{
    if (picture.isNull())
        return;
    view.image = picture;
    view.imageChanged = true;
    view.update();
}

}  // namespace

// The callback takes the lock itself, because showPictures expects it to be held.
FrameVisualizer::FrameVisualizer(QWidget* parent)
    : QWidget(parent), pictures_(this, [this] {
          std::lock_guard<std::mutex> lock(frameMutex);
          showPictures();
      })
{
    splitter = new QSplitter(Qt::Vertical, this);
    boxLayout = new QVBoxLayout(this);
    boxLayout->addWidget(splitter, 0);
    infoViewer = new InfomationViewer(this);
    splitter->addWidget(infoViewer);
    connect(this, &FrameVisualizer::signalFrameUpdated, this, &FrameVisualizer::slotFrameUpdated);
    pictures_.setBound(pictureBound(*this));
}

// pictures_ is the last member and so is destroyed first, while the mutex and the frame its
// callback uses still exist.
FrameVisualizer::~FrameVisualizer() = default;

void FrameVisualizer::showFrame(const SPtr<MapFrame>& frame)
{
    if (frame)
        pictures_.request(frame);
    showArrivedFrame(frame);
}

void FrameVisualizer::frameArrived(const SPtr<OrvaneFrame>& frame)
{
    if (frame)
        pictures_.arrived(frame);
}

void FrameVisualizer::showArrivedFrame(const SPtr<MapFrame>& frame)
{
    {
        std::lock_guard<std::mutex> lock(frameMutex);
        curFrame = frame;
    }
    // Emitted after the lock is released: on the GUI thread the slot runs at once and locks the
    // same mutex.
    if (frame)
        emit signalFrameUpdated();
}

void FrameVisualizer::clear()
{
    std::lock_guard<std::mutex> lock(frameMutex);
    curFrame = nullptr;
    // Dropped together with the frame, so that its pictures do not come back onto the emptied
    // views.
    pictures_.forget();
    infoViewer->infoRows.clear();
    infoViewer->setRowCount(0);
    for (GImageWidget* view : imageWidgets) {
        view->gimage = GImage();
        view->image = QImage();
        view->pixmap = QPixmap();
        view->imageChanged = false;
        view->update();
    }
}

void FrameVisualizer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    pictures_.setBound(pictureBound(*this));
}

void FrameVisualizer::slotFrameUpdated()
{
    std::lock_guard<std::mutex> lock(frameMutex);
    if (!curFrame)
        return;
    infoViewer->setFrame(curFrame);
    // Creates missing views in camera order, even for cameras whose pictures are not ready yet.
    for (int i = 0; i < curFrame->cameraNum(); ++i)
        view(i);
    showPictures();
}

GImageWidget& FrameVisualizer::view(int camera)
{
    // Adds at most one view a call, so cameras must be asked for in rising order from 0. Skipping
    // one would index past the end.
    if (camera == int(imageWidgets.size())) {
        auto* view = new GImageWidget(splitter);
        imageWidgets.push_back(view);
        splitter->addWidget(view);
    }
    return *imageWidgets[std::size_t(camera)];
}

void FrameVisualizer::showPictures()
{
    const std::optional<PanelPictures::Set> set = pictures_.take(curFrame);
    if (!set)
        return;
    // A camera with nothing to show keeps its view's last picture.
    for (std::size_t i = 0; i < set->pictures.size(); ++i)
        showPicture(view(int(i)), set->pictures[i]);
}

}  // namespace Tarnel
