// The programs run on glibc 2.34 and later, but GCC 12's runtime, linked in, calls two functions
// that glibc has only from 2.35 and 2.36 on: the unwinder's _dl_find_object (finding a frame's
// unwind tables while an exception is thrown) and std::random_device's arc4random. They are
// defined here from older calls. Only the programs link this file, and the definitions are
// hidden, so every library keeps glibc's own.
#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/random.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <ctime>

#define PROGRAM_ONLY extern "C" __attribute__((visibility("hidden")))

namespace {

struct Search {
    std::uintptr_t address;
    dl_find_object* result;
};

int visitObject(dl_phdr_info* info, std::size_t, void* data) {
    auto* search = static_cast<Search*>(data);
    std::uintptr_t start = UINTPTR_MAX;
    std::uintptr_t end = 0;
    bool inside = false;
    void* unwindTables = nullptr;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        const std::uintptr_t from = info->dlpi_addr + segment.p_vaddr;
        if (segment.p_type == PT_LOAD) {
            start = std::min(start, from);
            end = std::max(end, from + segment.p_memsz);
            inside = inside || (search->address >= from && search->address < from + segment.p_memsz);
        } else if (segment.p_type == PT_GNU_EH_FRAME) {
            unwindTables = reinterpret_cast<void*>(from);
        }
    }
    if (!inside) return 0;
    *search->result = dl_find_object{};
    search->result->dlfo_map_start = reinterpret_cast<void*>(start);
    search->result->dlfo_map_end = reinterpret_cast<void*>(end);
    search->result->dlfo_eh_frame = unwindTables;
    return 1;
}

bool readUrandom(void* bytes, std::size_t size) {
    const int file = open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    if (file < 0) return false;
    const bool ok = read(file, bytes, size) == static_cast<ssize_t>(size);
    close(file);
    return ok;
}

}  // namespace

PROGRAM_ONLY int _dl_find_object(void* address, dl_find_object* result) noexcept {
    Search search{reinterpret_cast<std::uintptr_t>(address), result};
    if (dl_iterate_phdr(visitObject, &search) == 0) return -1;
    Dl_info info;
    link_map* map = nullptr;
    if (dladdr1(address, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) != 0) result->dlfo_link_map = map;
    return 0;
}

PROGRAM_ONLY std::uint32_t arc4random() noexcept {
    std::uint32_t value = 0;
    ssize_t got = 0;
    do {
        got = getrandom(&value, sizeof value, 0);
    } while (got < 0 && errno == EINTR);
    if (got == static_cast<ssize_t>(sizeof value) || readUrandom(&value, sizeof value)) return value;
    // No entropy source at all: still a value rather than a crash.
    return static_cast<std::uint32_t>(std::time(nullptr)) ^ static_cast<std::uint32_t>(getpid());
}
