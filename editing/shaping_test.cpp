// Centring, case change, the Tab key, the margin and page prompts and the toggles, driven by
// keys through the whole editor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commandloop/testkit/harness.h"
#include "editing/reformat.h"
#include "editing/shaping.h"
#include "platform/platform.h"
#include "screen/popup.h"
#include "screen/screen.h"
#include "screen/status.h"
#include "screen/textroutines.h"
#include "settings/settings.h"
#include "textstore/textstore.h"

namespace {
using Lines = std::vector<std::string>;

// Goes back to the first line before counting, so the answer does not depend on where the cursor
// stands. Lines count from 1, and n must not exceed the number of lines, since the links are
// followed unchecked.
Plinedesc LineNo(int n) {
  Plinedesc p = Curwin->Curline;
  while (p->Backlink) p = p->Backlink;
  for (int i = 1; i < n; ++i) p = p->Fwdlink;
  return p;
}

// The cursor to a line and column, as the movement commands leave it.
void CursorAt(int line, int col) {
  // Line and column are both in place before EditRealign runs, so it works on the new position as
  // a whole.
  Curwin->Curline = LineNo(line);
  Curwin->Colno = col;
  EditRealign();
}

// A one-line block from column b to column e of line n.
void BlockOn(int n, int b, int e) {
  // Both ends of the block point to the same line, and the columns are kept on that line. A begin
  // above the end, as in columns 3 to 2, makes an empty block, which one of the case tests relies
  // on.
  Plinedesc p = LineNo(n);
  beginlineno = endlineno = p;
  p->begincol = uint8_t(b);
  p->endcol = uint8_t(e);
  Blockhide = false;
}

// Row 1 carries the messages as well as the status line. Columns on the screen count from 1 but
// string positions from 0, so position 52 of a row is column 53.
std::string MessageRow() { return VideoRowBytes(1); }
}  // namespace

// ---- Tab ------------------------------------------------------------------------------------

TEST(Tab, FixedStops) {
  struct Case {
    const char* what;
    std::string line;
    int tab, col;
    bool typeover;
    std::string expect;
    int expectCol;
    bool changed;  // blanks were opened in the buffer, if only in its padding
  } cases[] = {
      {"from column 1", "", 8, 1, false, "", 9, true},
      {"from the column before a stop", "", 8, 8, false, "", 9, true},
      {"from a stop to the next", "", 8, 9, false, "", 17, true},
      {"insert mode pushes the text right", "abcdef", 8, 3, false, "ab      cdef", 9, true},
      {"typeover mode only moves", "abcdef", 8, 3, true, "abcdef", 9, false},
      {"width 4", "abcdef", 4, 2, false, "a   bcdef", 5, true},
      {"beyond the buffer only moves", "ab", 8, 20, false, "ab", 25, false},
      {"column 250 with width 8 stays", "abc", 8, 250, false, "abc", 250, false},
      {"column 247 goes to the last stop, 249", "abc", 8, 247, false, "abc", 249, false},
  };
  // With width 8 the stops are 1, 9, 17 and so on up to 249. From column 3 the next is 9, so six
  // blanks open before the c. From column 250 it would be 257, past column 255, and the cursor
  // stays.
  for (const Case& c : cases) {
    // A fresh editor for each case keeps the mode, the tab width and the change flag of one case
    // out of the next.
    StartEditor();
    SetText({c.line});
    Tabdef = c.tab;
    if (c.typeover) Curwin->Insertflag = Typeover;
    CursorAt(1, c.col);
    Type("{Tab}");
    // TextLines leaves out trailing blanks, so blanks opened on an empty line still read as an
    // empty string. For such cases the cursor column and the change flag are what show the work
    // done.
    EXPECT_EQ(TextLines(), Lines{c.expect}) << c.what;
    EXPECT_EQ(Curwin->Colno, c.expectCol) << c.what;
    EXPECT_EQ(EditChangeFlag, c.changed) << c.what;
  }
}

