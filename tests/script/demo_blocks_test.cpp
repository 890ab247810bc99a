// The blocks that configure the demo: democonfig, timeline, texture, rendertarget, material.
#include <gtest/gtest.h>

#include "script_fixture.h"

using Messages = std::vector<std::string>;
using democore::TextureOptions;

// Values are read without regard to case, so False turns sound off. The song name is stored
// lower-cased, and endtime is appended to the production's endTimes.
TEST_F(ScriptTest, DemoConfigSetsTheSystemAndTheDemo) {
    const Messages log = load(
        "democonfig\n{\n"
        "  sound = False\n"
        "  developermode = false\n"
        "  song = Vantrelle.OGG\n"
        "  endtime = 185000\n"
        "  jumptime = 42000\n"
        "}\n");
    // An empty log means each of the five keys was accepted.
    EXPECT_EQ(log, Messages{});
    EXPECT_FALSE(system.isSoundOn());
    EXPECT_FALSE(system.isDeveloperMode());
    EXPECT_EQ(system.getSong(), "vantrelle.ogg");
    EXPECT_EQ(production.endTimes, std::vector<int>{185000});
    EXPECT_EQ(system.getJumpTime(), 42000);
}

TEST_F(ScriptTest, DemoConfigBadValues) {
    // The jump time is set to 7 first so the test can see what an unparsable jumptime leaves.
    system.setJumpTime(7);
    const Messages log = load(
        "democonfig\n{\n"
        "sound = maybe\n"      // 3
        "developermode = 1\n"  // 4
        "endtime = soon\n"     // 5
        "jumptime = later\n"   // 6
        "volume = 11\n"        // 7
        "song =\n"             // 8: the missing value reads as empty
        "}\n");
    EXPECT_EQ(log, (Messages{error(3, "cannot parse sound"), error(4, "cannot parse developermode"),
                             error(5, "cannot parse endtime number"), error(6, "cannot parse jumptime number"),
                             error(7, "unknown symbol \"volume\"")}));
    // Unparsable sound and developermode leave both on. Unparsable endtime and jumptime store 100,
    // which replaces the earlier 7.
    EXPECT_TRUE(system.isSoundOn());
    EXPECT_TRUE(system.isDeveloperMode());
    EXPECT_EQ(production.endTimes, std::vector<int>{100});
    EXPECT_EQ(system.getJumpTime(), 100);
    EXPECT_EQ(system.getSong(), "");
}

TEST_F(ScriptTest, DesignSizeIsWidthByHeightOrAComplaint) {
    const Messages log = load(
        "democonfig\n{\n"
        "designsize = 1280X720\n"    // 3: read lower-cased
        "designsize = 1280\n"        // 4
        "designsize = 1280x\n"       // 5
        "designsize = x720\n"        // 6
        "designsize = 0x720\n"       // 7
        "designsize = 1280x720px\n"  // 8
        "designsize = -1280x720\n"   // 9
        "designsize = 99999x720\n"   // 10
        "designsize =\n"             // 11
        "}\n");
    const char* bad = "cannot parse designsize";
    EXPECT_EQ(log, (Messages{error(4, bad), error(5, bad), error(6, bad), error(7, bad), error(8, bad), error(9, bad),
                             error(10, bad), error(11, bad)}));
    ASSERT_TRUE(textures.designSize().has_value());
    EXPECT_EQ(*textures.designSize(), (democore::TargetSize{1280, 720}));

    // After resetStores, a democonfig without designsize leaves no design size.
    resetStores();
    load("democonfig\n{\nendtime = 5\n}\n");
    EXPECT_FALSE(textures.designSize().has_value());  // no design size: targets as declared
}

// 1.5 is taken. A word, 0.2, 9, a negative and an empty value are refused, while 0 is accepted and
// means automatic.
TEST_F(ScriptTest, GuiScaleIsANumberOrZeroForAutomatic) {
    const Messages log = load(
        "democonfig\n{\n"
        "guiscale = 1.5\n"   // 3
        "guiscale = big\n"   // 4
        "guiscale = 0.2\n"   // 5: too small to read
        "guiscale = 9\n"     // 6: too large to fit
        "guiscale = -1\n"    // 7
        "guiscale =\n"       // 8
        "}\n");
    const char* bad = "cannot parse guiscale";
    EXPECT_EQ(log, (Messages{error(4, bad), error(5, bad), error(6, bad), error(7, bad), error(8, bad)}));
    EXPECT_FLOAT_EQ(system.getGuiScale(), 1.5f) << "a bad value leaves the last good one";
    load("democonfig\n{\nguiscale = 0\n}\n");
    EXPECT_FLOAT_EQ(system.getGuiScale(), 0.0f);
}

