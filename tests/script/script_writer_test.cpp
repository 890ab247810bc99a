/*
 * Tests saveScript, which writes the Params and TextureManager stores out as script text. The
 * fixture resets both process-wide stores around each test and holds a scratch folder and a log
 * capture. fillStores puts in one parameter of each type plus two texture records. loadInto
 * empties the stores and reads a written file back with the real ScriptLoader, so tests can
 * compare scriptLines() before and after to check the round trip. The tests cover output order and
 * format, empty stores, unnamed blend factors, failed writes, and curve bindings.
 */
#include "script/script_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "gfx/texture_manager.h"
#include "params/params.h"
#include "recording_production.h"
#include "script/script_loader.h"
#include "support/log_capture.h"
#include "support/scratch_folder.h"

using namespace democore;

namespace {

class ScriptWriter : public ::testing::Test {
protected:
    // The stores are process-wide singletons, so they are reset on both sides of each test to keep
    // tests independent.
    void SetUp() override {
        Params::instance().reset();
        TextureManager::instance().reset();
    }
    void TearDown() override {
        Params::instance().reset();
        TextureManager::instance().reset();
    }

    // One parameter of every type in "velmora", a float in "alpha", two texture records.
    static void fillStores() {
        Params& params = Params::instance();
        params.addFloat("velmora", "speed", 0.5f);
        // A tiny value shows that the writer prints it in a form the float parser reads back
        // exactly as 1e-07.
        params.addFloat("velmora", "tiny", 1e-07f);
        params.addInt("velmora", "count", -40);
        params.addVector3("velmora", "wind", {1, 0.25f, -2});
        params.addColor3("velmora", "sky", {0.1f, 0.2f, 0.3f});
        Color4 glow(1, 0.5f, 0, 0.75f);
        // The alphaScale is not written, so it comes back as 1 after the round trip.
        glow.alphaScale = 0.5f;
        params.addColor4("velmora", "glow", glow);
        params.addString("velmora", "title", "snow over the lake");
        params.addBool("velmora", "snow", false);
        params.addBlendMode("velmora", "mode", 0x302);
        // Large enough to show the six-significant-digit output: it is written as 1.23457e+06 and
        // reads back as 1234570.
        params.addRange("velmora", "size", {2, 1234567});
        params.addFloat("alpha", "size", 3);
        TextureOptions hand;
        hand.mipmap = true;
        hand.wrap = false;
        TextureOptions noise;
        noise.filter = false;
        noise.retain = true;
        noise.upload = false;
        // The options are set with noise1.png first, so the hand.png-first output shows that
        // textures are written in name order.
        TextureManager::instance().setOptions("noise1.png", noise);
        TextureManager::instance().setOptions("hand.png", hand);
    }

    // Loads the file into emptied stores with the real script loader; returns its log lines.
    static std::vector<std::string> loadInto(const std::string& path) {
        Params::instance().reset();
        TextureManager::instance().reset();
        // The load logs to its own capture, so the fixture's log_ only sees what saveScript logs.
        LogCapture loadLog("load_log.txt");
        RecordingProduction production;
        ScriptLoader loader;
        EXPECT_TRUE(loader.load(path, production));
        return loadLog.messages();
    }

    ScratchFolder folder_;
    // Collects every message logged during a test; several tests expect it to stay empty.
    LogCapture log_;
};

}  // namespace