TEST(Tab, ControlIIsTheTabKeyAndTheScreenFollows) {
  StartEditor();
  SetText({"abc"});
  Type("{^I}");
  EXPECT_EQ(VideoRowBytes(3).substr(0, 12), "        abc ");
  EXPECT_EQ(TestConsole().cursorCol, 9);
  // From column 78 the next stop is 81, one past the 80 columns of the screen, so the window has
  // to scroll.
  CursorAt(1, 78);
  Type("{Tab}");
  EXPECT_EQ(Curwin->Colno, 81);
  EXPECT_GT(Curwin->Leftedge, 1) << "the window scrolls to keep the cursor on screen";
}

TEST(Tab, TextPushedPastColumn255IsRefused) {
  // Both kinds of tab overflow here: the fixed one needs 252 + 8 = 260 columns, the smart one
  // opens four blanks up to column 5 under "word" and needs 256.
  for (bool smart : {false, true}) {
    StartEditor();
    SetText({"    word", std::string(252, 'x')});
    Tabdef = smart ? 0 : 8;
    CursorAt(2, 1);
    // This run ends while the message is still waiting, so that its text can be read from the
    // screen. The run below repeats the same steps and answers it with Esc, to see what is left
    // afterwards.
    Keys("{Tab}");
    ASSERT_TRUE(RunUntilWait()) << smart;
    EXPECT_EQ(MessageRow().substr(0, 26), "Line too long - Press ESC ") << smart;

    StartEditor();
    SetText({"    word", std::string(252, 'x')});
    Tabdef = smart ? 0 : 8;
    CursorAt(2, 1);
    Type("{Tab}{Pause}{Esc}");
    // IOSave still holds the message number after Esc has closed the message.
    EXPECT_EQ(IOSave, 41) << smart;
    EXPECT_EQ(TextLines()[1], std::string(252, 'x')) << smart;
    EXPECT_EQ(Curwin->Colno, 1) << smart;
    EXPECT_FALSE(EditChangeFlag) << smart;
  }
  // Blanks pushed past the end are no text: a line ending in column 247 takes the 8 blanks.
  StartEditor();
  // 247 + 8 = 255 is the tightest fit: the last x lands exactly in the last column allowed.
  SetText({std::string(247, 'x')});
  Type("{Tab}");
  EXPECT_EQ(TextLines(), Lines{std::string(8, ' ') + std::string(247, 'x')});
  EXPECT_EQ(Curwin->Curline->BuffLen, 255);
}

TEST(Tab, NoMemoryToGrowTheLineChangesNothing) {
  // Either width needs room for blanks: from column 3 the fixed tab opens six, up to column 9, and
  // the smart tab two, up to column 5.
  for (int tab : {8, 0}) {
    StartEditor();
    SetText({"    word", "abcdef"});
    Tabdef = tab;
    CursorAt(2, 3);
    // The limit is measured from what is in use once the text stands, so the set-up gets its
    // memory and the Tab key is what runs into the limit.
    MemSetLimit(MemAllocated() + 4096);
    Type("{Tab}{Pause}{Esc}");
    EXPECT_EQ(IOSave, 35) << tab;
    EXPECT_EQ(TextLines()[1], "abcdef") << tab;
    EXPECT_EQ(Curwin->Colno, 3) << tab;
  }
}

TEST(Tab, BlockMarksFollowTheText) {
  struct Case {
    const char* what;
    int tab, col, begincol, endcol;
    int expectBegin, expectEnd;  // -1: the line's BuffLen
  } cases[] = {
      {"a block right of the cursor moves with its text", 8, 1, 5, 7, 13, 15},
      {"a begin at the cursor stays, its end moves", 8, 5, 5, 7, 5, 11},
      {"a block left of the cursor stays", 8, 9, 1, 3, 1, 3},
      {"an end at the line's end stays there", 8, 1, 5, -1, 13, -1},
      {"smart: a block right of the cursor moves", 0, 1, 5, 7, 9, 11},
      {"smart: an end at the line's end stays there", 0, 1, 5, -1, 9, -1},
  };
  // A mark right of the cursor moves by the number of blanks opened. From column 1 that is eight,
  // so 5 to 7 becomes 13 to 15. With the cursor and the begin both in column 5 four blanks open,
  // the begin stays and takes them into the block, and the end goes from 7 to 11.
  for (const Case& c : cases) {
    StartEditor();
    SetText({"    indent", "abc def ghi"});
    Tabdef = c.tab;
    Plinedesc p = LineNo(2);
    // The length is taken before the key here and again after it in the check, because Tab may
    // change BuffLen and an end mark at the line's end has to follow it.
    BlockOn(2, c.begincol, c.endcol < 0 ? p->BuffLen : c.endcol);
    CursorAt(2, c.col);
    Type("{Tab}");
    // The line is looked up again, as the pointer from before the key need not be the line's any
    // more once it has grown.
    p = LineNo(2);
    EXPECT_EQ(p->begincol, c.expectBegin) << c.what;
    EXPECT_EQ(p->endcol, c.expectEnd < 0 ? p->BuffLen : c.expectEnd) << c.what;
    EXPECT_LE(p->endcol, p->BuffLen) << c.what;
  }
}

