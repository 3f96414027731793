#include "app/ResultHandOver.h"

#include "app/ResultPolicy.h"

#include <utility>

ResultHandOver::ResultHandOver(QObject* context, Deliver deliver) : context_(context), deliver_(std::move(deliver)) {}

void ResultHandOver::post(const ProjectResult& result)
{
    {
        std::lock_guard<std::mutex> lock(lock_);
        int* slot = newestWinsSlot(result.kind());
        if (slot && *slot >= 0) {
            pending_[*slot] = result;
            return;
        }
        if (slot)
            *slot = int(pending_.size());
        pending_.push_back(result);
        if (pending_.size() > 1)
            return;
    }
    // A hand-over posted before a forget() finds only what came after it.
    QMetaObject::invokeMethod(context_, [this] { deliverPending(); }, Qt::QueuedConnection);
}

int* ResultHandOver::newestWinsSlot(ProjectResult::Kind kind)
{
    Waiting& waiting = waiting_[std::size_t(kind)];
    switch (ResultPolicy::of(kind).coalescing) {
    case ResultPolicy::Coalescing::AllPass:
        return nullptr;
    case ResultPolicy::Coalescing::NewestWins:
        return &waiting.slot;
    case ResultPolicy::Coalescing::FirstAndNewest:
        return std::exchange(waiting.first, true) ? &waiting.slot : nullptr;
    }
    return nullptr;
}

void ResultHandOver::forget()
{
    std::lock_guard<std::mutex> lock(lock_);
    ++generation_;
    pending_.clear();
    clearSlots();
}

void ResultHandOver::clearSlots()
{
    waiting_.fill(Waiting());
}

void ResultHandOver::deliverPending()
{
    std::vector<ProjectResult> batch;
    std::uint64_t generation = 0;
    {
        std::lock_guard<std::mutex> lock(lock_);
        batch.swap(pending_);
        clearSlots();
        generation = generation_;
    }
    for (const ProjectResult& result : batch) {
        deliver_(result);
        // A delivery may have let go of the project (a box it opened ran
        // the event loop, a command replaced the project): the rest of the
        // batch is then forgotten too.
        std::lock_guard<std::mutex> lock(lock_);
        if (generation != generation_)
            return;
    }
}
