// The poem disk's states, switches, keys and scrolling, driven by a hand-moved clock.
#include <algorithm>

#include "poem_disk_fixture.h"

using namespace poemtest;
using poemdisk::DiskState;
using poemdisk::PoetryDisk;
namespace vk = platform::vk;

namespace {

// Matches whole lines exactly, not substrings, so log lines are compared as written.
bool hasLine(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

}  // namespace

TEST_F(PoemDiskTest, ConstructionReadsPoemsAndSongsThenStartsTheFirstSong) {
    // Song files are never written here, so requesting the first song logs that its stream cannot
    // be loaded. The disk still reads both poems, keeps all three songs and starts on the title
    // card.
    makeDisk(twoPoemScript());
    const auto lines = log.messages();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "initializing poem disk");
    EXPECT_TRUE(hasLine(lines, "reading text data/poems/long.txt"));
    EXPECT_TRUE(hasLine(lines, "requesting song Song A with filename a.ogg"));
    EXPECT_TRUE(hasLine(lines, "Cannot load sound stream data/audio/a.ogg"));
    ASSERT_EQ(disk->poems().size(), 2u);
    EXPECT_EQ(disk->poems()[0]->title(), "Long Poem");
    EXPECT_EQ(disk->poems()[0]->lines().size(), 40u);
    EXPECT_EQ(disk->poems()[1]->lines()[3], "line 4");  // case and text kept
    EXPECT_EQ(disk->jukebox().songs().size(), 3u);
    EXPECT_FALSE(disk->isReady());
    EXPECT_TRUE(disk->keepRunning());
    EXPECT_EQ(disk->state(), DiskState::title);
}

TEST_F(PoemDiskTest, TitleCardGivesWayToTheMenuAfterThreeSecondsWithHalfSecondFades) {
    makeDisk(twoPoemScript());
    // This is 149 frames of 20 ms, just under three seconds, so the title card is still fully
    // faded in and no switch has begun.
    advance(2980);
    EXPECT_EQ(disk->state(), DiskState::title);
    EXPECT_FALSE(disk->switching());
    EXPECT_FLOAT_EQ(disk->fadeIn(), 1.0f);
    // At 3020 ms the menu is requested, but title stays the state, since a switch first fades the
    // old state out.
    advance(40);
    EXPECT_EQ(disk->requestedState(), DiskState::menu);
    EXPECT_EQ(disk->state(), DiskState::title);  // the old card fades out first
    // 260 ms into the switch the fade is near its middle, which fits a half-second fade-out.
    advance(260);
    EXPECT_EQ(disk->state(), DiskState::title);
    EXPECT_GT(disk->fade(), 0.4f);
    EXPECT_LT(disk->fade(), 0.6f);
    // Another 260 ms passes the end of the fade-out, so the state is now menu and its own time has
    // only just begun.
    advance(260);
    EXPECT_EQ(disk->state(), DiskState::menu);
    EXPECT_LT(disk->stateTime(), 40);
    EXPECT_LT(disk->fadeIn(), 0.1f);  // the menu fades in from nothing
    advance(500);
    EXPECT_FLOAT_EQ(disk->fadeIn(), 1.0f);
    EXPECT_FLOAT_EQ(disk->fade(), 1.0f);
}

TEST_F(PoemDiskTest, DigitsOpenPoemsOnlyWhenThePoemExistsAndOnlyOnceWhileSwitching) {
    makeDisk(twoPoemScript());
    reachMenu();

    // Digit 3 records index 2 (the digit minus one), but with only two poems it opens nothing and
    // starts no switch.
    press(vk::digit(3));  // two poems: nothing happens
    EXPECT_FALSE(disk->switching());
    EXPECT_EQ(disk->currentPoem(), nullptr);
    EXPECT_EQ(disk->currentIndex(), 2);
    advance(600);
    EXPECT_EQ(disk->state(), DiskState::menu);

    log.clear();
    press(vk::digit(2));
    advance(200);
    // This comes 200 ms into the switch to Short Poem, so the second digit is dropped and only one
    // switching line is logged.
    press(vk::digit(1));  // within the switch: ignored
    EXPECT_EQ(log.messages(), std::vector<std::string>{"switching to poem Short Poem"});
    advance(400);
    EXPECT_EQ(disk->state(), DiskState::poem);
    ASSERT_NE(disk->currentPoem(), nullptr);
    EXPECT_EQ(disk->currentPoem()->title(), "Short Poem");
    EXPECT_EQ(disk->currentIndex(), 1);
}

