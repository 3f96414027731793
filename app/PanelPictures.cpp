/*
 * Turns frames into panel-sized pictures on a worker thread. request() and arrived() fill
 * waiting_, makeWaiting() empties it and runs make() with the lock released, and the set rests in
 * finished_ until take() collects it. lock_ guards both places, the bound and the generation
 * count.
 */
#include "app/PanelPictures.h"

#include "app/PanelPicture.h"
#include "project/frame/DecodeRun.h"
#include "project/frame/FrameImage.h"
#include "project/frame/OrvaneFrame.h"
#include "project/frame/OrvaneLog.h"

#include <QCoreApplication>
#include <QString>

#include <algorithm>
#include <utility>

namespace {

// Camera 0's picture of a frame asked for on its own: what a photo holds,
// else its file read here, never stored in the frame.
Tarnel::GImage requestedPicture(Tarnel::MapFrame& frame)
{
    auto* photo = dynamic_cast<OrvaneFrame*>(&frame);
    if (!photo)
        return frame.image(0, 0);
    // What the photo holds comes first. With nothing held and no path the result is empty, and
    // nothing is logged.
    Tarnel::GImage held = photo->loadedImage();
    if (!held.empty() || photo->_imagePath.empty())
        return held;
    Tarnel::GImage read = readPicture(photo->_imagePath);
    if (read.empty())
        orvaneLog().stream << QCoreApplication::translate("PanelPictures", "Failed to load image: %1")
                                  .arg(QString::fromLocal8Bit(photo->_imagePath.c_str()))
                                  .toLocal8Bit()
                                  .constData();
    return read;
}

}  // namespace

PanelPictures::PanelPictures(QObject* context, std::function<void()> ready)
    : ready_(context, std::move(ready)), bound_(512, 512), worker_([this](unsigned) { makeWaiting(); })
{
}

PanelPictures::~PanelPictures()
{
    // Raised before the members go: worker_ is destroyed first and waits for its job, which this
    // flag cuts short.
    stopping_ = true;
}

void PanelPictures::request(const SPtr<Tarnel::MapFrame>& frame)
{
    post(Request{frame, false, Tarnel::GImage(), QSize()});
}

void PanelPictures::arrived(const SPtr<OrvaneFrame>& frame)
{
    // The held picture is taken here on the calling thread, because the frame may have lost it by
    // the time the worker runs.
    post(Request{frame, true, frame->loadedImage(), QSize()});
}

void PanelPictures::post(Request request)
{
    {
        std::lock_guard<std::mutex> lock(lock_);
        // The bound is fixed at posting, so a later setBound() affects only later requests.
        request.bound = bound_;
        waiting_ = std::move(request);
    }
    worker_.request(0);
}

std::optional<PanelPictures::Set> PanelPictures::take(const SPtr<Tarnel::MapFrame>& frame)
{
    std::lock_guard<std::mutex> lock(lock_);
    // A set made for another frame stays where it is.
    if (!finished_ || !frame || finished_->frame != frame)
        return std::nullopt;
    std::optional<Set> set;
    // Swapping leaves finished_ empty; moving from it would leave it engaged, and the set could be
    // taken twice.
    set.swap(finished_);
    return set;
}

void PanelPictures::forget()
{
    std::lock_guard<std::mutex> lock(lock_);
    ++generation_;
    waiting_.reset();
    finished_.reset();
}

void PanelPictures::setBound(const QSize& bound)
{
    std::lock_guard<std::mutex> lock(lock_);
    bound_ = bound;
}

void PanelPictures::makeWaiting()
{
    std::unique_lock<std::mutex> lock(lock_);
    // The request may have been forgotten or served by an earlier run.
    if (!waiting_)
        return;
    const Request request = std::move(*waiting_);
    waiting_.reset();
    // Read under the same lock that took the request. If it is 3 here and forget() makes it 4
    // during make(), the comparison below drops the set. A newer request does not change it, so
    // the older set is still delivered.
    const std::uint64_t generation = generation_;
    lock.unlock();
    const DecodeRun decodes(stopping_);
    Set set = make(request);
    lock.lock();
    if (generation != generation_)
        return;
    finished_ = std::move(set);
    ready_.post();
}

PanelPictures::Set PanelPictures::make(const Request& request)
{
    Tarnel::MapFrame& frame = *request.frame;
    // A negative camera count is raised to 0 first, as its conversion to size_t would ask for a
    // huge vector.
    Set set{request.frame, std::vector<QImage>(std::size_t(std::max(0, frame.cameraNum())))};
    for (std::size_t i = 0; i < set.pictures.size(); ++i) {
        const int camera = int(i);
        const int bits = frame.imageChannels(camera);
        Tarnel::GImage image;
        if (camera != 0)
            image = frame.image(camera, 0);
        else if (!request.arrived)
            image = requestedPicture(frame);
        else
            // The engine has let go of the picture already: its thumbnail
            // stands in, rather than a second read of the photo.
            image = request.held.empty() ? frame.image(1, 0) : request.held;
        // Fetched only when it will be shown: bits 10 (8 and 2) with three channels need no second
        // picture, with one channel they do.
        const Tarnel::GImage image8 = wantsChannel8(bits, image) ? frame.image(camera, 8) : Tarnel::GImage();
        set.pictures[i] = panelPicture(image, image8, bits, request.bound);
    }
    return set;
}