TEST(Tab, SmartTabFollowsTheWordsOfTheLineAbove) {
  struct Case {
    const char* what;
    Lines text;
    int line, col;
    bool typeover;
    std::string expect;  // the cursor line afterwards
    int expectCol;
  } cases[] = {
      {"from column 1 to the first word", {"    Hello world", ""}, 2, 1, false, "", 5},
      {"from a word's start to the next word", {"    Hello world", ""}, 2, 5, false, "", 11},
      {"past the last word back to the indentation", {"    Hello world", "abcdefghijklmn"}, 2, 12,
       false, "abcdefghijklmn", 5},
      {"insert mode opens blanks up to the word", {"    Hello world", "xyz"}, 2, 1, false,
       "    xyz", 5},
      {"typeover mode only moves", {"    Hello world", "xyz"}, 2, 1, true, "xyz", 5},
      {"under a blank line to column 1", {"", "  xyz"}, 2, 3, false, "  xyz", 1},
      {"on the first line to column 1", {"  xyz"}, 1, 3, false, "  xyz", 1},
      {"beyond the buffer above nothing moves", {"ab", "xyz"}, 2, 40, false, "xyz", 40},
  };
  // In "    Hello world" the words start in columns 5 and 11. From column 12 no word follows, so
  // the cursor goes back to 5, and no blanks open because that stop lies left of it. Column 40 is
  // past the buffer of "ab" altogether; there the cursor stays instead of returning to the
  // indentation.
  for (const Case& c : cases) {
    StartEditor();
    SetText(c.text);
    Tabdef = 0;
    if (c.typeover) Curwin->Insertflag = Typeover;
    CursorAt(c.line, c.col);
    Type("{Tab}");
    EXPECT_EQ(TextLines()[size_t(c.line - 1)], c.expect) << c.what;
    EXPECT_EQ(Curwin->Colno, c.expectCol) << c.what;
  }
}

TEST(Tab, SmartTabBeyondTheCursorLinesBufferOpensBlanksThere) {
  StartEditor();
  SetText({std::string(40, ' ') + "word", "ab"});
  Tabdef = 0;
  CursorAt(2, 20);
  // The word above starts in column 41. The x typed after the Tab gives the blanks something to
  // stand before, as TextLines would drop them otherwise: two letters and 38 blanks put it in
  // column 41.
  Type("{Tab}x");
  EXPECT_EQ(TextLines()[1], "ab" + std::string(38, ' ') + "x");
}

// ---- Centring -------------------------------------------------------------------------------

TEST(Centre, BetweenTheMarginsWithPrintCodesTakingNoWidth) {
  struct Case {
    const char* what;
    std::string line;
    int lmargin, rmargin;
    std::string expect;
    int expectCol;  // just after the text, or the left margin on a blank line
  } cases[] = {
      {"abc between 1 and 10", "abc", 1, 10, "   abc", 7},
      {"from the right", "          abc", 1, 10, "   abc", 7},
      {"already centred", "   abc", 1, 10, "   abc", 7},
      {"margins 5 and 20", "abcd", 5, 20, std::string(10, ' ') + "abcd", 15},
      {"print codes count no width", "\x02" "abc\x02", 1, 10, "   \x02" "abc\x02", 9},
      {"wider than the margins stays", "  abcdefghijk", 1, 10, "  abcdefghijk", 14},
      {"as wide as the margins", "    abcdefghij", 1, 10, "abcdefghij", 11},
      {"a blank line stays blank", "", 3, 10, "", 3},
      {"inner blanks are kept", "a  b", 1, 10, "   a  b", 8},
  };
  // Half of the spare columns, rounded down, goes to the left of the text. "abc" between 1 and 10
  // leaves 7, so 3 blanks come first, the text takes columns 4 to 6 and the cursor goes to 7.
  // Between 5 and 20 there are 16 columns; "abcd" leaves 12, so it starts in 5 + 6 = 11.
  for (const Case& c : cases) {
    StartEditor();
    SetText({c.line});
    Curwin->Lmargin = c.lmargin;
    Curwin->Rmargin = c.rmargin;
    Type("{^O}c");
    EXPECT_EQ(TextLines(), Lines{c.expect}) << c.what;
    EXPECT_EQ(Curwin->Colno, c.expectCol) << c.what;
    // The change flag is expected even where the text comes out the same, as for a line already
    // centred, a blank one or one too wide.
    EXPECT_TRUE(EditChangeFlag) << c.what;
  }
}

