/*
 * Checks the process-wide parameter store that scripts fill and read by namespace, type and name.
 * A LogCapture catches every message the store logs, and the test compares it word for word. The
 * fixture resets the single Params instance before and after each test and holds a reference to
 * it, so no test sees another's values. An add keeps the first value for a name and logs when a
 * second one arrives; a get of an unknown name logs and returns a default for its type. The later
 * tests fix how namespaces behave: types kept apart, a lower-cased current namespace for
 * one-argument getters, clearing without forgetting namespaces, and their order.
 */
#include "params/params.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/log_capture.h"
#include "support/scratch_folder.h"

using namespace democore;

namespace {

class ParamsTest : public ::testing::Test {
protected:
    // The reset comes after entering the scratch folder and is repeated in TearDown, because the
    // store is a singleton that outlives each test object.
    void SetUp() override {
        enterScratchFolder();
        Params::instance().reset();
    }
    void TearDown() override { Params::instance().reset(); }
    // Bound when the fixture is built, before SetUp runs, to the same object that SetUp and
    // TearDown reset.
    Params& params = Params::instance();
};

// One row per value type: two adders that differ only in the value, a check that reading back
// gives the first value, and the exact line the second add must log.
struct DuplicateCase {
    const char* type;
    std::function<void(Params&, const std::string&)> addFirst;
    std::function<void(Params&, const std::string&)> addSecond;
    std::function<bool(Params&)> firstValueKept;
    const char* expectedMessage;
};

}  // namespace