TEST_F(PoemDiskTest, EscapeLeadsBackToTheMenuAndEndsTheDiskFromThere) {
    makeDisk(twoPoemScript());
    // Escape acts by state. On the title card it skips to the menu; in a poem it fades the view
    // out and returns to the menu; in the credits it returns to the menu; on the menu it ends the
    // disk.
    press(vk::Escape);  // title card: straight to the menu
    advance(600);
    EXPECT_EQ(disk->state(), DiskState::menu);

    openPoem(1);
    press(vk::Escape);
    EXPECT_TRUE(disk->currentPoem()->view().fadingOut());
    advance(600);
    EXPECT_EQ(disk->state(), DiskState::menu);
    EXPECT_EQ(disk->currentPoem(), nullptr);

    press(vk::letter('C'));
    advance(600);
    EXPECT_EQ(disk->state(), DiskState::credits);
    press(vk::Escape);
    advance(600);
    EXPECT_EQ(disk->state(), DiskState::menu);
    EXPECT_TRUE(disk->keepRunning());
    press(vk::Escape);
    EXPECT_FALSE(disk->keepRunning());
}

TEST_F(PoemDiskTest, LettersAskTheJukeboxForSongsAndCAlsoOpensTheCredits) {
    makeDisk(twoPoemScript());
    reachMenu();
    log.clear();
    // Letters map to song indices from A = 0. C asks for song index 2 and, on the menu, also
    // requests the credits state.
    press(vk::letter('C'));
    EXPECT_EQ(disk->requestedState(), DiskState::credits);
    EXPECT_TRUE(hasLine(log.messages(), "requesting song Song C with filename c.ogg"));

    log.clear();
    // Z is index 25, far past the last song, so it is logged as invalid and clamped to Song C.
    press(vk::letter('Z'));  // clamped to the last song
    EXPECT_EQ(log.messages()[0], "trying to request a song with invalid index 25");
    EXPECT_EQ(log.messages()[1], "requesting song Song C with filename c.ogg");
}

// At a few frames a second several keys fall between two frames: each is taken once, in the
// order pressed, not in the order of the key codes.
TEST_F(PoemDiskTest, KeysPressedBetweenTwoFramesCountInTheOrderPressed) {
    makeDisk(twoPoemScript());
    reachMenu();
    log.clear();
    // Both digits come in one frame. 2 starts the switch to Short Poem, and 1, handled after it,
    // falls within that switch and is dropped; taking keys by code order would have handled 1
    // first.
    press({vk::digit(2), vk::digit(1)});
    EXPECT_EQ(log.messages(), std::vector<std::string>{"switching to poem Short Poem"});

    log.clear();
    // B and A in one frame both reach the jukebox, B first, as pressed.
    press({vk::letter('B'), vk::letter('A')});
    std::vector<std::string> requests;
    for (const std::string& line : log.messages()) {
        if (line.rfind("requesting song ", 0) == 0) requests.push_back(line);
    }
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_NE(requests[0].find("Song B"), std::string::npos) << requests[0];
    EXPECT_NE(requests[1].find("Song A"), std::string::npos) << requests[1];
}

