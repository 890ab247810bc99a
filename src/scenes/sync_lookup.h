// Reading the script's events and trigger lists by name from scene code. A missing name is
// logged by the registry and then reads as "not started": progress 0, power 0.
#pragma once

#include <string>

namespace democore {

float eventProgress(const std::string& name);
// Started and not yet ended.
bool eventRunning(const std::string& name);
float triggerPower(const std::string& name);

}  // namespace democore
