// The programs define _dl_find_object and arc4random themselves (glibc has them only from 2.35
// and 2.36 on): the first must answer as glibc does wherever an exception could be thrown from.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <set>

namespace {

using FindObject = int (*)(void*, dl_find_object*);

// Asked of libc itself: in the global scope the program's own definition comes first.
FindObject glibcFindObject() {
    // RTLD_NOLOAD returns libc only if it is already loaded and never loads it again; dlvsym then
    // asks for the GLIBC_2.35 version of the symbol.
    void* libc = dlopen("libc.so.6", RTLD_NOW | RTLD_NOLOAD);
    return libc == nullptr ? nullptr : reinterpret_cast<FindObject>(dlvsym(libc, "_dl_find_object", "GLIBC_2.35"));
}

// Its address lies inside this program's own code.
void aFunctionOfThisProgram() {}

}  // namespace

TEST(GlibcCompat, FindObjectFindsTheSameObjectAndUnwindTablesAsGlibc) {
    const FindObject glibc = glibcFindObject();
    ASSERT_NE(glibc, nullptr) << "this machine's glibc has no _dl_find_object to compare with";
    // Without this check the test would compare glibc's function with itself.
    ASSERT_NE(reinterpret_cast<void*>(glibc), reinterpret_cast<void*>(&_dl_find_object));
    int onTheStack = 0;
    const struct {
        const char* where;
        void* address;
        bool found;
    } cases[] = {
        {"this program", reinterpret_cast<void*>(&aFunctionOfThisProgram), true},
        {"libc", reinterpret_cast<void*>(&std::fputs), true},
        {"libm", reinterpret_cast<void*>(static_cast<double (*)(double)>(&std::cbrt)), true},
        {"libdl's dlvsym", reinterpret_cast<void*>(&dlvsym), true},
        {"the stack", &onTheStack, false},
        {"address zero", nullptr, false},
    };
    for (const auto& c : cases) {
        dl_find_object ours{};
        dl_find_object theirs{};
        const int ourAnswer = _dl_find_object(c.address, &ours);
        // The return codes must match exactly, not only whether they are zero.
        ASSERT_EQ(ourAnswer, glibc(c.address, &theirs)) << c.where;
        EXPECT_EQ(ourAnswer == 0, c.found) << c.where;
        // The structure's fields are compared only when the object was found.
        if (ourAnswer != 0) continue;
        EXPECT_NE(ours.dlfo_eh_frame, nullptr) << c.where;
        EXPECT_EQ(ours.dlfo_eh_frame, theirs.dlfo_eh_frame) << c.where;
        EXPECT_EQ(ours.dlfo_link_map, theirs.dlfo_link_map) << c.where;
        // The address must fall within the found object's mapping: start inclusive, end exclusive.
        EXPECT_LE(ours.dlfo_map_start, c.address) << c.where;
        EXPECT_GT(ours.dlfo_map_end, c.address) << c.where;
    }
}

// Declared here so the call reaches the program's own definition.
extern "C" std::uint32_t arc4random() noexcept;

TEST(GlibcCompat, RandomNumbersVaryInEveryBit) {
    std::set<std::uint32_t> values;
    std::uint32_t ones = 0;
    std::uint32_t zeros = 0;
    for (int i = 0; i < 256; ++i) {
        const std::uint32_t value = arc4random();
        values.insert(value);
        ones |= value;
        zeros |= ~value;
    }
    // Allows up to five repeated values among the 256 draws.
    EXPECT_GT(values.size(), 250u);
    // ones collects every set bit and zeros every clear bit, so each bit must have been seen both
    // as 1 and as 0.
    EXPECT_EQ(ones, 0xffffffffu);
    EXPECT_EQ(zeros, 0xffffffffu);
}
