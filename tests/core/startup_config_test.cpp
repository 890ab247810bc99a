// The dialog's rules without a display: which modes are offered, what is preselected, what OK stores.
#include "core/startup_config.h"

#include <gtest/gtest.h>

#include "support/log_capture.h"

using democore::ConfigChoices;
using democore::DisplayMode;
using democore::StartupConfig;

namespace {

// Takes frequency before bits, unlike `DisplayMode`'s field order of width, height, bits,
// frequency; the fifth field is the same constant for every mode.
DisplayMode mode(int width, int height, int frequency = 60, int bits = 32) {
    return DisplayMode{width, height, bits, frequency, 0x16161804};
}

// The desktop used by most tests: 1920x1080 at 60 Hz, 32 bits.
const DisplayMode kDesktop = mode(1920, 1080);

// Turns modes into `modeText` strings such as "1920x1080 32 bpp 60 hz" so lists compare as text.
std::vector<std::string> sizes(const std::vector<DisplayMode>& modes) {
    std::vector<std::string> result;
    for (const auto& m : modes) result.push_back(StartupConfig::modeText(m));
    return result;
}

}  // namespace

// A mode needs at least 640x768 and 32 bits: 1024x600, 800x600, 639x768 and 1280x767 fail on size,
// and the 24-bit 1280x768 fails on depth. Survivors keep their order, the second 1920x1080 stays,
// and the 64-bit mode is listed as "32 bpp 0 hz".
TEST(DisplayModeFilter, KeepsLargeDeepModesInOrderWithDuplicates) {
    const StartupConfig config(false, kDesktop,
                               {mode(1920, 1080, 60), mode(1024, 600), mode(800, 600), mode(1280, 768, 60, 24),
                                mode(1280, 768, 75), mode(639, 768), mode(640, 768), mode(1280, 767),
                                mode(1920, 1080, 60), mode(2560, 1440, 0, 64)});
    EXPECT_EQ(sizes(config.modes()),
              (std::vector<std::string>{"1920x1080 32 bpp 60 hz", "1280x768 32 bpp 75 hz", "640x768 32 bpp 60 hz",
                                        "1920x1080 32 bpp 60 hz", "2560x1440 32 bpp 0 hz"}));
}

// With no mode passing the filter, only the desktop mode is offered, and one log line says so. The
// second config shows the same happens with an empty list in developer mode.
TEST(DisplayModeFilter, NoUsableModeOffersTheDesktopMode) {
    LogCapture log("no_usable_mode_log.txt");
    const DisplayMode smallDesktop = mode(800, 600, 0);
    const StartupConfig config(false, smallDesktop, {mode(800, 600), mode(1024, 600, 60, 16)});
    ASSERT_EQ(config.modes().size(), 1u);
    EXPECT_EQ(config.width(), 800);
    EXPECT_EQ(config.height(), 600);
    EXPECT_EQ(config.initialChoices().modeTexts, std::vector<std::string>{"800x600 32 bpp 0 hz"});
    EXPECT_EQ(log.messages(),
              std::vector<std::string>{"no display mode passes the filter, offering the desktop mode 800x600"});

    const StartupConfig nothingAtAll(true, kDesktop, {});
    ASSERT_EQ(nothingAtAll.modes().size(), 1u);
    EXPECT_EQ(nothingAtAll.width(), 1920);
}

// Without developer mode, the last offered mode of the desktop's size is preselected, e.g. index 2
// at 144 Hz after 60 Hz at index 1. Developer mode ignores the desktop and takes the last
// 1280x768. With no match either way, index 0.
TEST(DefaultSelection, FollowsDeveloperModeAndTakesTheLastMatch) {
    struct Case {
        const char* name;
        bool developerMode;
        DisplayMode desktop;
        std::vector<DisplayMode> modes;
        int expected;
    };
    const Case cases[] = {
        {"desktop size, 144 Hz after 60 Hz", false, kDesktop,
         {mode(1280, 768), mode(1920, 1080, 60), mode(1920, 1080, 144), mode(1280, 1024)}, 2},
        {"desktop size not offered", false, mode(1366, 768), {mode(1280, 768), mode(1920, 1080)}, 0},
        {"developer: last 1280x768", true, kDesktop,
         {mode(1920, 1080), mode(1280, 768, 60), mode(1280, 1024), mode(1280, 768, 75)}, 3},
        {"developer: no 1280x768", true, kDesktop, {mode(1920, 1080), mode(1280, 1024)}, 0},
        {"developer ignores the desktop", true, kDesktop, {mode(1280, 768), mode(1920, 1080)}, 0},
    };
    for (const Case& c : cases) {
        const StartupConfig config(c.developerMode, c.desktop, c.modes);
        EXPECT_EQ(config.initialChoices().modeIndex, c.expected) << c.name;
    }
}

