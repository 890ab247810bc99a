#include "script/loaded_script.h"

namespace democore {

LoadedScript& LoadedScript::latest() {
    static LoadedScript script;
    return script;
}

}  // namespace democore
