#include "app/ResultHandOver.h"

#include "framework/core/GEvent.h"
#include "framework/core/Map.h"
#include "framework/core/TileManager.h"
#include "project/frame/OrvaneFrame.h"

#include <utility>

ResultHandOver::ResultHandOver(QObject* context, Deliver deliver) : context_(context), deliver_(std::move(deliver)) {}

void ResultHandOver::post(const SPtr<Tarnel::GObject>& object)
{
    const bool ownFrame = bool(std::dynamic_pointer_cast<OrvaneFrame>(object));
    int* slot = nullptr;
    if (std::dynamic_pointer_cast<Tarnel::Map>(object))
        slot = &mapSlot_;
    else if (std::dynamic_pointer_cast<Tarnel::TileManager>(object))
        slot = &mosaicSlot_;
    else if (std::dynamic_pointer_cast<Tarnel::CurrentFrameEvent>(object))
        slot = &currentFrameSlot_;

    std::uint64_t generation = 0;
    {
        std::lock_guard<std::mutex> lock(lock_);
        // The first own frame waiting keeps its place; the second takes
        // the slot that newer ones replace.
        if (ownFrame && ownFrames_++ > 0)
            slot = &ownFrameSlot_;
        if (slot && *slot >= 0) {
            pending_[*slot] = object;
        } else {
            if (slot)
                *slot = int(pending_.size());
            pending_.push_back(object);
        }
        if (posted_)
            return;
        posted_ = true;
        generation = generation_;
    }
    QMetaObject::invokeMethod(
        context_,
        [this, generation] {
            {
                std::lock_guard<std::mutex> lock(lock_);
                if (generation != generation_)
                    return;
            }
            deliverPending();
        },
        Qt::QueuedConnection);
}

void ResultHandOver::forget()
{
    std::lock_guard<std::mutex> lock(lock_);
    ++generation_;
    pending_.clear();
    clearSlots();
    posted_ = false;
}

void ResultHandOver::clearSlots()
{
    mapSlot_ = mosaicSlot_ = currentFrameSlot_ = ownFrameSlot_ = -1;
    ownFrames_ = 0;
}

void ResultHandOver::deliverPending()
{
    std::vector<SPtr<Tarnel::GObject>> batch;
    std::uint64_t generation = 0;
    {
        std::lock_guard<std::mutex> lock(lock_);
        batch.swap(pending_);
        clearSlots();
        posted_ = false;
        generation = generation_;
    }
    for (const SPtr<Tarnel::GObject>& object : batch) {
        deliver_(object);
        // A delivery may have let go of the project (a box it opened ran
        // the event loop, a command replaced the project): the rest of the
        // batch is then forgotten too.
        std::lock_guard<std::mutex> lock(lock_);
        if (generation != generation_)
            return;
    }
}
