// The GTK dialog on a private X server, driven from outside with xdotool the way a user would:
// keys, the close request, and its pixels grabbed from the screen.
#include "platform/config_dialog_view.h"

#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "core/startup_config.h"
#include "support/log_capture.h"
#include "support/x_session.h"

using democore::ConfigChoices;
using democore::DisplayMode;
using democore::StartupConfig;
using platform::DialogOutcome;

namespace platform {
void PrintTo(DialogOutcome outcome, std::ostream* out) {
    const char* names[] = {"ok", "cancelled", "unavailable"};
    *out << names[static_cast<int>(outcome)];
}
}  // namespace platform

namespace {

// A user's mistake could leave a test's dialog open for ever; this closes it after a generous wait.
constexpr guint kWatchdogSeconds = 60;

ConfigChoices choicesFor(bool developerMode) {
    const DisplayMode desktop{1920, 1080, 32, 60, 0};
    const std::vector<DisplayMode> modes{{1280, 768, 32, 60, 0}, {1920, 1080, 32, 60, 0}, {1920, 1080, 32, 144, 0}};
    return StartupConfig(developerMode, desktop, modes).initialChoices();
}

struct Driven {
    DialogOutcome outcome = DialogOutcome::unavailable;
    ConfigChoices choices;
    std::string helperError;  // what the helper could not do; empty when all went through
    bool watchdogFired = false;
    bool leftAWindow = false;
};

gboolean closeStrayDialogs(gpointer fired) {
    *static_cast<bool*>(fired) = true;
    GList* windows = gtk_window_list_toplevels();
    for (GList* w = windows; w; w = w->next) {
        if (GTK_IS_DIALOG(w->data)) gtk_dialog_response(GTK_DIALOG(w->data), GTK_RESPONSE_CANCEL);
    }
    g_list_free(windows);
    return G_SOURCE_REMOVE;
}

// Shows the dialog on this thread while a helper thread, through external X tools only, waits for
// it to appear and then does `drive` with its window id (returning an error text, or empty).
Driven showAndDrive(ConfigChoices choices, const std::string& picture,
                    const std::function<std::string(const std::string&)>& drive) {
    Driven result;
    result.choices = std::move(choices);
    std::thread helper([&result, &drive] {
        const std::string window = xtool::waitForWindow("^Vantrelle$");
        result.helperError = window.empty() ? "the dialog did not show up" : drive(window);
    });
    const guint watchdog = g_timeout_add_seconds(kWatchdogSeconds, closeStrayDialogs, &result.watchdogFired);
    result.outcome = platform::showConfigDialog("Vantrelle", picture, result.choices);
    if (!result.watchdogFired) g_source_remove(watchdog);
    result.leftAWindow = !runCommand("xdotool search --onlyvisible --name '^Vantrelle$' 2>/dev/null").empty();
    helper.join();
    return result;
}

std::function<std::string(const std::string&)> typing(const std::string& keys) {
    return [keys](const std::string& window) {
        return xtool::focusAndType(window, keys) ? std::string() : "could not type " + keys;
    };
}

struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    long count = 0;
    void add(int x, int y) {
        left = std::min(left, x), top = std::min(top, y), right = std::max(right, x), bottom = std::max(bottom, y);
        ++count;
    }
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

// The boxes around the pure red, pure blue and black pixels of a screenshot.
struct Regions {
    Box red, blue, black;
    bool loaded = false;
};

Regions findRegions(const std::string& png) {
    Regions regions;
    GdkPixbuf* shot = gdk_pixbuf_new_from_file(png.c_str(), nullptr);
    if (!shot) return regions;
    regions.loaded = true;
    const int channels = gdk_pixbuf_get_n_channels(shot);
    const int stride = gdk_pixbuf_get_rowstride(shot);
    const guchar* pixels = gdk_pixbuf_get_pixels(shot);
    for (int y = 0; y < gdk_pixbuf_get_height(shot); ++y) {
        for (int x = 0; x < gdk_pixbuf_get_width(shot); ++x) {
            const guchar* p = pixels + y * stride + x * channels;
            if (p[0] > 200 && p[1] < 40 && p[2] < 40) regions.red.add(x, y);
            if (p[0] < 40 && p[1] < 40 && p[2] > 200) regions.blue.add(x, y);
            if (p[0] < 12 && p[1] < 12 && p[2] < 12) regions.black.add(x, y);
        }
    }
    g_object_unref(shot);
    return regions;
}

// Red above, blue below: shows whether the picture is drawn upright and fills its area.
void writeTwoColourPicture(const std::string& path) {
    GdkPixbuf* picture = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, 120, 100);
    guchar* pixels = gdk_pixbuf_get_pixels(picture);
    const int stride = gdk_pixbuf_get_rowstride(picture);
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 120; ++x) {
            guchar* p = pixels + y * stride + x * 3;
            p[0] = y < 50 ? 255 : 0;
            p[1] = 0;
            p[2] = y < 50 ? 0 : 255;
        }
    }
    ASSERT_TRUE(gdk_pixbuf_save(picture, path.c_str(), "png", nullptr, nullptr));
    g_object_unref(picture);
}

