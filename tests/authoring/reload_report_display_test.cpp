// The reload report with real GL: after a reload the frame's debug text holds the script's
// parse errors and the shaders that do not compile, link or load, or one short confirmation.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "demo/demo.h"
#include "core/demo_system.h"
#include "authoring/live_authoring.h"
#include "gfx/debug_text.h"
#include "gfx/shader_manager.h"
#include "params/params.h"
#include "support/gl_test_context.h"
#include "support/log_capture.h"
#include "support/scratch_folder.h"

using namespace democore;

namespace {

// A minimal pair that compiles and links. The vertex half is reused for the broken and unlinked
// pairs.
const char* const kVertex = "void main() { gl_Position = ftransform(); }\n";
const char* const kFragment = "void main() { gl_FragColor = vec4(1.0); }\n";

// rfind from position 0 can only match at the start, so this is a prefix test.
bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

std::size_t countStarting(const std::vector<std::string>& lines, const std::string& prefix) {
    return static_cast<std::size_t>(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return startsWith(l, prefix); }));
}

class ReloadReport : public ::testing::Test {
protected:
    // A context, and a folder with one shader pair that builds.
    void SetUp() override {
        // The GL context is checked before any system or shader work in SetUp.
        REQUIRE_GL_CONTEXT();
        system.reset();
        system.initialise();
        Params::instance().reset();
        ScratchFolder::writeFile("data/shaders/good.vs", kVertex);
        ScratchFolder::writeFile("data/shaders/good.fs", kFragment);
    }
    // Undoes SetUp and startDemo's begin, so the singletons start empty in the next test.
    void TearDown() override {
        LiveAuthoring::instance().end();
        ShaderManager::instance().clear();
        Params::instance().reset();
        system.reset();
    }

    // A demo whose dialog was cancelled (no window of its own), reporting its reloads.
    std::unique_ptr<Demo> startDemo() {
        auto demo = std::make_unique<Demo>(kDemoProduction, "data/script.txt", [](StartupConfig&) { return false; });
        // With false here, the later test finds watching() false, so reloads come only from the
        // explicit demo.reload().
        LiveAuthoring::instance().begin(*demo, false);
        return demo;
    }

    // The frame's debug text after one reload, as the frame loop builds it.
    std::vector<std::string> linesAfterReload(Demo& demo) {
        // Cleared first, so the returned lines come only from this reload's frame.
        DebugText::instance().clear();
        demo.reload();
        LiveAuthoring::instance().frame();
        return DebugText::instance().lines();
    }

    ScratchFolder folder;
    DemoSystem& system = DemoSystem::instance();
    LogCapture log;
};

}  // namespace

TEST_F(ReloadReport, ParseErrorsAndBrokenShadersAreShownThenAConfirmationOnceFixed) {
    ScratchFolder::writeFile("data/script.txt", "namespace velmora\n{\n\tfloat good = 1\n\tfloat bad = abc\n}\n");
    // A backup beside good.fs; it must not be taken for a shader or make good report a problem.
    ScratchFolder::writeFile("data/shaders/good.fs~", "an editor's backup, not a shader");
    ScratchFolder::writeFile("data/shaders/broken.vs", kVertex);
    // The statement lacks its semicolon, so broken.fs does not compile.
    ScratchFolder::writeFile("data/shaders/broken.fs", "void main() { gl_FragColor = vec4(1.0) }\n");
    ScratchFolder::writeFile("data/shaders/unlinked.vs", kVertex);
    // Reads fade, which the shared vertex shader never writes, so the pair is expected to fail at
    // link.
    ScratchFolder::writeFile("data/shaders/unlinked.fs",
                             "varying float fade;\nvoid main() { gl_FragColor = vec4(fade); }\n");

    auto demo = startDemo();
    EXPECT_FALSE(LiveAuthoring::instance().watching());
    std::vector<std::string> lines = linesAfterReload(*demo);

    ASSERT_FALSE(lines.empty());
    // The three problems are the parse error, the broken.fs compile and the unlinked link.
    EXPECT_EQ(lines[0], "reload: 3 problems (details in log.txt)");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "  line 4: cannot parse float"), lines.end());
    EXPECT_EQ(countStarting(lines, "  shader broken.fs: "), 1u);
    EXPECT_EQ(countStarting(lines, "  shader unlinked does not link: "), 1u);
    EXPECT_EQ(countStarting(lines, "  shader good"), 0u) << "the backup file was not taken for a shader";
    // The header plus one line for each of the three problems.
    EXPECT_EQ(lines.size(), 4u);
    // The production goes on with what did load.
    EXPECT_EQ(Params::instance().getFloat("velmora", "good"), 1.0f);
    EXPECT_NE(ShaderManager::instance().shaders().count("good"), 0u);

    // Each fault is removed: the bad line goes, the broken pair is deleted, and unlinked.vs now
    // writes fade.
    ScratchFolder::writeFile("data/script.txt", "namespace velmora\n{\n\tfloat good = 2\n}\n");
    std::filesystem::remove("data/shaders/broken.vs");
    std::filesystem::remove("data/shaders/broken.fs");
    ScratchFolder::writeFile("data/shaders/unlinked.vs",
                             "varying float fade;\nvoid main() { fade = 1.0; gl_Position = ftransform(); }\n");
    lines = linesAfterReload(*demo);
    EXPECT_EQ(lines, (std::vector<std::string>{"reloaded: no problems"}));
}

TEST_F(ReloadReport, AShaderFileWithoutItsPartnerIsNamed) {
    ScratchFolder::writeFile("data/script.txt", "namespace velmora\n{\n}\n");
    // A vertex file with no .fs partner, which must be named in the report.
    ScratchFolder::writeFile("data/shaders/half.vs", kVertex);

    auto demo = startDemo();
    const std::vector<std::string> lines = linesAfterReload(*demo);
    ASSERT_FALSE(lines.empty());
    // Checked only as a prefix, since the problem count is not fixed here.
    EXPECT_TRUE(startsWith(lines[0], "reload: ")) << lines[0];
    EXPECT_EQ(countStarting(lines, "  shader half not loaded (see log.txt)"), 1u);
}
