// Block commands through their keys on the whole editor: the ends and their highlight, copy,
// move and delete within a text and between two windows' texts, and the refusals that must
// leave the text, the block and the undo list as they were.
#include "editing/blocks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "commandloop/spine.h"
#include "commandloop/testkit/harness.h"
#include "files/files.h"
#include "platform/platform.h"
#include "screen/popup.h"
#include "screen/screen.h"
#include "screen/testkit/screenshot.h"
#include "textstore/textstore.h"

namespace {
using Lines = std::vector<std::string>;

Plinedesc LineOf(Pwindesc w, int n) {
  Plinedesc p = w->Curline;
  while (p->Backlink) p = p->Backlink;
  for (int i = 1; i < n && p; ++i) p = p->Fwdlink;
  return p;
}

int IndexOf(Plinedesc p) {
  int n = 1;
  for (; p->Backlink; p = p->Backlink) ++n;
  return n;
}

std::string TextOf(Plinedesc p) {
  int first, last;
  TextLenn(p->Txt, p->BuffLen, first, last);
  return std::string(reinterpret_cast<const char*>(p->Txt + 1), size_t(last));
}

Lines TextsOf(Pwindesc w) {
  Lines out;
  for (Plinedesc p = LineOf(w, 1); p; p = p->Fwdlink) out.push_back(TextOf(p));
  return out;
}

// Newest first.
Lines UndoTexts() {
  Lines out;
  for (Plinedesc p = Undostack; p; p = p->Fwdlink) out.push_back(TextOf(p));
  return out;
}

// The cursor of the current window to a column of a line, the view from the first line.
void CursorAt(int line, int col) {
  Curwin->Topline = LineOf(Curwin, 1);
  Curwin->Curline = LineOf(Curwin, line);
  Curwin->Colno = col;
  EditRealign();
  EditBackground();
}

// The block from column c1 of line l1 to column c2 (inclusive) of line l2 of w's text, set as
// the begin and end commands set it.
void MarkBlock(Pwindesc w, int l1, int c1, int l2, int c2) {
  Pwindesc cur = Curwin;
  Curwin = w;
  EditBlockBegin(LineOf(w, l1), c1);
  EditBlockEnd(LineOf(w, l2), c2 + 1);
  Curwin = cur;
}

// Where the block is, as line numbers and columns of its own text.
struct Where {
  int beginLine, begincol, endLine, endcol;
  bool operator==(const Where&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Where& w) {
  return os << "line " << w.beginLine << " col " << w.begincol << " to line " << w.endLine
            << " col " << w.endcol;
}

Where BlockWhere() {
  return Where{IndexOf(beginlineno), beginlineno->begincol, IndexOf(endlineno),
               endlineno->endcol};
}

// The invariants of a complete block, over the text of every window of the ring.
::testing::AssertionResult BlockIsComplete() {
  if (!beginlineno || !endlineno || Blockhide)
    return ::testing::AssertionFailure() << "the block is not complete";
  Plinedesc p = beginlineno;
  while (p && p != endlineno) p = p->Fwdlink;
  if (!p) return ::testing::AssertionFailure() << "the end does not follow the begin in one text";
  Pwindesc w = Window1;
  do {
    bool inside = false;
    for (Plinedesc l = LineOf(w, 1); l; l = l->Fwdlink) {
      int b = 0, e = 0;
      if (l == beginlineno) inside = true;
      if (inside) {
        b = l == beginlineno ? beginlineno->begincol : 1;
        e = l == endlineno ? endlineno->endcol : l->BuffLen;
        if (b == 0) return ::testing::AssertionFailure() << "begin line unmarked";
      }
      if (l->begincol != b || l->endcol != e || l->endcol > l->BuffLen)
        return ::testing::AssertionFailure()
               << "line " << IndexOf(l) << " \"" << TextOf(l) << "\" has marks "
               << int(l->begincol) << ".." << int(l->endcol) << ", expected " << b << ".." << e;
      if (l == endlineno) inside = false;
    }
    w = w->Fwdlink;
  } while (w != Window1);
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult NoMarksAnywhere() {
  Pwindesc w = Window1;
  do {
    for (Plinedesc l = LineOf(w, 1); l; l = l->Fwdlink)
      if (l->begincol || l->endcol)
        return ::testing::AssertionFailure() << "line \"" << TextOf(l) << "\" is marked";
    w = w->Fwdlink;
  } while (w != Window1);
  if (beginlineno || endlineno) return ::testing::AssertionFailure() << "an end is set";
  return ::testing::AssertionSuccess();
}

// A second window on the bottom eleven rows over its own text, as ^O O leaves the screen; the
// first window stays current.
Pwindesc OpenSecondWindow(const Lines& lines) {
  Pwindesc w1 = Window1;
  Pwindesc w2 = EditCrewindow(15, 11, "NONAME", 1, 1);
  w2->Insertflag = Insert;
  w1->Lastlineno = 14;
  w1->Fwdlink = w1->Backlink = w2;
  w2->Fwdlink = w2->Backlink = w1;
  SecondWindow = true;
  ReplaceText(w2, lines);
  EditRealign();
  EditUpdwindow(w2);
  EditBackground();
  return w2;
}

const Lines Four = {"one two", "three", "four five", "six"};

}  // namespace

// ---- Ends and highlight -------------------------------------------------------------------

TEST(BlockEnds, FirstBeginAndEndMarkOneCharacter) {
  struct Case {
    const char* keys;
    int col;
    int begincol, endcol;  // marks of the line afterwards
    bool complete;
  } cases[] = {
      {"{^K}b", 3, 3, 3, true},      {"{^K}B", 3, 3, 3, true},
      {"{^K}{^B}", 3, 3, 3, true},   {"{F7}", 3, 3, 3, true},
      {"{^K}k", 5, 4, 4, true},      {"{F8}", 5, 4, 4, true},
      {"{^K}b", 40, 15, 15, true},   // beyond the buffer: its last column
      {"{^K}k", 1, 0, 0, false},     // an end alone, before column 1
  };
  for (const Case& c : cases) {
    StartEditor();
    SetText({"abcdefgh"});
    CursorAt(1, c.col);
    Type(c.keys);
    Plinedesc l = Curwin->Curline;
    SCOPED_TRACE(std::string(c.keys) + " at column " + std::to_string(c.col));
    EXPECT_EQ(l->begincol, c.begincol);
    EXPECT_EQ(l->endcol, c.endcol);
    EXPECT_EQ(Blockhide, !c.complete);
    EXPECT_EQ(EditBlockDefined(), c.complete);
    EXPECT_EQ(endlineno, l);
    if (c.complete) {
      EXPECT_TRUE(BlockIsComplete());
    } else {
      EXPECT_EQ(beginlineno, nullptr);
    }
  }
  // An end alone shows no highlight.
  EXPECT_EQ(VideoAttrs(3, 3, 1, 8)[0], "77777777");
}

TEST(BlockEnds, AnEndOnTheWrongSideDropsTheOtherEnd) {
  StartEditor();
  SetText({"first", "second", "third"});
  CursorAt(2, 3);
  Type("{^K}b");  // block: "c" of line 2
  CursorAt(3, 2);
  Type("{^K}b");  // begin below the end: the end goes
  EXPECT_EQ(endlineno, nullptr);
  EXPECT_EQ(beginlineno, Curwin->Curline);
  EXPECT_TRUE(Blockhide);
  EXPECT_EQ(LineOf(Curwin, 2)->begincol + LineOf(Curwin, 2)->endcol, 0);

  CursorAt(1, 2);
  Type("{^K}k");  // end above the begin: the begin goes
  EXPECT_EQ(beginlineno, nullptr);
  EXPECT_EQ(endlineno, LineOf(Curwin, 1));
  EXPECT_EQ(LineOf(Curwin, 3)->begincol + LineOf(Curwin, 3)->endcol, 0);
  EXPECT_TRUE(Blockhide);

  // On one line: a begin right of the end drops the end too.
  CursorAt(1, 2);
  Type("{^K}k");  // the first character
  CursorAt(1, 4);
  Type("{^K}b");
  EXPECT_EQ(endlineno, nullptr);
}

// Only the lines from the begin to the end carry marks, which is all that removing the block
// or moving one of its ends clears: ends set again above, inside and below the block, on the
// wrong side, and in the other window's text.
TEST(BlockEnds, EndsSetAgainLeaveMarksOnlyOnTheBlock) {
  StartEditor();
  SetText({"l1", "l2 text", "l3 text", "l4 text", "l5 text", "l6 text", "l7 text", "l8 text"});
  Pwindesc w1 = Curwin, w2 = OpenSecondWindow({"b1", "b2 block", "b3"});
  struct Step {
    Pwindesc* w;
    int line, col;
    const char* key;
    bool complete;
  };
  const Step steps[] = {
      {&w1, 2, 1, "{F7}", true},                               // one character
      {&w1, 8, 3, "{F8}", true},                               // lines 2..8
      {&w1, 5, 2, "{F7}", true},                               // begin moved down: 5..8
      {&w1, 6, 4, "{F8}", true},                               // end moved up: 5..6
      {&w1, 3, 1, "{F8}", false},                              // end above the begin
      {&w1, 1, 1, "{F7}", true},                               // 1..3
      {&w2, 2, 1, "{F7}", false},                              // begin in the other text
      {&w2, 3, 2, "{F8}", true},                               // b2..b3
      {&w1, 4, 1, "{F8}", false},                              // end in the first text again
      {&w1, 2, 2, "{F7}", true},                               // 2..4
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.key) + " at line " + std::to_string(s.line) + " of window " +
                 (*s.w == w1 ? "1" : "2"));
    if (Curwin != *s.w) Type("{Alt-W}");
    CursorAt(s.line, s.col);
    Type(s.key);
    EXPECT_EQ(!Blockhide, s.complete);
    if (s.complete) {
      EXPECT_TRUE(BlockIsComplete());
      continue;
    }
    for (Pwindesc w : {w1, w2})
      for (Plinedesc l = LineOf(w, 1); l; l = l->Fwdlink) {
        if (l != beginlineno && l != endlineno) {
          EXPECT_EQ(l->begincol + l->endcol, 0) << "\"" << TextOf(l) << "\" is marked";
        }
      }
  }
  Type("{^K}h");
  EXPECT_TRUE(NoMarksAnywhere());
}

