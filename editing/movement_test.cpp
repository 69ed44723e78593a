#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commandloop/testkit/harness.h"
#include "editing/movement.h"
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

// Number of the cursor line, counted from the first line of the text.
int CursorLineNumber() {
  int n = 1;
  for (Plinedesc p = Curwin->Curline; p->Backlink; p = p->Backlink) ++n;
  return n;
}

int TopLineNumber() {
  int n = 1;
  for (Plinedesc p = Curwin->Topline; p->Backlink; p = p->Backlink) ++n;
  return n;
}

// Moves the cursor to line n, column col, scrolling only as far as needed.
void CursorAt(int n, int col) {
  Plinedesc p = Curwin->Curline;
  while (p->Backlink) p = p->Backlink;
  for (int i = 1; i < n; ++i) p = p->Fwdlink;
  Curwin->Curline = p;
  Curwin->Colno = col;
  EditRealign();
  EditBackground();
}

int TextRowsOf(Pwindesc w) { return w->Lastlineno - w->Firstlineno; }
}  // namespace

TEST(Movement, TopAndBottomOfFile) {
  StartEditor();
  SetText(Numbered(100));
  Curwin->Lmargin = 5;
  Type("{Ctrl-PgDn}");
  EXPECT_EQ(CursorLineNumber(), 100);
  EXPECT_EQ(Curwin->Lineno, TextRowsOf(Curwin)) << "the last line sits on the last row";
  EXPECT_EQ(TopLineNumber(), 100 - TextRowsOf(Curwin) + 1);
  EXPECT_EQ(Curwin->Colno, 4) << "one past the text of the last line";
  Type("{^W}");
  EXPECT_EQ(CursorLineNumber(), 1);
  EXPECT_EQ(TopLineNumber(), 1);
  EXPECT_EQ(Curwin->Colno, 5) << "the left margin";
  Type("{^Q}c");
  EXPECT_EQ(CursorLineNumber(), 100);
  Type("{^Q}r");
  EXPECT_EQ(CursorLineNumber(), 1);
}

TEST(Movement, BottomOfAShortFileKeepsTheTextAtTheTop) {
  StartEditor();
  SetText({"one", "two", ""});
  Type("{^Z}");
  EXPECT_EQ(CursorLineNumber(), 3);
  EXPECT_EQ(Curwin->Lineno, 3);
  EXPECT_EQ(TopLineNumber(), 1);
  EXPECT_EQ(Curwin->Colno, Curwin->Lmargin) << "an empty last line puts the cursor at the margin";
}

TEST(Movement, LineUpAndDownKeepTheColumnAndScrollAtTheEdges) {
  StartEditor();
  SetText(Numbered(40));
  int rows = TextRowsOf(Curwin);
  CursorAt(1, 200);
  Type("{Down}{^X}");
  EXPECT_EQ(CursorLineNumber(), 3);
  EXPECT_EQ(Curwin->Colno, 200);
  CursorAt(rows, 1);
  Type("{Down}");
  EXPECT_EQ(TopLineNumber(), 2);
  EXPECT_EQ(Curwin->Lineno, rows);
  EXPECT_EQ(VideoLine(Curwin->Firstlineno + 1), std::string("2").append(78, ' ') + "↑");
  Type("{Up}");
  EXPECT_EQ(Curwin->Lineno, rows - 1);
  CursorAt(2, 3);
  Type("{Up}{^E}");
  EXPECT_EQ(CursorLineNumber(), 1);
  EXPECT_EQ(TopLineNumber(), 1) << "nothing happens on the first line";
  Type("{^Z}{Down}");
  EXPECT_EQ(CursorLineNumber(), 40) << "nothing happens on the last line";
}

TEST(Movement, EndOfLine) {
  StartEditor();
  SetText({"abc  ", "", std::string(255, 'x')});
  Curwin->Lmargin = 3;
  Type("{End}");
  EXPECT_EQ(Curwin->Colno, 4);
  Type("{Down}{^Q}d");
  EXPECT_EQ(Curwin->Colno, 3) << "an empty line puts the cursor at the margin";
  Type("{Down}{End}");
  EXPECT_EQ(Curwin->Colno, 256);
  EXPECT_EQ(Curwin->Leftedge, 256 - 80 + 1) << "the view scrolls to show the cursor";
}
