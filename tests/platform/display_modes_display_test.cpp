// Display modes as SDL reports them, on a real (virtual) X server.
#include "platform/display_modes.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "core/startup_config.h"
#include "support/x_session.h"

// bitsPerPixel counts whole bytes, so RGB888 gives 32 though its colour is 24 bits; a refresh of 0
// or -1 both come back as frequency 0, and the format, width and height pass through unchanged.
TEST(DisplayModes, BitsPerPixelCountBytesAndUnknownRefreshIsZero) {
    struct Case {
        std::uint32_t format;
        int refresh;
        int bits;
        int frequency;
    };
    const Case cases[] = {
        {SDL_PIXELFORMAT_RGB888, 60, 32, 60},  // 24-bit colour in 32-bit pixels
        {SDL_PIXELFORMAT_ARGB8888, 144, 32, 144},
        {SDL_PIXELFORMAT_RGB24, 75, 24, 75},
        {SDL_PIXELFORMAT_RGB565, 0, 16, 0},
        {SDL_PIXELFORMAT_UNKNOWN, -1, 0, 0},
    };
    for (const Case& c : cases) {
        const democore::DisplayMode m = platform::toDisplayMode(c.format, 1280, 768, c.refresh);
        EXPECT_EQ(m.bitsPerPixel, c.bits) << SDL_GetPixelFormatName(c.format);
        EXPECT_EQ(m.frequency, c.frequency) << SDL_GetPixelFormatName(c.format);
        EXPECT_EQ(m.platformFormat, c.format);
        EXPECT_EQ(m.width, 1280);
        EXPECT_EQ(m.height, 768);
    }
}

// Needs the shared virtual X server, whose desktop is 1920x1080 at 32 bpp; StartupConfig built
// from the developer flag alone reads the modes itself, and its initial mode text must start with
// the desktop's size and depth.
TEST(DisplayModes, ReadsTheServersDesktopAndOffersIt) {
    ASSERT_TRUE(PrivateDisplay::shared().ok());
    const platform::DisplayInventory inventory = platform::readDisplayModes();
    ASSERT_TRUE(inventory.desktop.has_value());
    EXPECT_EQ(inventory.desktop->width, 1920);
    EXPECT_EQ(inventory.desktop->height, 1080);
    EXPECT_EQ(inventory.desktop->bitsPerPixel, 32);
    ASSERT_FALSE(inventory.modes.empty());

    const democore::StartupConfig config(false);
    EXPECT_EQ(config.desktopWidth(), 1920);
    EXPECT_EQ(config.desktopHeight(), 1080);
    const democore::ConfigChoices choices = config.initialChoices();
    EXPECT_EQ(choices.modeTexts[static_cast<std::size_t>(choices.modeIndex)].rfind("1920x1080 32 bpp ", 0), 0u);
    EXPECT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
}