TEST(BlockEnds, ManyLineBlockIsMarkedAndHighlightedAsPainted) {
  StartEditor();
  SetText({"zero", "line two here", "middle", "end line", "after"});
  CursorAt(2, 5);
  Type("{^K}b");
  CursorAt(4, 4);
  Type("{^K}k");
  ASSERT_TRUE(BlockIsComplete());
  EXPECT_EQ(BlockWhere(), (Where{2, 5, 4, 3}));
  CursorAt(1, 1);
  // Text rows 3..7: line 2 from column 5 to the window's edge, line 3 whole, line 4 to 3.
  EXPECT_TRUE(RowsMatch(VideoAttrs(3, 7, 1, 79), {
                            std::string(79, '7'),
                            "7777" + std::string(75, 'E'),
                            std::string(79, 'E'),
                            "EEE" + std::string(76, '7'),
                            std::string(79, '7'),
                        }));
  // Moving the begin up keeps the end and marks the lines between.
  CursorAt(1, 2);
  Type("{^K}b");
  EXPECT_TRUE(BlockIsComplete());
  EXPECT_EQ(BlockWhere(), (Where{1, 2, 4, 3}));
  // ... and the end up again clears what is below it.
  CursorAt(3, 4);
  Type("{^K}k");
  EXPECT_TRUE(BlockIsComplete());
  EXPECT_EQ(BlockWhere(), (Where{1, 2, 3, 3}));

  Type("{^K}h");
  EXPECT_TRUE(NoMarksAnywhere());
  EXPECT_EQ(VideoAttrs(4, 4, 1, 79)[0], std::string(79, '7'));
  Type("{^K}c{Pause}{Esc}");
  EXPECT_EQ(IOSave, 26) << "a hidden block has to be marked again";
}

