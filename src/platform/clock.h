// The platform's millisecond clock: a 32-bit unsigned counter that wraps.
#pragma once

#include <cstdint>

namespace platform {

std::uint32_t milliseconds();

}  // namespace platform
