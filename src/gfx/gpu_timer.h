// GPU time of each frame by GL timer queries, read a few frames later so that asking never
// makes the CPU wait for the GPU.
#pragma once

#include <GL/glew.h>

#include <array>
#include <functional>

namespace democore {

class GpuTimer {
public:
    // One frame's GPU time in milliseconds, with the tag its begin was given.
    using Consumer = std::function<void(int tag, double milliseconds)>;

    GpuTimer() = default;
    ~GpuTimer();
    GpuTimer(const GpuTimer&) = delete;
    GpuTimer& operator=(const GpuTimer&) = delete;

    // False when the driver has no timer queries; the timer then measures nothing.
    [[nodiscard]] bool create();
    bool available() const { return queries_[0] != 0; }
    // Around the GL work of one frame. end hands out the frames whose results are in.
    void begin(int tag);
    void end(const Consumer& consumer);
    // Waits for and hands out every frame still in flight.
    void flush(const Consumer& consumer);
    // Frees the queries (while the context still exists).
    void release();

private:
    static constexpr int kInFlight = 4;
    void deliver(int slot, const Consumer& consumer);

    std::array<GLuint, kInFlight> queries_{};
    std::array<int, kInFlight> tags_{};
    std::array<bool, kInFlight> pending_{};
    int next_ = 0;
    bool open_ = false;
};

}  // namespace democore