TEST(Centre, MovingLeftLeavesOnlyBlanksBehind) {
  StartEditor();
  SetText({""});
  Plinedesc p = Curwin->Curline;
  int n = p->BuffLen;
  // The text is written straight into the buffer, which counts from 1, so that it ends in the very
  // last byte. Six neighbouring values of k give six different letters, so a wrong order would
  // show.
  for (int k = 1; k <= n; ++k) p->Txt[k] = k > n - 6 ? uint8_t('a' + k % 6) : ' ';
  Curwin->Rmargin = 10;
  Type("{Alt-C}");
  p = Curwin->Curline;
  int first, last;
  // Six letters between 1 and 10 leave 4 columns, so they belong in 3 to 8. A remnant of the old
  // copy further right would raise both the length and last.
  EXPECT_EQ(TextLenn(p->Txt, p->BuffLen, first, last), 6);
  EXPECT_EQ(first, 3);
  EXPECT_EQ(last, 8);
  EXPECT_EQ(Curwin->Colno, 9);
  EXPECT_EQ(VideoRowBytes(3).substr(0, 10), "  " + std::string(reinterpret_cast<char*>(p->Txt + 3), 6) + "  ");
}

TEST(Centre, AFormFeedLineIsLeftAlone) {
  StartEditor();
  SetText({"\f"});
  // The cursor starts in column 1 because a centred line would send it to the end of the text;
  // staying there shows that the command did nothing at all.
  CursorAt(1, 1);
  Type("{^O}c");
  EXPECT_EQ(TextLines(), Lines{"\f"});
  EXPECT_EQ(Curwin->Colno, 1);
  EXPECT_FALSE(EditChangeFlag);
}

TEST(Centre, BlockMarksMoveWithTheText) {
  StartEditor();
  SetText({"abc def"});
  Curwin->Rmargin = 11;
  // Seven characters in 11 columns leave 4, so the text and both marks move right by 2.
  BlockOn(1, 5, 7);
  Type("{^O}c");
  EXPECT_EQ(TextLines(), Lines{"  abc def"});
  EXPECT_EQ(Curwin->Curline->begincol, 7);
  EXPECT_EQ(Curwin->Curline->endcol, 9);
  // A line marked to its end stays so; a begin in column 1 (marked from the start) stays.
  StartEditor();
  SetText({"          abc"});
  Curwin->Rmargin = 5;
  Plinedesc p = Curwin->Curline;
  // The text moves nine columns left here, from 11 to 2. Moving the begin mark along would take it
  // below column 1, and moving the end mark would leave the tail of the line unmarked.
  p->begincol = 1;
  p->endcol = uint8_t(p->BuffLen);
  Type("{^O}c");
  p = Curwin->Curline;
  EXPECT_EQ(TextLines(), Lines{" abc"});
  EXPECT_EQ(p->begincol, 1);
  EXPECT_EQ(p->endcol, p->BuffLen);
}

