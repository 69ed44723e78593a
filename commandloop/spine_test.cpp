#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commandloop/spine.h"
#include "commandloop/testkit/harness.h"
#include "screen/cursor.h"
#include "screen/screen.h"
#include "settings/settings.h"
#include "textstore/textstore.h"

namespace {
using Lines = std::vector<std::string>;


std::string Attrs(int row, int from, int to) {
  static const char hex[] = "0123456789ABCDEF";
  std::string s;
  for (int col = from; col <= to; ++col) {
    uint8_t a = VideoCell(row, col).Color;
    s += hex[a >> 4];
    s += hex[a & 15];
    s += ' ';
  }
  return s;
}
}  // namespace

TEST(Startup, FirstScreenShowsStatusRulerAndScrollBar) {
  StartEditor();
  EXPECT_EQ(VideoRowBytes(1), std::string("File: <None>") + std::string(28, ' ') +
                        "F10:MENU    WW    Pg   1 Ln    1 Col   1");
  EXPECT_EQ(Attrs(1, 1, 1), "0E ");
  EXPECT_EQ(Attrs(1, 41, 41), "0E ") << "the menu hint in the block colour";

  std::string ruler(80, '\xC4');
  ruler[0] = 'L';
  for (int c = 9; c < 75; c += 8) ruler[c - 1] = '\xC2';
  ruler[74] = 'R';
  EXPECT_EQ(VideoRowBytes(2), ruler);

  for (int r = 3; r <= 25; ++r) {
    EXPECT_EQ(VideoRowBytes(r).substr(0, 79), std::string(79, ' ')) << "row " << r;
    EXPECT_EQ(VideoCell(r, 1).Color, 0x07) << "row " << r;
    EXPECT_EQ(VideoCell(r, 80).Color, 0x70) << "row " << r;
  }
  EXPECT_EQ(VideoCell(3, 80).Ch, 0x18) << "up arrow";
  EXPECT_EQ(VideoCell(4, 80).Ch, 0xB0) << "elevator below the arrow on a one-line text";
  EXPECT_EQ(VideoCell(5, 80).Ch, 0xB1);
  EXPECT_EQ(VideoCell(25, 80).Ch, 0x19) << "down arrow";

  EXPECT_EQ(TestConsole().cursorRow, 3);
  EXPECT_EQ(TestConsole().cursorCol, 1);
}

TEST(Startup, CompiledDefaultsApply) {
  StartEditor();
  EXPECT_EQ(Curwin->Insertflag, Insert);
  EXPECT_TRUE(Curwin->WW);
  EXPECT_TRUE(Curwin->AI);
  EXPECT_EQ(Curwin->Lmargin, 1);
  EXPECT_EQ(Curwin->Rmargin, 75);
  EXPECT_EQ(Undolimit, 20);
  EXPECT_EQ(Tabdef, 8);
  EXPECT_EQ(Physcrrows, 25);
  EXPECT_EQ(Curwin->Firstlineno, 2);
  EXPECT_EQ(Curwin->Lastlineno, 25);
  EXPECT_EQ(TestConsole().cursorShape, (topinsline << 8) | bottinsline);
  EXPECT_FALSE(EditChangeFlag);
}

TEST(Startup, ATwentyFourRowTerminalGivesTwentyFourRows) {
  EditorStart start;
  start.termRows = 24;
  StartEditor(start);
  EXPECT_EQ(Physcrrows, 24);
  EXPECT_EQ(Curwin->Lastlineno, 24);
  EXPECT_EQ(VideoCell(24, 80).Ch, 0x19);
}

TEST(Startup, ResizingBetweenTwentyFourAndTwentyFiveRowsMovesTheBottom) {
  StartEditor();
  TestConsole().termRows = 24;
  TestConsole().resizePending = true;
  RunEditor();
  EXPECT_EQ(Physcrrows, 24);
  EXPECT_EQ(Curwin->Lastlineno, 24);
  EXPECT_EQ(VideoCell(24, 80).Ch, 0x19);

  TestConsole().termRows = 30;
  TestConsole().resizePending = true;
  RunEditor();
  EXPECT_EQ(Physcrrows, 25);
  EXPECT_EQ(Curwin->Lastlineno, 25);
  EXPECT_EQ(VideoCell(25, 80).Ch, 0x19);
}

TEST(Shutdown, ExitEndsTheRunAndClearsTheScreen) {
  StartEditor();
  Type("{^K}x");
  EXPECT_TRUE(Rundown);
  EXPECT_EQ(VideoRowBytes(1), std::string(80, ' '));
  EXPECT_EQ(TestConsole().cursorShape, CursorOn) << "the user's cursor is back";
}

TEST(Shutdown, ChangedTextAsksFirst) {
  StartEditor();
  Keys("abc{Alt-X}");
  ASSERT_TRUE(RunUntilWait());
  bool found = false;
  for (int r = 1; r <= 25; ++r)
    found = found || VideoRowBytes(r).find("Text file has changed. Save (Y/N)?") != std::string::npos;
  EXPECT_TRUE(found);

  struct Case {
    const char* answer;
    bool ends;
  } cases[] = {{"n", true}, {"N", true}, {"{Esc}", false}, {"y{Esc}", false}};
  for (const Case& c : cases) {
    StartEditor();
    // Y on an unnamed text asks for a name; Esc there saves nothing, so the editor stays.
    Type(std::string("abc{Alt-X}{Pause}") + c.answer);
    EXPECT_EQ(Rundown, c.ends) << c.answer;
    if (!c.ends) {
      EXPECT_EQ(TextLines(), Lines{"abc"}) << c.answer;
    }
  }
}

TEST(Scheduler, IdleStepSettlesPageAndLineOnTheStatusLine) {
  StartEditor();
  SetText({"a", "\f", "b", "c"});
  Curwin->Curline = Curwin->Topline->Fwdlink->Fwdlink->Fwdlink;
  Curwin->Lineno = 4;
  RunEditor();
  EXPECT_EQ(pagenumber, 2);
  EXPECT_EQ(Curwin->Clineno, 2);
  EXPECT_EQ(VideoRowBytes(1).substr(58, 22), "Pg   2 Ln    2 Col   1");
}
