// Where the reload notice goes while the GUI is shown: into free room, never over a window,
// wrapped to the room it gets, and cut with a count when it does not fit.
#include <gtest/gtest.h>

#include "gui/notice_box.h"
#include "gui_fixture.h"

using namespace guitest;
using demogui::NoticeLayout;
using demogui::WindowRect;

namespace {

bool overlaps(const WindowRect& a, const WindowRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

class NoticeTest : public GuiTest {};

TEST_F(NoticeTest, TheNoticeGoesWhereNoWindowIsAndShowsWhatFits) {
    const std::vector<std::string> lines = {"reload: 2 problems (details in log.txt)", "line 12: syntax error",
                                            "shader glow.fs: 0:3(5): error: syntax error, unexpected IDENTIFIER"};
    // The three views' windows on a 640 x 480 screen, as the manager places them.
    const std::vector<std::vector<WindowRect>> views = {
        {{0, 300, 640, 250}, {20, 35, 140, 72}, {20, 120, 150, 70}, {440, 35, 170, 116}},
        {{0, 100, 640, 550}},
        {{20, 35, 140, 72}, {20, 120, 150, 70}, {440, 35, 170, 116}, {180, 35, 250, 425}},
    };
    for (std::size_t v = 0; v < views.size(); ++v) {
        const NoticeLayout notice = demogui::layoutNotice(lines, views[v], kScreenWidth, kScreenHeight);
        ASSERT_FALSE(notice.lines.empty()) << "view " << v + 1;
        const WindowRect& box = notice.box;
        EXPECT_GE(box.x, 0);
        EXPECT_GE(box.y, 0);
        EXPECT_LE(box.x + box.width, kScreenWidth);
        EXPECT_LE(box.y + box.height, kScreenHeight);
        for (const WindowRect& window : views[v]) EXPECT_FALSE(overlaps(box, window)) << "view " << v + 1;
        for (const std::string& line : notice.lines) EXPECT_LE(demogui::textWidth(line), box.width);
        EXPECT_GE(box.height, static_cast<int>(notice.lines.size()) * kRow);
        // The first line, what the reload found, is always there from its start.
        EXPECT_EQ(notice.lines.front().rfind("reload:", 0), 0u) << "view " << v + 1;
    }
    // In view 1, between the small windows and the strip, there is room for every line.
    const NoticeLayout first = demogui::layoutNotice(lines, views[0], kScreenWidth, kScreenHeight);
    EXPECT_LE(first.box.y + first.box.height, 300);
    EXPECT_EQ(first.lines.back().find("more lines"), std::string::npos);
}

TEST_F(NoticeTest, WhatDoesNotFitIsCountedInALastLineAndNoRoomMeansNoBox) {
    std::vector<std::string> many;
    for (int i = 0; i < 30; ++i) many.push_back("line " + std::to_string(i) + ": syntax error");
    // Free room only in a band 10 rows high at the top.
    const NoticeLayout notice =
        demogui::layoutNotice(many, {{0, 10 * kRow + 8, kScreenWidth, kScreenHeight}}, kScreenWidth, kScreenHeight);
    ASSERT_FALSE(notice.lines.empty());
    EXPECT_LT(notice.lines.size(), many.size());
    EXPECT_EQ(notice.lines.back(), "(" + std::to_string(many.size() - notice.lines.size() + 1) + " more lines in log.txt)");
    EXPECT_EQ(notice.lines.front(), "line 0: syntax error");

    const NoticeLayout none = demogui::layoutNotice(many, {{0, 0, kScreenWidth, kScreenHeight}}, kScreenWidth, kScreenHeight);
    EXPECT_TRUE(none.lines.empty());
    EXPECT_TRUE(demogui::layoutNotice({}, {}, kScreenWidth, kScreenHeight).lines.empty());
}

}  // namespace