TEST(Centre, ManyPrintCodesNeverPushTheTextPastColumn255) {
  StartEditor();
  SetText({""});
  Curwin->Lmargin = 246;
  Curwin->Rmargin = 255;
  Plinedesc p = Curwin->Curline;
  ASSERT_TRUE(EditSizeline(p, 255));
  // Ten codes have no width, so plain centring would start them in 246 + 5 = 251 and end them in
  // 260. The start has to come back to 246 for the ten bytes to end in column 255.
  for (int k = 1; k <= 10; ++k) p->Txt[k] = 2;
  Type("{^O}c");
  p = Curwin->Curline;
  int first, last;
  TextLenn(p->Txt, p->BuffLen, first, last);
  EXPECT_EQ(first, 246);
  EXPECT_EQ(last, 255);
  EXPECT_EQ(CountCtrlChars(p->Txt + 1, p->BuffLen), 10);
}

TEST(Centre, NoMemoryToGrowTheLineChangesNothing) {
  StartEditor();
  SetText({"abc"});
  // The text would go to columns 19 to 21, since (40 - 3) / 2 = 18 blanks come before it, and for
  // that the line has to grow.
  Curwin->Rmargin = 40;
  MemSetLimit(MemAllocated() + 4096);
  Type("{^O}c{Pause}{Esc}");
  EXPECT_EQ(IOSave, 35);
  EXPECT_EQ(TextLines(), Lines{"abc"});
  EXPECT_EQ(Curwin->Colno, 1);
}

TEST(Centre, NoMemoryToFitTheBufferAfterMovingLeftKeepsTheMovedText) {
  StartEditor();
  SetText({std::string(40, ' ') + "abc"});
  Curwin->Rmargin = 10;
  BlockOn(1, 41, 43);
  int bufflen = Curwin->Curline->BuffLen;
  // Moving left needs no new memory, so the text, its marks and the cursor are already in place
  // when fitting the buffer fails. The message then reports a failure that costs no text: the
  // block goes from 41 to 43 down to 4 to 6.
  MemSetLimit(MemAllocated() + 4096);
  Type("{^O}c{Pause}{Esc}");
  EXPECT_EQ(IOSave, 35);
  Plinedesc p = Curwin->Curline;
  EXPECT_EQ(TextLines(), Lines{"   abc"});
  EXPECT_EQ(p->BuffLen, bufflen) << "the larger buffer stays";
  EXPECT_EQ(p->begincol, 4) << "the block still covers the text";
  EXPECT_EQ(p->endcol, 6);
  EXPECT_EQ(Curwin->Colno, 7);
  EXPECT_EQ(VideoRowBytes(3).substr(0, 7), "   abc ");
}

// ---- Case -----------------------------------------------------------------------------------

TEST(Case, FlipsACharacterOrAOneLineBlock) {
  struct Case {
    const char* what;
    std::string line;
    int col, blockBegin, blockEnd;  // no block when blockBegin is 0
    std::string expect;
    bool changed;
  } cases[] = {
      {"w to W", "w", 1, 0, 0, "W", true},
      {"W to w", "W", 1, 0, 0, "w", true},
      {"a block takes the opposite case of its first letter", "Hello World", 1, 1, 11,
       "hello world", true},
      {"lower first letter: all upper", "hello World", 1, 1, 11, "HELLO WORLD", true},
      {"only the block's columns", "say Hello World now", 1, 5, 15, "say hello world now", true},
      {"the block wherever the cursor is", "aBc", 3, 2, 2, "abc", true},
      {"a digit stays", "x1y", 2, 0, 0, "x1y", true},
      {"beyond the buffer nothing happens", "ab", 20, 0, 0, "ab", false},
      {"an empty block changes nothing", "abc", 1, 3, 2, "abc", false},
      {"the last column of a full line", std::string(255, 'a'), 255, 0, 0,
       std::string(254, 'a') + "A", true},
  };
  // The first character of the block decides for all of it: H is not above Z, so "Hello World"
  // turns to lower case, while h turns it to upper. A digit keeps its value but still sets the
  // change flag. An empty block still counts as the block, so the character under the cursor is
  // not flipped in its place.
  for (const Case& c : cases) {
    StartEditor();
    SetText({c.line});
    if (c.blockBegin) BlockOn(1, c.blockBegin, c.blockEnd);
    CursorAt(1, c.col);
    Type("{^O}k");
    EXPECT_EQ(TextLines(), Lines{c.expect}) << c.what;
    EXPECT_EQ(EditChangeFlag, c.changed) << c.what;
    EXPECT_EQ(Curwin->Colno, c.col) << c.what << ": the cursor does not move";
  }
}