// ---- Top and bottom of the block ----------------------------------------------------------

TEST(BlockJumps, TopAndBottomOfTheBlock) {
  StartEditor();
  Lines text;
  for (int i = 1; i <= 60; ++i) text.push_back("line " + std::to_string(i));
  SetText(text);
  MarkBlock(Curwin, 30, 3, 40, 4);
  CursorAt(1, 1);
  Type("{^Q}b");
  EXPECT_EQ(Curwin->Curline, beginlineno);
  EXPECT_EQ(Curwin->Topline, beginlineno);
  EXPECT_EQ(Curwin->Lineno, 1);
  EXPECT_EQ(Curwin->Colno, 3);
  EXPECT_EQ(VideoLine(1).substr(58), "Pg   1 Ln   30 Col   3");

  CursorAt(1, 1);
  Type("{^Q}k");
  EXPECT_EQ(Curwin->Curline, endlineno);
  EXPECT_EQ(Curwin->Colno, 4);
  EXPECT_EQ(Curwin->Lineno, Curwin->Lastlineno - Curwin->Firstlineno) << "on the last row";
  // Near the top of the text the end line goes as low as the lines above allow.
  MarkBlock(Curwin, 1, 1, 3, 2);
  CursorAt(50, 1);
  Type("{^Q}k");
  EXPECT_EQ(Curwin->Topline, LineOf(Curwin, 1));
  EXPECT_EQ(Curwin->Lineno, 3);
  MarkBlock(Curwin, 30, 3, 40, 4);

  // An end at column 0 puts the cursor on column 1.
  MarkBlock(Curwin, 30, 3, 40, 0);
  Type("{^Q}k");
  EXPECT_EQ(Curwin->Colno, 1);

  Type("{^K}h{^Q}b{Pause}{Esc}");
  EXPECT_EQ(IOSave, 26);
  IOSave = 0;
  Type("{^Q}k{Pause}{Esc}");
  EXPECT_EQ(IOSave, 26);
}

