// What an ELF file asks of the system it runs on, read from the file itself: the libraries it
// names (DT_NEEDED) and the symbol versions it requires of each (GLIBC_2.34, GLIBCXX_3.4.30, ...).
#pragma once

#include <elf.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

// Holds only what the dynamic and version-need sections give.
struct ElfRequirements {
    // Names come from the dynamic string table in the dynamic section's order, with duplicates
    // kept.
    std::vector<std::string> needed;
    std::map<std::string, std::set<std::string>> versions;  // library -> versions required of it
};

namespace elfdetail {

template <typename T>
bool readAt(const std::vector<char>& bytes, std::size_t offset, T& out) {
    // The offset and the remaining length are checked separately, so bytes.size() - offset never
    // wraps. With 100 bytes, offset 96 and an 8-byte T, 4 bytes remain, which is less than 8, so
    // the result is false.
    if (offset > bytes.size() || bytes.size() - offset < sizeof(T)) return false;
    std::memcpy(&out, bytes.data() + offset, sizeof(T));
    return true;
}

// The index is an offset into a string table section. An index outside the table or the file gives
// an empty string, and strnlen stops at the end of the file when no NUL follows.
inline std::string stringAt(const std::vector<char>& bytes, const Elf64_Shdr& table, std::size_t index) {
    const std::size_t at = table.sh_offset + index;
    if (index >= table.sh_size || at >= bytes.size()) return {};
    return std::string(bytes.data() + at, strnlen(bytes.data() + at, bytes.size() - at));
}

}  // namespace elfdetail

// True for a 64-bit ELF file; the requirements are filled from its dynamic and version sections.
inline std::optional<ElfRequirements> readElfRequirements(const std::string& path) {
    using namespace elfdetail;
    // The whole file is read into memory. A file that cannot be opened yields no bytes, so the
    // header read below fails and nullopt is returned.
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Elf64_Ehdr header{};
    if (!readAt(bytes, 0, header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64) {
        return std::nullopt;
    }
    // Every section header must lie inside the file; otherwise the whole read fails instead of
    // returning partial requirements.
    std::vector<Elf64_Shdr> sections(header.e_shnum);
    for (std::size_t i = 0; i < sections.size(); ++i) {
        if (!readAt(bytes, header.e_shoff + i * sizeof(Elf64_Shdr), sections[i])) return std::nullopt;
    }
    ElfRequirements result;
    for (const Elf64_Shdr& section : sections) {
        // sh_link names the section's string table; a section whose link is out of range is
        // skipped.
        if (section.sh_link >= sections.size()) continue;
        const Elf64_Shdr& strings = sections[section.sh_link];
        if (section.sh_type == SHT_DYNAMIC) {
            Elf64_Dyn entry{};
            // Entries are read until DT_NULL, the end of the section, or a read that runs past the
            // file.
            for (std::size_t at = section.sh_offset; at < section.sh_offset + section.sh_size; at += sizeof entry) {
                if (!readAt(bytes, at, entry) || entry.d_tag == DT_NULL) break;
                if (entry.d_tag == DT_NEEDED) result.needed.push_back(stringAt(bytes, strings, entry.d_un.d_val));
            }
        } else if (section.sh_type == SHT_GNU_verneed) {
            std::size_t at = section.sh_offset;
            Elf64_Verneed need{};
            // Version-need entries form a chain in which each vn_next is relative to the current
            // entry, and a zero vn_next ends the chain. Each entry's auxiliary records chain the
            // same way, starting at at + vn_aux, with at most vn_cnt of them.
            while (readAt(bytes, at, need)) {
                // operator[] creates the library's set even when none of its auxiliary records can
                // be read.
                std::set<std::string>& versions = result.versions[stringAt(bytes, strings, need.vn_file)];
                std::size_t auxAt = at + need.vn_aux;
                Elf64_Vernaux aux{};
                for (int i = 0; i < need.vn_cnt && readAt(bytes, auxAt, aux); ++i, auxAt += aux.vna_next) {
                    versions.insert(stringAt(bytes, strings, aux.vna_name));
                    if (aux.vna_next == 0) break;
                }
                if (need.vn_next == 0) break;
                at += need.vn_next;
            }
        }
    }
    return result;
}

// "GLIBC_2.34" -> {2, 34}; the parts of a version name after its prefix, in numbers.
inline std::vector<int> versionNumbers(const std::string& version, const std::string& prefix) {
    std::vector<int> numbers;
    // A version that does not start with prefix gives an empty vector, which callers take as a
    // version to ignore.
    if (version.rfind(prefix, 0) != 0) return numbers;
    std::size_t at = prefix.size();
    while (at < version.size()) {
        std::size_t end = version.find('.', at);
        if (end == std::string::npos) end = version.size();
        // atoi turns a part that is not a number into 0; "GLIBC_2.34" with prefix "GLIBC_" gives
        // the parts "2" and "34".
        numbers.push_back(std::atoi(version.substr(at, end - at).c_str()));
        at = end + 1;
    }
    return numbers;
}
