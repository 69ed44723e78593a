#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commandloop/input.h"
#include "commandloop/testkit/harness.h"
#include "editing/reformat.h"
#include "screen/screen.h"
#include "textstore/textstore.h"

namespace {
using Lines = std::vector<std::string>;


// Puts the cursor at a column of a line (1-based) as the movement commands would.
void CursorAt(int line, int col) {
  Plinedesc p = Curwin->Topline;
  while (p->Backlink) p = p->Backlink;
  // With the view on the first line, the window row and the text line are the same number, so
  // Lineno can be set straight from `line`.
  Curwin->Topline = p;
  // The line must exist: nothing here stops at the end of the chain.
  for (int i = 1; i < line; ++i) p = p->Fwdlink;
  Curwin->Curline = p;
  Curwin->Lineno = line;
  // The column may lie far beyond the text; some wrap cases start at column 80 of a
  // seven-character line.
  Curwin->Colno = col;
  EditRealign();
}
}  // namespace

TEST(TextEntry, InsertAndTypeoverModes) {
  StartEditor();
  SetText({"abc"});
  Type("X");
  EXPECT_EQ(TextLines(), Lines{"Xabc"});
  // The cursor stands at column 2 after the X, so typeover replaces the a and moves on to column
  // 3.
  Type("{Ins}Y");
  EXPECT_EQ(TextLines(), Lines{"XYbc"});
  EXPECT_EQ(Curwin->Colno, 3);
  EXPECT_TRUE(EditChangeFlag);
}

TEST(TextEntry, WordWrapCases) {
  const std::string a69(69, 'a');
  // In the first case the z lands in column 76 and the cursor in 77, past 75 + 1, so the line
  // splits at the blank in column 70. The word began at column 71, and 77 - 71 = 6 puts the cursor
  // at column 7 of the new line. Print codes widen the limit: with three of them the cursor may
  // reach 75 + 1 + 3 = 79, and only the third z, which takes it to 80, wraps.
  struct Case {
    const char* what;
    std::string line;
    int col;            // cursor before typing
    std::string typed;
    bool ai, typeover;
    int lmargin, rmargin;
    Lines expect;
    // For the last two cases the x in column 80 wraps at once, and y and z are typed on the new
    // line. Columns 77 to 79 are blanks carried along with it: kept without auto-indent, replaced
    // by the two-blank indentation with it, hence columns 7 and 6.
    int expectCol;
  } cases[] = {
      {"letter into column 76 carries the last word, cursor after it",
       a69 + " bbbbb", 76, "z", true, false, 1, 75, {a69, "bbbbbz"}, 7},
      {"three print codes before the margin let the line reach column 78 unwrapped",
       "\x02\x02\x02" + std::string(66, 'a') + " bbbbbb", 77, "zz", true, false, 1, 75,
       {"\x02\x02\x02" + std::string(66, 'a') + " bbbbbbzz"}, 79},
      {"with three print codes the wrap comes at column 79",
       "\x02\x02\x02" + std::string(66, 'a') + " bbbbbb", 77, "zzz", true, false, 1, 75,
       {"\x02\x02\x02" + std::string(66, 'a'), "bbbbbbzzz"}, 10},
      {"auto-indent carries the word to the indentation of the line above",
       "    " + std::string(65, 'a') + " bbbbb", 76, "z", true, false, 1, 75,
       {"    " + std::string(65, 'a'), "    bbbbbz"}, 11},
      {"without auto-indent the word starts at the left margin",
       "    " + std::string(65, 'a') + " bbbbb", 76, "z", false, false, 5, 75,
       {"    " + std::string(65, 'a'), "    bbbbbz"}, 11},
      {"typing in typeover mode wraps too",
       a69 + " bbbbb", 76, "z", true, true, 1, 75, {a69, "bbbbbz"}, 7},
      {"narrow margins", "one two", 8, "x", true, false, 1, 6, {"one", "twox"}, 5},
      {"typing far past the line's end: auto-indent drops the blanks, the cursor follows the word",
       "  hello", 80, "xyz", true, false, 1, 75, {"  hello", "  xyz"}, 6},
      {"typing far past the line's end without auto-indent keeps the blanks before the word",
       "  hello", 80, "xyz", false, false, 1, 75, {"  hello", "   xyz"}, 7},
  };
  for (const Case& c : cases) {
    StartEditor();
    SetText({c.line});
    Curwin->AI = c.ai;
    Curwin->Lmargin = c.lmargin;
    Curwin->Rmargin = c.rmargin;
    if (c.typeover) Curwin->Insertflag = Typeover;
    CursorAt(1, c.col);
    Type(c.typed);
    EXPECT_EQ(TextLines(), c.expect) << c.what;
    EXPECT_EQ(Curwin->Colno, c.expectCol) << c.what;
    // Wrapping switches to insert mode to split the line, so the mode must be back afterwards.
    EXPECT_EQ(Curwin->Insertflag, c.typeover ? Typeover : Insert) << c.what;
    // A case expecting one line did not wrap, so its Curline has no line before it to look at.
    if (c.expect.size() == 2) {
      EXPECT_EQ(Curwin->Curline->Backlink->Txt[0], 0) << c.what << ": the wrapped line ends soft";
      EXPECT_EQ(Curwin->Lineno, 2) << c.what;
    }
  }
}