TEST(BlockJumps, TopAndBottomSwitchToTheWindowThatShowsTheBlock) {
  StartEditor();
  SetText({"upper one", "upper two"});
  Pwindesc upper = Curwin;
  Type("{^O}o{Esc}");  // a second window over an empty text, current
  ASSERT_TRUE(SecondWindow);
  Pwindesc lower = Curwin;
  SetText({"lower a", "lower b", "lower c"});
  MarkBlock(lower, 2, 3, 3, 4);
  Type("{Alt-W}");
  ASSERT_EQ(Curwin, upper);
  Type("{^Q}b");
  EXPECT_EQ(Curwin, lower);
  EXPECT_EQ(CurrWindow, 2);
  EXPECT_EQ(Curwin->Curline, beginlineno);
  EXPECT_EQ(Curwin->Topline, beginlineno);
  EXPECT_EQ(Curwin->Colno, 3);
  Type("{Alt-W}{^Q}k");
  EXPECT_EQ(Curwin, lower);
  EXPECT_EQ(Curwin->Curline, endlineno);
  EXPECT_EQ(Curwin->Colno, 4);
  EXPECT_EQ(upper->Curline, LineOf(upper, 1)) << "the other window's cursor stays";

  // Deleting the block from the upper window marks the lower text changed; switching shows it.
  Type("{Alt-W}");
  EditChangeFlag = SaveChangeFlag = false;
  Type("{^K}y");
  EXPECT_TRUE(SaveChangeFlag);
  EXPECT_EQ(TextsOf(lower), (Lines{"lower a", "lor c"}));
  Type("{Alt-W}");
  EXPECT_TRUE(EditChangeFlag);
}

TEST(BlockJumps, ABlockNoWindowShowsIsReported) {
  StartEditor();
  Pwindesc w1 = Curwin;
  Pwindesc w2 = OpenSecondWindow({"other text"});
  MarkBlock(w2, 1, 1, 1, 3);
  // The second window leaves the ring (as when it is closed without clearing the block).
  w1->Fwdlink = w1->Backlink = w1;
  Type("{^Q}b{Pause}{Esc}");
  EXPECT_EQ(IOSave, 27);
  EXPECT_EQ(Curwin, w1);
  w1->Fwdlink = w1->Backlink = w2;
}

// ---- Copy ---------------------------------------------------------------------------------

struct EditCase {
  const char* what;
  Lines text;
  int l1, c1, l2, c2;  // the block, inclusive
  int line, col;       // the cursor
  Lines expect;
  Where block;         // the block afterwards
  int curLine, curCol;
};

// Marks the case's block, puts the cursor, types the keys and checks the text, the block and
// the cursor afterwards.
void RunEditCase(const EditCase& c, const char* keys) {
  StartEditor();
  SetText(c.text);
  MarkBlock(Curwin, c.l1, c.c1, c.l2, c.c2);
  CursorAt(c.line, c.col);
  Type(keys);
  EXPECT_EQ(TextLines(), c.expect);
  EXPECT_TRUE(BlockIsComplete());
  EXPECT_EQ(BlockWhere(), c.block);
  EXPECT_EQ(IndexOf(Curwin->Curline), c.curLine);
  EXPECT_EQ(Curwin->Colno, c.curCol);
  EXPECT_EQ(Intrflag, Intrpt);
}

TEST(BlockCopy, OneAndManyLineCopies) {
  const EditCase cases[] = {
      {"one line to another", {"abcdef", "xyz"}, 1, 2, 1, 4, 2, 2,
       {"abcdef", "xbcdyz"}, {2, 2, 2, 4}, 2, 2},
      {"one line past the text", {"abcdef", "xyz"}, 1, 2, 1, 4, 2, 6,
       {"abcdef", "xyz  bcd"}, {2, 6, 2, 8}, 2, 6},
      {"one line into itself", {"abcdef"}, 1, 2, 1, 3, 1, 5,
       {"abcdbcef"}, {1, 5, 1, 6}, 1, 5},
      {"lines below", Four, 1, 5, 3, 4, 4, 2,
       {"one two", "three", "four five", "stwo", "three", "fourix"}, {4, 2, 6, 4}, 4, 2},
      {"lines into the begin line before the block", Four, 1, 5, 3, 4, 1, 1,
       {"two", "three", "fourone two", "three", "four five", "six"}, {1, 1, 3, 4}, 1, 1},
      {"lines into the end line after the block", Four, 1, 5, 3, 4, 3, 6,
       {"one two", "three", "four two", "three", "fourfive", "six"}, {3, 6, 5, 4}, 3, 6},
      {"two lines, the tail ending before column 1", {"ab", "cd", "ef"}, 1, 2, 2, 0, 3, 1,
       {"ab", "cd", "b", "ef"}, {3, 1, 4, 0}, 3, 1},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.what);
    RunEditCase(c, "{^K}c");
    EXPECT_TRUE(EditChangeFlag);
    EXPECT_EQ(Undocount, 0) << "a copy removes no line";
  }
}

TEST(BlockCopy, TheCopyIsHighlightedAndTheCtrlF7KeyCopies) {
  StartEditor();
  SetText(Four);
  MarkBlock(Curwin, 1, 5, 3, 4);
  CursorAt(4, 2);
  Type("{Ctrl-F7}");
  ASSERT_EQ(TextLines().size(), 6u);
  EXPECT_TRUE(RowsMatch(VideoAttrs(3, 8, 1, 79), {
                            std::string(79, '7'),
                            std::string(79, '7'),
                            std::string(79, '7'),
                            "7" + std::string(78, 'E'),
                            std::string(79, 'E'),
                            "EEEE" + std::string(75, '7'),
                        }));
}