// The value is 8 before any load. 4 is taken, while 0 and 65 lie outside 1-64, 2.5 is not whole
// and x is not a number.
TEST_F(ScriptTest, RowsPerBeatIsAWholeNumberFromOneTo64) {
    EXPECT_EQ(system.getRowsPerBeat(), 8) << "the default";
    const Messages log = load(
        "democonfig\n{\n"
        "rowsperbeat = 4\n"    // 3
        "rowsperbeat = 0\n"    // 4
        "rowsperbeat = 65\n"   // 5
        "rowsperbeat = 2.5\n"  // 6
        "rowsperbeat = x\n"    // 7
        "}\n");
    const char* bad = "cannot parse rowsperbeat";
    EXPECT_EQ(log, (Messages{error(4, bad), error(5, bad), error(6, bad), error(7, bad)}));
    EXPECT_EQ(system.getRowsPerBeat(), 4) << "a bad value leaves the last good one";
}

TEST_F(ScriptTest, MissingEqualsEndsAKeyValueBlockAndItsRestIsReadAsHeaders) {
    const Messages log = load(
        "democonfig\n{\n"
        "sound true\n"      // 3
        "endtime = 5000\n"  // 4
        "}\n"               // 5
        "namespace n\n{\nint i = 1\n}\n");
    EXPECT_EQ(log,
              (Messages{error(3, "syntax error"), error(4, "unknown block = endtime"), error(5, "unknown block = }")}));
    // endtime was never read as a key, so no end time is stored.
    EXPECT_TRUE(production.endTimes.empty());
    EXPECT_EQ(params.getInt("n", "i"), 1);
}

