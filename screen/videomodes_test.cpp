// The 25 and 43/50-line modes and zoom, driven through the editor's keys: which modes a
// terminal's height allows, how the windows are re-divided, where the cursor ends up, the
// fall-back when the terminal shrinks.
#include "screen/videomodes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commandloop/testkit/harness.h"
#include "files/files.h"
#include "screen/cursor.h"
#include "screen/screen.h"
#include "screen/testkit/screenshot.h"
#include "settings/settings.h"
#include "textstore/textstore.h"

namespace {
// Line i reads "line i", so the text found on a screen row tells which text line is shown there.
std::vector<std::string> Numbered(int n) {
  std::vector<std::string> lines;
  for (int i = 1; i <= n; ++i) lines.push_back("line " + std::to_string(i));
  return lines;
}

// compare cuts the range at the end of s, so a string shorter than the prefix is simply unequal.
bool StartsWith(const std::string& s, const std::string& prefix) {
  return s.compare(0, prefix.size(), prefix) == 0;
}

std::string Times(int n, const std::string& key) {
  std::string s;
  for (int i = 0; i < n; ++i) s += key;
  return s;
}

// Both ends are inclusive, and the first row is the window's ruler: 2..25 holds 23 text rows, 3 to
// 25. The defaulted comparison and the output operator below let EXPECT_EQ compare two of these
// and print them.
struct Rows {
  int first, last;
  bool operator==(const Rows&) const = default;
};

// A copy of the two rows, so a value taken before a toggle does not follow the window afterwards.
Rows RowsOf(Pwindesc w) { return {w->Firstlineno, w->Lastlineno}; }

std::ostream& operator<<(std::ostream& o, const Rows& r) {
  return o << r.first << ".." << r.last;
}

void StartOn(int termRows) {
  EditorStart start;
  start.termRows = termRows;
  StartEditor(start);
}

// The screen's image rows as the console shows them: the bottom of the window is the scroll
// bar's down arrow in column 80.
int DownArrowRow() {
  // The search runs upwards from the last row, so with two windows shown it finds the lower one's
  // arrow. Rows beyond Physcrrows are not looked at; 0 means no arrow.
  for (int r = Physcrrows; r >= 1; --r)
    if (VideoCell(r, 80).Ch == 0x19) return r;
  return 0;
}

TEST(VideoModes, TheTerminalsHeightDecidesTheTallMode) {
  // Both sides of the 50-row limit: 49 rows still give the 43-line mode, and 60 give no more than
  // 50.
  struct Case {
    int termRows, tallRows;
  } cases[] = {{43, 43}, {49, 43}, {50, 50}, {60, 50}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.termRows);
    StartOn(c.termRows);
    SetText(Numbered(100));
    Type("{Alt-E}");
    EXPECT_EQ(Physcrrows, c.tallRows);
    EXPECT_EQ(Defnorows, c.tallRows);
    EXPECT_EQ(TestConsole().screenRows, c.tallRows);
    EXPECT_TRUE(EgaIn43LineMode());
    EXPECT_EQ(RowsOf(Curwin), (Rows{2, c.tallRows}));
    EXPECT_EQ(DownArrowRow(), c.tallRows) << "the window is painted down to the last row";
    EXPECT_TRUE(StartsWith(VideoLine(c.tallRows), "line " + std::to_string(c.tallRows - 2) + " "));

    Type("{Alt-E}");
    EXPECT_EQ(Physcrrows, 25);
    EXPECT_EQ(Defnorows, 25);
    EXPECT_EQ(TestConsole().screenRows, 25);
    EXPECT_EQ(RowsOf(Curwin), (Rows{2, 25}));
    EXPECT_EQ(DownArrowRow(), 25);
  }
}

TEST(VideoModes, ATerminalWithoutTheRowsAnswersWithMessage219) {
  for (int rows : {24, 25, 42}) {
    SCOPED_TRACE(rows);
    StartOn(rows);
    // Taken from the running editor because it differs by terminal: 24 on the 24-row one and 25 on
    // the others, while Defnorows is 25 on all three.
    int physical = Physcrrows;
    // The message waits for its Esc, so the run has to stop there for row 1 to be read before the
    // answer wipes it.
    Keys("{Alt-E}");
    ASSERT_TRUE(RunUntilWait());
    EXPECT_TRUE(StartsWith(VideoLine(1), "EGA required for 43 line mode - Press ESC "));
    Type("{Esc}");
    EXPECT_EQ(Physcrrows, physical);
    EXPECT_EQ(Defnorows, 25);
    EXPECT_FALSE(EgaIn43LineMode());
    EXPECT_EQ(RowsOf(Curwin), (Rows{2, physical}));
  }
}

