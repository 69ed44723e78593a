// The video writers, the full window repaint with its scroll bar, the cursor-row repaint, the
// background refresh, horizontal scrolling and the block highlight bookkeeping.
#include "screen/screen.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "commandloop/input.h"
#include "files/files.h"
#include "screen/testkit/screenfixture.h"
#include "screen/testkit/screenshot.h"

namespace {
// Checks the screen code by what ends up in video memory. A typical test opens a window on a few
// lines of text, sets colours, marks or scroll position in the shared globals, calls a writer or
// painter, and reads the cells back as text and as attribute letters (E for 0E, 7 for 07, r for
// 70). Several tests plant a wrong character in video memory alone, which tells a skipped cell
// from a rewritten one. Text rows start one row below a window's first row, so a window opened at
// row 2 shows its first line on row 3.
class ScreenTest : public ScreenFixture {};

// The row writer takes unsigned bytes, so C4 is judged as 196 and not as a negative char that
// would fall below 32.
const uint8_t* Bytes(const char* s) { return reinterpret_cast<const uint8_t*>(s); }

std::string Spaces(int n) { return std::string(size_t(n), ' '); }

// ---- Writers --------------------------------------------------------------------------------

TEST_F(ScreenTest, RowWriterStoresOnlyChangedCellsAndShowsControlCharacters) {
  // Col is 0-based, so 10 starts at column 11. Byte 01 becomes 1 + 64 = 65, 'A', in the control
  // attribute 70; C4 stays as it is because bit 0 of the flag is set.
  PutRowCells(Bytes("ab\x01" "\xC4"), 3, 0x0E, 0x70, 4, 10, 1);
  EXPECT_TRUE(RowsMatch(VideoText(3, 3, 11, 14), {"abA─"}));
  EXPECT_TRUE(RowsMatch(VideoAttrs(3, 3, 11, 14), {"EErE"}));
  EXPECT_TRUE(VideoMatchesScreen(3, 3));

  // The same cells again reach video memory only where they differ from Screen.
  VideoCell(3, 11).Ch = '#';
  PutRowCells(Bytes("aX"), 3, 0x0E, 0x70, 2, 10, 1);
  EXPECT_TRUE(RowsMatch(VideoText(3, 3, 11, 12), {"#X"}));

  // Flag bit 0 clear: bit 7 goes before the character is judged.
  PutRowCells(Bytes("\xC4\x8D"), 4, 0x0E, 0x70, 2, 0, 0);
  EXPECT_TRUE(RowsMatch(VideoText(4, 4, 1, 2), {"DM"}));
  EXPECT_TRUE(RowsMatch(VideoAttrs(4, 4, 1, 2), {"Er"}));

  // Cells right of column 80 are not written (nor is anything past Screen's row).
  PutRowCells(Bytes("xyz"), 5, 0x07, 0x70, 3, 78, 1);
  EXPECT_TRUE(RowsMatch(VideoText(5, 6, 79, 80), {"xy", "  "}));
}

TEST_F(ScreenTest, WritersPutCellsInMenuColorAndAdvance) {
  MenuColor = 0x1F00;
  // SetMemAddress takes the column first, whereas EdFastWrite takes the row first.
  SetMemAddress(79, 2);
  EXPECT_EQ(MemAdr, 78 * 2 + 160);
  WriteChar('A');
  WriteString("BC");  // linear: runs on to row 3
  // The start was 156 + 160 = 316, and three cells of two bytes bring it to 322. 'C' went to
  // offset 320, which is row 3, column 1.
  EXPECT_EQ(MemAdr, (2 * 80 + 1) * 2);
  EXPECT_TRUE(RowsMatch(VideoText(2, 2, 79, 80), {"AB"}));
  EXPECT_EQ(VideoCell(3, 1).Ch, 'C');
  EXPECT_EQ(VideoCell(3, 1).Color, 0x1F);
  // This is row 2, column 79 of the image, the place where 'A' has just gone on the display.
  EXPECT_EQ(Screen[1][78].Ch, 0) << "pop-up writers never touch Screen";

  EdFastWrite(std::string("\x01z", 2), 5, 1, 0x4E);  // no control translation
  EXPECT_EQ(VideoCell(5, 1).Ch, 1);
  EXPECT_EQ(VideoCell(5, 2).Color, 0x4E);
}

TEST_F(ScreenTest, WritesOutsideVideoMemoryAreDropped) {
  Character before = VideoCell(1, 1);
  // Row 50 is the last row of video memory, so 'a' and 'b' fill its final two cells and 'c' and
  // 'd' fall outside.
  EdFastWrite("abcd", 50, 79, 0x07);
  EXPECT_TRUE(RowsMatch(VideoText(50, 50, 79, 80), {"ab"}));
  // Row 0, column 80 works out at byte offset -160 + 158 = -2, so bounds have to be checked for
  // each cell and not once for the whole string.
  EdFastWrite("xy", 0, 80, 0x07);  // the cell before row 1 is dropped, the next one lands
  EXPECT_EQ(VideoCell(1, 1).Ch, 'y');
  VideoCell(1, 1) = before;
  SetMemAddress(80, 50);
  WriteString("12345");
  EXPECT_EQ(VideoCell(50, 80).Ch, '1');

  Character saved[4] = {};
  // Starts two cells before the end and asks for four: saved[0] and saved[1] are columns 79 and 80
  // of row 50, and the other two lie outside video memory.
  MoveFromVideo(VideoCells * 2 - 4, saved, 8);
  EXPECT_EQ(saved[1].Ch, '1');
  EXPECT_EQ(saved[2].Ch, 0);
}

// ---- Full repaint ---------------------------------------------------------------------------

TEST_F(ScreenTest, FullRepaintShowsTextPageBreaksControlsBlocksAndBar) {
  // The third line's literal is split because 'b' is a hex digit and would otherwise be read as
  // part of the \x01 escape.
  Pwindesc w = OpenWindow(2, 10, {"plain text", "\x0C", "a\x01" "b", "first block line", "middle",
                                  "last line"});
  colorcode = 0x0E02;  // text attribute 2, block attribute E: both differ from the page break's 7
  Plinedesc first = LineAt(w, 4), middle = LineAt(w, 5), last = LineAt(w, 6);
  // "first " takes six columns, so the highlight begins at the 'b' of "block".
  first->begincol = 7;
  // An endcol equal to BuffLen marks the line as lit to the end, which the full repaint carries on
  // over the blanks up to the window's edge. The last line's endcol of 4 stops the colour after
  // "last".
  first->endcol = uint8_t(first->BuffLen);
  middle->begincol = 1;
  middle->endcol = uint8_t(middle->BuffLen);
  last->begincol = 1;
  last->endcol = 4;

  EditUpdwindow(w);

  EXPECT_TRUE(RowsMatch(VideoText(3, 10, 1, 16), {
                                                    "plain text      ",
                                                    "----------------",
                                                    "aAb             ",
                                                    "first block line",
                                                    "middle          ",
                                                    "last line       ",
                                                    "                ",
                                                    "                ",
                                                }));
  EXPECT_TRUE(RowsMatch(VideoAttrs(3, 10, 1, 16), {
                                                     "2222222222222222",
                                                     "7777777777777777",
                                                     "2r22222222222222",
                                                     "222222EEEEEEEEEE",
                                                     "EEEEEEEEEEEEEEEE",
                                                     "EEEE222222222222",
                                                     "2222222222222222",
                                                     "2222222222222222",
                                                 }));
  // Whole-line blocks light the row to the window's edge; the last line of a block does not.
  EXPECT_TRUE(RowsMatch(VideoAttrs(3, 10, 79, 79), {"2", "7", "2", "E", "E", "2", "2", "2"}));
  // The bar replaces column 80: arrows on the first and last text rows, the elevator (one line
  // of six, cursor on line 1) on the row below the up arrow.
  EXPECT_TRUE(RowsMatch(VideoText(3, 10, 80, 80), {"↑", "░", "▒", "▒", "▒", "▒", "▒", "↓"}));
  EXPECT_TRUE(RowsMatch(VideoAttrs(3, 10, 80, 80), {"r", "r", "r", "r", "r", "r", "r", "r"}));
  // The low byte is the elevator's row less one: with the elevator on row 4 the word is 7003 hex.
  EXPECT_EQ(scrollbarcode, 0x7000 | (elevator - 1));
  EXPECT_TRUE(VideoMatchesScreen(1, 25));
}

struct SegmentCase {
  const char* name;
  int length;  // line of this many characters: digits 1..9, 0 repeating
  // An endcol of -1 stands for the line's BuffLen, which is not known until the window has been
  // opened; the test body replaces it.
  int left, begincol, endcol;
  const char* text;   // screen columns 1..10
  const char* attrs;  // screen columns 1..10
};

class BlockSegmentTest : public ScreenFixture, public ::testing::WithParamInterface<SegmentCase> {};

TEST_P(BlockSegmentTest, HighlightIsClippedToTheView) {
  const SegmentCase& c = GetParam();
  std::string text;
  // Column i holds the last digit of i, so the first character on the screen shows which text
  // column the view starts at.
  for (int i = 1; i <= c.length; ++i) text += char('0' + i % 10);
  Pwindesc w = OpenWindow(2, 5, {text});
  w->Leftedge = c.left;
  w->Curline->begincol = uint8_t(c.begincol);
  w->Curline->endcol = uint8_t(c.endcol == -1 ? w->Curline->BuffLen : c.endcol);
  scrollbar = false;
  EditUpdwindow(w);
  EXPECT_TRUE(RowsMatch(VideoText(3, 3, 1, 10), {c.text}));
  EXPECT_TRUE(RowsMatch(VideoAttrs(3, 3, 1, 10), {c.attrs}));
}

// The block is given in text columns and has to be cut to the view. With Leftedge 5, a block of
// 3..7 leaves 5..7, which are screen columns 1..3. With Leftedge 10, a block of 2..5 is wholly out
// of view, as is 90..95 with Leftedge 1. A whole-line mark lights the blanks after "123", but
// nothing is lit once Leftedge 40 lies beyond the buffer of the 20-character line.
INSTANTIATE_TEST_SUITE_P(
    Cases, BlockSegmentTest,
    ::testing::Values(
        SegmentCase{"inside", 20, 1, 3, 5, "1234567890", "77EEE77777"},
        SegmentCase{"startsLeftOfView", 20, 5, 3, 7, "5678901234", "EEE7777777"},
        SegmentCase{"beginRightOfView", 100, 1, 90, 95, "1234567890", "7777777777"},
        SegmentCase{"endLeftOfView", 40, 10, 2, 5, "0123456789", "7777777777"},
        SegmentCase{"leftedgePastBuffer", 20, 40, 1, -1, "          ", "7777777777"},
        SegmentCase{"wholeLineFromLeft", 3, 1, 1, -1, "123       ", "EEEEEEEEEE"},
        SegmentCase{"shortLineFromMiddle", 3, 1, 2, -1, "123       ", "7EEEEEEEEE"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreenTest, GraphicsOffClearsBitSevenBeforeJudgingControls) {
  Pwindesc w = OpenWindow(2, 5, {"\x8D\xC4x"});
  scrollbar = false;
  EditUpdwindow(w);
  EXPECT_TRUE(RowsMatch(VideoText(3, 3, 1, 3), {"ì─x"}));

  Graphics = false;
  // Flags has to follow Graphics by hand: the row writer tests bit 0 of its flag argument, so
  // changing one without the other could make the full repaint and the cursor row show different
  // characters.
  Flags = 0;
  EditUpdwindow(w);
  EXPECT_TRUE(RowsMatch(VideoText(3, 3, 1, 3), {"MDx"}));
  EXPECT_TRUE(RowsMatch(VideoAttrs(3, 3, 1, 3), {"r77"}));

  // The cursor-row repaint does the same through the row writer, controls in Usercolor.
  Usercolor = 0x4F;
  // Txt is 1-based, so this is the third column. 9B without bit 7 is 1B, a control character,
  // which shows as 5B, '[', in Usercolor.
  w->Curline->Txt[3] = 0x9B;
  editupdline(w->Curline);
  EXPECT_TRUE(RowsMatch(VideoText(3, 3, 1, 3), {"MD["}));
  EXPECT_EQ(VideoCell(3, 1).Color, 0x4F);
  EXPECT_EQ(VideoCell(3, 2).Color, 0x07);
  EXPECT_EQ(VideoCell(3, 3).Color, 0x4F);
}

TEST_F(ScreenTest, RepaintCopiesTheTextModesRowsOfTheImage) {
  struct Case {
    int modeRows;
    bool row30Copied, row45Copied;
  };
  for (Case c : {Case{25, false, false}, Case{24, false, false}, Case{43, true, false},
                 Case{50, true, true}}) {
    // Cells copied in an earlier round would still be there and make a smaller mode seem to copy
    // too many rows.
    std::memset(VideoMem, 0, sizeof VideoMem);
    Screen[29][0] = Character{'X', 0x07};
    Screen[44][0] = Character{'Y', 0x07};
    VideoModeRows = c.modeRows;
    // First and Last of 1 fill row 2 alone, with no text and no bar, so the marks planted in rows
    // 30 and 45 of the image survive until the copy.
    PaintWindowRows(nullptr, 1, 1, 1, true, colorcode, 0);
    EXPECT_EQ(VideoCell(30, 1).Ch == 'X', c.row30Copied) << c.modeRows;
    EXPECT_EQ(VideoCell(45, 1).Ch == 'Y', c.row45Copied) << c.modeRows;
  }
}

TEST_F(ScreenTest, NoPaintingWhileInterruptsAreOff) {
  Pwindesc w = OpenWindow(2, 5, {"text"});
  Intrflag = Nointrpt;
  EditUpdwindow(w);
  EXPECT_EQ(VideoCell(3, 1).Ch, 0);
  Intrflag = Intrpt;
  scrollbar = false;
  EditUpdwindow(w);
  EXPECT_EQ(scrollbarcode, 0);
  // With the bar off, column 80 is painted as an ordinary blank text cell.
  EXPECT_TRUE(RowsMatch(VideoText(3, 4, 79, 80), {"  ", "  "}));
}

// ---- Elevator -------------------------------------------------------------------------------

struct ElevatorCase {
  const char* name;
  // The first row carries the ruler, so the up arrow is on row first + 1 and the down arrow on row
  // last.
  int first, last;  // window rows
  int lines, cursorLine;
  int elevator, scale;
};

class ElevatorTest : public ScreenFixture, public ::testing::WithParamInterface<ElevatorCase> {};

TEST_P(ElevatorTest, ElevatorLiesStrictlyBetweenTheArrows) {
  const ElevatorCase& c = GetParam();
  Pwindesc w = OpenWindow(c.first, c.last, std::vector<std::string>(size_t(c.lines), "x"));
  w->Curline = LineAt(w, c.cursorLine);
  EditElevator(w);
  EXPECT_EQ(elevator, c.elevator);
  EXPECT_EQ(scale, c.scale);
  // Wipes the results of the first call, so that the second has to work them out again and cannot
  // pass on leftovers.
  elevator = 0;
  scale = 0;
  EditElevator(w, c.cursorLine - 1);
  EXPECT_EQ(elevator, c.elevator) << "with the count of lines before the cursor line given";
  EXPECT_EQ(scale, c.scale);
}

// The expected figures follow from scale = lines / text rows, at least 1, and elevator = first +
// cursorLine / scale, held between first + 2 and last - 1. For longTextMiddle, 1000 / 23 gives 43,
// 500 / 43 gives 11, and 2 + 11 is 13. For longTextEnd, 1000 / 43 gives 23 and so row 25, which is
// the down arrow's, and the result is pulled back to 24. For oneLine, row 3 is pushed down to 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, ElevatorTest,
    ::testing::Values(ElevatorCase{"oneLine", 2, 25, 1, 1, 4, 1},
                      ElevatorCase{"fullWindowCursorOnLast", 2, 25, 23, 23, 24, 1},
                      ElevatorCase{"longTextMiddle", 2, 25, 1000, 500, 13, 43},
                      ElevatorCase{"longTextEnd", 2, 25, 1000, 1000, 24, 43},
                      ElevatorCase{"secondWindow", 14, 25, 100, 50, 19, 9},
                      // The cursor line counts among the lines before it: 60 / 4, not 59 / 4.
                      ElevatorCase{"cursorLineCounted", 2, 25, 100, 60, 17, 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreenTest, ElevatorWithoutCursorLineOrWithAKeyWaiting) {
  Pwindesc w = OpenWindow(2, 25, std::vector<std::string>(100, "x"));
  elevator = 17;
  scale = 9;
  Keys("a");
  EditElevator(w);
  EXPECT_EQ(elevator, 17) << "a waiting key leaves the old values";
  EXPECT_EQ(scale, 9);
  EXPECT_NE(Circin, Circout) << "the key was taken into the type-ahead queue";

  Plinedesc cur = w->Curline;
  w->Curline = nullptr;
  EditElevator(w);
  // Without a cursor line the elevator rests on its highest row, just under the up arrow on row 3.
  EXPECT_EQ(elevator, 4);
  w->Curline = cur;
}

// ---- Cursor row -----------------------------------------------------------------------------

TEST_F(ScreenTest, CursorRowRepaintWritesOnlyChangesAndNeverLightsBlanksPastEndcol) {
  Pwindesc w = OpenWindow(2, 6, {"alpha", "beta"});
  EditUpdwindow(w);
  // Column 1 stays outside the block set below, so its cell in Screen already equals what the
  // repaint wants and the '#' must survive.
  VideoCell(3, 1).Ch = '#';  // unchanged cells are left alone on the display
  // Changes just the fourth character, 'h' to 'X'; the length stays the same, so no other field of
  // the line needs an update.
  std::memcpy(w->Curline->Txt + 1, "alpXa", 5);
  w->Curline->begincol = 2;
  w->Curline->endcol = uint8_t(w->Curline->BuffLen);
  editupdline(w->Curline);
  EXPECT_TRUE(RowsMatch(VideoText(3, 3, 1, 6), {"#lpXa "}));
  std::string attrs = VideoAttrs(3, 3)[0];
  // BuffLen is 15 for this short line. The full repaint would light the row to the window's edge,
  // but the cursor row stops at endcol itself: one plain column, fourteen lit, then plain again.
  EXPECT_EQ(attrs.substr(0, 17), "7" + std::string(14, 'E') + "77") << "columns 2..15 only";
  // The image has the right text although the display still shows the planted '#'.
  EXPECT_EQ(ScreenText(3, 3, 1, 6)[0], "alpXa ");
  // The bar cell: this is the first text row, which keeps its up arrow.
  EXPECT_EQ(VideoText(3, 3, 80, 80)[0], "↑");
  EXPECT_EQ(VideoCell(3, 80).Color, 0x70);
}

TEST_F(ScreenTest, CursorRowShowsAFormFeedAsACharacter) {
  Pwindesc w = OpenWindow(2, 6, {"\x0C"});
  EditUpdwindow(w);
  EXPECT_EQ(VideoText(3, 3, 1, 3)[0], "---");
  editupdline(w->Curline);
  // A form feed is 0C, and 0C + 40 hex is 4C, 'L'. The row of dashes painted before has to be
  // overwritten with blanks.
  EXPECT_EQ(VideoText(3, 3, 1, 3)[0], "L  ");
  EXPECT_EQ(VideoCell(3, 1).Color, Usercolor);
  EXPECT_EQ(VideoCell(3, 2).Color, 0x07);
}

TEST_F(ScreenTest, CursorRowElevatorCellIsDarkOnTheElevatorRow) {
  Pwindesc w = OpenWindow(2, 10, std::vector<std::string>(3, "x"));
  EditUpdwindow(w);
  ASSERT_EQ(elevator, 4);
  CursorToLine(w, 2);  // screen row 4
  editupdline(w->Curline);
  // The two painters use different characters for the elevator: the full repaint draws it as ░,
  // the cursor-row repaint as ▓.
  EXPECT_EQ(VideoText(4, 4, 80, 80)[0], "▓");
  CursorToLine(w, 3);
  editupdline(w->Curline);
  EXPECT_EQ(VideoText(5, 5, 80, 80)[0], "▒");
}

// Typing on the first or the last text row leaves the scroll bar's arrows where they are.
TEST_F(ScreenTest, CursorRowOnAnArrowRowKeepsTheArrow) {
  Pwindesc w = OpenWindow(2, 6, std::vector<std::string>(10, "x"));
  EditUpdwindow(w);
  editupdline(w->Curline);
  EXPECT_EQ(VideoText(3, 3, 80, 80)[0], "↑");
  CursorToLine(w, 4);  // screen row 6, the window's last
  editupdline(w->Curline);
  EXPECT_EQ(VideoText(6, 6, 80, 80)[0], "↓");
  EXPECT_TRUE(VideoMatchesScreen(3, 6)) << "the image holds the bar cell as shown";
}

// ---- Horizontal scrolling, cursor placement, the background refresh -------------------------

TEST_F(ScreenTest, HorizontalScrollKeepsTheCursorColumnVisible) {
  Pwindesc w = OpenWindow(2, 25, {""});
  struct Case {
    int colno, leftedge, expected;
  };
  // The view covers Leftedge to Leftedge + 79. Column 81 seen from 1 needs 81 - 79 = 2, and 200
  // needs 121; column 5 seen from 10 becomes the left edge itself. Columns 80 from 1, 100 from 30
  // and 60 from 40 are already visible, so nothing moves.
  for (Case c : {Case{81, 1, 2}, Case{1, 2, 1}, Case{80, 1, 1}, Case{100, 30, 30},
                 Case{200, 1, 121}, Case{5, 10, 5}, Case{60, 40, 40}}) {
    w->Colno = c.colno;
    w->Leftedge = c.leftedge;
    EditHscroll();
    EXPECT_EQ(w->Leftedge, c.expected) << "Colno " << c.colno << " Leftedge " << c.leftedge;
  }
}

TEST_F(ScreenTest, BackgroundRefreshDrawsStatusRulerWindowAndPlacesCursor) {
  Pwindesc w = OpenWindow(2, 25, {"hello"});
  WorkFilename = "/tmp/a.txt";
  // One column beyond the view, so the refresh has to scroll before it paints: the 'h' of "hello"
  // goes out of view and the cursor lands on screen column 81 - 2 + 1 = 80.
  w->Colno = 81;
  w->Clineno = 1;
  w->WW = false;
  EditBackground();
  EXPECT_EQ(w->Leftedge, 2);
  // The pieces fill the row exactly: 16 characters and 24 blanks put the menu hint at column 41,
  // and the counters end at column 80.
  EXPECT_EQ(VideoLine(1), "File: /tmp/a.txt" + Spaces(24) + "F10:MENU          Pg   1 Ln    1 Col  81");
  EXPECT_EQ(VideoText(2, 2, 1, 3)[0], "───") << "ruler: the left margin is out of view";
  EXPECT_EQ(VideoText(3, 3, 1, 5)[0], "ello ");
  EXPECT_EQ(console.cursorRow, 3);
  EXPECT_EQ(console.cursorCol, 80);
  EXPECT_TRUE(VideoMatchesScreen(1, 25));
}

// ---- Blocks ---------------------------------------------------------------------------------

TEST_F(ScreenTest, MarkblockFillsOnlyTheLinesBetweenTheEnds) {
  Pwindesc w = OpenWindow(2, 25, {"one", "two", "three", "four", "five"});
  beginlineno = LineAt(w, 2);
  endlineno = LineAt(w, 4);
  beginlineno->begincol = 2;
  beginlineno->endcol = 15;
  endlineno->begincol = 1;
  endlineno->endcol = 2;
  EditMarkblock();
  EXPECT_EQ(LineAt(w, 3)->begincol, 1);
  EXPECT_EQ(LineAt(w, 3)->endcol, LineAt(w, 3)->BuffLen);
  EXPECT_EQ(beginlineno->begincol, 2) << "the ends keep their own columns";
  EXPECT_EQ(endlineno->endcol, 2);
  EXPECT_EQ(LineAt(w, 1)->begincol, 0);
  EXPECT_EQ(LineAt(w, 5)->begincol, 0);

  // One line, or an end missing: nothing to fill.
  endlineno = beginlineno;
  LineAt(w, 3)->begincol = LineAt(w, 3)->endcol = 0;
  EditMarkblock();
  EXPECT_EQ(LineAt(w, 3)->begincol, 0);
}

// The block may lie in either window's text; only its lines carry marks.
TEST_F(ScreenTest, OffblockClearsTheBlocksLinesInEitherWindowAndRepaintsBoth) {
  for (bool inTop : {true, false}) {
    SCOPED_TRACE(inTop ? "block in the current window's text" : "block in the other window's text");
    Pwindesc top = OpenWindow(2, 12, {"a1", "a2", "a3", "a4"});
    Pwindesc bottom = OpenWindow(13, 25, {"b1", "b2", "b3"});
    SecondWindow = true;
    Curwin = top;
    top->Topline = top->Curline = LineAt(top, 3);  // a marked line above the view
    Pwindesc holder = inTop ? top : bottom;
    beginlineno = LineAt(holder, 1);
    endlineno = LineAt(holder, inTop ? 4 : 3);
    // The exit test comes after the marking so that the end line is marked too, even when it is
    // also the first.
    for (Plinedesc p = beginlineno;; p = p->Fwdlink) {
      p->begincol = 1, p->endcol = 15;
      if (p == endlineno) break;
    }
    EditUpdwindow(top);
    EditUpdwindow(bottom);
    // Proves that the block was lit beforehand, so plain colour later means a repaint took place.
    // Row 3 is the top window's first text row, row 14 the bottom window's.
    ASSERT_EQ(VideoCell(inTop ? 3 : 14, 1).Color, 0x0E);

    editoffblock();

    EXPECT_EQ(beginlineno, nullptr);
    EXPECT_EQ(endlineno, nullptr);
    for (Pwindesc w : {top, bottom})
      for (Plinedesc p = LineAt(w, 1); p; p = p->Fwdlink) {
        EXPECT_EQ(p->begincol, 0);
        EXPECT_EQ(p->endcol, 0);
      }
    EXPECT_EQ(VideoCell(3, 1).Color, 0x07);
    EXPECT_EQ(VideoCell(14, 1).Color, 0x07);
    EXPECT_EQ(VideoText(14, 14, 1, 2)[0], "b1") << "the other window was painted too";
    // The fixture is set up once per test, so the second round needs this by hand to start without
    // the first round's windows and globals.
    TearDown();
    SetUp();
  }
}

TEST_F(ScreenTest, EdistatPollsOnlyWhilePaintingIsOn) {
  OpenWindow(2, 25, {""});
  // The key is waiting from the start, so the first answer of false is due to Intrflag alone.
  Keys("k");
  Intrflag = Nointrpt;
  EXPECT_FALSE(EditEdistat());
  EXPECT_EQ(console.script.size(), 1u) << "no poll while painting is off";
  Intrflag = Intrpt;
  EXPECT_TRUE(EditEdistat());
}
}  // namespace