class ConfigDialogView : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(PrivateDisplay::shared().ok()) << "Xvfb could not start"; }
};

}  // namespace

TEST_F(ConfigDialogView, KeyboardDrivesTheControlsAndEnterTakesThemAsShown) {
    struct Case {
        const char* name;
        bool developerMode;
        std::string keys;  // typed with the focus starting on the display-mode list
        DialogOutcome outcome;
        int modeIndex, multisampleIndex;
        bool fullscreen, sound, alwaysOnTop;
    };
    const Case cases[] = {
        {"Enter takes the defaults", false, "Return", DialogOutcome::ok, 2, 3, true, true, false},
        // Unticking Fullscreen enables Always on Top at once; Enter on a check box is OK.
        {"boxes as shown", false, "Tab Tab space Tab Tab space Return", DialogOutcome::ok, 2, 3, false, true, true},
        // Ticking Fullscreen disables Always on Top at once, so the focus skips it to "+" and "-".
        {"Enter on minus", true, "Tab Tab space Tab Tab Tab Return", DialogOutcome::cancelled, 0, 3, false, true,
         false},
        {"lists move with arrows", false, "Up Tab Down Return", DialogOutcome::ok, 1, 4, true, true, false},
        {"space on plus", false, "Tab Tab Tab space Tab space", DialogOutcome::ok, 2, 3, true, false, false},
        {"Escape cancels", false, "Tab Down Escape", DialogOutcome::cancelled, 2, 3, true, true, false},
    };
    for (const Case& c : cases) {
        const Driven run = showAndDrive(choicesFor(c.developerMode), "", typing(c.keys));
        EXPECT_EQ(run.helperError, "") << c.name;
        EXPECT_FALSE(run.watchdogFired) << c.name;
        EXPECT_FALSE(run.leftAWindow) << c.name;
        EXPECT_EQ(run.outcome, c.outcome) << c.name;
        EXPECT_EQ(run.choices.modeIndex, c.modeIndex) << c.name;
        EXPECT_EQ(run.choices.multisampleIndex, c.multisampleIndex) << c.name;
        EXPECT_EQ(run.choices.fullscreen, c.fullscreen) << c.name;
        EXPECT_EQ(run.choices.sound, c.sound) << c.name;
        EXPECT_EQ(run.choices.alwaysOnTop, c.alwaysOnTop) << c.name;
    }
}

TEST_F(ConfigDialogView, CloseRequestCancels) {
    const Driven run = showAndDrive(choicesFor(false), "", [](const std::string& window) {
        // Change something first: a cancelled dialog must not hand it back.
        if (!xtool::focusAndType(window, "Tab Tab space")) return std::string("could not type");
        return xtool::sendCloseRequest(window) ? std::string() : std::string("could not send the close request");
    });
    EXPECT_EQ(run.helperError, "");
    EXPECT_FALSE(run.watchdogFired);
    EXPECT_EQ(run.outcome, DialogOutcome::cancelled);
    EXPECT_TRUE(run.choices.fullscreen);
    EXPECT_FALSE(run.leftAWindow);
}

