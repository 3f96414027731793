/*
 * Recycles big blocks between give and take, matching them by exact size. take notes each pooled
 * size in recent_, and give keeps a block only while its size is still noted there. Both first
 * drop what has waited too long, and both call the allocator only after lock_ is released, so slow
 * system calls hold up no other thread.
 */
#include "framework/image/BlockPool.h"

#include <algorithm>
#include <cstdlib>
#include <sys/mman.h>

namespace Tarnel {

namespace {

void freeAll(const std::vector<void*>& blocks)
{
    for (void* block : blocks)
        std::free(block);
}

}  // namespace

BlockPool& BlockPool::instance()
{
    static BlockPool* const pool = new BlockPool;
    return *pool;
}

// A fresh block faults in page by page; 2 MiB pages make the faults 512
// times fewer. Only whole huge pages are advised, so the tail costs no extra
// memory.
void* BlockPool::allocate(std::size_t size)
{
    constexpr std::size_t kHugePage = std::size_t(2) << 20;
    if (size < 2 * kHugePage)
        return std::malloc(size);
    // A 5 MiB request is advised for its first 4 MiB and keeps ordinary pages for the last one.
    // Memory from posix_memalign goes back through std::free like the rest, so give needs no
    // record of how a block was made.
    void* block = nullptr;
    if (::posix_memalign(&block, kHugePage, size) != 0)
        return nullptr;
    ::madvise(block, size & ~(kHugePage - 1), MADV_HUGEPAGE);
    return block;
}

void* BlockPool::take(std::size_t size)
{
    if (size < kMinPooledSize)
        return std::malloc(size);
    void* block = nullptr;
    std::vector<void*> expired;
    {
        std::lock_guard<std::mutex> guard(lock_);
        expired = expire(Clock::now());
        // Removing the size before appending it moves a repeated size to the newest end, so the
        // list holds distinct sizes and one frequent size cannot push out the others.
        recent_.erase(std::remove(recent_.begin(), recent_.end(), size), recent_.end());
        recent_.push_back(size);
        if (recent_.size() > kRecentSizes)
            recent_.erase(recent_.begin());
        // The block given back last is the one most likely still in cache.
        const auto found = std::find_if(waiting_.rbegin(), waiting_.rend(),
                                        [size](const Waiting& w) { return w.size == size; });
        if (found != waiting_.rend()) {
            block = found->block;
            waitingBytes_ -= size;
            // A reverse iterator's base lies one element past the one it refers to, hence the step
            // before converting.
            waiting_.erase(std::next(found).base());
        }
    }
    freeAll(expired);
    return block ? block : allocate(size);
}

void BlockPool::give(void* block, std::size_t size)
{
    if (!block)
        return;
    // The size must be the one passed to take: a larger one would later hand this block to a
    // request it is too short for.
    if (size < kMinPooledSize) {
        std::free(block);
        return;
    }
    std::vector<void*> freed;
    {
        std::lock_guard<std::mutex> guard(lock_);
        const Clock::time_point now = Clock::now();
        freed = expire(now);
        // Checking the size against kMaxBytes first ensures the loop below ends, since an empty
        // list then has room. With 300 MiB waiting, a 48 MiB block evicts the oldest until at most
        // 272 MiB remain.
        if (size <= kMaxBytes && askedRecently(size)) {
            // The oldest waiting blocks make room for the newest.
            while (waiting_.size() >= kMaxBlocks || waitingBytes_ + size > kMaxBytes) {
                freed.push_back(waiting_.front().block);
                waitingBytes_ -= waiting_.front().size;
                waiting_.erase(waiting_.begin());
            }
            waiting_.push_back({block, size, now});
            waitingBytes_ += size;
            // Null marks the block as kept, which turns the final free into a no-op.
            block = nullptr;
        }
    }
    freeAll(freed);
    std::free(block);
}

std::vector<void*> BlockPool::expire(Clock::time_point now)
{
    std::vector<void*> expired;
    // Oldest first: the waiting blocks are kept in the order they came back.
    while (!waiting_.empty() && now - waiting_.front().since > kMaxWait) {
        expired.push_back(waiting_.front().block);
        waitingBytes_ -= waiting_.front().size;
        waiting_.erase(waiting_.begin());
    }
    return expired;
}

bool BlockPool::askedRecently(std::size_t size) const
{
    return std::find(recent_.begin(), recent_.end(), size) != recent_.end();
}

std::size_t BlockPool::waitingBlocks()
{
    std::lock_guard<std::mutex> guard(lock_);
    return waiting_.size();
}

std::size_t BlockPool::waitingBytes()
{
    std::lock_guard<std::mutex> guard(lock_);
    return waitingBytes_;
}

void BlockPool::clear()
{
    std::vector<void*> freed;
    {
        std::lock_guard<std::mutex> guard(lock_);
        for (const Waiting& w : waiting_)
            freed.push_back(w.block);
        // recent_ stays as it is, so blocks still in use can be pooled again when they come back.
        waiting_.clear();
        waitingBytes_ = 0;
    }
    freeAll(freed);
}

}  // namespace Tarnel