TEST(BlockCopy, CursorStrictlyInsideIsRefusedSilently) {
  StartEditor();
  SetText(Four);
  MarkBlock(Curwin, 1, 5, 3, 4);
  CursorAt(2, 2);
  Type("{^K}c");
  EXPECT_EQ(TextLines(), Four);
  EXPECT_EQ(BlockWhere(), (Where{1, 5, 3, 4}));
  EXPECT_EQ(IOSave, 0) << "no message";
  EXPECT_EQ(Intrflag, Intrpt);
}

// Refusals change nothing: the text, the block and the undo list stay as they were.
struct RefusalCase {
  const char* what;
  const char* keys;
  Lines text;
  int l1, c1, l2, c2;
  int line, col;
  int message;
  bool starveMemory;
};

class BlockRefusals : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(BlockRefusals, NothingChanges) {
  const RefusalCase& c = GetParam();
  StartEditor();
  Lines withFirst = c.text;
  withFirst.insert(withFirst.begin(), "gone");
  SetText(withFirst);
  // One line on the undo list already, to show that the list is left alone.
  Plinedesc gone = LineOf(Curwin, 1);
  gone->Fwdlink->Backlink = nullptr;
  EditDelline(gone);
  Lines text = TextLines();
  Lines undo = UndoTexts();
  MarkBlock(Curwin, c.l1, c.c1, c.l2, c.c2);
  Where block = BlockWhere();
  CursorAt(c.line, c.col);
  if (c.starveMemory) MemSetLimit(MemAllocated() + 4100);  // under the line reserve
  Type(std::string(c.keys) + "{Pause}{Esc}");
  EXPECT_EQ(IOSave, c.message);
  EXPECT_EQ(TextLines(), text);
  EXPECT_EQ(UndoTexts(), undo);
  EXPECT_TRUE(BlockIsComplete());
  EXPECT_EQ(BlockWhere(), block);
  EXPECT_EQ(Intrflag, Intrpt);
}

const std::string Text250 = std::string(250, 'x');
const std::string Text200 = std::string(200, 'y');

INSTANTIATE_TEST_SUITE_P(
    Blocks, BlockRefusals,
    ::testing::Values(
        RefusalCase{"copyOneLineTooLong", "{^K}c", {"0123456789", Text250}, 1, 1, 1, 10, 2, 1,
                    41, false},
        RefusalCase{"copyOneLinePastColumn255", "{^K}c", {"abc", "x"}, 1, 1, 1, 3, 2, 254,
                    41, false},
        RefusalCase{"copyLinesHeadTooLong", "{^K}c", {Text200, "x", "end"}, 1, 1, 2, 1, 3, 100,
                    41, false},
        RefusalCase{"copyLinesTailTooLong", "{^K}c", {"a", Text200, Text200}, 1, 1, 2, 200, 3,
                    1, 41, false},
        RefusalCase{"copyOneLineNoMemory", "{^K}c", {"abcdefghij", "xxxxxxxx"}, 1, 1, 1, 10, 2,
                    1, 35, true},
        RefusalCase{"copyLinesNoMemory", "{^K}c", {"one", "two", "three", "x"}, 1, 1, 3, 2, 4,
                    1, 35, true},
        RefusalCase{"moveOneLineTooLong", "{^K}v", {"0123456789", Text250}, 1, 1, 1, 10, 2, 1,
                    41, false},
        RefusalCase{"moveOneLineNoMemory", "{^K}v", {"abcdefghij", "xxxxxxxx"}, 1, 1, 1, 10, 2,
                    1, 35, true},
        RefusalCase{"moveLinesJoinTooLong", "{^K}v", {Text200 + "ab", "m", "cd" + Text200, "x"},
                    1, 201, 3, 2, 4, 1, 41, false},
        RefusalCase{"moveLinesNoMemory", "{^K}v", {"one", "two", "three", "x"}, 1, 2, 3, 2, 4,
                    1, 35, true},
        RefusalCase{"moveAroundEndTooLong", "{^K}v", {Text200 + "ab", "cd" + Text200}, 1, 201,
                    2, 1, 2, 120, 41, false},
        RefusalCase{"moveAroundBeginTooLong", "{^K}v", {Text200 + "ab", "c" + Text200}, 1, 201,
                    2, 1, 1, 100, 41, false},
        RefusalCase{"deleteTwoLinesJoinTooLong", "{^K}y", {Text200 + "ab", "cd" + Text200}, 1,
                    201, 2, 2, 1, 1, 41, false},
        RefusalCase{"deleteManyLinesJoinTooLong", "{^K}y", {Text200 + "ab", "m", "cd" + Text200},
                    1, 201, 3, 2, 1, 1, 41, false},
        RefusalCase{"deleteManyLinesNoMemory", "{^K}y", {"a", "m", "n", "b" + Text200}, 1, 2, 4,
                    1, 1, 1, 35, true}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return info.param.what; });

