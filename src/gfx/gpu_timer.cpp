/*
 * Measures each frame's GPU time with a ring of four timer queries. begin and end bracket one
 * frame in the slot at next_. end then advances next_ and hands out earlier frames whose results
 * are in, while flush waits for all of them. pending_ marks slots with an unread result, and tags_
 * keeps each slot's tag.
 */
#include "gfx/gpu_timer.h"

namespace democore {

GpuTimer::~GpuTimer() { release(); }

bool GpuTimer::create() {
    release();
    // Without timer queries no names are made, so available() stays false and the other calls
    // return early.
    if (!GLEW_ARB_timer_query && !GLEW_VERSION_3_3) return false;
    glGenQueries(kInFlight, queries_.data());
    return true;
}

void GpuTimer::begin(int tag) {
    if (!available() || open_) return;
    // The slot's previous frame must be out before its query is used again.
    if (pending_[next_]) return;
    tags_[next_] = tag;
    glBeginQuery(GL_TIME_ELAPSED, queries_[next_]);
    open_ = true;
}

void GpuTimer::end(const Consumer& consumer) {
    if (!available()) return;
    if (open_) {
        glEndQuery(GL_TIME_ELAPSED);
        pending_[next_] = true;
        open_ = false;
        // next_ is now the oldest slot: with four slots, after ending slot 1 the scan below visits
        // 2, 3, 0, 1.
        next_ = (next_ + 1) % kInFlight;
    }
    // The oldest results first; stop at the first that is not ready, to keep them in order.
    for (int i = 0; i < kInFlight; ++i) {
        const int slot = (next_ + i) % kInFlight;
        if (!pending_[slot]) continue;
        GLuint ready = 0;
        glGetQueryObjectuiv(queries_[slot], GL_QUERY_RESULT_AVAILABLE, &ready);
        if (!ready) break;
        deliver(slot, consumer);
    }
}

void GpuTimer::flush(const Consumer& consumer) {
    for (int i = 0; i < kInFlight; ++i) {
        const int slot = (next_ + i) % kInFlight;
        if (pending_[slot]) deliver(slot, consumer);
    }
}

void GpuTimer::deliver(int slot, const Consumer& consumer) {
    GLuint64 nanoseconds = 0;
    // GL_QUERY_RESULT blocks until the result is in, which is how flush waits for unfinished
    // frames.
    glGetQueryObjectui64v(queries_[slot], GL_QUERY_RESULT, &nanoseconds);
    pending_[slot] = false;
    consumer(tags_[slot], static_cast<double>(nanoseconds) / 1e6);
}

void GpuTimer::release() {
    if (!available()) return;
    if (open_) glEndQuery(GL_TIME_ELAPSED);
    glDeleteQueries(kInFlight, queries_.data());
    queries_ = {};
    pending_ = {};
    open_ = false;
    next_ = 0;
}

}  // namespace democore