TEST(TextEntry, TypingAParagraphWrapsEveryLineAtTheMargin) {
  StartEditor();
  std::string word = "lorem ";
  std::string text;
  for (int i = 0; i < 40; ++i) text += word;
  Type(text);
  Lines lines = TextLines();
  // Twelve words take 12 * 5 + 11 = 71 columns and a thirteenth would end at 77, so 40 words make
  // three lines of twelve and one of four.
  ASSERT_EQ(lines.size(), 4u);
  for (size_t i = 0; i + 1 < lines.size(); ++i) {
    EXPECT_LE(lines[i].size(), 75u);
    EXPECT_GE(lines[i].size(), 70u);
  }
  std::string joined;
  // TextLines drops the blank at which a line was split, so one is put back after each line.
  for (const std::string& l : lines) joined += l + " ";
  std::string expect = text;
  while (expect.back() == ' ') expect.pop_back();
  while (joined.back() == ' ') joined.pop_back();
  EXPECT_EQ(joined, expect) << "no character is lost or doubled by wrapping";
}

TEST(TextEntry, JustifiedWrapSpreadsTheLineLeftBehindToTheMargin) {
  StartEditor();
  justifyflag = true;
  SetText({"aaaa bbbb cccc dddd"});
  Curwin->Rmargin = 20;
  CursorAt(1, 20);
  // The blank goes into column 20 and the first e into 21, which moves the cursor to 22 and wraps.
  // The 19 characters left behind need one more blank to reach the margin at 20.
  Type(" eeee");
  Lines lines = TextLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].size(), 20u);
  EXPECT_EQ(lines[0].front(), 'a');
  EXPECT_EQ(lines[0].back(), 'd');
  EXPECT_EQ(lines[1], "eeee");
}

TEST(TextEntry, AWordWiderThanTheMarginsStaysAndIsReported) {
  StartEditor();
  Curwin->Rmargin = 10;
  // The k in column 11 triggers the wrap, but the search for a blank runs back to column 1, and 11
  // - 1 is more than the 10 - 1 the margins allow.
  Keys("abcdefghijkl");
  EXPECT_TRUE(RunUntilWait());
  EXPECT_EQ(VideoRowBytes(1).substr(0, 46), "Word too long for current margins - Press ESC ");

  // A new start is needed because the exception left the editor in the middle of its message.
  StartEditor();
  Curwin->Rmargin = 10;
  Type("abcdefghijk{Pause}{Esc}");
  EXPECT_EQ(TextLines(), Lines{"abcdefghijk"}) << "the character stays and the line stays long";
}

TEST(TextEntry, FullLinesAndColumn256) {
  StartEditor();
  Curwin->WW = false;
  SetText({std::string(255, 'x')});
  CursorAt(1, 10);
  // Inserting would push out the x in column 255, so the line is refused although the cursor is
  // far from its end.
  Keys("y");
  ASSERT_TRUE(RunUntilWait());
  EXPECT_EQ(VideoRowBytes(1).substr(0, 26), "Line too long - Press ESC ");

  StartEditor();
  Curwin->WW = false;
  SetText({std::string(255, 'x')});
  CursorAt(1, 254);
  Type("{Ins}yzw");
  EXPECT_EQ(TextLines()[0], std::string(253, 'x') + "yz") << "typeover works up to column 255";
  EXPECT_EQ(Curwin->Colno, 256) << "and then further characters are not taken";
  EXPECT_EQ(TestConsole().beeps, 1) << "with a beep, as the line takes no more";
  // The column is checked before the mode is looked at, so insert mode gives the same beep and not
  // the message of a full line.
  Type("{Ins}v");
  EXPECT_EQ(TestConsole().beeps, 2) << "in insert mode too";
  EXPECT_EQ(TextLines()[0], std::string(253, 'x') + "yz");
}

TEST(TextEntry, APageBreakLineTakesNoTyping) {
  StartEditor();
  SetText({"\f"});
  Type("abc");
  EXPECT_EQ(TextLines(), Lines{"\f"});
}

TEST(TextEntry, TypingToTheRightEdgeScrollsTwoColumns) {
  StartEditor();
  Curwin->WW = false;
  SetText({std::string(78, 'x')});
  CursorAt(1, 79);
  // The cursor moves to column 80, past the limit Leftedge + Logscrcols - 2, which is 79 in an
  // 80-column window.
  Type("y");
  EXPECT_EQ(Curwin->Colno, 80);
  EXPECT_EQ(Curwin->Leftedge, 3);
}

TEST(TextEntry, BlockColumnsFollowTypedCharacters) {
  StartEditor();
  SetText({"abcdef", "ghi"});
  Plinedesc p = Curwin->Curline;
  beginlineno = p;
  endlineno = p->Fwdlink;
  p->begincol = 1;
  // An end column equal to BuffLen marks the whole line, and typing keeps the two equal as the
  // buffer grows.
  p->endcol = uint8_t(p->BuffLen);
  p->Fwdlink->begincol = 1;
  // This end stops short of the text's end, so it has to move by the shift of one column instead.
  p->Fwdlink->endcol = 2;
  Type("X");  // at column 1 of a line whose block begins at column 1
  EXPECT_EQ(p->begincol, 1) << "the new character is inside the block";
  EXPECT_EQ(p->endcol, p->BuffLen) << "a whole-line block stays whole";
  CursorAt(2, 1);
  Type("Y");
  EXPECT_EQ(p->Fwdlink->begincol, 1);
  EXPECT_EQ(p->Fwdlink->endcol, 3) << "the last line's block end moves with its text";
}
