// What the reload notice shows and for how long, by the platform's millisecond clock.
#include <gtest/gtest.h>

#include "authoring/reload_notice.h"

using democore::ReloadNotice;
using Lines = std::vector<std::string>;

TEST(ReloadNotice, ProblemsStayUpLongerThanAConfirmation) {
    ReloadNotice notice;
    // Nothing has been reported yet, so there is nothing to show.
    EXPECT_TRUE(notice.linesAt(0).empty());
    notice.showReload({}, 1000);
    EXPECT_EQ(notice.linesAt(1000), Lines{"reloaded: no problems"});
    // The confirmation is still up one millisecond before kConfirmationMs has passed, and gone at
    // exactly kConfirmationMs.
    EXPECT_EQ(notice.linesAt(1000 + ReloadNotice::kConfirmationMs - 1), Lines{"reloaded: no problems"});
    EXPECT_TRUE(notice.linesAt(1000 + ReloadNotice::kConfirmationMs).empty());

    // Shown 0x100 ms before the 32-bit clock wraps. Reading at 0x100 is 0x100 - 0xFFFFFF00 = 0x200
    // ms later in unsigned arithmetic, well inside kTroubleMs.
    notice.showReload({"line 4: cannot parse float"}, 0xFFFFFF00u);  // across the clock's wrap
    const Lines problem{"reload: 1 problem (details in log.txt)", "  line 4: cannot parse float"};
    EXPECT_EQ(notice.linesAt(0x00000100u), problem);
    EXPECT_EQ(notice.linesAt(0xFFFFFF00u + ReloadNotice::kTroubleMs - 1), problem);
    EXPECT_TRUE(notice.linesAt(0xFFFFFF00u + ReloadNotice::kTroubleMs).empty());
}

TEST(ReloadNotice, ALongListIsCutWithACount) {
    ReloadNotice notice;
    Lines problems;
    for (int i = 1; i <= 14; ++i) problems.push_back("line " + std::to_string(i) + ": syntax error");
    notice.showReload(problems, 0);
    const Lines lines = notice.linesAt(1);
    // One header, kMaxProblems listed lines and one tail line. Since 4 of the 14 are left out, 10
    // are shown, for 12 lines in all.
    ASSERT_EQ(lines.size(), 1 + ReloadNotice::kMaxProblems + 1);
    EXPECT_EQ(lines.front(), "reload: 14 problems (details in log.txt)");
    EXPECT_EQ(lines[1], "  line 1: syntax error");
    EXPECT_EQ(lines.back(), "  ... and 4 more");
    // A later reload replaces the list.
    notice.showReload({}, 2);
    EXPECT_EQ(notice.linesAt(3), Lines{"reloaded: no problems"});
}