TEST_F(ParamsTest, DuplicateAddKeepsFirstValueAndLogsTheTypesOwnMessage) {
    const std::vector<DuplicateCase> cases = {
        {"float", [](Params& p, auto& n) { p.addFloat("ns", n, 1.0f); },
         [](Params& p, auto& n) { p.addFloat("ns", n, 2.5f); }, [](Params& p) { return p.getFloat("ns", "x") == 1.0f; },
         "trying to add float \"x\" with value 2.5 into params though it already exists!"},
        {"int", [](Params& p, auto& n) { p.addInt("ns", n, 1); }, [](Params& p, auto& n) { p.addInt("ns", n, -7); },
         [](Params& p) { return p.getInt("ns", "x") == 1; },
         "trying to add int \"x\" with value -7 into params though it already exists!"},
        {"blendmode", [](Params& p, auto& n) { p.addBlendMode("ns", n, 0x302); },
         [](Params& p, auto& n) { p.addBlendMode("ns", n, 0x303); },
         [](Params& p) { return p.getBlendMode("ns", "x") == 0x302; },
         "trying to add blendmode \"x\" with value 771 into params though it already exists!"},
        {"bool", [](Params& p, auto& n) { p.addBool("ns", n, false); },
         [](Params& p, auto& n) { p.addBool("ns", n, true); }, [](Params& p) { return !p.getBool("ns", "x"); },
         "trying to add bool \"x\" into params though it already exists!"},
        {"vector3", [](Params& p, auto& n) { p.addVector3("ns", n, Vector3(1, 2, 3)); },
         [](Params& p, auto& n) { p.addVector3("ns", n, Vector3(4, 5, 6)); },
         [](Params& p) { return p.getVector3("ns", "x") == Vector3(1, 2, 3); },
         "trying to add vector3 \"x\" into params though it already exists!"},
        {"color3", [](Params& p, auto& n) { p.addColor3("ns", n, Color3(1, 0, 0)); },
         [](Params& p, auto& n) { p.addColor3("ns", n, Color3(0, 1, 0)); },
         [](Params& p) { return p.getColor3("ns", "x") == Color3(1, 0, 0); },
         "trying to add color3 \"x\" into params though it already exists!"},
        {"color4", [](Params& p, auto& n) { p.addColor4("ns", n, Color4(1, 0, 0, 0.5f)); },
         [](Params& p, auto& n) { p.addColor4("ns", n, Color4(0, 1, 0, 1)); },
         [](Params& p) { return p.getColor4("ns", "x").r == 1.0f && p.getColor4("ns", "x").a == 0.5f; },
         "trying to add color4 \"x\" into params though it already exists!"},
        {"string", [](Params& p, auto& n) { p.addString("ns", n, "first"); },
         [](Params& p, auto& n) { p.addString("ns", n, "second"); },
         [](Params& p) { return p.getString("ns", "x") == "first"; },
         "trying to add string  \"x\" into params though it already exists!"},
        {"range", [](Params& p, auto& n) { p.addRange("ns", n, Range(1, 2)); },
         [](Params& p, auto& n) { p.addRange("ns", n, Range(3, 4)); },
         [](Params& p) { return p.getRange("ns", "x") == Range(1, 2); },
         "trying to add range \"x\" into params though it already exists!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // Every row uses namespace "ns" and name "x", so the store is emptied for each row to keep
        // an earlier row's entry from counting.
        params.reset();
        LogCapture log;
        c.addFirst(params, "x");
        // A first add of a name is silent.
        EXPECT_TRUE(log.messages().empty());
        c.addSecond(params, "x");
        // Exactly one line is logged for the second add. The float, int and blendmode rows name
        // the rejected value, so 0x303 shows as 771 in decimal; the other types name only the
        // parameter.
        EXPECT_EQ(log.messages(), std::vector<std::string>{c.expectedMessage});
        // Cleared so that the read-back below is checked on its own: reading an existing value
        // must log nothing.
        log.clear();
        EXPECT_TRUE(c.firstValueKept(params));
        EXPECT_TRUE(log.messages().empty());
    }
}

// Each getter on an absent name gives its type's zero, except bool, which comes back true, and
// Color4, whose alphaScale is 1. Each getter logs one line, in call order, and the get messages
// spell Vector3, Color3 and Color4 with capitals, unlike the add messages.
TEST_F(ParamsTest, MissingParameterLogsAndReturnsTheTypesDefault) {
    LogCapture log;
    EXPECT_EQ(params.getFloat("ns", "m"), 0.0f);
    EXPECT_EQ(params.getInt("ns", "m"), 0);
    EXPECT_EQ(params.getBlendMode("ns", "m"), 0);
    EXPECT_TRUE(params.getBool("ns", "m"));
    EXPECT_EQ(params.getVector3("ns", "m"), Vector3(0, 0, 0));
    EXPECT_EQ(params.getColor3("ns", "m"), Color3(0, 0, 0));
    const Color4 c4 = params.getColor4("ns", "m");
    EXPECT_EQ(c4.r + c4.g + c4.b, 0.0f);
    EXPECT_EQ(c4.a, 0.0f);
    EXPECT_EQ(c4.alphaScale, 1.0f);
    EXPECT_EQ(params.getString("ns", "m"), "");
    EXPECT_EQ(params.getRange("ns", "m"), Range(0, 0));
    EXPECT_EQ(log.messages(), (std::vector<std::string>{
                                  "trying to get float \"m\" from params though it doesn't exist!",
                                  "trying to get int \"m\" from params though it doesn't exist!",
                                  "trying to get blendmode \"m\" from params though it doesn't exist!",
                                  "trying to get bool \"m\" from params though it doesn't exist!",
                                  "trying to get Vector3 \"m\" from params though it doesn't exist!",
                                  "trying to get Color3 \"m\" from params though it doesn't exist!",
                                  "trying to get Color4 \"m\" from params though it doesn't exist!",
                                  "trying to get string \"m\" from params though it doesn't exist!",
                                  "trying to get range \"m\" from params though it doesn't exist!",
                              }));
}

// Values are stored per namespace and per type. An int and a float both called "speed" in "a", and
// a float "speed" in "b", therefore all coexist without a duplicate message.
TEST_F(ParamsTest, SameNameInDifferentTypesAndNamespacesAreIndependent) {
    LogCapture log;
    params.addInt("a", "speed", 3);
    params.addFloat("a", "speed", 0.25f);
    params.addFloat("b", "speed", 9.0f);
    EXPECT_EQ(params.getInt("a", "speed"), 3);
    EXPECT_EQ(params.getFloat("a", "speed"), 0.25f);
    EXPECT_EQ(params.getFloat("b", "speed"), 9.0f);
    EXPECT_TRUE(log.messages().empty());
}

// setCurrentNamespace lower-cases its argument: "VelMora" becomes "velmora", so the one-argument
// getFloat finds 0.75 there rather than the 0.1 stored under "other".
TEST_F(ParamsTest, OneArgumentGettersUseTheLowerCasedCurrentNamespace) {
    params.addFloat("velmora", "glow", 0.75f);
    params.addFloat("other", "glow", 0.1f);
    params.setCurrentNamespace("VelMora");
    EXPECT_EQ(params.currentNamespace(), "velmora");
    EXPECT_EQ(params.getFloat("glow"), 0.75f);
}

// clearAll drops the values but keeps each namespace entry, so both namespaces stay listed, each
// one empty.
TEST_F(ParamsTest, ClearAllEmptiesEveryNamespaceButKeepsThemListed) {
    params.addFloat("one", "f", 1);
    params.addString("two", "s", "text");
    params.clearAll();
    ASSERT_EQ(params.namespaces().size(), 2u);
    for (const auto& [name, space] : params.namespaces()) EXPECT_TRUE(space.empty()) << name;
    params.addFloat("one", "f", 2);  // a reload may define the same name again without a duplicate
    EXPECT_EQ(params.getFloat("one", "f"), 2.0f);
}

// A get on an unknown namespace adds it and logs only the one missing-value line, and an add keeps
// a namespace's case as given. Iteration compares bytes, so "Zeta" comes first: 'Z' is 0x5A and
// 'a' is 0x61.
TEST_F(ParamsTest, GetFromUnknownNamespaceCreatesItAndIterationIsByteWiseOrdered) {
    LogCapture log;
    params.addFloat("beta", "x", 1);
    params.addFloat("Zeta", "x", 1);
    (void)params.getFloat("alpha", "x");
    std::vector<std::string> names;
    for (const auto& entry : params.namespaces()) names.push_back(entry.first);
    EXPECT_EQ(names, (std::vector<std::string>{"Zeta", "alpha", "beta"}));
    EXPECT_EQ(log.messages().size(), 1u);
}