TEST_F(ScriptWriter, WritesNamespacesThenTexturesInNameOrder) {
    fillStores();
    ASSERT_TRUE(saveScript("saved.txt"));
    // Namespaces come in name order, each followed by two blank lines. Texture blocks follow with
    // no gap between them. An unset wrap is written as repeat and an unset filter as linear. Of
    // the parameters, the float is written before the blend mode.
    EXPECT_EQ(ScratchFolder::readFile("saved.txt"),
              "namespace alpha\n"
              "{\n"
              "\tfloat size = 3\n"
              "}\n"
              "\n\n"
              "namespace velmora\n"
              "{\n"
              "\tfloat speed = 0.5\n"
              "\tfloat tiny = 1e-07\n"
              "\tint count = -40\n"
              "\tvector3 wind = 1 0.25 -2\n"
              "\tcolor3 sky = 0.1 0.2 0.3\n"
              "\tcolor4 glow = 1 0.5 0 0.75\n"
              "\tstring title = snow over the lake\n"
              "\tbool snow = false\n"
              "\tblendmode mode = gl_src_alpha\n"
              "\trange size = 2 1.23457e+06\n"
              "}\n"
              "\n\n"
              "texture hand.png\n"
              "{\n"
              "\tmipmap = true\n"
              "\twrap = clamp\n"
              "\tfilter = linear\n"
              "\tretain = false\n"
              "\tupload = true\n"
              "}\n"
              "texture noise1.png\n"
              "{\n"
              "\tmipmap = false\n"
              "\twrap = repeat\n"
              "\tfilter = nearest\n"
              "\tretain = true\n"
              "\tupload = false\n"
              "}\n");
    // A successful save logs nothing.
    EXPECT_TRUE(log_.messages().empty());
}

TEST_F(ScriptWriter, EmptyStoresAndClearedNamespaces) {
    // Empty stores still produce a file, and it is empty.
    ASSERT_TRUE(saveScript("empty.txt"));
    EXPECT_TRUE(std::filesystem::exists("empty.txt"));
    EXPECT_EQ(ScratchFolder::readFile("empty.txt"), "");

    fillStores();
    TextureManager::instance().reset();
    // clearAll keeps the namespaces but empties them, so they are written as empty blocks.
    Params::instance().clearAll();
    ASSERT_TRUE(saveScript("cleared.txt"));
    EXPECT_EQ(ScratchFolder::readFile("cleared.txt"), "namespace alpha\n{\n}\n\n\nnamespace velmora\n{\n}\n\n\n");
}

TEST_F(ScriptWriter, ABlendFactorWithoutAScriptNameGetsTheFixedLine) {
    Params::instance().addBlendMode("fx", "source", 0x300);  // GL_SRC_COLOR
    Params::instance().addBlendMode("fx", "zero", 0);
    // A factor with no script word is written as the fixed line in place of its parameter. The
    // zero factor is written as gl_zero.
    EXPECT_EQ(scriptLines(), (std::vector<std::string>{"namespace fx", "{", "\tblendmodes not supported sorry",
                                                       "\tblendmode zero = gl_zero", "}", "\n"}));
}

TEST_F(ScriptWriter, AFailedWriteKeepsTheOldFileAndReportsIt) {
    fillStores();
    ScratchFolder::writeFile("script.txt", "; the author's own script\n");
    // A folder in the way of the temporary file makes the save fail before the target is touched,
    // so the old script survives.
    std::filesystem::create_directories("script.txt.tmp");  // the temporary file cannot be made
    EXPECT_FALSE(saveScript("script.txt"));
    EXPECT_EQ(ScratchFolder::readFile("script.txt"), "; the author's own script\n");

    // A missing folder also fails. Neither failure is logged.
    EXPECT_FALSE(saveScript("no/such/folder/script.txt"));
    EXPECT_TRUE(log_.messages().empty());
}