TEST(Case, AHiddenBlockIsIgnoredAndABlockOverLinesOnlyBeeps) {
  StartEditor();
  SetText({"abc"});
  BlockOn(1, 1, 3);
  // Were the hidden block used, all three letters would turn to upper case; only the b under the
  // cursor does.
  Blockhide = true;
  CursorAt(1, 2);
  Type("{^O}k");
  EXPECT_EQ(TextLines(), Lines{"aBc"});
  EXPECT_EQ(VideoRowBytes(3).substr(0, 3), "aBc");

  StartEditor();
  SetText({"abc", "def"});
  Plinedesc first = LineNo(1), second = LineNo(2);
  // BlockOn marks a single line, so the two ends are set by hand: from column 2 to the end of the
  // first line, and columns 1 to 2 of the second.
  beginlineno = first;
  endlineno = second;
  first->begincol = 2;
  first->endcol = uint8_t(first->BuffLen);
  second->begincol = 1;
  second->endcol = 2;
  Blockhide = false;
  Type("{^O}k");
  EXPECT_EQ(TextLines(), (Lines{"abc", "def"}));
  EXPECT_EQ(TestConsole().beeps, 1);
  EXPECT_FALSE(EditChangeFlag);
}

// ---- Margins, tab size, page layout ---------------------------------------------------------

TEST(Margins, LeftMarginPrompt) {
  StartEditor();
  Keys("{^O}l");
  ASSERT_TRUE(RunUntilWait());
  EXPECT_EQ(VideoRowBytes(13).substr(19, 22), "New left margin:     1");
  // The corners give the box columns 18 to 43 and rows 12 to 14, with the question on the row
  // between.
  EXPECT_EQ(uint8_t(VideoRowBytes(12)[17]), WUpperleft);
  EXPECT_EQ(uint8_t(VideoRowBytes(14)[42]), WLowRight);

  StartEditor();
  Type("{Alt-L}5{Enter}");
  EXPECT_EQ(Curwin->Lmargin, 5);
  EXPECT_EQ(Lmargindef, 5);
  EXPECT_EQ(Curwin->Colno, 5) << "the cursor is kept inside the new margin";
  EXPECT_EQ(VideoRowBytes(2)[4], 'L');
  EXPECT_EQ(VideoRowBytes(13).substr(19, 17), std::string(17, ' ')) << "the box is gone";
  EXPECT_EQ(TestConsole().cursorCol, 5);

  StartEditor();
  Curwin->Colno = 20;
  Type("{^O}l5{Enter}");
  EXPECT_EQ(Curwin->Colno, 20) << "a cursor right of the margin stays";

  StartEditor();
  // The prompt lets 0 through and the setter refuses it, so the default must be stored only after
  // the setter has agreed.
  Type("{^O}l0{Enter}{Pause}{Esc}");
  EXPECT_EQ(IOSave, 31) << "margin 0 is refused";
  EXPECT_EQ(Curwin->Lmargin, 1);
  EXPECT_EQ(Lmargindef, 1);

  StartEditor();
  Type("{^O}l9{Esc}");
  EXPECT_EQ(Curwin->Lmargin, 1);
  EXPECT_EQ(Lmargindef, 1);
}

TEST(Margins, ALeftMarginBeyondTheScreenScrollsTheWindow) {
  StartEditor();
  // The right margin goes first: with it still at 75, a left margin of 150 would be refused. The
  // cursor is then carried to 150, and a left edge of 71 shows that column at the screen's last,
  // 150 - 71 + 1 = 80.
  Type("{^O}r200{Enter}{^O}l150{Enter}");
  EXPECT_EQ(Curwin->Rmargin, 200);
  EXPECT_EQ(Curwin->Colno, 150);
  EXPECT_EQ(Curwin->Leftedge, 71);
  EXPECT_EQ(TestConsole().cursorCol, 80);
  EXPECT_EQ(VideoRowBytes(2)[79], 'L');
}

