// The platform's millisecond clock: a 32-bit unsigned counter that wraps.
#pragma once

#include <cstdint>

namespace platform {

std::uint32_t milliseconds();

// Processor time the calling thread has used, in microseconds: the work a frame costs, whatever
// else the machine is doing meanwhile.
std::int64_t threadCpuMicroseconds();

}  // namespace platform