TEST_F(PoemDiskTest, ScrollingStopsAtAQuarterUnitPerLineWithTheThumbAtTheBottom) {
    makeDisk(twoPoemScript());
    reachMenu();
    openPoem(1);
    const poemdisk::PoemView& view = disk->currentPoem()->view();
    // The scroll range is a quarter unit per line, from 0 down to -10 for the 40-line Long Poem,
    // and scrollFraction is the target's share of that range.
    EXPECT_FLOAT_EQ(view.scrollFraction(), 0.0f);

    press(vk::PageDown);
    // PageDown moves the target 6 units down: -6 out of -10 gives a fraction of 0.6.
    EXPECT_FLOAT_EQ(view.scrollTarget(), -6.0f);
    EXPECT_FLOAT_EQ(view.scrollFraction(), 0.6f);
    advance(2000);  // the camera has nearly arrived
    EXPECT_NEAR(view.scroll(), -6.0f, 0.01f);
    // The eye sits 2 units below the scroll, so at -6 it is at -8.
    EXPECT_NEAR(view.eye().y, -2.0f - 6.0f, 0.01f);

    press(vk::Space);
    press(vk::PageDown);
    // Whatever Space adds, PageDown from -6 would pass -10, so the target stops at the bottom.
    EXPECT_FLOAT_EQ(view.scrollTarget(), -10.0f);  // 40 lines: 0 to -10
    EXPECT_FLOAT_EQ(view.scrollFraction(), 1.0f);

    advance(2000);
    press(vk::PageUp);
    // PageUp from -10 raises the target 6 units, to -4.
    EXPECT_NEAR(view.scrollTarget(), -4.0f, 0.01f);
    press(vk::Backspace);
    advance(2000);
    press(vk::PageUp);
    // After Backspace and another PageUp, the target is clamped at the top, 0.
    EXPECT_FLOAT_EQ(view.scrollTarget(), 0.0f);
    EXPECT_FLOAT_EQ(view.scrollFraction(), 0.0f);
}

TEST_F(PoemDiskTest, HeldArrowsScrollEveryFrameFromTheCurrentPosition) {
    makeDisk(twoPoemScript());
    reachMenu();
    openPoem(1);
    const poemdisk::PoemView& view = disk->currentPoem()->view();
    platform::InputState& input = system.window()->input();
    input.beginMessageStep();
    input.keyPressed(vk::Down);
    disk->handleKeys();
    // A fresh Down press moves the target half a unit below the current scroll.
    EXPECT_FLOAT_EQ(view.scrollTarget(), -0.5f);
    input.beginMessageStep();  // still held, no new press
    // With Down still held and no frame passed, handling keys again gives the same target.
    disk->handleKeys();
    // From where the camera is (still at the top), not from the previous target.
    EXPECT_FLOAT_EQ(view.scrollTarget(), -0.5f);
    advance(20);
    disk->handleKeys();
    // After one 20 ms frame the camera has moved down, so the held key now puts the target further
    // down.
    EXPECT_LT(view.scrollTarget(), -0.5f);
    input.keyReleased(vk::Down);
}

TEST_F(PoemDiskTest, TheFlyInBringsTheCameraFromFourUnitsBackToRest) {
    makeDisk(twoPoemScript());
    reachMenu();
    press(vk::digit(1));
    // By 520 ms the switch has ended and the fly-in is under way: the eye is still more than 3.5
    // units behind its resting depth of 10.
    advance(520);  // the switch ends; the first steps of the poem follow
    const poemdisk::PoemView& view = disk->currentPoem()->view();
    ASSERT_TRUE(view.fadingIn());
    EXPECT_GT(view.eye().z, 13.5f);
    EXPECT_NEAR(view.centre().y, -1.5f, 1e-4f);
    // 1100 ms more ends the fly-in: the eye rests at depth 10 and the view is fully opaque.
    advance(1100);
    EXPECT_FALSE(view.fadingIn());
    EXPECT_NEAR(view.eye().z, 10.0f, 1e-4f);
    EXPECT_FLOAT_EQ(view.alpha(), 1.0f);
}

