/*
 * Empties or tests all nine maps together; clear() keeps the object itself, which is how
 * Params::clearAll keeps namespace names across a reload.
 */
#include "params/param_namespace.h"

namespace democore {

void ParamNamespace::clear() {
    floats.clear();
    ints.clear();
    vectors.clear();
    colors3.clear();
    colors4.clear();
    strings.clear();
    bools.clear();
    blendModes.clear();
    ranges.clear();
}

bool ParamNamespace::empty() const {
    return floats.empty() && ints.empty() && vectors.empty() && colors3.empty() && colors4.empty() && strings.empty() &&
           bools.empty() && blendModes.empty() && ranges.empty();
}

}  // namespace democore
