// The alvesund program end to end on a private X server: the real production's script and poems,
// keys sent with xdotool or replayed from the bundled tour, and the states told apart in the
// captured frames.
#include <algorithm>
#include <filesystem>
#include <optional>

#include "support/program_run.h"
#include "support/png_reader.h"

using namespace e2e;
namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

std::string alvesundProgram() { return std::string(ENGINE_BINARY_DIR) + "/alvesund"; }

// The production's script and poems, with its generated fonts and songs linked in.
void copyProduction() {
    const fs::path source = fs::path(ENGINE_SOURCE_DIR) / "alvesund" / "data";
    fs::remove_all("data");
    fs::create_directories("data");
    fs::copy_file(source / "script.txt", "data/script.txt");
    fs::copy(source / "poems", "data/poems");
    for (const char* generated : {"fonts", "graphics", "audio"}) {
        if (fs::exists(source / generated)) fs::create_directory_symlink(source / generated, fs::path("data") / generated);
    }
}

// A capture every 200 ms of disk time for two minutes.
std::string captureTimes() {
    std::string times;
    for (int t = 0; t <= 120000; t += 200) times += (times.empty() ? "" : ",") + std::to_string(t);
    return times;
}

// What a frame shows, read from where each card puts its text.
struct Look {
    bool scrollBar = false;  // the poem view's bar at the right edge
    int thumbTop = -1;       // first row of the thumb (brighter than the bar), -1 without one
    int firstLitColumn = -1;
};

int brightness(const DecodedPng& png, int x, int y) {
    const auto p = png.at(x, y);
    return std::max({p[0], p[1], p[2]});
}

Look look(const DecodedPng& png) {
    Look result;
    const int barX = static_cast<int>(0.945f * kWidth);
    int darkest = 255;
    for (int y = 0; y < png.height; ++y) darkest = std::min(darkest, brightness(png, barX, y));
    result.scrollBar = brightness(png, barX, kHeight / 2) > 10 || darkest > 10;
    int brightest = 0;
    for (int y = 0; y < png.height; ++y) brightest = std::max(brightest, brightness(png, barX, y));
    for (int y = 0; y < png.height && brightest > 20; ++y) {
        if (brightness(png, barX, y) == brightest) {
            result.thumbTop = y;
            break;
        }
    }
    for (int x = 0; x < barX - 4 && result.firstLitColumn < 0; ++x) {
        for (int y = 0; y < png.height; ++y) {
            if (brightness(png, x, y) > 100) {
                result.firstLitColumn = x;
                break;
            }
        }
    }
    return result;
}

// The newest complete capture (the very newest may still be being written).
std::optional<DecodedPng> latestFrame() {
    std::vector<std::string> files;
    if (!fs::exists("shots")) return std::nullopt;
    for (const auto& entry : fs::directory_iterator("shots")) files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    if (files.size() < 2) return std::nullopt;
    DecodedPng png = readPng(files[files.size() - 2]);
    if (!png.ok()) return std::nullopt;
    return png;
}

// Waits until the newest frames show what the predicate wants.
template <typename Want>
std::optional<Look> waitForLook(Want want, std::chrono::seconds limit = std::chrono::seconds(30)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (const auto png = latestFrame()) {
            const Look l = look(*png);
            if (want(l)) return l;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return std::nullopt;
}

}  // namespace

TEST(AlvesundE2E, TitleMenuPoemScrollCreditsAndOutWithTheKeys) {
    copyProduction();
    fs::remove_all("shots");
    PrivateDisplay display;
    ASSERT_FALSE(display.name().empty());
    Child child(alvesundProgram(),
                {"--windowed", "--size", std::to_string(kWidth) + "x" + std::to_string(kHeight), "--samples", "0",
                 "--step", "20", "--capture", "shots", "--capture-times", captureTimes()},
                {{"DISPLAY", display.name()}, {"SDL_AUDIODRIVER", "dummy"}});

    // Title card (text from x 150 of the cards' 1280 wide design), then the menu on its own after
    // 3 s (text from x 100): at 320x240 the cards are drawn at a quarter of their design size.
    ASSERT_TRUE(waitForLook([](const Look& l) { return l.firstLitColumn >= 34 && l.firstLitColumn < 41; }));
    ASSERT_TRUE(waitForLook([](const Look& l) { return l.firstLitColumn >= 22 && l.firstLitColumn < 29; }));

    focusDemoWindow(display);
    xdotool(display, "key 1");
    ASSERT_TRUE(waitForLog("switching to poem The Harbour Lamps"));
    const auto poem = waitForLook([](const Look& l) { return l.scrollBar && l.thumbTop >= 0 && l.firstLitColumn >= 0; });
    ASSERT_TRUE(poem) << "the poem's text and scroll bar never showed";

    xdotool(display, "key Next");  // Page Down
    const int topBefore = poem->thumbTop;
    ASSERT_TRUE(waitForLook([topBefore](const Look& l) { return l.scrollBar && l.thumbTop > topBefore + 20; }))
        << "Page Down did not move the thumb";

    xdotool(display, "key Escape");
    ASSERT_TRUE(waitForLook([](const Look& l) { return !l.scrollBar && l.firstLitColumn >= 22 && l.firstLitColumn < 29; }));

    xdotool(display, "key c");
    ASSERT_TRUE(waitForLog("requesting song Gull Run with filename gull_run.ogg"));
    ASSERT_TRUE(waitForLook([](const Look& l) { return l.firstLitColumn >= 34 && l.firstLitColumn < 41; }));

    xdotool(display, "key Escape");
    ASSERT_TRUE(waitForLook([](const Look& l) { return l.firstLitColumn >= 22 && l.firstLitColumn < 29; }));
    xdotool(display, "key Escape");
    ASSERT_EQ(child.wait(), 0);

    const auto messages = withoutExitReports(logMessages());
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), "poem disk quitting..");
    EXPECT_NE(std::find(messages.begin(), messages.end(), "initializing poem disk"), messages.end());
}