TEST_F(ConfigDialogView, ModalCentredAboveWithThePictureOnTop) {
    writeTwoColourPicture("two_colours.png");
    std::map<std::string, int> geometry;
    std::string properties;
    const Driven run = showAndDrive(choicesFor(false), "two_colours.png", [&](const std::string& window) {
        geometry = xtool::geometry(window);
        properties = xtool::properties(window, "WM_NAME _NET_WM_STATE _NET_WM_WINDOW_TYPE");
        const bool grabbed = xtool::grab(geometry["X"], geometry["Y"], geometry["WIDTH"], geometry["HEIGHT"], "shot.png");
        if (!xtool::focusAndType(window, "Escape")) return std::string("could not type");
        return grabbed ? std::string() : std::string("could not grab the screen");
    });
    ASSERT_EQ(run.helperError, "");
    EXPECT_EQ(run.outcome, DialogOutcome::cancelled);

    EXPECT_NE(properties.find("\"Vantrelle\""), std::string::npos) << properties;
    EXPECT_NE(properties.find("_NET_WM_STATE_MODAL"), std::string::npos) << properties;
    EXPECT_NE(properties.find("_NET_WM_STATE_ABOVE"), std::string::npos) << properties;
    EXPECT_NE(properties.find("_NET_WM_WINDOW_TYPE_DIALOG"), std::string::npos) << properties;
    EXPECT_NEAR(geometry["X"] + geometry["WIDTH"] / 2, 1920 / 2, 1);
    EXPECT_NEAR(geometry["Y"] + geometry["HEIGHT"] / 2, 1080 / 2, 1);

    const Regions regions = findRegions("shot.png");
    ASSERT_TRUE(regions.loaded);
    ASSERT_GT(regions.red.count, 0);
    ASSERT_GT(regions.blue.count, 0);
    // The picture fills the whole area: halves as wide as the area, red directly above blue.
    EXPECT_EQ(regions.red.width(), 186);
    EXPECT_EQ(regions.blue.width(), 186);
    EXPECT_EQ(regions.red.left, regions.blue.left);
    EXPECT_LT(regions.red.bottom, regions.blue.top);
    EXPECT_LE(regions.blue.top - regions.red.bottom, 3);
    EXPECT_NEAR(regions.blue.bottom - regions.red.top + 1, 179, 1);
    // At the top of the dialog, above every control.
    EXPECT_LT(regions.red.top, 20);
    EXPECT_GT(geometry["HEIGHT"] - regions.blue.bottom, 150);
}

TEST_F(ConfigDialogView, MissingOrBrokenPictureShowsAPlainArea) {
    std::ofstream("broken.png", std::ios::binary) << "not a picture at all";
    const std::string pictures[] = {"", "broken.png", "no_such_picture.jpg"};
    for (const std::string& picture : pictures) {
        LogCapture log("missing_picture_log.txt");
        const Driven run = showAndDrive(choicesFor(false), picture, [](const std::string& window) {
            const auto g = xtool::geometry(window);
            const bool grabbed = xtool::grab(g.at("X"), g.at("Y"), g.at("WIDTH"), g.at("HEIGHT"), "plain.png");
            if (!xtool::focusAndType(window, "Return")) return std::string("could not type");
            return grabbed ? std::string() : std::string("could not grab the screen");
        });
        ASSERT_EQ(run.helperError, "") << picture;
        EXPECT_EQ(run.outcome, DialogOutcome::ok) << picture;
        const Regions regions = findRegions("plain.png");
        ASSERT_TRUE(regions.loaded) << picture;
        EXPECT_EQ(regions.black.width(), 186) << picture;
        EXPECT_EQ(regions.black.height(), 179) << picture;
        EXPECT_EQ(regions.black.count, 186L * 179L) << picture;  // solid, and nothing else that dark

        const auto messages = log.messages();
        if (picture.empty()) {
            EXPECT_TRUE(messages.empty()) << picture;
        } else {
            ASSERT_EQ(messages.size(), 1u) << picture;
            EXPECT_EQ(messages[0].rfind("could not load the dialog picture " + picture + ": ", 0), 0u) << messages[0];
        }
    }
}
