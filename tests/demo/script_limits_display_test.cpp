// Script values that used to end the run or stall the load: render targets beyond the memory
// budget, timeline entries spanning the whole int range, hits and spline points in descending
// order (loaded with one sort, in the order adding them one by one gives).
#include <gtest/gtest.h>

#include <algorithm>

#include "demo/demo.h"
#include "core/demo_system.h"
#include "core/sync_registry.h"
#include "core/trigger_list.h"
#include "script/script_loader.h"
#include "splines/spline.h"
#include "splines/spline_file.h"
#include "../script/script_fixture.h"
#include "support/stepped_system.h"

namespace {

using Messages = std::vector<std::string>;

TEST_F(ScriptTest, RenderTargetsTogetherStayWithinTheBudget) {
    // Each side is at most 2048, the largest size drawn into; sixteen of those fill the budget.
    std::string script;
    for (int i = 0; i < 17; ++i) script += "rendertarget rt" + std::to_string(i) + "\n{\nwidth = 2048\nheight = 2048\n}\n";
    script += "rendertarget wide\n{\nwidth = 4096\nheight = 16\n}\n";
    const Messages log = load(script);
    EXPECT_EQ(log, (Messages{error(85, "rendertarget exceeds the memory budget of all render targets!"),
                             error(90, "rendertarget definition too large!")}));
    EXPECT_EQ(textures.getImage("rt15")->width, 2048);
    EXPECT_TRUE(textures.getImage("rt16")->pixels.empty());
    // Loading the same script again reuses the same surfaces: nothing more is refused.
    EXPECT_EQ(load(script), log);
    // A target declared again with another size replaces its own share of the budget.
    EXPECT_TRUE(load("rendertarget rt0\n{\nwidth = 16\nheight = 16\n}\n"
                     "rendertarget rt1\n{\nwidth = 16\nheight = 16\n}\n"
                     "rendertarget rt16\n{\nwidth = 2048\nheight = 2048\n}\n")
                    .empty());
    EXPECT_EQ(textures.getImage("rt16")->width, 2048);
}

TEST_F(ScriptTest, HitsInDescendingOrderEndSortedWithEqualTimesInFileOrder) {
    std::string script = "trigger hits\n{\n";
    for (int i = 2000; i > 0; --i) script += std::to_string(i / 2 * 10) + " 100 " + std::to_string(i) + "\n";
    script += "}\n";
    EXPECT_TRUE(load(script).empty());
    const democore::TriggerList* list = sync.getTriggers("hits");
    ASSERT_NE(list, nullptr);
    const auto& hits = list->triggers();
    ASSERT_EQ(hits.size(), 2000u);
    for (std::size_t i = 1; i < hits.size(); ++i) {
        ASSERT_LE(hits[i - 1].time, hits[i].time);
        // Two lines share each time; the one written first (the larger power) stays first.
        if (hits[i - 1].time == hits[i].time) {
            ASSERT_GT(hits[i - 1].power, hits[i].power);
        }
    }
}

TEST(SplineFileOrder, DescendingPointsEndAsAddingThemOneByOneLeavesThem) {
    std::vector<std::string> lines = {"name = s", "type = 1"};
    std::vector<demomath::ControlPoint> points;
    for (int i = 3000; i > 0; --i) {
        const bool split = i % 7 == 0 || i % 7 == 1;
        const demomath::ControlPoint point{(i / 2) * 10, static_cast<float>(i), split, i % 5};
        points.push_back(point);
        lines.push_back("controlpoint " + std::to_string(i) + " = " + std::to_string(point.time) + " " +
                        std::to_string(i) + " " + (split ? "true" : "false") + " " + std::to_string(point.twin));
    }
    demomath::Spline read;
    read.addPoint(5, 0.5f);  // points already there stay
    demomath::readSplineFileLines(lines, read);
    demomath::Spline oneByOne;
    oneByOne.addPoint(5, 0.5f);
    for (const auto& point : points) oneByOne.appendPoint(point);
    EXPECT_EQ(read.points(), oneByOne.points());
}

using ExtremeTimeline = SteppedSystemTest;

class ProgressScene : public democore::Scene {
public:
    void init() override {}
    void release() override {}
    void update() override { seen.push_back(progress); }
    void draw() override {}
    std::vector<float> seen;
};

TEST_F(ExtremeTimeline, EntrySpanningTheWholeIntRangeHasItsProgress) {
    LogCapture log;
    democore::Demo demo(democore::kDemoProduction, "data/script.txt", [](democore::StartupConfig&) { return false; });
    auto scene = std::make_unique<ProgressScene>();
    ProgressScene* probe = scene.get();
    demo.addScene("probe", std::move(scene));
    demo.addTimelineEntry("probe", -2147483647 - 1, 2147483647, 0);
    demo.initScenes();
    demo.start();
    system.clock().setTime(1000);
    demo.update();  // overflowed (undefined behaviour) before
    ASSERT_FALSE(probe->seen.empty());
    EXPECT_NEAR(probe->seen.back(), 0.5f, 1e-6f);
}

}  // namespace