// Each header is paired with its start message; texture shares the democonfig message.
TEST_F(ScriptTest, MissingOpeningBraceReportsTheBlocksStartMessage) {
    struct Case {
        const char* header;
        const char* message;
    };
    const Case cases[] = {
        {"namespace n", "namespace must start with {"},
        {"democonfig", "config must start with {"},
        {"timeline", "timeline must start with {"},
        {"texture t.png", "config must start with {"},
        {"rendertarget rt", "Rendertarget must start with {"},
        {"bpm b", "BPM must start with {"},
        {"trigger t", "triggers must start with {"},
        {"event e", "Event must start with {"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        resetStores();
        // The line that should have been "{" is consumed; the next one is a header again.
        const Messages log = load(std::string(c.header) + "\nkey = 1\nnamespace ok\n{\nint i = 1\n}\n");
        EXPECT_EQ(log, Messages{error(2, c.message)});
        EXPECT_EQ(params.getInt("ok", "i"), 1);
        // ... and at the end of the file the missing line counts as a line without "{".
        resetStores();
        EXPECT_EQ(load(std::string(c.header) + "\n"), Messages{error(1, c.message)});
    }
}

TEST_F(ScriptTest, DemoOnlyBlocksAreRefusedByThePoemDisk) {
    RecordingProduction disk(democore::kPoemDiskProduction);
    const Messages log = load(
        "democonfig\n{\nendtime = 5\n}\n"   // 1-4
        "timeline\n{\nvelmora 0 1000\n}\n"  // 5-8
        "bpm b\n{\nbpm = 120\n}\n"          // 9-12
        "trigger t\n{\n100 10\n}\n"         // 13-16
        "event e\n{\ntime = 5\n}\n"         // 17-20
        "namespace n\n{\nint i = 1\n}\n",   // still accepted
        disk);
    EXPECT_EQ(log, (Messages{error(1, "demo config not supported in this prod type"),
                             error(5, "timeline not supported in this prod type"),
                             error(9, "beat not supported in this prod type"),
                             error(13, "triggers not supported in this prod type"),
                             error(17, "events not supported in this prod type")}));
    // Nothing from the refused blocks reaches the production or the sync registry.
    EXPECT_TRUE(disk.timeline.empty());
    EXPECT_TRUE(disk.endTimes.empty());
    EXPECT_TRUE(sync.allEvents().empty());
    EXPECT_EQ(params.getInt("n", "i"), 1);
}

// Each record is name, start, end, priority. Names are lower-cased, the priority takes the start
// time, and tokens past the third are dropped.
TEST_F(ScriptTest, TimelineEntriesArriveInFileOrderWithStartAsPriority) {
    const Messages log = load(
        "timeline\n{\n"
        "Velmora 0 60000\n"            // 3
        "velmora 60000 90000 extra\n"  // 4: further tokens are ignored
        "intro soon 500\n"             // 5
        "outro 100\n"                  // 6
        "}\n");
    EXPECT_EQ(log, (Messages{error(5, "cannot parse timeline entry start time"),
                             error(5, "cannot parse timeline entry priority"),
                             error(6, "cannot parse timeline entry end time")}));
    EXPECT_EQ(
        production.timeline,
        (std::vector<TimelineRecord>{
            {"velmora", 0, 60000, 0}, {"velmora", 60000, 90000, 60000}, {"intro", 0, 500, 0}, {"outro", 100, 0, 100}}));
}

// Only upload and mipmap differ from a default TextureOptions, and TRUE shows the value is read
// without regard to case.
TEST_F(ScriptTest, TextureBlockSetsOnlyTheFlagsItNames) {
    const Messages log = load("texture noise1.png\n{\nupload = false\nmipmap = TRUE\n}\n");
    EXPECT_EQ(log, Messages{});
    const TextureOptions* options = textures.getOptions("noise1.png");
    ASSERT_NE(options, nullptr);
    TextureOptions expected;
    expected.upload = false;
    expected.mipmap = true;
    EXPECT_EQ(*options, expected);
}

// nearest and clamp are accepted and store false in filter and wrap. bilinear, mirror, yes, 1, no
// and the unknown key are reported and change nothing.
TEST_F(ScriptTest, TextureBlockValuesNamesAndFailures) {
    const Messages log = load(
        "texture Photo.JPG\n{\n"
        "filter = nearest\n"   // 3
        "wrap = clamp\n"       // 4
        "retain = true\n"      // 5
        "filter = bilinear\n"  // 6
        "wrap = mirror\n"      // 7
        "upload = yes\n"       // 8
        "retain = 1\n"         // 9
        "mipmap = no\n"        // 10
        "anisotropy = 4\n"     // 11
        "}\n"
        "texture\n{\nmipmap = true\n}\n");  // 13: no name
    EXPECT_EQ(log, (Messages{error(6, "cannot parse texture filter"), error(7, "cannot parse texture wrap mode"),
                             error(8, "cannot parse texture upload"), error(9, "cannot parse texture retain"),
                             error(10, "cannot parse texture mipmap "), error(11, "unknown symbol \"anisotropy\""),
                             error(13, "texture declaration must have a name")}));
    // The header's name is kept as written.
    ASSERT_EQ(textures.allOptions().size(), 1u);
    const TextureOptions* options = textures.getOptions("Photo.JPG");
    ASSERT_NE(options, nullptr);
    EXPECT_FALSE(options->filter);
    EXPECT_FALSE(options->wrap);
    EXPECT_TRUE(options->retain);
    EXPECT_TRUE(options->upload);
    EXPECT_FALSE(options->mipmap);
}

TEST_F(ScriptTest, TextureOptionsAreStoredEvenWhenTheBodyStopsEarly) {
    const Messages log = load("texture a.png\n{\nfilter = nearest\nwrap clamp\n}\n");
    EXPECT_EQ(log, (Messages{error(4, "syntax error"), error(5, "unknown block = }")}));
    ASSERT_NE(textures.getOptions("a.png"), nullptr);
    EXPECT_FALSE(textures.getOptions("a.png")->filter);
    EXPECT_TRUE(textures.getOptions("a.png")->wrap);
}

// A render target is stored as an image with its size, the surface flag and no pixel bytes.
TEST_F(ScriptTest, RenderTargetCreatesABlankSurfaceWithoutBytes) {
    const Messages log = load("rendertarget Glow1\n{\nwidth = 256\nheight = 128\n}\n");
    EXPECT_EQ(log, Messages{});
    const democore::Image* image = textures.getImage("Glow1");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 256);
    EXPECT_EQ(image->height, 128);
    EXPECT_TRUE(image->surface);  // transparent black, made on the GPU at upload
    EXPECT_TRUE(image->pixels.empty());
}

// Reloading the same size hands back the same image with its bytes intact. A new size keeps the
// object but resets it to an empty 8x2 surface.
TEST_F(ScriptTest, RenderTargetReloadKeepsTheSurfaceUnlessItsSizeChanges) {
    const std::string script = "rendertarget rt\n{\nwidth = 4\nheight = 4\n}\n";
    load(script);
    democore::Image* image = textures.getImage("rt");
    ASSERT_NE(image, nullptr);
    image->pixels = {200};  // a mark that a new surface would not have
    load(script);
    EXPECT_EQ(textures.getImage("rt"), image);
    EXPECT_EQ(image->pixels, std::vector<std::uint8_t>{200});

    load("rendertarget rt\n{\nwidth = 8\nheight = 2\n}\n");
    EXPECT_EQ(image->width, 8);
    EXPECT_EQ(image->height, 2);
    EXPECT_TRUE(image->surface);
    EXPECT_TRUE(image->pixels.empty());
}

