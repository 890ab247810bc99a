#include "gfx/parallel_decoder.h"

#include <algorithm>
#include <system_error>
#include <thread>

namespace democore {

ParallelDecoder::ParallelDecoder(std::vector<Job> jobs, std::size_t ahead)
    : jobs_(std::move(jobs)), ahead_(ahead > 0 ? ahead : std::max(2u, std::thread::hardware_concurrency())) {
    startMore();
}

ParallelDecoder::~ParallelDecoder() {
    for (auto& picture : running_) picture.wait();
}

void ParallelDecoder::startMore() {
    while (started_ < jobs_.size() && running_.size() < ahead_) {
        const Job& job = jobs_[started_++];
        // The decoder keeps all of its state on the calling thread's stack: safe in parallel.
        auto decode = [path = job.path, layout = job.layout] { return decodeImageQuietly(path, layout); };
        try {
            running_.push_back(std::async(std::launch::async, decode));
        } catch (const std::system_error&) {
            // No thread to be had: decoded on this thread when its turn comes.
            running_.push_back(std::async(std::launch::deferred, decode));
        }
    }
}

std::optional<Image> ParallelDecoder::next() {
    std::optional<Image> image = running_.front().get();
    running_.pop_front();
    ++taken_;
    startMore();
    return image;
}

}  // namespace democore
