// The mouse on the whole editor, driven by mouse reports in the key script: where a click puts
// the cursor, the blocks a drag marks, the scroll bar's arrows, pages and elevator, the wheel,
// prompts answered by a click, and an editor started without the mouse.
#include "commandloop/mousework.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commandloop/mouse.h"
#include "commandloop/testkit/harness.h"
#include "editing/blocks.h"
#include "files/files.h"
#include "screen/menustate.h"
#include "screen/popup.h"
#include "screen/screen.h"
#include "textstore/textstore.h"

namespace {
using Lines = std::vector<std::string>;

Lines Numbered(int n) {
  Lines text;
  for (int i = 1; i <= n; ++i) text.push_back("line " + std::to_string(i) + " of the text");
  return text;
}

int IndexOf(Plinedesc p) {
  int n = 1;
  for (; p && p->Backlink; p = p->Backlink) ++n;
  return n;
}

// Where the block is: lines of the text and the begin line's begincol, the end line's endcol.
struct Where {
  int beginLine, begincol, endLine, endcol;
  bool operator==(const Where&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Where& w) {
  return os << "lines " << w.beginLine << ".." << w.endLine << ", columns " << w.begincol
            << ".." << w.endcol;
}
Where Block() {
  if (!beginlineno || !endlineno) return {0, 0, 0, 0};
  return {IndexOf(beginlineno), beginlineno->begincol, IndexOf(endlineno), endlineno->endcol};
}

// The second window open at the bottom (rows 15-25) over an empty text, current.
void OpenSecondWindow() { Type("{^O}o{Esc}"); }

TEST(MouseClick, PutsTheCursorWhereTheTextIsShown) {
  struct Case {
    const char* what;
    int leftedge;
    const char* click;
    int line, col, row;  // the cursor's line, column and screen row after it
  } cases[] = {
      {"a character", 1, "{Click 5 4}", 2, 5, 4},
      {"the first text row", 1, "{Click 1 3}", 1, 1, 3},
      {"below a short text: its last line, at the column", 1, "{Click 30 20}", 5, 30, 7},
      {"a view scrolled right", 11, "{Click 5 6}", 4, 15, 6},
      {"a quick click, press and release together", 1, "{QuickClick 9 5}", 3, 9, 5},
      {"the right button", 1, "{Click-Right 12 6}", 4, 12, 6},
      {"the middle button", 1, "{Click-Middle 12 6}", 4, 12, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartEditor();
    SetText(Numbered(5));
    Curwin->Leftedge = c.leftedge;
    Curwin->Colno = c.leftedge;
    Type(c.click);
    EXPECT_EQ(IndexOf(Curwin->Curline), c.line);
    EXPECT_EQ(Curwin->Colno, c.col);
    EXPECT_EQ(Curwin->Firstlineno + Curwin->Lineno, c.row);
    EXPECT_EQ(TestConsole().cursorRow, c.row);
    EXPECT_EQ(TestConsole().cursorCol, c.col - c.leftedge + 1);
    EXPECT_EQ(Block(), (Where{0, 0, 0, 0})) << "a click marks nothing";
  }
}

TEST(MouseClick, InTheOtherWindowSwitchesToIt) {
  StartEditor();
  SetText(Numbered(30));
  OpenSecondWindow();  // the bottom one, rows 15-25, is current
  Pwindesc bottom = Curwin;
  Type("{Click 4 6}");
  ASSERT_EQ(Curwin, Window1);
  EXPECT_EQ(CurrWindow, 1);
  EXPECT_EQ(IndexOf(Curwin->Curline), 4);
  EXPECT_EQ(Curwin->Colno, 4);
  // The bottom window's header row counts as its first text row.
  Type("{Click 7 15}");
  EXPECT_EQ(Curwin, bottom);
  EXPECT_EQ(Curwin->Lineno, 1);
  EXPECT_EQ(Curwin->Colno, 7);
}

TEST(MouseDrag, MarksTheBlockFromThePressToThePointerEitherWay) {
  struct Case {
    const char* what;
    const char* drag;
    Where block;
  } cases[] = {
      {"forwards on a line", "{Press 3 3}{Move 6 3}{Release 6 3}", {1, 3, 1, 5}},
      {"forwards over lines", "{Press 3 3}{Move 5 4}{Move 4 5}{Release 4 5}", {1, 3, 3, 3}},
      {"backwards", "{Press 6 4}{Move 2 3}{Release 2 3}", {1, 2, 2, 5}},
      {"forwards, then back past the press", "{Press 5 4}{Move 8 5}{Move 2 3}{Release 2 3}",
       {1, 2, 2, 4}},
      {"back to the press keeps the last block", "{Press 5 4}{Move 8 4}{Move 5 4}{Release 5 4}",
       {2, 5, 2, 7}},
      {"released elsewhere without moves in between", "{Press 3 3}{Release 7 3}", {1, 3, 1, 6}},
      {"from the cursor itself", "{Press 1 3}{Move 4 3}{Release 4 3}", {1, 1, 1, 3}},
      {"with the middle button", "{Press-Middle 3 3}{Move 6 3}{Release-Middle 6 3}",
       {1, 3, 1, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartEditor();
    SetText(Numbered(5));
    Type(c.drag);
    EXPECT_EQ(Block(), c.block);
    EXPECT_TRUE(EditBlockDefined());
  }
}

TEST(MouseClick, AReleaseTheTerminalNeverSentDoesNotPullTheCursorBack) {
  StartEditor();
  SetText(Numbered(5));
  Type("{Press 10 5}{Hold 100}abc");
  EXPECT_EQ(TextLines()[2], "line 3 ofabc the text") << "typed on from where the click was";
  EXPECT_EQ(Curwin->Colno, 13);
  Type("{Click 3 3}");
  EXPECT_EQ(IndexOf(Curwin->Curline), 1) << "a new press is served";
}

TEST(MouseDrag, LeavingTheWindowUpwardsEndsTheMarkingAndOpensNoMenu) {
  StartEditor();
  SetText(Numbered(5));
  Type("{Press 3 3}{Move 6 4}{Move 6 2}{Move 40 1}{Move 9 5}{Release 9 5}");
  EXPECT_EQ(Block(), (Where{1, 3, 2, 5}));
  EXPECT_FALSE(pulldown);
  EXPECT_EQ(SavedWindowIndex, 0) << "no menu bar was opened";
}

TEST(MouseDrag, BelowTheWindowTheCursorWaitsForThePointer) {
  StartEditor();
  SetText(Numbered(30));
  OpenSecondWindow();
  Type("{Click 1 3}");  // back to the top window, rows 2-14
  ASSERT_EQ(Curwin, Window1);
  Type("{Press 3 3}{Move 6 4}{Move 6 18}{Release 6 18}");
  EXPECT_EQ(Curwin, Window1);
  EXPECT_EQ(Block(), (Where{1, 3, 2, 5}));
  EXPECT_LE(Curwin->Lineno, Curwin->Lastlineno - Curwin->Firstlineno)
      << "the cursor stays in its window";
}

// A hundred lines in one window: text rows 3..25 (23 of them), the scroll bar in column 80,
// the up arrow on row 3, the down arrow on row 25.
void HundredLines() {
  StartEditor();
  SetText(Numbered(100));
}

TEST(MouseScrollBar, ArrowsScrollAndRepeatWhileHeld) {
  struct Case {
    const char* what;
    int top;  // the top line before
    const char* keys;
    int topAfter;
  } cases[] = {
      {"a click on the down arrow", 1, "{Click 80 25}", 2},
      {"a click on the up arrow", 10, "{Click 80 3}", 9},
      {"held less than the first delay", 1, "{Press 80 25}{Hold 150}{Release 80 25}", 2},
      // Once at once, again after 200 ms, then every 50 ms to the release at 1000 ms.
      {"held for a second", 1, "{Press 80 25}{Hold 1000}{Release 80 25}", 19},
      {"held at the top of the text", 1, "{Press 80 3}{Hold 500}{Release 80 3}", 1},
      // A key ends the hold, which does not start again when the key is done.
      {"a key typed meanwhile", 1, "{Press 80 25}{Hold 200}x{Hold 500}{Release 80 25}", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HundredLines();
    Type("{^O}n" + std::to_string(c.top) + "{Enter}");
    ASSERT_EQ(IndexOf(Curwin->Topline), c.top);
    Type(c.keys);
    EXPECT_EQ(IndexOf(Curwin->Topline), c.topAfter);
  }
}

TEST(MouseScrollBar, BesideTheElevatorPagesAndTheElevatorGoesToALine) {
  struct Case {
    const char* what;
    int line;  // the cursor line before
    const char* keys;
    int topAfter, lineAfter;
  } cases[] = {
      // 101 / 23 rows: 4 lines a row; the elevator sits on row 4 for line 1.
      {"below the elevator", 1, "{Click 80 20}", 23, 23},
      {"above the elevator", 60, "{Click 80 5}", 38, 38},
      {"the elevator to row 14", 1, "{Press 80 4}{Move 80 10}{Release 80 14}", 49, 49},
      {"the elevator to the row above the bottom arrow", 1, "{Press 80 4}{Release 80 24}", 78,
       100},
      {"the elevator to the row below the top arrow", 60, "{Press 80 17}{Release 80 4}", 1, 1},
      {"the elevator let go on its own row", 1, "{Press 80 4}{Release 80 4}", 1, 1},
      {"the elevator let go off the bar", 1, "{Press 80 4}{Release 40 14}", 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HundredLines();
    Type("{^O}n" + std::to_string(c.line) + "{Enter}");
    Type(c.keys);
    EXPECT_EQ(IndexOf(Curwin->Topline), c.topAfter);
    EXPECT_EQ(IndexOf(Curwin->Curline), c.lineAfter);
  }
}

TEST(MouseScrollBar, TheOtherWindowsBarScrollsThatWindow) {
  StartEditor();
  SetText(Numbered(40));
  OpenSecondWindow();  // bottom current, over an empty text
  Type("{Click 80 14}");  // the top window's down arrow
  EXPECT_EQ(Curwin, Window1);
  EXPECT_EQ(IndexOf(Curwin->Topline), 2);
}

TEST(MouseWheel, ScrollsTheWindowUnderThePointerThreeLinesANotch) {
  HundredLines();
  Type("{WheelDown 30 10}{WheelDown 30 10}");
  EXPECT_EQ(IndexOf(Curwin->Topline), 7);
  Type("{WheelUp 30 10}");
  EXPECT_EQ(IndexOf(Curwin->Topline), 4);
  OpenSecondWindow();
  Type("{WheelDown 30 5}");
  EXPECT_EQ(Curwin, Window1) << "the window under the pointer";
  EXPECT_EQ(IndexOf(Curwin->Topline), 7);
}

TEST(MousePrompts, AClickAnswersAPromptAsEnter) {
  HundredLines();
  Type("{^O}n42{Click 40 12}");
  EXPECT_EQ(IndexOf(Curwin->Curline), 42);
  EXPECT_EQ(SavedWindowIndex, 0);
}

TEST(MousePrompts, AClickMadeBeforeThePromptIsNotItsEnter) {
  HundredLines();
  // A click the editor never served (it came and went while something else ran).
  MouseDriverApply(TestMouse().driver, {MouseReportKind::Press, MouseLeft, 5, 5});
  MouseDriverApply(TestMouse().driver, {MouseReportKind::Release, MouseLeft, 5, 5});
  bool waited = false;
  RunWithSteps("{^O}n", {{[&] { waited = true; }, "7{Enter}"}});
  EXPECT_TRUE(waited) << "the prompt waited for its answer";
  EXPECT_EQ(IndexOf(Curwin->Curline), 7);
}

TEST(MousePrompts, QuestionsReadFromTheKeyboardAreNotAnsweredByAClick) {
  StartEditor();
  Type("abc");
  bool waited = false;
  RunWithSteps("{^K}q{Click 40 12}", {{[&] { waited = SavedWindowIndex == 1; }, "n"}});
  EXPECT_TRUE(waited) << "\"Abandon changes\" still waited after the click";
  EXPECT_EQ(TextLines(), Lines{"abc"});
}

TEST(MousePrompts, AShiftedClickIsTheTerminalsNotTheEditors) {
  StartEditor();
  SetText(Numbered(5));
  Type("{Shift-Click 8 5}");
  EXPECT_EQ(IndexOf(Curwin->Curline), 1);
  EXPECT_EQ(Curwin->Colno, 1);
  bool waited = false;
  RunWithSteps("{^O}n{Shift-Click 40 12}", {{[&] { waited = true; }, "3{Enter}"}});
  EXPECT_TRUE(waited) << "the prompt was not answered by the click";
  EXPECT_EQ(IndexOf(Curwin->Curline), 3);
}

TEST(MouseOff, WithoutTheMouseClicksDoNothing) {
  EditorStart start;
  start.mouse = false;
  StartEditor(start);
  EXPECT_FALSE(Mouse_Installed);
  SetText(Numbered(50));
  Type("{Click 8 5}{Click 80 25}{WheelDown 10 10}{Click 30 1}");
  EXPECT_EQ(IndexOf(Curwin->Curline), 1);
  EXPECT_EQ(Curwin->Colno, 1);
  EXPECT_EQ(IndexOf(Curwin->Topline), 1);
  EXPECT_FALSE(pulldown);
}
}  // namespace