TEST(DefaultSelection, BoxesAndMultisampleListDependOnDeveloperMode) {
    const std::vector<std::string> multisample{"no multisampling", "2x multisample", "4x multisample",
                                               "8x multisample", "16x multisample"};
    // In both modes the five multisample entries are the same and 8x (index 3) is preselected,
    // sound is ticked and Always on Top is not. Fullscreen is ticked only without developer mode.
    for (const bool developer : {false, true}) {
        const ConfigChoices choices = StartupConfig(developer, kDesktop, {kDesktop}).initialChoices();
        EXPECT_EQ(choices.multisampleTexts, multisample);
        EXPECT_EQ(choices.multisampleIndex, 3);
        EXPECT_EQ(choices.fullscreen, !developer);
        EXPECT_TRUE(choices.sound);
        EXPECT_FALSE(choices.alwaysOnTop);
        // Always on Top can be ticked only while Fullscreen is not.
        EXPECT_EQ(StartupConfig::alwaysOnTopEnabled(choices.fullscreen), developer);
    }
}

// Before `accept`, the getters report multisample index 4 with fullscreen and sound off, not the
// dialog's opening values. This shows nothing from `initialChoices` is stored until OK.
TEST(Accepting, NothingIsStoredUntilOkAndOkTakesTheShownState) {
    StartupConfig config(false, kDesktop, {mode(1280, 768), mode(1920, 1080, 60), mode(1920, 1080, 144)});
    EXPECT_FALSE(config.accepted());
    EXPECT_EQ(config.multisampleIndex(), 4);
    EXPECT_FALSE(config.fullscreen());
    EXPECT_FALSE(config.sound());

    ConfigChoices shown = config.initialChoices();
    shown.modeIndex = 0;
    shown.multisampleIndex = 0;
    shown.fullscreen = false;
    shown.sound = false;
    shown.alwaysOnTop = true;
    // `accept` copies every shown field, including an Always on Top that the dialog would not let
    // be ticked with fullscreen on.
    config.accept(shown);
    EXPECT_TRUE(config.accepted());
    EXPECT_EQ(config.selectedMode(), 0);
    EXPECT_EQ(config.width(), 1280);
    EXPECT_EQ(config.height(), 768);
    EXPECT_EQ(config.samples(), 0);
    EXPECT_FALSE(config.fullscreen());
    EXPECT_FALSE(config.sound());
    EXPECT_TRUE(config.alwaysOnTop());
}

// With three modes, -1, 3 and 99 are out of range and fall back to the preselected index 2,
// 1920x1080 at 144 Hz. Multisample indices 2, 6 and 102 keep 2 and fall back to the preselected 3
// otherwise.
TEST(Accepting, MissingSelectionFallsBackToThePreselectedEntry) {
    StartupConfig config(false, kDesktop, {mode(1280, 768), mode(1920, 1080, 60), mode(1920, 1080, 144)});
    for (const int bad : {-1, 3, 99}) {
        ConfigChoices shown = config.initialChoices();
        shown.modeIndex = bad;
        shown.multisampleIndex = bad + 3;  // 2 is valid, 6 and 102 are not
        config.accept(shown);
        EXPECT_EQ(config.selectedMode(), 2) << bad;
        EXPECT_EQ(config.frequency(), 144) << bad;
        EXPECT_EQ(config.multisampleIndex(), bad == -1 ? 2 : 3) << bad;
    }
}

