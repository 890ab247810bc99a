// The music's signals as values a parameter can follow: "float glow = signal loudness".
#pragma once

#include <string>

#include "params/timed_value.h"

namespace democore {

// The named signal; a name that is no signal is a problem naming the ones there are.
TimedValueFound signalTimedValue(const std::string& name);

}  // namespace democore
