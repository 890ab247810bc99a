// Decodes a list of pictures on worker threads while the caller takes the results one by one in
// list order, so a start-up on several cores decodes on the cores the main thread leaves free,
// and the main thread can upload each picture as soon as it is ready. The workers start at once and run ahead of the
// caller (while the window is still being made, say) until the decoded pictures waiting to be
// taken reach a byte budget, which bounds the memory they take.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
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

    // Decoded pictures that may wait to be taken; a worker starts no new picture beyond it.
    static constexpr std::int64_t kDefaultBudgetBytes = std::int64_t{64} * 1024 * 1024;

    // `workers` pictures are decoded at once; 0 picks one per core but the caller's (at least one).
    explicit ParallelDecoder(std::vector<Job> jobs, std::size_t workers = 0,
                             std::int64_t budgetBytes = kDefaultBudgetBytes);
    // Stops the workers after the pictures they are decoding.
    ~ParallelDecoder();
    ParallelDecoder(const ParallelDecoder&) = delete;
    ParallelDecoder& operator=(const ParallelDecoder&) = delete;

    bool done() const { return taken_ == jobs_.size(); }
    // The next picture in list order, waiting for it if need be; nothing when it could not be
    // read or decoded (nothing is logged: the caller says so, in order). Only while !done().
    std::optional<Image> next();

private:
    struct Slot {
        bool ready = false;
        std::optional<Image> image;
    };

    void work();
    static std::int64_t bytesOf(const std::optional<Image>& image);

    const std::vector<Job> jobs_;
    const std::int64_t budgetBytes_;
    std::vector<Slot> slots_;
    // Guarded by mutex_ (taken_ is written by the caller only, so it may read it without).
    std::size_t started_ = 0;
    std::size_t taken_ = 0;
    std::int64_t waitingBytes_ = 0;
    bool stopping_ = false;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::thread> workers_;
};

}  // namespace democore