TEST_F(ScriptWriter, TheLoaderReadsEveryParameterAndTextureOptionBack) {
    fillStores();
    // An empty string checks that a value-less line also survives the round trip.
    Params::instance().addString("velmora", "nothing", "");
    const std::vector<std::string> written = scriptLines();
    ASSERT_TRUE(saveScript("saved.txt"));

    // Only the framing lines appear, so the written file produced no parse errors.
    EXPECT_EQ(loadInto("saved.txt"), (std::vector<std::string>{"loading script saved.txt", "Parsing done!"}));
    EXPECT_EQ(scriptLines(), written);  // nothing lost, nothing added

    Params& params = Params::instance();
    EXPECT_EQ(params.getFloat("velmora", "tiny"), 1e-07f);
    EXPECT_EQ(params.getInt("velmora", "count"), -40);
    EXPECT_EQ(params.getVector3("velmora", "wind"), Vector3(1, 0.25f, -2));
    EXPECT_EQ(params.getColor3("velmora", "sky"), Color3(0.1f, 0.2f, 0.3f));
    const Color4 glow = params.getColor4("velmora", "glow");
    EXPECT_EQ(glow.a, 0.75f);
    EXPECT_EQ(glow.alphaScale, 1.0f);
    EXPECT_EQ(params.getString("velmora", "title"), "snow over the lake");
    EXPECT_EQ(params.getString("velmora", "nothing"), "");
    EXPECT_FALSE(params.getBool("velmora", "snow"));
    EXPECT_EQ(params.getBlendMode("velmora", "mode"), 0x302);
    EXPECT_EQ(params.getRange("velmora", "size"), Range(2, 1234570));  // six significant digits
    EXPECT_EQ(params.getFloat("alpha", "size"), 3.0f);
    const TextureOptions* noise = TextureManager::instance().getOptions("noise1.png");
    ASSERT_NE(noise, nullptr);
    EXPECT_FALSE(noise->filter);
    EXPECT_TRUE(noise->retain);
    EXPECT_FALSE(noise->upload);
    const TextureOptions* hand = TextureManager::instance().getOptions("hand.png");
    ASSERT_NE(hand, nullptr);
    EXPECT_TRUE(hand->mipmap);
    EXPECT_FALSE(hand->wrap);
}

TEST_F(ScriptWriter, ComponentsThatFollowCurvesAreWrittenAsTheirBindingsAndReadBackSo) {
    Params& params = Params::instance();
    params.addVector3("velmora", "wind", {1, 0.25f, -2});
    params.addFloat("velmora", "glow", 0.5f);
    // Component 1 of wind follows the spline "rise". The written line puts the binding's two words
    // in place of that component only.
    params.bind({"velmora", "vector3", "wind"}, 1, {"spline", "rise"});
    params.bind({"velmora", "float", "glow"}, 0, {"spline", "breath"});
    const std::vector<std::string> written = scriptLines();
    EXPECT_NE(std::find(written.begin(), written.end(), "\tvector3 wind = 1 spline rise -2"), written.end());
    EXPECT_NE(std::find(written.begin(), written.end(), "\tfloat glow = spline breath"), written.end());
    ASSERT_TRUE(saveScript("saved.txt"));

    (void)loadInto("saved.txt");
    EXPECT_EQ(scriptLines(), written);
    const auto wind = Params::instance().bindingsOf({"velmora", "vector3", "wind"});
    ASSERT_EQ(wind.size(), 2u);
    // The unbound component has an empty binding; only component 1 holds one.
    EXPECT_FALSE(wind[0]);
    EXPECT_EQ(wind[1], (ParamBinding{"spline", "rise"}));
}

TEST_F(ScriptWriter, TheFixedBlendLineIsReportedOnReadingAndDropsOnlyThatParameter) {
    Params::instance().addBlendMode("fx", "source", 0x300);
    Params::instance().addFloat("fx", "after", 2.5f);
    ASSERT_TRUE(saveScript("saved.txt"));
    // Lines: namespace fx, {, float after, blendmodes ...
    EXPECT_EQ(loadInto("saved.txt"),
              (std::vector<std::string>{"loading script saved.txt", "!! parse error on line(4) : syntax error",
                                        "!! parse error on line(4) : unknown symbol \"blendmodes\"", "Parsing done!"}));
    EXPECT_EQ(Params::instance().getFloat("fx", "after"), 2.5f);
    EXPECT_TRUE(Params::instance().namespaces().at("fx").blendModes.empty());
}
