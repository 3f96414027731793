#pragma once
// The thumbnails of a list of images, decoded ahead on every core and taken
// in list order, each encoded as the few KB a frame keeps of it
// (encodeThumbnail). Decoding a photo's thumbnail is by far the largest cost of
// opening a dataset and depends on no other image, so a bounded set of
// workers runs ahead of the thread that builds the frames, by at most a few
// images per worker: memory stays flat however long the list.
//
// Workers only decode; they log nothing, so what the frames' builder reports
// comes out in list order as before.

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class ThumbnailReadAhead {
public:
    // paths: local 8-bit encoding; an empty path has no thumbnail.
    explicit ThumbnailReadAhead(std::vector<std::string> paths);
    // Stops the workers and joins them, also when not every thumbnail was
    // taken.
    ~ThumbnailReadAhead();
    ThumbnailReadAhead(const ThumbnailReadAhead&) = delete;
    ThumbnailReadAhead& operator=(const ThumbnailReadAhead&) = delete;

    // The encoded thumbnail of the next image in list order, waiting for
    // it; empty when the image cannot be read. Called once per path.
    std::string next();

private:
    struct Slot {
        std::string thumbnail;
        bool ready = false;
    };

    void work();

    const std::vector<std::string> paths_;
    const std::size_t window_;
    std::mutex lock_;
    std::condition_variable roomOrStop_;
    std::condition_variable ready_;
    // Slot i % window_ holds image i until it is taken.
    std::vector<Slot> slots_;
    std::size_t claimed_ = 0;
    std::size_t taken_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};