// The bundled tour (alvesund/tour.input, what play.sh replays without a display) in a stepped run:
// it must end the program by itself, and on its way open and scroll a poem, change the song and
// show the credits. Frames are captured at moments between the tour's keys.
TEST(AlvesundE2E, TheBundledTourEndsTheProgramAfterAPoemASongAndTheCredits) {
    copyProduction();
    fs::copy_file(fs::path(ENGINE_SOURCE_DIR) / "alvesund" / "tour.input", "tour.input",
                  fs::copy_options::overwrite_existing);
    fs::remove_all("shots");
    PrivateDisplay display;
    ASSERT_FALSE(display.name().empty());
    // The menu; The Keeper opened, after one Page Down, after two and the held Down arrow; the
    // menu again; the credits; the menu once more before the last Escape.
    const std::vector<int> times = {4000, 7000, 9000, 13500, 18500, 22000, 26000};
    std::string timeList;
    for (int t : times) timeList += (timeList.empty() ? "" : ",") + std::to_string(t);
    Child child(alvesundProgram(),
                {"--windowed", "--size", std::to_string(kWidth) + "x" + std::to_string(kHeight), "--samples", "0",
                 "--step", "20", "--input", "tour.input", "--capture", "shots", "--capture-times", timeList},
                {{"DISPLAY", display.name()}, {"SDL_AUDIODRIVER", "dummy"}});
    ASSERT_EQ(child.wait(std::chrono::seconds(180)), 0) << "the tour did not end the program";

    const auto messages = withoutExitReports(logMessages());
    const auto logged = [&messages](const std::string& line) {
        return std::find(messages.begin(), messages.end(), line) != messages.end();
    };
    EXPECT_TRUE(logged("switching to poem The Keeper"));
    EXPECT_TRUE(logged("requesting song Low Tide with filename low_tide.ogg"));
    EXPECT_TRUE(logged("requesting song Gull Run with filename gull_run.ogg"));  // C, with the credits
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), "poem disk quitting..");

    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator("shots")) files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    ASSERT_EQ(files.size(), times.size());
    std::vector<Look> looks;
    for (const std::string& file : files) {
        const DecodedPng png = readPng(file);
        ASSERT_TRUE(png.ok()) << file;
        looks.push_back(look(png));
    }
    const auto menu = [](const Look& l) { return !l.scrollBar && l.firstLitColumn >= 22 && l.firstLitColumn < 29; };
    const auto card = [](const Look& l) { return !l.scrollBar && l.firstLitColumn >= 34 && l.firstLitColumn < 41; };
    EXPECT_TRUE(menu(looks[0])) << "no menu before the tour's first key";
    for (int i : {1, 2, 3}) ASSERT_TRUE(looks[i].scrollBar && looks[i].thumbTop >= 0) << "no poem at " << times[i];
    EXPECT_GT(looks[2].thumbTop, looks[1].thumbTop + 20) << "Page Down did not scroll the poem";
    EXPECT_GT(looks[3].thumbTop, looks[2].thumbTop) << "Page Down and the Down arrow did not scroll further";
    EXPECT_TRUE(menu(looks[4])) << "Escape did not leave the poem for the menu";
    EXPECT_TRUE(card(looks[5])) << "C did not show the credits";
    EXPECT_TRUE(menu(looks[6])) << "Escape did not leave the credits for the menu";
}
