#pragma once
// The allocations behind big pictures, recycled. Frames come one after
// another at the same few sizes (a camera's photos, a stream's pictures), and
// the first touch of every page of a fresh 8-48 MB block costs several times
// the decode or copy that fills it. A released block of a size asked for
// recently waits here, already mapped, for the next picture of that size.
//
// The pool is bounded in blocks and bytes and lets a block go once it has
// waited longer than a few seconds, so a run that ends gives its memory back
// at the next picture made or dropped.

#include <chrono>
#include <cstddef>
#include <mutex>
#include <vector>

namespace Tarnel {

class BlockPool {
public:
    // Blocks below this size are plain allocations: the allocator keeps
    // those mapped by itself.
    static constexpr std::size_t kMinPooledSize = std::size_t(1) << 20;
    static constexpr std::size_t kMaxBlocks = 6;
    static constexpr std::size_t kMaxBytes = std::size_t(320) << 20;
    // Sizes remembered as recently asked for.
    static constexpr std::size_t kRecentSizes = 8;
    static constexpr std::chrono::seconds kMaxWait{10};

    // The process-wide pool, never destroyed: pictures may be dropped by
    // other objects' destructors at exit.
    static BlockPool& instance();

    // A block of `size` bytes, recycled when one of that size waits here;
    // null when memory cannot be had.
    void* take(std::size_t size);
    // Takes back a block from take of the same size: kept when its size was
    // asked for recently and there is room, else freed.
    void give(void* block, std::size_t size);

    // Blocks waiting and their bytes, for tests and benchmarks.
    std::size_t waitingBlocks();
    std::size_t waitingBytes();
    // Frees every waiting block.
    void clear();

private:
    using Clock = std::chrono::steady_clock;
    struct Waiting {
        void* block;
        std::size_t size;
        Clock::time_point since;
    };

    static void* allocate(std::size_t size);
    // Under lock_: removes and returns the blocks that waited too long.
    std::vector<void*> expire(Clock::time_point now);
    bool askedRecently(std::size_t size) const;

    std::mutex lock_;
    std::vector<Waiting> waiting_;
    std::size_t waitingBytes_ = 0;
    std::vector<std::size_t> recent_;  // newest last
};

}  // namespace Tarnel
