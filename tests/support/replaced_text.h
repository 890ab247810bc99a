// A script (or any text) with one passage swapped for another; the passage must be there, so a
// fixture that no longer matches the shipped script fails the test instead of testing nothing.
#pragma once

#include <gtest/gtest.h>

#include <string>

inline std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}