TEST(Margins, RightMarginPrompt) {
  StartEditor();
  Type("{Alt-R}40{Enter}");
  EXPECT_EQ(Curwin->Rmargin, 40);
  EXPECT_EQ(Rmargindef, 40);
  EXPECT_EQ(VideoRowBytes(2)[39], 'R');

  // The prompt's range comes from the defaults, the setter's check from the window.
  StartEditor();
  // Only the window's margin changes; Lmargindef stays 1. The prompt therefore accepts 5, and the
  // setter refuses it because it is not right of 10.
  Curwin->Lmargin = 10;
  Type("{^O}r5{Enter}{Pause}{Esc}");
  EXPECT_EQ(IOSave, 31);
  EXPECT_EQ(Curwin->Rmargin, 75);
  EXPECT_EQ(Rmargindef, 75);

  StartEditor();
  Type("{^O}r256{Enter}{Esc}");
  EXPECT_EQ(TestConsole().beeps, 1) << "a number outside the range is not taken";
  EXPECT_EQ(Curwin->Rmargin, 75);
}

TEST(Margins, SettersRefuseWhatBreaksTheLayout) {
  struct Case {
    const char* what;
    bool (*set)(int);
    int n;
    bool ok;
  } cases[] = {
      {"left 0", EditSetLeftMargin, 0, false},
      {"left at the right margin", EditSetLeftMargin, 75, false},
      {"left just inside", EditSetLeftMargin, 74, true},
      {"right at the left margin", EditSetRightMargin, 1, false},
      {"right past 255", EditSetRightMargin, 256, false},
      {"right 255", EditSetRightMargin, 255, true},
      {"top leaving one line", EditSetTopMargin, 65, true},
      {"top filling the page", EditSetTopMargin, 66, false},
      {"top negative", EditSetTopMargin, -1, false},
      {"bottom leaving one line", EditSetBottomMargin, 65, true},
      {"bottom filling the page", EditSetBottomMargin, 66, false},
      {"page length 1", EditSetPagelength, 1, true},
      {"page length 0", EditSetPagelength, 0, false},
  };
  for (const Case& c : cases) {
    StartEditor();
    int lm = Curwin->Lmargin, rm = Curwin->Rmargin, tm = topmargin, bm = bottommargin,
        pl = pagelength;
    // A refused value brings up a message that waits for Esc, so the key must be in the script
    // before the setter is called directly. An accepted value reads no key.
    if (!c.ok) Keys("{Esc}");
    EXPECT_EQ(c.set(c.n), c.ok) << c.what;
    EXPECT_EQ(IOSave, c.ok ? 0 : 31) << c.what;
    EXPECT_EQ(TestConsole().beeps, c.ok ? 0 : 1) << c.what;
    // Counting the changes over all five settings shows that an accepted value alters exactly one
    // of them and a refused value none.
    int changed = (Curwin->Lmargin != lm) + (Curwin->Rmargin != rm) + (topmargin != tm) +
                  (bottommargin != bm) + (pagelength != pl);
    EXPECT_EQ(changed, c.ok ? 1 : 0) << c.what;
  }
  // With margins set, the page must stay longer than both together.
  StartEditor();
  // Margins of 3 and 2 take 5 lines, so a page of 5 is refused and one of 6 leaves a single line.
  // On that page a top margin of 4 would fill it, 4 + 2 = 6, and is refused too.
  ASSERT_TRUE(EditSetTopMargin(3));
  ASSERT_TRUE(EditSetBottomMargin(2));
  Keys("{Esc}");
  EXPECT_FALSE(EditSetPagelength(5));
  EXPECT_EQ(pagelength, 66);
  EXPECT_TRUE(EditSetPagelength(6));
  Keys("{Esc}");
  EXPECT_FALSE(EditSetTopMargin(4));
  EXPECT_EQ(topmargin, 3);
}

