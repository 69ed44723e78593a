// The status line's halves and fields, and the ruler's margin marks and tab stops.
#include "screen/status.h"

#include <gtest/gtest.h>

#include <string>

#include "files/files.h"
#include "screen/menustate.h"
#include "screen/screen.h"
#include "screen/testkit/screenfixture.h"
#include "screen/testkit/screenshot.h"
#include "settings/macros.h"

namespace {
// Gives each test a window on rows 2 to 25 over a single empty line, so the ruler of w lands on
// row 2.
class StatusTest : public ScreenFixture {
 protected:
  Pwindesc w = nullptr;
  void SetUp() override {
    ScreenFixture::SetUp();
    w = OpenWindow(2, 25, {""});
    statcolor = 0x0300;  // so the file area and the counters differ from the "F10:MENU" head
  }
};

// s may hold at most 40 characters: a longer one would wrap the unsigned count, and the string
// constructor would throw.
std::string Pad40(const std::string& s) { return s + std::string(40 - s.size(), ' '); }

TEST_F(StatusTest, FileNameHalf) {
  struct Case {
    const char* name;
    std::string file;
    bool recording;
    std::string shown;
    char attr;
  };
  std::string longPath = "/home/user/" + std::string(49, 'd');  // 60 characters
  // "File: " takes 6 columns, so a 34-character name fills the 40 exactly and stays whole, while
  // the 60-character path makes 66 and is cut to 37 plus "...".
  for (const Case& c : {
           Case{"no name", "", false, "File: <None>", '3'},
           Case{"short", "/tmp/notes.txt", false, "File: /tmp/notes.txt", '3'},
           Case{"long", longPath, false, ("File: " + longPath).substr(0, 37) + "...", '3'},
           Case{"exactly 40", std::string(34, 'x'), false, "File: " + std::string(34, 'x'), '3'},
           Case{"recording", "/tmp/notes.txt", true, "      Recording Macro: Alt-M to end", 'r'},
       }) {
    WorkFilename = c.file;
    recording = c.recording;
    DispFileName();
    EXPECT_TRUE(RowsMatch(VideoText(1, 1, 1, 40), {Pad40(c.shown)})) << c.name;
    EXPECT_TRUE(RowsMatch(VideoAttrs(1, 1, 1, 40), {std::string(40, c.attr)})) << c.name;
    EXPECT_TRUE(RowsMatch(ScreenText(1, 1, 1, 40), {Pad40(c.shown)})) << c.name;
  }
}

TEST_F(StatusTest, RightHalfHeadIndicatorsAndCounters) {
  struct Case {
    const char* name;
    bool zoomed;
    int window;
    uint8_t keyFlags;
    bool ww;
    int64_t page, line;
    int col;
    const char* shown;
    const char* attrs;
  };
  // The cases share one statusline whose fields are overwritten in place, so each also checks that
  // the text of the one before is gone: CL and WW of the third are blank in the fourth. Numbers
  // too long for their field keep the leading digits: page 1000 in 3 columns gives 100.
  for (const Case& c : {
           Case{"start", false, 1, 0, false, 1, 1, 1, "F10:MENU          Pg   1 Ln    1 Col   1",
                "EEEEEEEE33333333333333333333333333333333"},
           Case{"zoomed in window 2", true, 2, 0, false, 1, 1, 1,
                " ZOOM 2           Pg   1 Ln    1 Col   1",
                "rrrrrrrr33333333333333333333333333333333"},
           Case{"caps and word wrap", false, 1, KbdFlagCapsLock, true, 12, 345, 67,
                "F10:MENU CL WW    Pg  12 Ln  345 Col  67",
                "EEEEEEEE33333333333333333333333333333333"},
           Case{"num lock only", false, 1, KbdFlagNumLock, false, 1, 1, 1,
                "F10:MENU       NL Pg   1 Ln    1 Col   1",
                "EEEEEEEE33333333333333333333333333333333"},
           Case{"fields overflow", false, 1, 0, false, 1000, 123456, 256,
                "F10:MENU          Pg 100 Ln12345 Col 256",
                "EEEEEEEE33333333333333333333333333333333"},
       }) {
    zoom = c.zoomed;
    CurrWindow = c.window;
    console.keyFlags = c.keyFlags;
    w->WW = c.ww;
    pagenumber = c.page;
    w->Clineno = c.line;
    w->Colno = c.col;
    Userstatusline(w);
    EXPECT_TRUE(RowsMatch(VideoText(1, 1, 41, 80), {c.shown})) << c.name;
    EXPECT_TRUE(RowsMatch(VideoAttrs(1, 1, 41, 80), {c.attrs})) << c.name;
    EXPECT_EQ(statusline, c.shown) << c.name;
  }
  EXPECT_TRUE(VideoMatchesScreen(1, 1));
}

TEST_F(StatusTest, StatusLineClearsBitSevenOfTheRightHalf) {
  // No field written by Userstatusline covers position 19, so this byte survives until the row is
  // drawn. 0xD0 without bit 7 is 0x50, 'P', in screen column 40 + 19 = 59.
  statusline[18] = char(0xD0);  // position 19, the 'P' of "Pg", with bit 7 set
  Userstatusline(w);
  EXPECT_EQ(VideoCell(1, 59).Ch, 'P');
  EXPECT_EQ(VideoText(1, 1, 41, 48)[0], "F10:MENU");
}

// The ruler row as "L10 T17 ... R65": each mark with its screen column, left to right.
std::string Marks(int row) {
  std::string out;
  for (int k = 1; k <= VideoCols; ++k) {
    uint8_t ch = VideoCell(row, k).Ch;
    // 0xC4 is the plain line under the marks. An empty result therefore means a bare line was
    // drawn; the zero cells of an undrawn row would be listed.
    if (ch == 0xC4) continue;
    char mark = ch == 0xC2 ? 'T' : char(ch);
    out += (out.empty() ? "" : " ") + std::string(1, mark) + std::to_string(k);
  }
  return out;
}

TEST_F(StatusTest, RulerMarksMarginsAndTabStops) {
  struct Case {
    int lmargin, rmargin, leftedge, tab;
    const char* marks;
  };
  // With margins 10 and 65, Leftedge 20 and Tab 8, the stops run 9, 17, 25: 25 is the first past
  // the left edge and shows in column 25 - 20 + 1 = 6. 'L' is off the view, and the stop in column
  // 46 gives way to 'R'.
  for (const Case& c : {
           Case{10, 65, 1, 8, "L10 T17 T25 T33 T41 T49 T57 R65"},
           Case{1, 80, 1, 8, "L1 T9 T17 T25 T33 T41 T49 T57 T65 T73 R80"},
           Case{9, 40, 1, 8, "L9 T17 T25 T33 R40"},  // the stop on the left margin is skipped
           Case{10, 65, 20, 8, "T6 T14 T22 T30 T38 R46"},
           Case{1, 100, 1, 10, "L1 T11 T21 T31 T41 T51 T61 T71"},
           Case{5, 30, 1, 0, "L5 R30"},
           Case{10, 65, 70, 8, ""},  // the view starts right of the right margin
       }) {
    w->Lmargin = c.lmargin;
    w->Rmargin = c.rmargin;
    w->Leftedge = c.leftedge;
    rulerline(c.tab);
    EXPECT_EQ(Marks(2), c.marks) << "L " << c.lmargin << " R " << c.rmargin << " E "
                                 << c.leftedge << " tab " << c.tab;
  }
  EXPECT_TRUE(RowsMatch(VideoAttrs(2, 2), {std::string(80, 'E')}));
  EXPECT_TRUE(VideoMatchesScreen(2, 2));
}

// With flag word 0 the row writer would clear bit 7 and show 0xC4 as 0x44, 'D'. rulerline passes 1
// instead of Flags, so the line characters survive these settings.
TEST_F(StatusTest, RulerOffPlainLineKeepsLineCharactersWithGraphicsOff) {
  w->Lmargin = 5;
  ruler = false;
  Graphics = false;
  Flags = 0;
  rulerline(8);
  EXPECT_EQ(Marks(2), "");
  EXPECT_EQ(VideoText(2, 2, 1, 3)[0], "───");
}

TEST_F(StatusTest, RulerIsLeftAloneWhileTheMenuIsOpen) {
  pulldown = true;
  rulerline(8);
  // A zero cell means nothing was drawn there since SetUp.
  EXPECT_EQ(VideoCell(2, 1).Ch, 0);
}

// The two windows overlap on rows 14 to 25, which does not matter here: rulerline takes only the
// header row from Curwin.
TEST_F(StatusTest, OnlyTheCurrentWindowsHeaderRowIsDrawn) {
  Pwindesc lower = OpenWindow(14, 25, {""});
  Curwin = lower;
  rulerline(8);
  EXPECT_EQ(VideoCell(2, 1).Ch, 0);
  EXPECT_EQ(VideoCell(14, 1).Ch, 'L');
}
}  // namespace
