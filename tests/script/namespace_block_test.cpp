/*
 * Checks how ScriptLoader reads "namespace" blocks into the Params singleton, through the
 * ScriptTest fixture: its load() runs a script and returns the logged messages, and error(line,
 * text) builds the message expected for a line. Each line "type name = value" stores its value
 * under the lower-cased namespace and name. A value that fails to parse is reported with its line
 * and adds nothing, and the block goes on. Headers must be exactly two tokens, and a duplicate
 * keeps the first value. A reload replaces parameters and sync events but keeps texture options
 * and the song. A component may name a spline or a signal, recorded per component as a
 * ParamBinding.
 */
#include <gtest/gtest.h>

#include "script_fixture.h"

using Messages = std::vector<std::string>;

// Type words match in any case ("Float"), names and namespaces are lower-cased, a trailing ";" is
// ignored, and string values are lower-cased with their spaces collapsed.
TEST_F(ScriptTest, NamespaceBlockStoresEveryTypeUnderTheLowerCasedName) {
    const Messages log = load(
        "namespace VelMora\n"
        "{\n"
        "\tFloat Glow = 0.75;\n"
        "\tint count = -3\n"
        "\tbool Visible = FALSE\n"
        "\tblendmode dst = GL_ONE_MINUS_SRC_ALPHA\n"
        "\tvector3 pos = 1 2.5 -3\n"
        "\trange life = 0.5 2\n"
        "\tcolor3 tint = 1 0.5 0\n"
        "\tcolor4 fog = 0.1 0.2 0.3 0.4\n"
        "\tstring Title = Hello   World  again\n"
        "}\n");
    EXPECT_EQ(log, Messages{});
    EXPECT_EQ(params.getFloat("velmora", "glow"), 0.75f);
    EXPECT_EQ(params.getInt("velmora", "count"), -3);
    EXPECT_FALSE(params.getBool("velmora", "visible"));
    // The GL token is stored as its numeric value.
    EXPECT_EQ(params.getBlendMode("velmora", "dst"), 0x303);
    EXPECT_EQ(params.getVector3("velmora", "pos"), Vector3(1, 2.5f, -3));
    EXPECT_EQ(params.getRange("velmora", "life"), Range(0.5f, 2));
    EXPECT_EQ(params.getColor3("velmora", "tint"), Color3(1, 0.5f, 0));
    const Color4 fog = params.getColor4("velmora", "fog");
    // Four numbers fill r, g, b and a; alphaScale takes 1.
    EXPECT_EQ((std::vector<float>{fog.r, fog.g, fog.b, fog.a, fog.alphaScale}),
              (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f, 1.0f}));
    EXPECT_EQ(params.getString("velmora", "title"), "hello world again");
}

// Without "=", the value is still read from the fourth token: "float x 5 6" splits into float, x,
// 5, 6, so x is 6. The error is logged and the following lines are still read.
TEST_F(ScriptTest, NamespaceLineWithoutEqualsIsReportedButStillTakesTheFourthToken) {
    const Messages log = load("namespace n\n{\nfloat x 5 6\nint y = 2\n}\n");
    EXPECT_EQ(log, Messages{error(3, "syntax error")});
    EXPECT_EQ(params.getFloat("n", "x"), 6.0f);
    EXPECT_EQ(params.getInt("n", "y"), 2);  // the body goes on
}

TEST_F(ScriptTest, NamespaceValuesThatFailAddNothing) {
    struct Case {
        const char* line;
        const char* message;
    };
    const Case failures[] = {
        {"float f = abc", "cannot parse float"},        {"int i = x1", "cannot parse int"},
        {"bool b = yes", "cannot parse bool"},          {"blendmode m = gl_src_color", "cannot parse blendmode"},
        {"vector3 v = 1 2", "cannot parse vector3"},    {"range r = 1", "cannot parse range"},
        {"color3 c = 1 0 zero", "cannot parse color3"}, {"color4 c = 1 0 0", "cannot parse color4"},
        {"matrix m = 1", "unknown symbol \"matrix\""},
    };
    for (const Case& c : failures) {
        SCOPED_TRACE(c.line);
        // Fresh stores for each case, so the check of namespace n sees only what this one line
        // added.
        resetStores();
        const Messages log = load(std::string("namespace n\n{\n") + c.line + "\n}\n");
        EXPECT_EQ(log, Messages{error(3, c.message)});
        const auto& spaces = params.namespaces();
        // A failed line may leave the namespace created but empty; either way, no value lands in
        // it.
        EXPECT_TRUE(!spaces.count("n") || spaces.at("n").empty());
    }
    // A bool that failed to parse reads as the default, true.
    EXPECT_TRUE(params.getBool("n", "b"));
}

TEST_F(ScriptTest, NamespaceHeaderMustHaveExactlyTwoTokens) {
    const Messages log = load(
        "namespace a {\n"  // 1: the brace belongs on its own line
        "float x = 1\n"    // 2: skipped up to the closing line
        "}\n"              // 3
        "namespace\n"      // 4
        "{\n}\n"           // 5, 6
        "Namespace b\n"    // 7: headers are case-sensitive
        "namespace b\n{\nfloat y = 2\n}\n");
    EXPECT_EQ(log, (Messages{error(1, "namespace declaration must have exactly 2 tokens"),
                             error(4, "namespace declaration must have exactly 2 tokens"),
                             error(7, "unknown block = Namespace")}));
    EXPECT_EQ(params.namespaces().count("a"), 0u);
    EXPECT_EQ(params.getFloat("b", "y"), 2.0f);
}

