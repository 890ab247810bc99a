// Shared set-up of the script tests: clean process-wide stores, a script written to a file and
// loaded, and the log lines that the load wrote between its first and last line.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/demo_system.h"
#include "core/sync_registry.h"
#include "gfx/texture_manager.h"
#include "params/params.h"
#include "recording_production.h"
#include "script/script_loader.h"
#include "support/log_capture.h"
#include "support/scratch_folder.h"

class ScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        enterScratchFolder();
        resetStores();
    }
    void TearDown() override { resetStores(); }

    static void resetStores() {
        democore::Params::instance().reset();
        democore::SyncRegistry::instance().clearAll();
        democore::TextureManager::instance().reset();
        democore::DemoSystem::instance().reset();
    }

    static void writeFile(const std::string& path, const std::string& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }

    // Loads `text` as the script of `production` and returns what the load logged, without
    // its opening "loading script" and closing "Parsing done!" lines (both are checked).
    std::vector<std::string> load(const std::string& text, democore::DemoContext& production) {
        writeFile("script.txt", text);
        return loadFile("script.txt", production);
    }
    std::vector<std::string> load(const std::string& text) { return load(text, production); }

    std::vector<std::string> loadFile(const std::string& path, democore::DemoContext& production) {
        LogCapture log;
        democore::ScriptLoader loader;
        EXPECT_TRUE(loader.load(path, production));
        std::vector<std::string> lines = log.messages();
        EXPECT_GE(lines.size(), 2u);
        if (lines.size() < 2) return lines;
        EXPECT_EQ(lines.front(), "loading script " + path);
        EXPECT_EQ(lines.back(), "Parsing done!");
        return std::vector<std::string>(lines.begin() + 1, lines.end() - 1);
    }

    static std::string error(int line, const std::string& message) {
        return "!! parse error on line(" + std::to_string(line) + ") : " + message;
    }

    RecordingProduction production;
    democore::Params& params = democore::Params::instance();
    democore::SyncRegistry& sync = democore::SyncRegistry::instance();
    democore::TextureManager& textures = democore::TextureManager::instance();
    democore::DemoSystem& system = democore::DemoSystem::instance();
};