TEST(VideoModes, TwoWindowsAreReDividedAndTogglingTwiceRestoresThem) {
  // From 2..14 and 15..25, D1 = 12 puts the boundary at 14 + 12 = 26 and 15 + 12 = 27; with 43
  // rows D1 = 9 gives 23 and 24.
  struct Case {
    int termRows;
    Rows first, second;  // in the tall mode
  } cases[] = {
      {50, {2, 26}, {27, 50}},  // the first window gains 12 rows, the second 13
      {43, {2, 23}, {24, 43}},  // 9 and 9
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.termRows);
    StartOn(c.termRows);
    Type("{^O}o{Esc}");
    // The windows form a ring: with one window, Window1->Fwdlink is Window1 itself, and the checks
    // below would compare it with both layouts.
    ASSERT_TRUE(SecondWindow);
    Pwindesc first = Window1, second = Window1->Fwdlink;
    ASSERT_EQ(RowsOf(first), (Rows{2, 14}));
    ASSERT_EQ(RowsOf(second), (Rows{15, 25}));

    Type("{Alt-E}");
    EXPECT_EQ(RowsOf(first), c.first);
    EXPECT_EQ(RowsOf(second), c.second);
    EXPECT_EQ(VideoCell(c.second.first, 2).Ch, 0xC4) << "the second window's ruler moved";
    EXPECT_EQ(VideoCell(c.first.last, 80).Ch, 0x19) << "the first window painted to its bottom";

    Type("{Alt-E}");
    EXPECT_EQ(RowsOf(first), (Rows{2, 14}));
    EXPECT_EQ(RowsOf(second), (Rows{15, 25}));
    EXPECT_EQ(VideoCell(15, 2).Ch, 0xC4);
  }
}

TEST(VideoModes, ASingleWindowKeepsItsViewAndItsCursorMovesUp) {
  StartOn(50);
  Type("{Alt-E}");
  SetText(Numbered(100));
  Type(Times(39, "{Down}"));
  ASSERT_EQ(Curwin->Lineno, 40);
  Type("{Alt-E}");
  EXPECT_EQ(Curwin->Lineno, 23) << "the last text row of the 25-row window";
  EXPECT_EQ(TextLines()[0], "line 1");
  EXPECT_EQ(std::string(reinterpret_cast<char*>(Curwin->Topline->Txt + 1), 6), "line 1");
  EXPECT_EQ(std::string(reinterpret_cast<char*>(Curwin->Curline->Txt + 1), 7), "line 23");
  EXPECT_EQ(TestConsole().cursorRow, 25);
}

TEST(VideoModes, TwoWindowsScrollToKeepTheirCursorLines) {
  StartOn(50);
  Type("{Alt-E}{^O}o{Esc}");
  SetText(Numbered(100));
  Type(Times(19, "{Down}"));  // the second window: text rows 31..50
  Pwindesc second = Curwin;
  ASSERT_EQ(second->Lineno, 20);
  // The line's address is kept, so the check after the toggle proves it is the same line and not
  // merely the same row.
  Plinedesc cursorLine = second->Curline;
  // D2 = -25 gives D1 = -12, since the division truncates towards zero: the ruler goes from row 30
  // to 18. That leaves text rows 19..25, so the cursor line, twentieth before, becomes the seventh
  // and last.
  Type("{Alt-E}");
  EXPECT_EQ(RowsOf(second), (Rows{18, 25})) << "a window opened in 50-line mode has 20 rows";
  EXPECT_EQ(second->Curline, cursorLine) << "the text scrolled instead";
  EXPECT_EQ(second->Lineno, 7);
  EXPECT_EQ(TestConsole().cursorRow, 25);
}

TEST(VideoModes, CursorShapeFollowsTheModeAcrossToggles) {
  StartOn(50);
  Type("{Alt-E}");
  EXPECT_EQ(TestConsole().cursorShape, (topinsline << 8) | bottinsline);
  // Here the insert mode changes before the toggle, below after it: the shape must come from the
  // mode in force at the end, whichever came first.
  Type("{Ins}{Alt-E}");
  EXPECT_EQ(TestConsole().cursorShape, (topowline << 8) | bottowline);
  Type("{Alt-E}{Ins}");
  EXPECT_EQ(TestConsole().cursorShape, (topinsline << 8) | bottinsline);
}

TEST(VideoModes, AShrunkTerminalFallsBackToTheLargestModeThatFits) {
  StartOn(50);
  Type("{^O}o{Esc}{Alt-E}");
  Pwindesc first = Window1, second = Window1->Fwdlink;
  ASSERT_EQ(RowsOf(second), (Rows{27, 50}));

  // Each step starts from the layout the one before left, so their order matters. From 50 to 43
  // rows D2 = -7 and D1 = -3, moving the boundary from 26/27 to 23/24; from 25 to 24 D1 = 0, so
  // only the second window's bottom moves.
  struct Step {
    int termRows, mode, screenRows;
    Rows first, second;
  } steps[] = {
      {45, 43, 43, {2, 23}, {24, 43}},  // 50 no longer fits; 43 does
      {60, 43, 43, {2, 23}, {24, 43}},  // growing never switches by itself
      {30, 25, 25, {2, 14}, {15, 25}},
      {24, 25, 24, {2, 14}, {15, 24}},  // 25-line mode has 24 rows here
      {25, 25, 25, {2, 14}, {15, 25}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.termRows);
    TestConsole().termRows = s.termRows;
    TestConsole().resizePending = true;
    RunEditor();
    // The mode and the screen's rows are separate values: on 24 rows the mode stays 25 while
    // Physcrrows is 24.
    EXPECT_EQ(VideoModeRows, s.mode);
    EXPECT_EQ(Physcrrows, s.screenRows);
    EXPECT_EQ(TestConsole().screenRows, s.screenRows);
    EXPECT_EQ(RowsOf(first), s.first);
    EXPECT_EQ(RowsOf(second), s.second);
    EXPECT_EQ(DownArrowRow(), s.screenRows);
  }
}