TEST_F(ScriptTest, DuplicateParameterInTheScriptKeepsTheFirst) {
    const Messages log = load("namespace n\n{\nfloat x = 1\nfloat x = 2\n}\n");
    // This message carries no line number, unlike the parse errors.
    EXPECT_EQ(log, Messages{"trying to add float \"x\" with value 2 into params though it already exists!"});
    EXPECT_EQ(params.getFloat("n", "x"), 1.0f);
}

TEST_F(ScriptTest, ParametersNeedANamespaceName) {
    // Only reachable by reading a body without its header; numbers check after parsing.
    writeFile("body.txt", "{\nfloat x = 1\nfloat y = bad\nbool b = yes\nstring s = t\n}\n");
    democore::ScriptLoader loader;
    ASSERT_TRUE(loader.readFile("body.txt"));
    LogCapture log;
    loader.parseNamespace();
    const std::string empty = "trying to add parameter to an empty namespace!";
    EXPECT_EQ(log.messages(),
              (Messages{error(2, empty), error(3, "cannot parse float"), error(4, empty), error(5, empty)}));
    EXPECT_TRUE(params.namespaces().empty());
}

// The second load keeps no parameter and no sync event from the first, while texture options and
// the song set by the first survive.
TEST_F(ScriptTest, ReloadReplacesParametersAndSyncRecordsButKeepsOtherSettings) {
    load(
        "namespace n\n{\nfloat old = 1\n}\nevent e\n{\ntime = 5\n}\ntexture t.png\n{\nmipmap = true\n}\n"
        "democonfig\n{\nsong = first.ogg\n}\n");
    const Messages log = load("namespace n\n{\nfloat fresh = 2\n}\n");
    EXPECT_EQ(log, Messages{});
    EXPECT_EQ(params.namespaces().at("n").floats.count("old"), 0u);
    EXPECT_EQ(params.getFloat("n", "fresh"), 2.0f);
    EXPECT_TRUE(sync.allEvents().empty());
    ASSERT_NE(textures.getOptions("t.png"), nullptr);
    EXPECT_TRUE(textures.getOptions("t.png")->mipmap);
    EXPECT_EQ(system.getSong(), "first.ogg");
}

// A component written "spline NAME" follows that spline over demo time, "signal NAME" the
// music; numbers read as ever.
TEST_F(ScriptTest, NumberComponentsMayFollowSplines) {
    const std::vector<std::string> log = load(
        "namespace scene\n{\n"
        "    float glow = spline GlowBreath\n"
        "    vector3 hand = 2 spline handrise 0\n"
        "    color4 tint = spline r 0.5 spline b 1\n"
        "    float plain = 1.12\n"
        "    vector3 pulse = signal onset 1 signal Bass\n"
        "    float glow = 5\n"  // a second definition neither replaces nor rebinds
        "    float broken = spline\n"
        "    vector3 short = 1 spline\n"
        "    int count = spline c\n"
        "}\n");
    EXPECT_EQ(log, (std::vector<std::string>{
                       "trying to add float \"glow\" with value 5 into params though it already exists!",
                       error(9, "cannot parse float"), error(10, "cannot parse vector3"), error(11, "cannot parse int")}));
    democore::Params& params = democore::Params::instance();
    using Bindings = std::vector<std::optional<democore::ParamBinding>>;
    const democore::ParamBinding glow{"spline", "glowbreath"};  // bodies are lower-cased
    // bindingsOf gives one optional per component, up to the last bound one: hand's list stops at
    // its second entry, and an unbound parameter yields an empty list.
    EXPECT_EQ(params.bindingsOf({"scene", "float", "glow"}), Bindings{glow});
    EXPECT_EQ(params.bindingsOf({"scene", "vector3", "hand"}),
              (Bindings{std::nullopt, democore::ParamBinding{"spline", "handrise"}}));
    EXPECT_EQ(params.bindingsOf({"scene", "color4", "tint"}),
              (Bindings{democore::ParamBinding{"spline", "r"}, std::nullopt, democore::ParamBinding{"spline", "b"}}));
    EXPECT_TRUE(params.bindingsOf({"scene", "float", "plain"}).empty());
    // Components may follow the music's signals in the same way.
    EXPECT_EQ(params.bindingsOf({"scene", "vector3", "pulse"}),
              (Bindings{democore::ParamBinding{"signal", "onset"}, std::nullopt, democore::ParamBinding{"signal", "bass"}}));
    // Without a source, bound components keep the value they were given: 0.
    EXPECT_EQ(params.getVector3("scene", "hand"), Vector3(2.0f, 0.0f, 0.0f));
    // Unbound components keep the numbers written: g 0.5 and a 1.
    EXPECT_EQ(params.getColor4("scene", "tint").g, 0.5f);
    EXPECT_EQ(params.getColor4("scene", "tint").a, 1.0f);
    EXPECT_EQ(params.getFloat("scene", "plain"), 1.12f);
}