TEST_F(PoemDiskTest, F1ReloadsTheScriptAndKeepsTheCurrentPoem) {
    makeDisk(twoPoemScript());
    reachMenu();
    openPoem(2);
    // The open poem's file is rewritten with 7 lines, so the reloaded text can be told from the
    // old 4-line text.
    writeFile("data/poems/short.txt", numberedLines(7));
    press(vk::F1);
    ASSERT_EQ(disk->poems().size(), 2u);
    ASSERT_NE(disk->currentPoem(), nullptr);
    // After F1 the current poem points into the new list at the same index and carries the new
    // text, while the state stays poem.
    EXPECT_EQ(disk->currentPoem(), disk->poems()[1].get());
    EXPECT_EQ(disk->currentPoem()->lines().size(), 7u);
    EXPECT_EQ(disk->state(), DiskState::poem);
    advance(100);  // the new view is stepped like the old one
    EXPECT_GT(disk->currentPoem()->view().alpha(), 0.0f);
}

// Missing, empty, binary and one-long-line files; a script without poems; no song files: the
// disk reads what it can and its menu, credits and Escape still work.
TEST_F(PoemDiskTest, BadPoemFilesAndEmptyScriptsLeaveTheDiskUsable) {
    // 4096 bytes stepping by 131 through every byte value, zeros included; the same bytes serve as
    // a poem and as an undecodable song.
    std::string binary(4096, '\0');
    for (std::size_t i = 0; i < binary.size(); ++i) binary[i] = static_cast<char>((i * 131) % 256);
    writeFile("data/poems/empty.txt", "");
    writeFile("data/poems/binary.txt", binary);
    // A single line of 200000 characters, with no line breaks.
    writeFile("data/poems/wide.txt", std::string(200000, 'w'));
    writeFile("data/audio/garbage.ogg", binary);
    struct Case {
        std::string script;
        std::size_t poems;
        bool undecodableSong;
    };
    // All four bad poem files are kept as poems. A script with only an undecodable song gives no
    // poems and an FMOD error line; an empty script gives neither.
    const Case cases[] = {
        {poemBlock("missing.txt", "Missing") + poemBlock("empty.txt", "Empty") + poemBlock("binary.txt", "Binary") +
             poemBlock("wide.txt", "Wide"),
         4, false},
        {songBlock("garbage.ogg", "Only Song"), 0, true},
        {"", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        log.clear();
        // makeDisk replaces the previous case's disk, while the clock goes on from where the
        // earlier case left it.
        makeDisk(c.script);
        ASSERT_EQ(disk->poems().size(), c.poems);
        const auto lines = log.messages();
        EXPECT_EQ(std::any_of(lines.begin(), lines.end(),
                              [](const std::string& l) { return l.rfind("Jukebox init error: FMOD error! (", 0) == 0; }),
                  c.undecodableSong);
        reachMenu();
        for (std::size_t i = 0; i < c.poems; ++i) {
            press(vk::digit(static_cast<int>(i) + 1));
            advance(600);
            ASSERT_EQ(disk->state(), DiskState::poem);
            // PageDown and Down in the same frame make even poems with no lines, or one very long
            // line, go through scrolling.
            press({vk::PageDown, vk::Down});
            advance(100);
            press(vk::Escape);
            advance(600);
            ASSERT_EQ(disk->state(), DiskState::menu);
        }
        press(vk::letter('C'));
        advance(600);
        EXPECT_EQ(disk->state(), DiskState::credits);
        press(vk::Escape);
        advance(600);
        press(vk::Escape);
        // From the menu, Escape ends the disk, whatever the script held.
        EXPECT_FALSE(disk->keepRunning());
    }
    makeDisk(poemBlock("missing.txt", "Missing"));
    // The missing file is logged with no space before "for reading", exactly as matched here.
    EXPECT_TRUE(hasLine(log.messages(), "Could not open file data/poems/missing.txtfor reading"));
    // No lines: no scroll range, and the thumb stays at the top.
    poemdisk::PoemView& view = disk->poems()[0]->view();
    // A scroll of -6 is clamped to the top, because zero lines at a quarter unit each leave 0 as
    // the only target.
    view.scrollBy(-6.0f);
    EXPECT_FLOAT_EQ(view.scrollTarget(), 0.0f);
    EXPECT_FLOAT_EQ(view.scrollFraction(), 0.0f);
}