TEST(VideoModes, LosingTheTwentyFifthRowScrollsTheWindow) {
  StartEditor();
  SetText(Numbered(30));
  Type(Times(22, "{Down}"));
  ASSERT_EQ(Curwin->Lineno, 23);
  Plinedesc cursorLine = Curwin->Curline;
  TestConsole().termRows = 24;
  TestConsole().resizePending = true;
  RunEditor();
  EXPECT_EQ(Curwin->Curline, cursorLine);
  EXPECT_EQ(Curwin->Lineno, 22);
  EXPECT_TRUE(StartsWith(VideoLine(24), "line 23 "));
}

// ---- Zoom -----------------------------------------------------------------------------------

TEST(Zoom, OneOfTwoWindowsTakesTheScreenAndGivesItBack) {
  StartEditor();
  SetText({"top text"});
  Type("{^O}o{Esc}");
  SetText({"bottom text"});
  Pwindesc first = Window1, second = Window1->Fwdlink;

  Type("{Alt-Z}");
  EXPECT_TRUE(zoom);
  EXPECT_EQ(RowsOf(first), (Rows{2, 25}));
  EXPECT_EQ(RowsOf(second), (Rows{2, 25}));
  EXPECT_TRUE(StartsWith(VideoLine(3), "bottom text"));
  // Columns 41 to 48 of the status line hold the zoom mark with the current window's number, and
  // F10:MENU when not zoomed.
  EXPECT_EQ(VideoLine(1).substr(40, 8), " ZOOM 2 ");
  EXPECT_EQ(VideoCell(25, 80).Ch, 0x19);

  Type("{Alt-W}");
  EXPECT_EQ(Curwin, first);
  EXPECT_TRUE(StartsWith(VideoLine(3), "top text")) << "the other window in the same place";
  EXPECT_EQ(VideoLine(1).substr(40, 8), " ZOOM 1 ");

  // The zoom began in the second window and ends in the first: the saved layout comes back for
  // both, and the current window stays current.
  Type("{^O}z");
  EXPECT_FALSE(zoom);
  EXPECT_EQ(Curwin, first);
  EXPECT_EQ(RowsOf(first), (Rows{2, 14}));
  EXPECT_EQ(RowsOf(second), (Rows{15, 25}));
  EXPECT_TRUE(StartsWith(VideoLine(3), "top text"));
  EXPECT_TRUE(StartsWith(VideoLine(16), "bottom text"));
  EXPECT_EQ(VideoCell(15, 2).Ch, 0xC4);
  EXPECT_EQ(VideoLine(1).substr(40, 8), "F10:MENU");
}

TEST(Zoom, OneWindowHasNothingToZoom) {
  StartEditor();
  Type("{Alt-Z}");
  EXPECT_FALSE(zoom);
  EXPECT_EQ(RowsOf(Curwin), (Rows{2, 25}));
}

// The saved rows, not the windows' own 2..43, are what the toggle divides: 14 + 9 = 23 and 15 + 9
// = 24 show up only after the unzoom.
TEST(Zoom, ToggledToTallRowsWhileZoomedUnzoomsToTheTallLayout) {
  StartOn(43);
  Type("{^O}o{Esc}{Alt-Z}{Alt-E}");
  Pwindesc first = Window1, second = Window1->Fwdlink;
  EXPECT_EQ(RowsOf(first), (Rows{2, 43}));
  EXPECT_EQ(RowsOf(second), (Rows{2, 43}));
  Type("{Alt-Z}");
  EXPECT_EQ(RowsOf(first), (Rows{2, 23}));
  EXPECT_EQ(RowsOf(second), (Rows{24, 43}));
  Type("{Alt-E}");
  EXPECT_EQ(RowsOf(first), (Rows{2, 14}));
  EXPECT_EQ(RowsOf(second), (Rows{15, 25}));
}

TEST(Zoom, ClosingAZoomedWindowUnzoomsFirst) {
  StartEditor();
  Type("{^O}o{Esc}{Alt-Z}{^O}y");
  EXPECT_FALSE(zoom);
  EXPECT_FALSE(SecondWindow);
  // The remaining window is linked to itself again, and takes all rows below the status line.
  EXPECT_EQ(Window1->Fwdlink, Window1);
  EXPECT_EQ(RowsOf(Curwin), (Rows{2, 25}));
  EXPECT_EQ(VideoLine(1).substr(40, 8), "F10:MENU");
}
}  // namespace
