// libFuzzer target: any bytes as a script, loaded into both production types. The loader must
// finish without a crash, a leak or a read outside a line.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "core/inert_production.h"
#include "base/log.h"
#include "core/sync_registry.h"
#include "gfx/texture_manager.h"
#include "params/params.h"
#include "script/script_loader.h"

namespace {

const char* const kScriptPath = "fuzz_script.txt";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    democore::Log::reopen("/dev/null");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        std::ofstream out(kScriptPath, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    for (int type : {democore::kDemoProduction, democore::kPoemDiskProduction}) {
        democore::InertProduction production(type);
        democore::ScriptLoader loader;
        (void)loader.load(kScriptPath, production);
    }
    // Start every input from empty stores so that memory does not grow across runs.
    democore::Params::instance().reset();
    democore::SyncRegistry::instance().clearAll();
    democore::TextureManager::instance().reset();
    return 0;
}
