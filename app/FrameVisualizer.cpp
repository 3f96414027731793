#include "app/FrameVisualizer.h"

#include "app/ImageWidgets.h"
#include "app/ImageWrap.h"
#include "app/InfomationViewer.h"

#include <QSplitter>
#include <QVBoxLayout>

namespace Tarnel {

namespace {

// Only a frame whose picture can be read again from its file gives it up;
// a received picture would be lost.
bool hasImagePath(MapFrame& frame)
{
    std::string path;
    frame.call("GetImagePath", &path);
    return !path.empty();
}

void showPixmap(GImageWidget& view, const QImage& picture)
{
    if (picture.isNull())
        return;
    view.pixmap = QPixmap::fromImage(picture);
    view.mouseDoubleClickEvent(nullptr);
    view.imageChanged = true;
    view.update();
}

}  // namespace

FrameVisualizer::FrameVisualizer(QWidget* parent) : QWidget(parent)
{
    splitter = new QSplitter(Qt::Vertical, this);
    boxLayout = new QVBoxLayout(this);
    boxLayout->addWidget(splitter, 0);
    infoViewer = new InfomationViewer(this);
    splitter->addWidget(infoViewer);
    connect(this, &FrameVisualizer::signalFrameUpdated, this, &FrameVisualizer::slotFrameUpdated);
}

FrameVisualizer::~FrameVisualizer() = default;

void FrameVisualizer::showFrame(const SPtr<MapFrame>& frame)
{
    {
        std::lock_guard<std::mutex> lock(frameMutex);
        replaceFrame(frame);
    }
    if (frame)
        emit signalFrameUpdated();
}

void FrameVisualizer::clear()
{
    std::lock_guard<std::mutex> lock(frameMutex);
    replaceFrame(nullptr);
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

void FrameVisualizer::replaceFrame(const SPtr<MapFrame>& frame)
{
    // Only the frame on show keeps its full picture in memory.
    if (curFrame && hasImagePath(*curFrame))
        curFrame->setImage(GImage(), 0);
    curFrame = frame;
}

void FrameVisualizer::slotFrameUpdated()
{
    std::lock_guard<std::mutex> lock(frameMutex);
    if (!curFrame)
        return;
    infoViewer->setFrame(curFrame);
    for (int i = 0; i < curFrame->cameraNum(); ++i)
        showCamera(i);
}

void FrameVisualizer::showCamera(int i)
{
    if (i == int(imageWidgets.size())) {
        auto* view = new GImageWidget(splitter);
        imageWidgets.push_back(view);
        splitter->addWidget(view);
    }
    GImageWidget& view = *imageWidgets[i];
    const int bits = curFrame->imageChannels(i);
    const GImage img = curFrame->image(i, 0);

    if ((bits & 2) && img.channels() == 3) {
        showPixmap(view, wrapGImage(img, QImage::Format_RGB888).rgbSwapped());
    } else if ((bits & 1) && img.channels() == 4) {
        showPixmap(view, wrapGImage(img, QImage::Format_ARGB32).rgbSwapped());
    } else if (bits & 8) {
        const GImage img8 = curFrame->image(i, 8);
        if (img8.empty())
            return;
        view.gimage = img8;
        showPixmap(view, wrapForDisplay(img8));
    } else {
        if (img.empty())
            return;
        view.gimage = img;
        const QImage wrapped = wrapForDisplay(img);
        if (wrapped.isNull())
            return;
        view.image = wrapped;
        view.imageChanged = true;
        view.update();
    }
}

}  // namespace Tarnel
