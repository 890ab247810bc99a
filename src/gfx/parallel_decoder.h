// Decodes a list of pictures on worker threads while the caller takes the results one by one in
// list order, so a start-up on several cores decodes on all of them and the main thread can
// upload each picture as soon as it is ready. Only a few results wait at a time, which bounds
// the memory that decoded-but-not-yet-uploaded pictures take.
#pragma once

#include <cstddef>
#include <deque>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "gfx/image.h"
#include "gfx/image_decoder.h"

namespace democore {

class ParallelDecoder {
public:
    struct Job {
        std::string path;
        PixelLayout layout = PixelLayout::RGBA;
    };

    // `ahead` pictures are decoded at once; 0 picks one per core (at least two).
    explicit ParallelDecoder(std::vector<Job> jobs, std::size_t ahead = 0);
    // Waits for the pictures still being decoded.
    ~ParallelDecoder();
    ParallelDecoder(const ParallelDecoder&) = delete;
    ParallelDecoder& operator=(const ParallelDecoder&) = delete;

    bool done() const { return taken_ == jobs_.size(); }
    // The next picture in list order, waiting for it if need be; nothing when it could not be
    // read or decoded (nothing is logged: the caller says so, in order). Only while !done().
    std::optional<Image> next();

private:
    void startMore();

    std::vector<Job> jobs_;
    std::size_t ahead_;
    std::size_t started_ = 0;
    std::size_t taken_ = 0;
    std::deque<std::future<std::optional<Image>>> running_;
};

}  // namespace democore