// A reload after the targets were made to follow the output finds them at the size it would
// make them, and so keeps their surfaces.
TEST_F(ScriptTest, RenderTargetReloadKeepsASurfaceThatFollowsTheOutput) {
    const std::string script =
        "democonfig\n{\ndesignsize = 1280x720\n}\n"
        "rendertarget rt\n{\nwidth = 1024\nheight = 512\n}\n";
    load(script);
    // Following a 640x360 output against the 1280x720 design size halves every target: 1024x512
    // becomes 512x256.
    textures.followOutput({640, 360});
    democore::Image* image = textures.getImage("rt");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 512);
    EXPECT_EQ(image->height, 256);
    image->pixels = {200};  // a mark that a new surface would not have
    // The reload's declared 1024x512, scaled by the same half, equals the current 512x256, so the
    // image and its marked bytes are kept.
    EXPECT_EQ(load(script), Messages{});
    EXPECT_EQ(textures.getImage("rt"), image);
    EXPECT_EQ(image->pixels, std::vector<std::uint8_t>{200});

    // A new declared 256x256 is scaled to 128x128, and the surface is made anew without bytes.
    load("rendertarget rt\n{\nwidth = 256\nheight = 256\n}\n");
    EXPECT_EQ(image->width, 128);
    EXPECT_EQ(image->height, 128);
    EXPECT_TRUE(image->pixels.empty());
}

// half lacks a height, and bad has an unparsable width and a negative height. huge exceeds the
// size limit, and the last target has no name.
TEST_F(ScriptTest, RenderTargetProblems) {
    const Messages log = load(
        "rendertarget half\n{\nwidth = 64\n}\n"                           // 1-4
        "rendertarget bad\n{\nwidth = wide\nheight = -2\ndepth = 1\n}\n"  // 5-10
        "rendertarget huge\n{\nwidth = 100000\nheight = 100000\n}\n"      // 11-15
        "rendertarget\n{\nwidth = 1\nheight = 1\n}\n");                   // 16
    EXPECT_EQ(log,
              (Messages{error(4, "rendertarget definition incomplete!"), error(7, "cannot parse rendertarget width!"),
                        error(9, "unknown symbol \"depth\""), error(10, "rendertarget definition incomplete!"),
                        error(15, "rendertarget definition too large!"),
                        error(16, "rendertarget declaration must have a name")}));
    // Incomplete or refused definitions still store an (empty) image under the name.
    for (const char* name : {"half", "bad", "huge"}) {
        SCOPED_TRACE(name);
        const democore::Image* image = textures.getImage(name);
        ASSERT_NE(image, nullptr);
        EXPECT_TRUE(image->pixels.empty());
    }
    // The nameless target stores nothing, so only the three named images exist.
    EXPECT_EQ(textures.images().size(), 3u);
}

TEST_F(ScriptTest, MaterialBlocksAreNotParsedSoEachLineIsAnUnknownBlock) {
    const Messages log = load("material shiny\n{\ndiffuse = 1 1 1\n}\n");
    EXPECT_EQ(log, (Messages{error(2, "unknown block = {"), error(3, "unknown block = diffuse"),
                             error(4, "unknown block = }")}));
}

// A script is loaded first so the test can see the failed load leave its parameter and its one
// event in place.
TEST_F(ScriptTest, MissingScriptChangesNothing) {
    load("namespace n\n{\nint i = 1\n}\nevent e\n{\ntime = 1\n}\n");
    const Messages log = loadFile("data/missing.txt", production);
    EXPECT_EQ(log, (Messages{"ScriptLoader::readFile() - cannot open file data/missing.txt for reading!",
                             "cannot open script file data/missing.txt for reading!"}));
    EXPECT_EQ(params.getInt("n", "i"), 1);
    EXPECT_EQ(sync.allEvents().size(), 1u);
}

TEST_F(ScriptTest, LastBlockWithoutClosingLineEndsWithTheFile) {
    const Messages log = load("namespace n\n{\nint i = 1\nrendertarget rt\n");
    EXPECT_EQ(log, (Messages{error(4, "syntax error"), error(4, "unknown symbol \"rendertarget\""),
                             error(4, "the script ends inside the namespace block, its \"}\" is missing")}));
    EXPECT_EQ(params.getInt("n", "i"), 1);
    // A rendertarget whose body runs to the end of the file is still completed with its 2x2 size
    // and a surface, alongside the missing-} message.
    const Messages unclosed = load("rendertarget rt\n{\nwidth = 2\nheight = 2");
    EXPECT_EQ(unclosed, Messages{error(4, "the script ends inside the rendertarget block, its \"}\" is missing")});
    ASSERT_NE(textures.getImage("rt"), nullptr);
    EXPECT_EQ(textures.getImage("rt")->width, 2);
    EXPECT_TRUE(textures.getImage("rt")->surface);
}
