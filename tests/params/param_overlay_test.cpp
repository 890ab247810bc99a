// Values laid over parameters (a sync editor's keyed tracks): they win over the script's value
// and over a binding, only for the components they give, and leave the stored values and bindings
// (what the script is written back from) as they were.
#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "core/demo_system.h"
#include "params/params.h"
#include "support/ramp_value.h"

using namespace democore;

namespace {

class LaidValues : public ::testing::Test {
protected:
    void SetUp() override {
        params.reset();
        params.setTimedValueSource([](const std::string&, const std::string&) -> TimedValueFound {
            return {std::make_shared<Ramp>(2.0f), {}};
        });
        params.addFloat("Velmora", "glow", 0.5f);
        params.addFloat("Velmora", "fade", 0.0f);
        params.bind({"Velmora", "float", "fade"}, 0, {"spline", "ramp"});
        params.addColor4("Velmora", "tint", Color4(0.1f, 0.2f, 0.3f, 0.4f));
        // Laid values: glow is 10 × seconds, fade 7, tint's green 0.9; nothing else.
        params.setOverlay([](const ParamKey& key, std::size_t component, int timeMs) -> std::optional<float> {
            if (key == ParamKey{"Velmora", "float", "glow"}) return static_cast<float>(timeMs) / 100.0f;
            if (key == ParamKey{"Velmora", "float", "fade"}) return 7.0f;
            if (key == ParamKey{"Velmora", "color4", "tint"} && component == 1) return 0.9f;
            return std::nullopt;
        });
    }
    static void expectTint(const Color4& tint, float g) {
        EXPECT_FLOAT_EQ(tint.r, 0.1f);
        EXPECT_FLOAT_EQ(tint.g, g);
        EXPECT_FLOAT_EQ(tint.b, 0.3f);
        EXPECT_FLOAT_EQ(tint.a, 0.4f);
    }
    void TearDown() override {
        params.reset();
        DemoSystem::instance().clock().setTime(0);
    }

    Params& params = Params::instance();
};

}  // namespace

TEST_F(LaidValues, LaidValuesWinOverTheScriptAndItsBindingsForTheirComponentsOnly) {
    DemoSystem::instance().clock().setTime(1500);
    EXPECT_FLOAT_EQ(params.getFloat("Velmora", "glow"), 15.0f);
    EXPECT_FLOAT_EQ(params.getFloat("Velmora", "fade"), 7.0f);
    expectTint(params.getColor4("Velmora", "tint"), 0.9f);

    // The store and the bindings are untouched: the script is written back from them.
    EXPECT_FLOAT_EQ(params.namespaces().at("Velmora").floats.at("glow"), 0.5f);
    expectTint(params.namespaces().at("Velmora").colors4.at("tint"), 0.2f);
    EXPECT_EQ(params.bindingsOf({"Velmora", "float", "fade"})[0], (ParamBinding{"spline", "ramp"}));
    EXPECT_FALSE(params.isBound({"Velmora", "float", "glow"}));

    // Without the overlay the script's value and the spline are back.
    params.setOverlay(nullptr);
    EXPECT_FLOAT_EQ(params.getFloat("Velmora", "glow"), 0.5f);
    EXPECT_FLOAT_EQ(params.getFloat("Velmora", "fade"), 3.0f);
    expectTint(params.getColor4("Velmora", "tint"), 0.2f);
}
