// Moves a test into a folder of its own below the area's working folder. CTest runs the tests
// of one area in parallel in the same folder; files such as a captured log or a written script
// must not be shared between them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

inline void enterScratchFolder() {
    namespace fs = std::filesystem;
    static const fs::path areaFolder = fs::current_path();
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const fs::path folder = areaFolder / (std::string(test->test_suite_name()) + "." + test->name());
    fs::create_directories(folder);
    fs::current_path(folder);
}
