/*
 * Drives the cursor, scrolling, go-to, marker and insert commands in an editor attached to a
 * simulated console. A test starts an editor, loads a text, usually places the cursor with
 * CursorAt and plays a key script, then reads the outcome from Curwin, the line links or the video
 * cells. Some commands are called directly, which bypasses the key handling. The helpers number
 * lines by walking the links, so their answers do not depend on the page and line counters being
 * checked. Expected rows are often computed from the window's own height.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "commandloop/testkit/harness.h"
#include "editing/editstate.h"
#include "editing/movement.h"
#include "files/files.h"
#include "screen/cursor.h"
#include "screen/menustate.h"
#include "screen/screen.h"
#include "screen/testkit/screenshot.h"
#include "textstore/textstore.h"

namespace {
using Lines = std::vector<std::string>;

// "1", "2", ... "n".
Lines Numbered(int n) {
  Lines lines;
  for (int i = 1; i <= n; ++i) lines.push_back(std::to_string(i));
  return lines;
}

// The number is one more than the count of lines reached through Backlink: the first line has none
// before it and gives 1, a line with two before it gives 3.
int NumberOf(Plinedesc p) {
  int n = 1;
  for (; p->Backlink; p = p->Backlink) ++n;
  return n;
}
int CursorLineNumber() { return NumberOf(Curwin->Curline); }
int TopLineNumber() { return NumberOf(Curwin->Topline); }
// The same difference that movement.cpp uses for its row count. The row Firstlineno itself holds
// no text, so text row r is screen row Firstlineno + r.
int TextRowsOf(Pwindesc w) { return w->Lastlineno - w->Firstlineno; }

// Rewinds to the first line and then takes n - 1 steps forward. n must lie between 1 and the
// number of lines, since the walk does not check for the end of the text.
Plinedesc LineNumbered(int n) {
  Plinedesc p = Curwin->Curline;
  while (p->Backlink) p = p->Backlink;
  for (int i = 1; i < n; ++i) p = p->Fwdlink;
  return p;
}

// Moves the cursor to line n, column col, scrolling only as far as needed.
void CursorAt(int n, int col) {
  // Only the line and the column are assigned here, so for a moment Topline and Lineno may not
  // match Curline; EditRealign has to run before the repaint to bring them back into step.
  Curwin->Curline = LineNumbered(n);
  Curwin->Colno = col;
  EditRealign();
  EditBackground();
}

Plinedesc strayLine = nullptr;  // a line of no text, for the marker tests

// Page, line and column as the status line shows them.
std::string StatusCounters() { return VideoRowBytes(1).substr(58); }
}  // namespace

// Each row gives a start position, one key and the position expected after it. Short lines sit in
// a 15-column buffer filled up with blanks, which decides several results: from column 100 of "abc
// def" the cursor is first clamped to 15, skips the blanks back to the f in column 7, then the
// word back to the blank in column 4, and lands on 5.
TEST(Movement, WordLeftAndRight) {
  const std::string full(15, 'a');  // fills its 15-column buffer
  struct Case {
    const char* what;
    // Where a letter that is also a hex digit follows \xC4, the string is written as two literals,
    // because the escape would otherwise take that letter as one more digit.
    Lines text;
    int line, col;
    const char* keys;
    int expectLine, expectCol;
  } cases[] = {
      {"left inside a word goes to its start", {"hello world"}, 1, 3, "{^A}", 1, 1},
      {"left from a word's start goes to the previous word", {"ab  cd"}, 1, 5, "{^A}", 1, 1},
      {"left from the first word goes to column 1", {"  cd"}, 1, 3, "{Ctrl-Left}", 1, 1},
      {"left from a blank goes to the word before it", {"ab   cd"}, 1, 6, "{^A}", 1, 1},
      {"left past the text goes to the last word", {"abc def"}, 1, 100, "{^A}", 1, 5},
      {"left: can't, is one word", {"x can't, y"}, 1, 8, "{^A}", 1, 3},
      {"left: x=y+1 is one word", {"a x=y+1"}, 1, 7, "{^A}", 1, 3},
      {"left: line-drawing characters are not word characters", {"ab\xC4\xC4" "cd"}, 1, 5,
       "{^A}", 1, 1},
      {"left from column 1 goes to the end of the previous text", {"abc  ", "x"}, 2, 1, "{^A}",
       1, 4},
      {"left from column 1 onto a blank line", {"", "x"}, 2, 1, "{^A}", 1, 1},
      {"left from column 1 of the first line stays", {"abc"}, 1, 1, "{^A}", 1, 1},
      {"right: can't, is one word", {"can't, x"}, 1, 1, "{^F}", 1, 8},
      {"right: x=y+1 is one word", {"x=y+1 z"}, 1, 1, "{Ctrl-Right}", 1, 7},
      {"right from blanks to the next word", {"a    b"}, 1, 2, "{^F}", 1, 6},
      {"right: a line-drawing run ends at a letter", {"\xC4\xC4" "ab"}, 1, 1, "{^F}", 1, 3},
      {"right: a word ends at a line-drawing character", {"ab\xC4\xC4 c"}, 1, 1, "{^F}", 1, 3},
      {"right: accented letters are the other class", {"\x82\x82 a"}, 1, 1, "{^F}", 1, 4},
      {"right from the last word stops after it", {"abc def  ", "x"}, 1, 5, "{^F}", 1, 8},
      {"right from the end of the text goes to column 1 of the next line", {"abc", "  def"}, 1,
       4, "{^F}", 2, 1},
      {"right on the blank tail of the last line goes to its last buffer position", {"abc"}, 1,
       5, "{^F}", 1, 15},
      {"right at the last buffer position of the last line does nothing", {"abc"}, 1, 15,
       "{^F}", 1, 15},
      {"right beyond the buffer on the last line does nothing", {"abc"}, 1, 200, "{^F}", 1,
       200},
      {"right past the buffer on another line goes to the next line", {"abc", "d"}, 1, 200,
       "{^F}", 2, 1},
      {"a word filling the buffer runs on into the next line", {full, "bbb ccc"}, 1, 1, "{^F}",
       2, 5},
  };
  // The editor is started anew for each row, so no position or view carries over. In the last row
  // the word fills columns 1 to 15 and the next line starts with the same character class, so the
  // scan continues through "bbb" and stops at column 5, where "ccc" begins.
  for (const Case& c : cases) {
    StartEditor();
    SetText(c.text);
    CursorAt(c.line, c.col);
    Type(c.keys);
    EXPECT_EQ(CursorLineNumber(), c.expectLine) << c.what;
    EXPECT_EQ(Curwin->Colno, c.expectCol) << c.what;
  }
}

// Wrapping left lands one past the last non-blank character unless the text fills its buffer:
// "abc" gives 4, an empty line gives 1, and 255 characters give 255 rather than 256.
TEST(Movement, CharacterLeftAndRight) {
  StartEditor();
  SetText({"abc", "", std::string(255, 'x'), "z"});
  CursorAt(2, 1);
  Type("{Left}");
  EXPECT_EQ(CursorLineNumber(), 1);
  EXPECT_EQ(Curwin->Colno, 4) << "one past the previous line's text";
  CursorAt(3, 1);
  Type("{^S}");
  EXPECT_EQ(CursorLineNumber(), 2);
  EXPECT_EQ(Curwin->Colno, 1) << "a blank previous line";
  CursorAt(4, 1);
  Type("{Left}");
  EXPECT_EQ(Curwin->Colno, 255) << "a full previous line: its last position";
  CursorAt(1, 1);
  Type("{Left}");
  EXPECT_EQ(CursorLineNumber(), 1);
  EXPECT_EQ(Curwin->Colno, 1);

  // The first press goes from 255 to 256; the other two find the cursor at the limit and leave
  // both column and line as they are.
  CursorAt(1, 255);
  Type("{Right}{^D}{Right}");
  EXPECT_EQ(Curwin->Colno, 256) << "column 256 is the last";
  EXPECT_EQ(CursorLineNumber(), 1) << "never wraps to the next line";
}

// The view moves only when the cursor would leave it. Three presses from column 79 reach 82, and a
// left edge of 3 puts that on screen column 82 - 3 + 1 = 80.
TEST(Movement, HorizontalScrollFollowsTheCursor) {
  StartEditor();
  SetText({std::string(100, 'a') + "b"});
  CursorAt(1, 79);
  Type("{Right}{Right}{Right}");
  EXPECT_EQ(Curwin->Colno, 82);
  EXPECT_EQ(Curwin->Leftedge, 3);
  EXPECT_EQ(TestConsole().cursorCol, 80);
  Type("{Home}{Home}");
  EXPECT_EQ(Curwin->Leftedge, 1);
  CursorAt(1, 101);
  ASSERT_GT(Curwin->Leftedge, 1);
  int left = Curwin->Leftedge;
  // The number of presses is chosen to end exactly one column beyond the left edge. With a left
  // edge of 22, for example, 101 - 22 + 1 = 80 presses take the cursor from 101 to 21, and only
  // the last one has to move the view.
  for (int i = 0; i < 101 - left + 1; ++i) Keys("{Left}");
  RunEditor();
  EXPECT_EQ(Curwin->Colno, left - 1);
  EXPECT_EQ(Curwin->Leftedge, left - 1) << "the view follows one column left";
}

// Within the window the display is left alone: a stale cell planted in a text row survives,
// only the cursor and the status line change. A move that scrolls repaints it away.
TEST(Movement, MovesInsideTheWindowOnlyPlaceTheCursor) {
  StartEditor();
  SetText(Numbered(40));
  CursorAt(2, 5);
  const int row = Curwin->Firstlineno + 10;
  // Screen is indexed from 0 and VideoCell from 1, so both statements address the same cell.
  // Marking both keeps the two in agreement before the keys are played.
  Screen[row - 1][40].Ch = '#';
  VideoCell(row, 41).Ch = '#';
  // The line goes 2, 3, 4, 3 and, with the final ^X, back to 4; the column goes 5, 6, 5, 4. None
  // of these steps leaves the window, so the planted character must still be there.
  Type("{Down}{Down}{Up}{Right}{Left}{Left}{^X}");
  EXPECT_EQ(VideoCell(row, 41).Ch, '#');
  EXPECT_EQ(CursorLineNumber(), 4);
  EXPECT_EQ(Curwin->Colno, 4);
  EXPECT_EQ(TestConsole().cursorRow, Curwin->Firstlineno + 4);
  EXPECT_EQ(TestConsole().cursorCol, 4);
  EXPECT_EQ(StatusCounters(), "Pg   1 Ln    4 Col   4");

  CursorAt(TextRowsOf(Curwin), 1);
  Screen[row - 1][40].Ch = '#';
  VideoCell(row, 41).Ch = '#';
  Type("{Down}");
  EXPECT_EQ(VideoCell(row, 41).Ch, ' ') << "scrolling repaints";
  EXPECT_EQ(TopLineNumber(), 2);
  EXPECT_EQ(VideoLine(Curwin->Firstlineno + 1), "2" + std::string(78, ' ') + "↑");
}

TEST(Movement, LineUpAndDownKeepTheColumnAndStopAtTheEnds) {
  StartEditor();
  SetText(Numbered(40));
  CursorAt(1, 200);
  Type("{Down}{^X}");
  EXPECT_EQ(CursorLineNumber(), 3);
  EXPECT_EQ(Curwin->Colno, 200) << "past the text is a cursor position like any other";
  CursorAt(2, 1);
  Type("{Up}{^E}");
  EXPECT_EQ(CursorLineNumber(), 1);
  EXPECT_EQ(TopLineNumber(), 1);
  // Ctrl-Home first puts the cursor on the window's top row, because a step up scrolls only from
  // there; on a lower row it would just move the cursor.
  CursorAt(30, 1);
  int top = TopLineNumber();
  Type("{Ctrl-Home}{Up}");
  EXPECT_EQ(TopLineNumber(), top - 1) << "the view scrolls at the top row";
  EXPECT_EQ(Curwin->Lineno, 1);
  Type("{^Z}{Down}");
  EXPECT_EQ(CursorLineNumber(), 40);
}

// Page and line are tracked as the cursor moves, and they agree at every step with the idle
// recount: a page-break line is the last line of its page, one on the first line of the text
// ends no page.
TEST(Movement, PageTrackingWithFormFeeds) {
  struct Case {
    const char* what;
    Lines text;
    std::vector<std::pair<int, int>> pageLine;  // for each line of the text
  } cases[] = {
      {"two page breaks", {"a", "b", "\f", "c", "d", "\f", "e"},
       {{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2}, {2, 3}, {3, 1}}},
      {"a page break first", {"\f", "a", "\f", "b"}, {{1, 1}, {1, 1}, {1, 2}, {2, 1}}},
      {"adjacent page breaks", {"a", "\f", "\f", "b"}, {{1, 1}, {1, 2}, {2, 1}, {3, 1}}},
  };
  for (const Case& c : cases) {
    StartEditor();
    SetText(c.text);
    RunEditor();
    int n = int(c.text.size());
    // Compares the line reached and both counters with the table, whose entries start at index 0
    // while lines start at 1. The how text tells a wrong step from a wrong recount.
    auto expectAt = [&](int line, const char* how) {
      EXPECT_EQ(CursorLineNumber(), line) << c.what;
      EXPECT_EQ(pagenumber, c.pageLine[line - 1].first) << c.what << ", " << how << " line " << line;
      EXPECT_EQ(Curwin->Clineno, c.pageLine[line - 1].second)
          << c.what << ", " << how << " line " << line;
    };
    // The step is checked before EditGenlineno recounts, so an error in the stepwise tracking
    // shows up before the recount could hide it. The second check then holds the recount to the
    // same table.
    for (int line = 2; line <= n; ++line) {
      EditDownLine();
      expectAt(line, "down to");
      EditGenlineno();
      expectAt(line, "recount at");
    }
    for (int line = n - 1; line >= 1; --line) {
      EditUpLine();
      expectAt(line, "up to");
    }
  }
  StartEditor();
  SetText({"a", "\f", "b"});
  Type("{Down}{Down}");
  EXPECT_EQ(StatusCounters(), "Pg   2 Ln    1 Col   1");
  Type("{Up}");
  EXPECT_EQ(StatusCounters(), "Pg   1 Ln    2 Col   1");
}

TEST(Movement, PageDownAndUp) {
  StartEditor();
  SetText(Numbered(100));
  const int rows = TextRowsOf(Curwin);
  CursorAt(5, 7);
  Type("{PgDn}");
  EXPECT_EQ(TopLineNumber(), rows);
  EXPECT_EQ(CursorLineNumber(), 5 + rows - 1);
  EXPECT_EQ(Curwin->Lineno, 5) << "the cursor keeps its row";
  EXPECT_EQ(Curwin->Colno, 7);
  EXPECT_EQ(Curwin->Clineno, 5 + rows - 1);
  Type("{PgUp}");
  EXPECT_EQ(TopLineNumber(), 1);
  EXPECT_EQ(CursorLineNumber(), 5);

  for (int i = 0; i < 10; ++i) Keys("{^C}");
  RunEditor();
  EXPECT_EQ(TopLineNumber(), 100) << "page down goes on until the last line is the top line";
  EXPECT_EQ(CursorLineNumber(), 100) << "the cursor stops on the last line";
  EXPECT_EQ(Curwin->Lineno, 1);
  EXPECT_EQ(Curwin->Clineno, 100);

  CursorAt(1, 3);
  Curwin->Topline = LineNumbered(1);
  CursorAt(10, 3);
  Type("{PgUp}");
  EXPECT_EQ(CursorLineNumber(), 1) << "page up with the first line on screen goes to it";
  EXPECT_EQ(Curwin->Lineno, 1);
  EXPECT_EQ(StatusCounters(), "Pg   1 Ln    1 Col   3");
  Type("{^R}");
  EXPECT_EQ(CursorLineNumber(), 1);
}

TEST(Movement, ScrollUpAndDown) {
  StartEditor();
  SetText(Numbered(60));
  const int rows = TextRowsOf(Curwin);
  CursorAt(3, 1);
  EditScrollDown();
  EXPECT_EQ(TopLineNumber(), 2);
  EXPECT_EQ(CursorLineNumber(), 3) << "the cursor stays on its line, one row higher";
  EXPECT_EQ(Curwin->Lineno, 2);
  EditScrollDown();
  EditScrollDown();
  EXPECT_EQ(TopLineNumber(), 4);
  EXPECT_EQ(CursorLineNumber(), 4) << "on row 1 the cursor goes with the view";
  EXPECT_EQ(Curwin->Lineno, 1);

  CursorAt(4 + rows - 1, 1);
  // The next check depends on the cursor being on the last row, the one case where scrolling up
  // takes the cursor line along; the test stops here if that does not hold.
  ASSERT_EQ(Curwin->Lineno, rows);
  EditScrollUp();
  EXPECT_EQ(TopLineNumber(), 3);
  EXPECT_EQ(CursorLineNumber(), 2 + rows) << "on the last row the cursor goes with the view";
  EXPECT_EQ(Curwin->Lineno, rows);
  Type("{^W}");
  EditScrollUp();
  EXPECT_EQ(TopLineNumber(), 1);
  EXPECT_EQ(Curwin->Lineno, 1);
  Type("{^Z}");
  // After ^Z the last line is on the last row, so rows - 1 scrolls bring it to the top. The one
  // extra call checks that scrolling then stops.
  for (int i = 0; i < rows; ++i) EditScrollDown();
  EXPECT_EQ(TopLineNumber(), 60) << "down stops with the last line on top";
  EXPECT_EQ(CursorLineNumber(), 60);
}

// Both commands leave the view where it is and put the cursor at the left margin, set to 4 here so
// that it differs from column 1 and from the starting column 9.
TEST(Movement, TopAndBottomOfScreen) {
  StartEditor();
  SetText(Numbered(100));
  const int rows = TextRowsOf(Curwin);
  Curwin->Lmargin = 4;
  CursorAt(30, 9);
  int top = TopLineNumber();
  Type("{Ctrl-Home}");
  EXPECT_EQ(CursorLineNumber(), top);
  EXPECT_EQ(Curwin->Colno, 4);
  Type("{Ctrl-End}");
  EXPECT_EQ(CursorLineNumber(), top + rows - 1);
  EXPECT_EQ(Curwin->Lineno, rows);
  EXPECT_EQ(TopLineNumber(), top);
  EXPECT_EQ(Curwin->Colno, 4);
  Type("{^N}e");
  EXPECT_EQ(CursorLineNumber(), top);

  SetText({"a", "b", "c"});
  Type("{^N}f");
  EXPECT_EQ(CursorLineNumber(), 3) << "a short text: the last line";
  EXPECT_EQ(Curwin->Lineno, 3);
}

// Trailing blanks do not count: the text of "abc  " ends in column 3, so End gives 4. On the line
// of 255 characters End goes to 256, unlike wrapping left onto a full line, which stops at 255.
TEST(Movement, BeginningAndEndOfLine) {
  StartEditor();
  SetText({"abc  ", "", std::string(255, 'x')});
  Curwin->Lmargin = 3;
  Type("{End}");
  EXPECT_EQ(Curwin->Colno, 4);
  Type("{Home}");
  EXPECT_EQ(Curwin->Colno, 3) << "to the margin first";
  Type("{^Q}s");
  EXPECT_EQ(Curwin->Colno, 1) << "then to column 1";
  Type("{Down}{^Q}d");
  EXPECT_EQ(Curwin->Colno, 3) << "an empty line puts the cursor at the margin";
  Type("{Down}{End}");
  EXPECT_EQ(Curwin->Colno, 256);
  EXPECT_EQ(Curwin->Leftedge, 256 - 80 + 1) << "the view scrolls to show the cursor";
  Type("{Home}");
  EXPECT_EQ(Curwin->Leftedge, 1);
}

// Neither page break is on the first line, so each ends a page and the last line is on page 3. The
// jump to the bottom does not set the page itself but asks for a recount, which the typed script
// lets run.
TEST(Movement, TopAndBottomOfFile) {
  StartEditor();
  Lines text = {"a", "\f", "b", "\f"};
  for (const std::string& n : Numbered(60)) text.push_back(n);
  text.push_back("z");
  SetText(text);
  Curwin->Lmargin = 5;
  int last = int(TextLines().size());
  Type("{Ctrl-PgDn}");
  EXPECT_EQ(CursorLineNumber(), last);
  EXPECT_EQ(Curwin->Lineno, TextRowsOf(Curwin)) << "the last line sits on the last row";
  EXPECT_EQ(TopLineNumber(), last - TextRowsOf(Curwin) + 1);
  EXPECT_EQ(Curwin->Colno, 2) << "one past the text of the last line";
  EXPECT_EQ(pagenumber, 3);
  Type("{^W}");
  EXPECT_EQ(CursorLineNumber(), 1);
  EXPECT_EQ(TopLineNumber(), 1);
  EXPECT_EQ(Curwin->Colno, 5) << "the left margin";
  EXPECT_EQ(pagenumber, 1);
  Type("{^Q}c");
  EXPECT_EQ(CursorLineNumber(), last);
  Type("{^Q}r{Ctrl-PgUp}");
  EXPECT_EQ(CursorLineNumber(), 1);

  SetText({"one", "two", ""});
  Type("{^Z}");
  EXPECT_EQ(CursorLineNumber(), 3);
  EXPECT_EQ(Curwin->Lineno, 3) << "a short text stays at the top";
  EXPECT_EQ(TopLineNumber(), 1);
  EXPECT_EQ(Curwin->Colno, 5) << "an empty last line puts the cursor at the margin";
}

TEST(Movement, AlignLastPutsTheCursorLineAsLowAsItCan) {
  StartEditor();
  SetText(Numbered(50));
  const int rows = TextRowsOf(Curwin);
  CursorAt(40, 1);
  EditAlignLast();
  EXPECT_EQ(Curwin->Lineno, rows);
  EXPECT_EQ(TopLineNumber(), 40 - rows + 1);
  CursorAt(5, 1);
  EditAlignLast();
  EXPECT_EQ(Curwin->Lineno, 5);
  EXPECT_EQ(TopLineNumber(), 1);
}

TEST(Movement, GoToLine) {
  StartEditor();
  SetText(Numbered(50));
  CursorAt(1, 6);
  Type("{^O}n30000{Enter}");
  EXPECT_EQ(CursorLineNumber(), 50) << "past the end: the last line";
  EXPECT_EQ(TopLineNumber(), 50);
  EXPECT_EQ(Curwin->Colno, 6);
  EXPECT_EQ(TargetLine, 30000);
  Type("{^O}n12{Enter}");
  EXPECT_EQ(TopLineNumber(), 12);
  EXPECT_EQ(CursorLineNumber(), 12);
  EXPECT_EQ(StatusCounters(), "Pg   1 Ln   12 Col   6");
  EXPECT_EQ(VideoText(10, 12, 39, 59), ScreenText(10, 12, 39, 59)) << "the box is gone";
  Type("{^O}n{Enter}");
  EXPECT_EQ(CursorLineNumber(), 12) << "the last answer is offered again";
  // The typed 7 must not reach TargetLine when Esc closes the prompt, or the next prompt would
  // offer it as the default.
  Type("{^O}n7{Esc}");
  EXPECT_EQ(CursorLineNumber(), 12) << "Esc changes nothing";
  EXPECT_EQ(TargetLine, 12);

  // These are the values just outside the accepted range of 1 to 30000. The prompt stays open
  // after a refusal, so each value gets an editor of its own. The answer is right-aligned in five
  // places: "0" has four blanks before it, "30001" none.
  for (const char* bad : {"0", "30001"}) {
    StartEditor();
    SetText(Numbered(50));
    Keys(std::string("{^O}n") + bad + "{Enter}");
    ASSERT_TRUE(RunUntilWait()) << bad << ": the prompt stays open";
    EXPECT_EQ(TestConsole().beeps, 1) << bad;
    EXPECT_EQ(VideoText(11, 11, 41, 57)[0], std::string("Which line: ") + std::string(5 - strlen(bad), ' ') + bad);
    EXPECT_EQ(VideoText(10, 10, 39, 39)[0], "┌");
  }
}

TEST(Movement, GoToColumn) {
  StartEditor();
  SetText({"abc"});
  Type("{^O}i120{Enter}");
  EXPECT_EQ(Curwin->Colno, 120);
  EXPECT_GT(Curwin->Leftedge, 1) << "repainted with the column in view";
  EXPECT_EQ(TestConsole().cursorCol, 120 - Curwin->Leftedge + 1);
  Type("{^O}i{Esc}");
  EXPECT_EQ(Curwin->Colno, 120);
  Keys("{^O}i256{Enter}");
  EXPECT_TRUE(RunUntilWait()) << "columns 1 to 255 are asked for";
  // The prompt stops at 255, but the function behind it takes 256 as well. The calls with 257 and
  // 0 are outside its range and leave the column at 256.
  EditGotoColumn(256);
  EXPECT_EQ(Curwin->Colno, 256);
  EditGotoColumn(257);
  EditGotoColumn(0);
  EXPECT_EQ(Curwin->Colno, 256);
}

// The column differs between setting (4) and jumping (9), which shows that a marker stores a line
// and no column.
TEST(Movement, MarkersSetAndJumpedTo) {
  StartEditor();
  SetText(Numbered(80));
  CursorAt(10, 4);
  Type("{^K}3");
  CursorAt(40, 4);
  Type("{^K}3");
  CursorAt(70, 9);
  Type("{^Q}3");
  EXPECT_EQ(CursorLineNumber(), 40) << "setting a marker again keeps only the second line";
  EXPECT_EQ(TopLineNumber(), 40);
  EXPECT_EQ(Curwin->Lineno, 1);
  EXPECT_EQ(Curwin->Colno, 9) << "the column stays";

  Type("{^K}m5{Enter}");
  EXPECT_EQ(Marker[5], Curwin->Curline);
  EXPECT_EQ(TargetMarker, 5);
  CursorAt(2, 1);
  Type("{^Q}j{Enter}");
  EXPECT_EQ(CursorLineNumber(), 40) << "the marker asked for last is the default";
  Type("{^K}m{Esc}{^Q}j{Esc}");
  EXPECT_EQ(CursorLineNumber(), 40);
  // ^Q M, the key the Go to list shows beside "Go marker", asks the same way.
  CursorAt(2, 1);
  Type("{^Q}m{Enter}");
  EXPECT_EQ(CursorLineNumber(), 40);
}

TEST(Movement, AMarkerInTheOtherWindowSwitchesThereKeepingItsColumn) {
  StartEditor();
  SetText(Numbered(30));
  CursorAt(20, 2);
  Pwindesc first = Curwin;
  Plinedesc firstTop = first->Topline;
  Type("{^O}o{Esc}");
  ASSERT_TRUE(SecondWindow);
  Pwindesc second = Curwin;
  ASSERT_NE(second, first);
  // The marker is set on "beta", the line that Up reaches from "gamma". End then goes to column 5
  // and Left to 4, a column that differs from the first window's 2, so the check after the jump
  // can tell the two apart.
  Type("alpha{Enter}beta{Enter}gamma{Up}{^K}7{End}{Left}");
  ASSERT_EQ(second->Colno, 4);
  Type("{Alt-W}");
  ASSERT_EQ(Curwin, first);
  Type("{^Q}7");
  EXPECT_EQ(Curwin, second);
  EXPECT_EQ(CurrWindow, 2);
  EXPECT_EQ(Curwin->Curline, Marker[7]);
  EXPECT_EQ(Curwin->Topline, Marker[7]);
  EXPECT_EQ(Curwin->Colno, 4) << "the column of the window jumped to";
  EXPECT_EQ(first->Topline, firstTop) << "the window left is as it was";
  EXPECT_EQ(first->Colno, 2);
  Type("{^Q}7");
  EXPECT_EQ(Curwin, second) << "a marker in the current window's text stays there";
}

TEST(Movement, MarkerMessages) {
  struct Case {
    const char* what;
    // A plain function pointer accepts only lambdas that capture nothing, which is why strayLine
    // is a namespace variable and not a local of the test.
    void (*act)();
    const char* message;
    int cursorLine;
  } cases[] = {
      {"jump to an unset marker", [] { Keys("{^Q}4"); }, "Marker has not been set - Press ESC ",
       3},
      {"jump to a marker whose line was deleted", [] { Keys("{^K}4{^Y}{^Q}4"); },
       "Marker has not been set - Press ESC ", 3},
      {"set marker 0", [] { EditSetMarker(0); }, "Invalid marker number - Press ESC ", 3},
      {"jump to marker 10", [] { EditJumpMarker(10); }, "Invalid marker number - Press ESC ", 3},
      {"a marker on a line of no window's text",
       [] {
         strayLine = EditMaktxtdes(1);
         Marker[6] = strayLine;
         Keys("{^Q}6");
       },
       "Marker is not in a viewable window - Press ESC ", 3},
  };
  for (const Case& c : cases) {
    StartEditor();
    SetText(Numbered(5));
    CursorAt(3, 1);
    // The directly called functions show their message and wait for a key at once; with no script
    // left that wait ends in KeyScriptEmpty, and the message is still on the top row. The other
    // cases only queue keys, which RunUntilWait plays afterwards.
    try {
      c.act();
    } catch (const KeyScriptEmpty&) {
    }
    if (!TestConsole().script.empty()) {
      ASSERT_TRUE(RunUntilWait()) << c.what;
    }
    EXPECT_EQ(VideoRowBytes(1).substr(0, strlen(c.message)), c.message) << c.what;
    EXPECT_EQ(CursorLineNumber(), c.cursorLine) << c.what;
    // The stray line belongs to no text, so the test has to release it. Clearing the pointer keeps
    // a later round from releasing it twice.
    if (strayLine) EditDestxtdes(strayLine);
    strayLine = nullptr;
  }
}

// The cursor shape is one number with the first scan line in the high byte and the last in the low
// byte. PdSaveCursor must follow each toggle, as it holds the shape read back after the change.
TEST(Movement, InsertToggleSetsTheCursorShape) {
  StartEditor();
  ASSERT_EQ(Curwin->Insertflag, Insert);
  Type("{Ins}");
  EXPECT_EQ(Curwin->Insertflag, Typeover);
  EXPECT_EQ(TestConsole().cursorShape, topowline << 8 | bottowline);
  EXPECT_EQ(PdSaveCursor, TestConsole().cursorShape);
  Type("{^V}");
  EXPECT_EQ(Curwin->Insertflag, Insert);
  EXPECT_EQ(TestConsole().cursorShape, topinsline << 8 | bottinsline);
  EXPECT_EQ(PdSaveCursor, TestConsole().cursorShape);
}