// `acceptDefaults` stores what the dialog would open with. The player gets the desktop-size 144 Hz
// mode, 8 samples, fullscreen and sound; the developer gets 1280x768 windowed.
TEST(Accepting, DefaultsWithoutDialogAreTheDialogsOpeningState) {
    StartupConfig player(false, kDesktop, {mode(1280, 768), mode(1920, 1080, 144)});
    player.acceptDefaults();
    EXPECT_TRUE(player.accepted());
    EXPECT_EQ(player.width(), 1920);
    EXPECT_EQ(player.frequency(), 144);
    EXPECT_EQ(player.samples(), 8);
    EXPECT_TRUE(player.fullscreen());
    EXPECT_TRUE(player.sound());
    EXPECT_FALSE(player.alwaysOnTop());

    StartupConfig developer(true, kDesktop, {mode(1920, 1080, 144), mode(1280, 768)});
    developer.acceptDefaults();
    EXPECT_EQ(developer.width(), 1280);
    EXPECT_FALSE(developer.fullscreen());
}

// The counts 0, 2, 4, 8 and 16 map to indices 0 to 4. Any other count returns false and leaves the
// last accepted value, 16.
TEST(Overrides, SamplesTakeOnlyListedCounts) {
    StartupConfig config(false, kDesktop, {kDesktop});
    const std::pair<int, int> valid[] = {{0, 0}, {2, 1}, {4, 2}, {8, 3}, {16, 4}};
    for (const auto& [samples, index] : valid) {
        EXPECT_TRUE(config.setSamples(samples)) << samples;
        EXPECT_EQ(config.multisampleIndex(), index) << samples;
        EXPECT_EQ(config.samples(), samples) << samples;
    }
    for (const int samples : {-2, 1, 3, 6, 32}) {
        EXPECT_FALSE(config.setSamples(samples)) << samples;
        EXPECT_EQ(config.samples(), 16) << samples;
    }
}

// A size that is offered selects its last mode, index 2 at 75 Hz. An unlisted size is appended as
// a fourth mode with frequency 0. A zero or negative dimension is refused and the previous size
// kept.
TEST(Overrides, SizePicksTheLastOfferedModeOrAddsOne) {
    StartupConfig config(false, kDesktop, {mode(1280, 768, 60), mode(1920, 1080), mode(1280, 768, 75)});
    ASSERT_TRUE(config.setSize(1280, 768));
    EXPECT_EQ(config.selectedMode(), 2);
    EXPECT_EQ(config.frequency(), 75);

    ASSERT_TRUE(config.setSize(800, 600));  // a windowed run may be any size
    EXPECT_EQ(config.modes().size(), 4u);
    EXPECT_EQ(config.width(), 800);
    EXPECT_EQ(config.height(), 600);
    EXPECT_EQ(config.frequency(), 0);

    EXPECT_FALSE(config.setSize(0, 600));
    EXPECT_FALSE(config.setSize(640, -1));
    EXPECT_EQ(config.width(), 800);
}

// Each listed file pairs a lowercased name with the name as written, and the written one is
// returned ("Hand.PNG"). In these cases only .jpg and .png count, so x.jpeg and image1.jpg.bak are
// passed over. An image1 file wins over an earlier cau_001.jpg, and with no picture the result is
// empty.
TEST(DialogPicture, PrefersTheFirstPictureOfTheProductionThenAnyPicture) {
    struct Case {
        std::vector<platform::ListedFile> files;
        std::string expected;
    };
    const Case cases[] = {
        {{}, ""},
        {{{"notes.txt", "notes.txt"}, {"sky.vs", "sky.vs"}}, ""},
        {{{"a.txt", "a.txt"}, {"hand.png", "Hand.PNG"}, {"snow.jpg", "snow.jpg"}}, "Hand.PNG"},
        {{{"cau_001.jpg", "cau_001.jpg"}, {"image1.jpg", "Image1.jpg"}, {"image2.jpg", "image2.jpg"}}, "Image1.jpg"},
        {{{"image1.jpg.bak", "image1.jpg.bak"}, {"x.jpeg", "x.jpeg"}, {"y.png", "y.png"}}, "y.png"},
    };
    for (const Case& c : cases) EXPECT_EQ(StartupConfig::choosePicture(c.files), c.expected);
}
