// A poem disk made in the test's folder from a small script and poem files, without a window:
// its clock is moved by hand and keys go straight into the window object's input arrays.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>

#include "core/demo_system.h"
#include "poemdisk/poetry_disk.h"
#include "platform/gl_window.h"
#include "platform/virtual_keys.h"
#include "support/log_capture.h"

namespace poemtest {

inline void writeFile(const std::string& path, const std::string& text) {
    const auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// A poem file of n numbered lines.
inline std::string numberedLines(int n) {
    std::string text;
    for (int i = 1; i <= n; ++i) text += "line " + std::to_string(i) + "\n";
    return text;
}

inline std::string poemBlock(const std::string& file, const std::string& title, const std::string& extra = "") {
    return "poem\n{\nfilename = " + file + "\ntitle = " + title + "\n" + extra + "}\n";
}

inline std::string songBlock(const std::string& file, const std::string& title) {
    return "songinfo\n{\nfilename = " + file + "\ntitle = " + title + "\ncomposer = Test\n}\n";
}

// Two poems (40 and 4 lines) and three songs whose files are missing.
inline std::string twoPoemScript() {
    return poemBlock("long.txt", "Long Poem") + poemBlock("short.txt", "Short Poem") + songBlock("a.ogg", "Song A") +
           songBlock("b.ogg", "Song B") + songBlock("c.ogg", "Song C");
}

class PoemDiskTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        system.reset();
        system.initialise();
        writeFile("data/poems/long.txt", numberedLines(40));
        writeFile("data/poems/short.txt", numberedLines(4));
    }
    void TearDown() override {
        disk.reset();
        system.reset();
    }

    void makeDisk(const std::string& script) {
        writeFile("data/script.txt", script);
        // A cancelled dialog: no window, but the script, the jukebox and the states are all there.
        disk = std::make_unique<poemdisk::PoetryDisk>(democore::kPoemDiskProduction, "data/script.txt",
                                                      [](democore::StartupConfig&) { return false; },
                                                      [this] { return now; });
        disk->update();  // the first update only notes the clock
    }

    // Moves the disk's clock by ms in frames of frameMs, updating once per frame.
    void advance(int ms, int frameMs = 20) {
        for (int t = 0; t < ms; t += frameMs) {
            now += static_cast<std::uint32_t>(frameMs);
            disk->update();
        }
    }

    // One frame's keys: pressed this frame (hit and down), then handled by the disk.
    void press(std::initializer_list<int> keys) {
        platform::InputState& input = system.window()->input();
        input.beginMessageStep();
        for (int key : keys) input.keyPressed(key);
        disk->handleKeys();
        for (int key : keys) input.keyReleased(key);
    }
    void press(int key) { press({key}); }

    // Title card, then the menu.
    void reachMenu() {
        advance(poemdisk::PoetryDisk::kTitleMs + 600);
        ASSERT_EQ(disk->state(), poemdisk::DiskState::menu);
        ASSERT_FALSE(disk->switching());
    }
    // Menu, then the poem at that digit.
    void openPoem(int digit) {
        press(platform::vk::digit(digit));
        advance(600);
        ASSERT_EQ(disk->state(), poemdisk::DiskState::poem);
    }

    democore::DemoSystem& system = democore::DemoSystem::instance();
    LogCapture log;
    std::uint32_t now = 1000;
    std::unique_ptr<poemdisk::PoetryDisk> disk;
};

}  // namespace poemtest
