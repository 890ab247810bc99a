/*
 * Table-driven checks of the free token parsers. Each parser returns whether it parsed and writes
 * its target only on success, so a sentinel shows that failures leave the target untouched. It
 * also checks joinTokens and tokenAt, including indexes at or past the end.
 */
#include "script/script_values.h"

#include <gtest/gtest.h>

#include <limits>

using namespace democore;

TEST(ScriptValues, IntsReadLikeDecimalStreamInput) {
    struct Case {
        const char* token;
        bool ok;
        int value;
    };
    // A leading sign and decimal digits are read and the rest is ignored: "12px" gives 12, "1.9"
    // gives 1 and "0x10" gives 0. A value past the int range fails rather than clamping, and a
    // sign alone or a doubled sign fails.
    const Case cases[] = {
        {"42", true, 42},
        {"-7", true, -7},
        {"+5", true, 5},
        {"12px", true, 12},
        {"1.9", true, 1},
        {"0x10", true, 0},
        {"2147483647", true, 2147483647},
        {"2147483648", false, 0},
        {"", false, 0},
        {"-", false, 0},
        {"+-5", false, 0},
        {"abc", false, 0},
        {".5", false, 0},
        {"=", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.token);
        int value = -99;
        EXPECT_EQ(parseInt(c.token, value), c.ok);
        EXPECT_EQ(value, c.ok ? c.value : -99);  // a failure leaves the target alone
    }
}

TEST(ScriptValues, FloatsAcceptSignPointAndExponentButNoWords) {
    struct Case {
        const char* token;
        bool ok;
        float value;
    };
    // Trailing text stops the number, so "3.5abc" and "1.5.2" both give their leading part. The
    // words inf and nan are refused, and so is "1e999", whose value does not fit a float.
    const Case cases[] = {
        {"0.5", true, 0.5f},    {"-.25", true, -0.25f}, {"+2", true, 2.0f},  {"1e3", true, 1000.0f}, {"5.", true, 5.0f},
        {"3.5abc", true, 3.5f}, {"1.5.2", true, 1.5f},  {"inf", false, 0},   {"nan", false, 0},      {"-inf", false, 0},
        {".", false, 0},        {"", false, 0},         {"1e999", false, 0}, {"x1", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.token);
        float value = -99.0f;
        EXPECT_EQ(parseFloat(c.token, value), c.ok);
        EXPECT_FLOAT_EQ(value, c.ok ? c.value : -99.0f);
    }
}

// Only exact lower-case words match. A refused word keeps the earlier value, as the last factor
// check shows.
TEST(ScriptValues, BoolsAndBlendFactorsAreExactWords) {
    bool flag = true;
    EXPECT_TRUE(parseBool("false", flag));
    EXPECT_FALSE(flag);
    EXPECT_FALSE(parseBool("yes", flag));
    EXPECT_FALSE(parseBool("True", flag));  // bodies are lower-cased before they get here

    int factor = -1;
    EXPECT_TRUE(parseBlendFactor("gl_one_minus_src_alpha", factor));
    EXPECT_EQ(factor, 0x303);
    EXPECT_TRUE(parseBlendFactor("gl_src_alpha_saturate", factor));
    EXPECT_EQ(factor, 0x308);
    EXPECT_FALSE(parseBlendFactor("gl_src_color", factor));
    EXPECT_EQ(factor, 0x308);
}

TEST(ScriptValues, JoiningAndMissingTokens) {
    const std::vector<std::string> tokens{"string", "name", "=", "hello", "world"};
    // The tokens from index 3 onward are joined with single spaces. Starting at or past the end
    // gives an empty string, as does tokenAt out of range.
    EXPECT_EQ(joinTokens(tokens, 3), "hello world");
    EXPECT_EQ(joinTokens(tokens, 5), "");
    EXPECT_EQ(joinTokens(tokens, 99), "");
    EXPECT_EQ(tokenAt(tokens, 1), "name");
    EXPECT_EQ(tokenAt(tokens, 5), "");
}