TEST(BlockCopy, MessagesReadAsTheyShould) {
  StartEditor();
  SetText({"0123456789", Text250});
  MarkBlock(Curwin, 1, 1, 1, 10);
  CursorAt(2, 1);
  Keys("{^K}c");
  ASSERT_TRUE(RunUntilWait());
  EXPECT_EQ(VideoLine(1).substr(0, 26), "Line too long - Press ESC ");

  StartEditor();
  Keys("{^K}v");
  ASSERT_TRUE(RunUntilWait());
  EXPECT_EQ(VideoLine(1).substr(0, 32), "No block is defined - Press ESC ");

  StartEditor();
  SetText({"abcdefghij", "klmnopqr"});
  MarkBlock(Curwin, 1, 1, 1, 10);
  CursorAt(2, 1);
  MemSetLimit(MemAllocated() + 4100);
  Keys("{^K}c");
  ASSERT_TRUE(RunUntilWait());
  EXPECT_EQ(VideoLine(1).substr(0, 37), "No more memory available - Press ESC ");
}

// ---- Move ---------------------------------------------------------------------------------

TEST(BlockMove, OneAndManyLineMoves) {
  const EditCase cases[] = {
      {"one line to another", {"abcdef", "xyz"}, 1, 2, 1, 4, 2, 2,
       {"aef", "xbcdyz"}, {2, 2, 2, 4}, 2, 2},
      {"one line right along its line", {"abcdefgh"}, 1, 2, 1, 3, 1, 7,
       {"adefbcgh"}, {1, 5, 1, 6}, 1, 5},
      {"one line left along its line", {"abcdefgh"}, 1, 5, 1, 6, 1, 2,
       {"aefbcdgh"}, {1, 2, 1, 3}, 1, 2},
      {"one line, cursor just after it: only the cursor moves", {"abcdefgh"}, 1, 2, 1, 3,
       1, 4, {"abcdefgh"}, {1, 2, 1, 3}, 1, 2},
      {"lines below", Four, 1, 5, 3, 4, 4, 2,
       {"one  five", "stwo", "three", "fourix"}, {2, 2, 4, 4}, 2, 2},
      {"lines above", {"zero", "one two", "three", "four five"}, 2, 5, 4, 4, 1, 3,
       {"zetwo", "three", "fourro", "one  five"}, {1, 3, 3, 4}, 1, 3},
      {"lines along the end line", Four, 1, 5, 3, 4, 3, 7,
       {"one  ftwo", "three", "fourive", "six"}, {1, 7, 3, 4}, 1, 7},
      {"lines along the begin line", Four, 1, 5, 3, 4, 1, 2,
       {"otwo", "three", "fourne  five", "six"}, {1, 2, 3, 4}, 1, 2},
      {"lines, cursor just after them", Four, 1, 5, 3, 4, 3, 5,
       Four, {1, 5, 3, 4}, 1, 5},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.what);
    RunEditCase(c, "{^K}v");
  }
}

TEST(BlockMove, TheEndLineGoesToTheUndoListWithItsWholeText) {
  StartEditor();
  SetText(Four);
  MarkBlock(Curwin, 1, 5, 3, 4);
  CursorAt(4, 2);
  Type("{Ctrl-F8}");
  EXPECT_EQ(UndoTexts(), Lines{"four five"});
  EXPECT_TRUE(EditChangeFlag);
  EXPECT_FALSE(SaveChangeFlag);
}

TEST(BlockMove, CursorInsideIsRefusedSilently) {
  struct Case {
    Lines text;
    int l1, c1, l2, c2, line, col;
  } cases[] = {
      {Four, 1, 5, 3, 4, 1, 5}, {Four, 1, 5, 3, 4, 1, 7}, {Four, 1, 5, 3, 4, 2, 1},
      {Four, 1, 5, 3, 4, 3, 4}, {Four, 1, 5, 3, 4, 3, 1},
      {{"abcdefgh"}, 1, 2, 1, 5, 1, 4},  // inside a block of one line
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("cursor at line " + std::to_string(c.line) + " col " + std::to_string(c.col));
    StartEditor();
    SetText(c.text);
    MarkBlock(Curwin, c.l1, c.c1, c.l2, c.c2);
    Where block = BlockWhere();
    CursorAt(c.line, c.col);
    Type("{^K}v");
    EXPECT_EQ(TextLines(), c.text);
    EXPECT_EQ(BlockWhere(), block);
    EXPECT_EQ(IOSave, 0);
    EXPECT_EQ(Intrflag, Intrpt);
  }
}

// ---- Delete -------------------------------------------------------------------------------