TEST(Margins, PageLayoutPrompts) {
  StartEditor();
  // Called directly with no keys in the script, the prompt ends in KeyScriptEmpty at its first
  // read, which leaves its box on the screen for the check below.
  try {
    settopmargin();
    ADD_FAILURE() << "the prompt did not wait";
  } catch (const KeyScriptEmpty&) {
  }
  EXPECT_EQ(VideoRowBytes(10).substr(19, 23), "New top margin:       0");

  StartEditor();
  Keys("5{Enter}");
  settopmargin();
  Keys("3{Enter}");
  setbottommargin();
  Keys("50{Enter}");
  setpagelength();
  EXPECT_EQ(topmargin, 5);
  EXPECT_EQ(bottommargin, 3);
  EXPECT_EQ(pagelength, 50);
  // A bottom margin of 45 with the top at 5 makes 50, the whole page, so the setter refuses it.
  Keys("45{Enter}{Pause}{Esc}");
  setbottommargin();
  EXPECT_EQ(IOSave, 31);
  EXPECT_EQ(bottommargin, 3);
  Keys("9{Esc}");
  setpagelength();
  EXPECT_EQ(pagelength, 50);
  // An empty script shows that the prompts and the message took all the keys meant for them, with
  // none left for a later read.
  EXPECT_TRUE(TestConsole().script.empty());
}

TEST(Margins, TabSizePrompt) {
  StartEditor();
  Keys("4{Enter}");
  settabsize();
  EXPECT_EQ(Tabdef, 4);
  // Width 4 puts stops in columns 5 and 9, positions 4 and 8 of the ruler row. 0xC2 is the tee of
  // code page 437 and 0xC4 its plain horizontal line, which returns when the smart tab has no
  // fixed stops to show.
  EXPECT_EQ(uint8_t(VideoRowBytes(2)[4]), 0xC2);
  EXPECT_EQ(uint8_t(VideoRowBytes(2)[8]), 0xC2);
  Type("{Tab}");
  EXPECT_EQ(Curwin->Colno, 5);

  Keys("0{Enter}");
  settabsize();
  EXPECT_EQ(Tabdef, 0) << "0 is the smart tab";
  EXPECT_EQ(uint8_t(VideoRowBytes(2)[8]), 0xC4);

  Keys("7{Esc}");
  settabsize();
  EXPECT_EQ(Tabdef, 0);
}

// ---- Toggles --------------------------------------------------------------------------------

TEST(Toggles, ModesFlipAndBecomeTheDefaults) {
  StartEditor();
  ASSERT_TRUE(Curwin->WW);
  EXPECT_EQ(VideoRowBytes(1).substr(52, 3), "WW ");
  Type("{^O}w");
  EXPECT_FALSE(Curwin->WW);
  EXPECT_FALSE(Wordwpdef);
  EXPECT_EQ(VideoRowBytes(1).substr(52, 3), "   ");
  Type("{^O}w");
  EXPECT_TRUE(Curwin->WW);
  EXPECT_TRUE(Wordwpdef);
  EXPECT_EQ(VideoRowBytes(1).substr(52, 3), "WW ");

  ASSERT_TRUE(Curwin->AI);
  Type("{^Q}i");
  EXPECT_FALSE(Curwin->AI);
  EXPECT_FALSE(Autoindef);
  Type("{^Q}{^I}");
  EXPECT_TRUE(Curwin->AI);
  EXPECT_TRUE(Autoindef);

  // Each toggle takes the whole window's modes, so a typeover window makes typeover the default.
  Type("{Ins}{^Q}i");
  EXPECT_FALSE(Insertdef);
}

TEST(Toggles, JustifyGraphicsAndWordStarFormat) {
  StartEditor();
  Type("{^N}j");
  EXPECT_TRUE(justifyon);
  EXPECT_TRUE(justifyflag);
  Type("{Alt-J}");
  EXPECT_FALSE(justifyon);
  EXPECT_FALSE(justifyflag);

  // Clearing bit 7 turns 0xC9 into 0x49, the letter I, and 0xCD into 0x4D, the letter M.
  SetText({"\xC9\xCD"});
  Type("{^O}g");
  EXPECT_FALSE(Graphics);
  EXPECT_EQ(Flags, 0);
  EXPECT_EQ(VideoRowBytes(3).substr(0, 2), "IM") << "shown with bit 7 cleared at once";
  Type("{Alt-G}");
  EXPECT_TRUE(Graphics);
  EXPECT_EQ(Flags, 1);
  EXPECT_EQ(VideoRowBytes(3).substr(0, 2), "\xC9\xCD");

  // The second call puts wsfile back as it was, besides showing that the toggle works both ways.
  ToggleWS();
  EXPECT_TRUE(wsfile);
  ToggleWS();
  EXPECT_FALSE(wsfile);
}
