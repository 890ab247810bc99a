#include "gfx/parallel_decoder.h"

#include <algorithm>
#include <system_error>

namespace democore {

ParallelDecoder::ParallelDecoder(std::vector<Job> jobs, std::size_t workers, std::int64_t budgetBytes)
    : jobs_(std::move(jobs)), budgetBytes_(budgetBytes), slots_(jobs_.size()) {
    // The caller uploads what the workers decode, so by default it keeps a core of its own.
    const std::size_t cores = std::thread::hardware_concurrency();
    const std::size_t count = std::min(jobs_.size(), workers > 0 ? workers : cores > 1 ? cores - 1 : 1);
    for (std::size_t i = 0; i < count; ++i) {
        try {
            workers_.emplace_back([this] { work(); });
        } catch (const std::system_error&) {
            // No thread to be had: the caller decodes what no worker took, when its turn comes.
            break;
        }
    }
}

ParallelDecoder::~ParallelDecoder() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    for (std::thread& worker : workers_) worker.join();
}

std::int64_t ParallelDecoder::bytesOf(const std::optional<Image>& image) {
    return image ? static_cast<std::int64_t>(image->pixels.size()) : 0;
}

// Jobs are started in list order. Pictures wait only when they were started before the budget
// was reached, and all of them lie at or after the one the caller needs next; so the budget can
// hold a worker back but never that picture.
void ParallelDecoder::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || started_ == jobs_.size() || waitingBytes_ < budgetBytes_; });
        if (stopping_ || started_ == jobs_.size()) return;
        const std::size_t index = started_++;
        lock.unlock();
        // The decoder keeps all of its state on the calling thread's stack: safe in parallel.
        std::optional<Image> image = decodeImageQuietly(jobs_[index].path, jobs_[index].layout);
        lock.lock();
        waitingBytes_ += bytesOf(image);
        slots_[index].image = std::move(image);
        slots_[index].ready = true;
        changed_.notify_all();
    }
}

std::optional<Image> ParallelDecoder::next() {
    std::unique_lock lock(mutex_);
    const std::size_t index = taken_++;
    if (workers_.empty()) {
        // Without workers the caller decodes for itself.
        ++started_;
        lock.unlock();
        return decodeImageQuietly(jobs_[index].path, jobs_[index].layout);
    }
    changed_.wait(lock, [this, index] { return slots_[index].ready; });
    std::optional<Image> image = std::move(slots_[index].image);
    slots_[index].image.reset();
    waitingBytes_ -= bytesOf(image);
    lock.unlock();
    changed_.notify_all();
    return image;
}

}  // namespace democore