TEST(BlockDelete, OneTwoAndManyLines) {
  struct Case {
    const char* what;
    Lines text;
    int l1, c1, l2, c2, line, col;
    Lines expect, undo;
    int curLine, curCol;
  } cases[] = {
      {"one line", {"abcdef", "x"}, 1, 2, 1, 4, 2, 3, {"aef", "x"}, {}, 2, 3},
      {"two lines, cursor on the end line", {"one two", "three four", "x"}, 1, 5, 2, 5, 2, 8,
       {"one  four", "x"}, {"three four"}, 1, 8},
      {"three lines", Four, 1, 5, 3, 4, 4, 2, {"one  five", "six"},
       {"four five", "three"}, 2, 2},
      {"three lines, cursor inside goes above the block", {"zero", "one two", "three",
       "four five"}, 2, 5, 4, 4, 3, 3, {"zero", "one  five"}, {"four five", "three"}, 1, 1},
      {"three lines from the first, cursor inside stays on the joined line", Four, 1, 5, 3,
       4, 2, 3, {"one  five", "six"}, {"four five", "three"}, 1, 1},
      {"every line", {"abc", "def", "ghi"}, 1, 1, 3, 3, 2, 2, {""}, {"ghi", "def"}, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StartEditor();
    SetText(c.text);
    MarkBlock(Curwin, c.l1, c.c1, c.l2, c.c2);
    CursorAt(c.line, c.col);
    Type("{^K}y");
    EXPECT_EQ(TextLines(), c.expect);
    EXPECT_EQ(UndoTexts(), c.undo);
    EXPECT_TRUE(NoMarksAnywhere());
    EXPECT_EQ(IndexOf(Curwin->Curline), c.curLine);
    EXPECT_EQ(Curwin->Colno, c.curCol);
    EXPECT_EQ(Curwin->Lineno, IndexOf(Curwin->Curline) - IndexOf(Curwin->Topline) + 1);
    EXPECT_TRUE(EditChangeFlag);
    EXPECT_EQ(Intrflag, Intrpt);
  }
}

TEST(BlockDelete, UndoBringsBackTheEndLineWhole) {
  StartEditor();
  SetText(Four);
  MarkBlock(Curwin, 1, 5, 3, 4);
  CursorAt(2, 1);
  Type("{^K}y");
  ASSERT_EQ(TextLines(), (Lines{"one  five", "six"}));
  Type("{Esc}");
  EXPECT_EQ(TextLines(), (Lines{"four five", "one  five", "six"}));
  EXPECT_TRUE(NoMarksAnywhere());
  Type("{Esc}");
  EXPECT_EQ(TextLines(), (Lines{"three", "four five", "one  five", "six"}));
}

TEST(BlockDelete, WithUndoOffTheLinesAreFreed) {
  StartEditor();
  SetText(Four);
  Undolimit = 0;
  size_t before = MemAllocated();
  MarkBlock(Curwin, 1, 5, 3, 4);
  Type("{^K}y");
  EXPECT_EQ(TextLines(), (Lines{"one  five", "six"}));
  EXPECT_EQ(Undostack, nullptr);
  EXPECT_LT(MemAllocated(), before);
}

// ---- Between two windows ------------------------------------------------------------------

TEST(BlockWindows, MovingLinesIntoTheOtherWindow) {
  StartEditor();
  SetText({"a1 start", "a2", "a3", "a4 end here", "a5"});
  Pwindesc w1 = Curwin;
  Pwindesc w2 = OpenSecondWindow({"b1", "b2"});
  MarkBlock(w1, 1, 4, 4, 6);
  w1->Curline = LineOf(w1, 3);  // the other window's cursor on a line that leaves its text
  EditRealign();
  Curwin = w2;
  w2->Curline = LineOf(w2, 2);
  w2->Colno = 2;
  EditRealign();
  Type("{^K}v");
  EXPECT_EQ(TextsOf(w1), (Lines{"a1  here", "a5"}));
  EXPECT_EQ(TextsOf(w2), (Lines{"b1", "bstart", "a2", "a3", "a4 end2"}));
  EXPECT_TRUE(BlockIsComplete());
  EXPECT_EQ(BlockWhere(), (Where{2, 2, 5, 6}));
  EXPECT_TRUE(SaveChangeFlag) << "the other window's text changed";
  EXPECT_TRUE(EditChangeFlag);
  EXPECT_EQ(w1->Curline, LineOf(w1, 1)) << "its cursor stays in its own text, on the join";
  EXPECT_EQ(w1->Topline, LineOf(w1, 1));
  EXPECT_EQ(UndoTexts(), Lines{"a4 end here"});
  // The moved block is lit in the second window from the cursor on; the first shows none.
  EXPECT_EQ(VideoAttrs(17, 17, 1, 8)[0], "7EEEEEEE");
  EXPECT_EQ(VideoAttrs(20, 20, 1, 8)[0], "EEEEEE77");
  EXPECT_EQ(VideoAttrs(3, 4, 1, 8), (Lines{"77777777", "77777777"}));
  EXPECT_EQ(VideoText(3, 3, 1, 8)[0], "a1  here");
}

// The window the block leaves keeps its cursor in its own text: a cursor on a middle line goes
// to the joined line; one on the end line goes where a removed line's cursor goes, to the line
// after it, or to the line before it (the joined one) at the end of the text. Its view stays in
// its own text too, also when its top line was one of the lines that left, and no line of that
// text keeps a mark.
TEST(BlockWindows, TheLeftWindowsCursorAfterAMove) {
  struct Case {
    const char* what;
    Lines text;
    int cursorLine;
    std::string lands;
    int topLine = 1;
  } cases[] = {
      {"a middle line", {"a1 start", "a2", "a3", "a4 end here", "a5"}, 3, "a1  here"},
      {"the end line", {"a1 start", "a2", "a3", "a4 end here", "a5"}, 4, "a5"},
      {"the end line, last in the text", {"a1 start", "a2", "a3", "a4 end here"}, 4, "a1  here"},
      {"the end line, at the top", {"a1 start", "a2", "a3", "a4 end here"}, 4, "a1  here", 4},
      {"below the block, a middle line at the top", {"a1 start", "a2", "a3", "a4 end here", "a5"},
       5, "a5", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartEditor();
    SetText(c.text);
    Pwindesc w1 = Curwin;
    Pwindesc w2 = OpenSecondWindow({"b1", "b2"});
    MarkBlock(w1, 1, 4, 4, 6);
    w1->Topline = LineOf(w1, c.topLine);
    w1->Curline = LineOf(w1, c.cursorLine);
    EditRealign();
    Curwin = w2;
    EditRealign();
    Type("{^K}v");
    ASSERT_EQ(TextsOf(w1).front(), "a1  here");
    EXPECT_EQ(TextOf(w1->Curline), c.lands);
    EXPECT_EQ(w1->Topline, LineOf(w1, 1));
    EXPECT_EQ(w1->Lineno, IndexOf(w1->Curline)) << "its row follows its line";
    EXPECT_TRUE(BlockIsComplete());
  }
}

TEST(BlockWindows, CopyAndDeleteAcrossWindows) {
  StartEditor();
  SetText({"a1", "a2 xyz", "a3"});
  Pwindesc w1 = Curwin;
  Pwindesc w2 = OpenSecondWindow({"b1", "b2 block", "b3"});
  MarkBlock(w2, 2, 4, 2, 8);
  CursorAt(2, 4);
  Type("{^K}c");
  EXPECT_EQ(TextsOf(w1), (Lines{"a1", "a2 blockxyz", "a3"}));
  EXPECT_EQ(TextsOf(w2), (Lines{"b1", "b2 block", "b3"}));
  EXPECT_EQ(beginlineno, LineOf(w1, 2)) << "the copy is the block";
  EXPECT_TRUE(BlockIsComplete());
  EXPECT_FALSE(SaveChangeFlag);
  EXPECT_EQ(VideoAttrs(17, 17, 1, 8)[0], "77777777") << "the old highlight is gone";

  // A many-line block deleted in the other window's text.
  MarkBlock(w2, 1, 2, 3, 1);
  Type("{^K}y");
  EXPECT_EQ(TextsOf(w2), (Lines{"b3"}));
  EXPECT_EQ(TextsOf(w1), (Lines{"a1", "a2 blockxyz", "a3"}));
  EXPECT_TRUE(SaveChangeFlag);
  EXPECT_TRUE(NoMarksAnywhere());
  EXPECT_EQ(w2->Curline, LineOf(w2, 1));
  EXPECT_EQ(VideoText(16, 17, 1, 3), (Lines{"b3 ", "   "})) << "the other window is repainted";
}

// ---- The line split -----------------------------------------------------------------------

TEST(BlockInsertLine, SplitsAtTheCursorWhichStays) {
  StartEditor();
  SetText({"hello world", "next"});
  Curwin->Curline->Txt[0] = 0;  // a soft end
  CursorAt(1, 7);
  EXPECT_TRUE(EditInsertLine());
  EXPECT_EQ(TextLines(), (Lines{"hello", "world", "next"}));
  EXPECT_EQ(Curwin->Curline, LineOf(Curwin, 1));
  EXPECT_EQ(Curwin->Colno, 7);
  EXPECT_EQ(Curwin->Curline->Txt[0], 1) << "the cursor line now ends hard";
  EXPECT_TRUE(EditChangeFlag);

  CursorAt(2, 20);  // past the text: an empty line follows
  EXPECT_TRUE(EditInsertLine());
  EXPECT_EQ(TextLines(), (Lines{"hello", "world", "", "next"}));

  MemSetLimit(MemAllocated() + 4100);
  Keys("{Pause}{Esc}");
  EXPECT_FALSE(EditInsertLine());
  EXPECT_EQ(IOSave, 35);
  EXPECT_EQ(TextLines(), (Lines{"hello", "world", "", "next"}));
}

TEST(BlockInsertLine, WayInblockIsTrueOnlyStrictlyInside) {
  StartEditor();
  SetText(Four);
  MarkBlock(Curwin, 1, 5, 4, 2);
  EXPECT_FALSE(WayInblock(LineOf(Curwin, 1)));
  EXPECT_TRUE(WayInblock(LineOf(Curwin, 2)));
  EXPECT_TRUE(WayInblock(LineOf(Curwin, 3)));
  EXPECT_FALSE(WayInblock(LineOf(Curwin, 4)));
  Type("{^K}h");
  EXPECT_FALSE(WayInblock(LineOf(Curwin, 2)));
}
