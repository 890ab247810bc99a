/*
 * Holds the shared line reading and file writing for the text formats, plus ASCII lower-casing and
 * whitespace tokenising. readLines splits on LF, drops one trailing CR and may lower-case each
 * line. writeLines joins the lines and hands them to writeText, which goes through writeTextVia.
 * writeTextVia writes a temporary file and renames it over the target only after the write
 * succeeded.
 */
#include "base/text_file.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "base/log.h"

namespace democore {

void toLowerAsciiInPlace(std::string& text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
}

std::string toLowerAscii(std::string text) {
    toLowerAsciiInPlace(text);
    return text;
}

bool readLines(const std::string& path, std::vector<std::string>& lines, bool lowercase) {
    lines.clear();
    std::ifstream in(path, std::ios::binary);
    // A folder opens for reading on Linux and then reads as an empty file.
    std::error_code error;
    // This is the error_code overload, so it does not throw. If the query itself fails, it returns
    // false and the path is read as a file.
    if (!in || std::filesystem::is_directory(path, error)) {
        Log::line("Could not open file ", path, "for reading");
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        // Only one CR is removed, so "a\r\r" is kept as "a\r".
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (lowercase) toLowerAsciiInPlace(line);
        lines.push_back(std::move(line));
        line.clear();
    }
    // Reaching end of file sets eofbit and failbit, which are normal here. Only badbit marks a
    // real read error.
    if (in.bad()) {
        // A read error part way through must not pass for a shorter file.
        lines.clear();
        Log::line("Could not open file ", path, "for reading");
        return false;
    }
    return true;
}

bool writeLines(const std::string& path, const std::vector<std::string>& lines) {
    std::string text;
    // Every line gets its '\n', the last one included. An empty vector writes an empty file.
    for (const std::string& line : lines) text += line + '\n';
    return writeText(path, text);
}

bool writeText(const std::string& path, const std::string& text) { return writeTextVia(path, text, path + ".tmp"); }

bool writeTextVia(const std::string& path, const std::string& text, const std::string& temporary) {
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out << text;
        out.flush();
        if (!out) {
            out.close();
            std::remove(temporary.c_str());
            return false;
        }
    }
    // On failure the temporary file is removed, so no partial copy lingers beside the target.
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

std::vector<std::string> splitTokens(const std::string& line) {
    std::vector<std::string> tokens;
    auto isSpace = [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\v' || c == '\f' || c == '\t'; };
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isSpace(line[i])) ++i;
        std::size_t start = i;
        while (i < line.size() && !isSpace(line[i])) ++i;
        // Leading and trailing whitespace leave i == start, so no empty token is added. For
        // example, "  a b " gives {"a", "b"}.
        if (i > start) tokens.emplace_back(line, start, i - start);
    }
    return tokens;
}

}  // namespace democore
