// The pull-down menus on screen: the bar and its lists as drawn, the keys that move between
// them, and the screen as it was once the menu is left.
#include "screen/menu.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "commandloop/testkit/harness.h"
#include "editing/blocks.h"
#include "platform/platform.h"
#include "screen/menustate.h"
#include "screen/popup.h"
#include "screen/screen.h"
#include "screen/testkit/screenshot.h"
#include "textstore/textstore.h"

namespace {
using Rows = std::vector<std::string>;

// Each time the editor waits for a key with the script used up: the next look sees the screen
// as the user does, then its keys are typed. A wait after the last stage ends the run.
void Stages(std::vector<std::pair<std::function<void()>, std::string>> stages) {
  TestConsole().onStarved = [queue = std::deque(stages.begin(), stages.end())]() mutable {
    if (queue.empty()) throw KeyScriptEmpty();
    auto [look, keys] = queue.front();
    queue.pop_front();
    look();
    Keys(keys);
  };
}

// Starts the editor, frames drawn in their own colour so that the grids tell them apart.
void StartWithColours() {
  StartEditor();
  PFrameColor = 0x0B00;
}

// Opens the menu with `keys` and stops where the menu waits for the next key.
void OpenAndWait(const std::string& keys) {
  Keys(keys);
  ASSERT_TRUE(RunUntilWait()) << keys;
}

const Rows BarText = {
    "┌──────────────────────────────────────────────────────────────────────────────┐",
    "│  File   Print   Windows   Defaults   Search   Go to   Block   Macros   Help  │",
    "└──────────────────────────────────────────────────────────────────────────────┘",
};
}  // namespace

TEST(MenuScreen, BarCoversRowsTwoToFourWithTheFirstEntryLitAndTheHintOnRowOne) {
  StartWithColours();
  OpenAndWait("{F10}");
  EXPECT_TRUE(pulldown);
  EXPECT_EQ(EndPosition, 80);
  EXPECT_TRUE(RowsMatch(VideoText(2, 4), BarText));
  EXPECT_TRUE(RowsMatch(VideoAttrs(2, 4), {
      std::string(80, 'B'),
      "BFFrrrr" + std::string(72, 'F') + "B",
      std::string(80, 'B'),
  }));
  EXPECT_EQ(VideoText(1, 1, 30, 51)[0], "Press ESC to exit menu");
  EXPECT_EQ(VideoAttrs(1, 1, 30, 51)[0], std::string(22, 'r'));
  EXPECT_EQ(TestConsole().cursorShape, CursorOff);
}

TEST(MenuScreen, FileListHangsBelowItsEntryWithItsLeftBorderInColumnThree) {
  StartWithColours();
  OpenAndWait("{F10}{Enter}");
  EXPECT_TRUE(RowsMatch(VideoText(4, 17, 1, 27), {
      "└─┬──────────────────────┬─",
      "  │Open               F3 │ ",
      "  │Close                 │ ",
      "  │Save               F2 │ ",
      "  │save As           ^F2 │ ",
      "  │Directory          F4 │ ",
      "  │set Logged directory  │ ",
      "  │copY                  │ ",
      "  │reName                │ ",
      "  │Erase                 │ ",
      "  │auto saVe         OFF │ ",
      "  │Quit            Alt-X │ ",
      "  │Help                  │ ",
      "  └──────────────────────┘ ",
  }));
  std::string item = "B" + std::string(22, 'F') + "B";
  EXPECT_TRUE(RowsMatch(VideoAttrs(4, 17, 3, 26), {
      std::string(24, 'B'), "B" + std::string(22, 'r') + "B", item, item, item, item, item, item,
      item, item, item, item, item, std::string(24, 'B'),
  }));
}

TEST(MenuScreen, DefaultsListShowsTheSettingsInItsItems) {
  StartWithColours();
  OpenAndWait("{F10}d{Down}");
  EXPECT_EQ(SubMenuPos, 29);
  EXPECT_TRUE(RowsMatch(VideoText(4, 23, 28, 58), {
      "┬─────────────────────────────┬",
      "│Insert           Ins      ON │",
      "│Word wrap        ^OW      ON │",
      "│Auto indent      ^QI      ON │",
      "│Graphics       Alt-G      ON │",
      "│EGA-VGA 43/50  Alt-E     OFF │",
      "│Justify text   Alt-J     OFF │",
      "│Format wordstar          OFF │",
      "│Scroll bar                ON │",
      "│Make backup files         ON │",
      "│Tab size                   8 │",
      "│Undo limit                20 │",
      "│Colors...                    │",
      "│time stamP options...        │",
      "│refOrmat options          ON │",
      "│Default data directory       │",
      "│saVe parameter file          │",
      "│Read parameter file          │",
      "│Help                         │",
      "└─────────────────────────────┘",
  }));
  std::string item = "B" + std::string(29, 'F') + "B";
  EXPECT_TRUE(RowsMatch(VideoAttrs(5, 7, 28, 58), {item, "B" + std::string(29, 'r') + "B", item}));
  EXPECT_EQ(VideoAttrs(3, 3, 26, 37)[0], "FFFrrrrrrrrF") << "the entry stays lit";
}

TEST(MenuScreen, MacrosListMovesLeftToEndOnTheBarsRightBorder) {
  StartWithColours();
  OpenAndWait("{F10}m");
  EXPECT_EQ(SubMenuPos, 53);
  EXPECT_TRUE(RowsMatch(VideoText(4, 19, 50, 80), {
      "──┬───────────────────────────┤",
      "  │0     (Not defined)        │",
      "  │1     (Not defined)        │",
      "  │2     (Not defined)        │",
      "  │3     (Not defined)        │",
      "  │4     (Not defined)        │",
      "  │5     (Not defined)        │",
      "  │6     (Not defined)        │",
      "  │7     (Not defined)        │",
      "  │8     (Not defined)        │",
      "  │9     (Not defined)        │",
      "  │Define a macro       Alt-M │",
      "  │Save macros                │",
      "  │Read macros                │",
      "  │Help                       │",
      "  └───────────────────────────┘",
  }));
  std::string item = "B" + std::string(27, 'F') + "B";
  EXPECT_TRUE(RowsMatch(VideoAttrs(4, 19, 52, 80), {
      std::string(29, 'B'), "B" + std::string(27, 'r') + "B", item, item, item, item, item, item,
      item, item, item, item, item, item, item, std::string(29, 'B'),
  }));
}

TEST(MenuScreen, HelpListEndsOnTheRightBorderToo) {
  StartWithColours();
  OpenAndWait("{F1}");
  EXPECT_EQ(SubMenuPos, 62);
  EXPECT_EQ(VideoText(4, 4, 61, 80)[0], "┬──────────────────┤");
  EXPECT_EQ(VideoText(5, 5, 61, 80)[0], "│Quick commands    │");
  EXPECT_EQ(VideoText(15, 16, 61, 80), (Rows{"│Macro commands    │", "└──────────────────┘"}));
}

TEST(MenuKeys, TheBarAndTheListsFollowTheKeys) {
  struct Case {
    const char* keys;
    int entry;      // CurrSubmenu
    int items;      // items of the open list, 0 when none is open
    int selection;  // CurrSelection
  } cases[] = {
      {"{F10}", FileMenu, 0, 0},
      {"{F10}{Left}", HelpMenu, 0, 0},
      {"{F10}{End}{Right}", FileMenu, 0, 0},
      {"{F10}{Right}{Right}{Home}", FileMenu, 0, 0},
      {"{F10}{End}", HelpMenu, 0, 0},
      {"{F10}x", FileMenu, 0, 0},             // no entry has X
      {"{F10}d", DefaultsMenu, 18, 1},        // a hot letter opens that entry's list
      {"{F10}{Right}{Enter}", PrintMenu, 14, 1},
      {"{F10}{Right}{Right}{Down}", WindowsMenu, 8, 1},
      {"{F10}{Enter}{Up}", FileMenu, 12, 12},   // wraps to the last item
      {"{F10}{Enter}{Up}{Down}", FileMenu, 12, 1},
      {"{F10}{Enter}{End}", FileMenu, 12, 12},
      {"{F10}{Enter}{End}{Home}", FileMenu, 12, 1},
      {"{F10}{Enter}{Right}", PrintMenu, 14, 1},   // the neighbour's list opens
      {"{F10}{Enter}{Left}", HelpMenu, 11, 1},
      {"{F10}s{Right}{Right}", BlockMenu, 11, 1},
      {"{F10}{Enter}{Esc}", FileMenu, 0, 0},       // Esc closes the list only
      {"{F10}{Enter}{Esc}{Right}", PrintMenu, 0, 0},
      {"{F10}m7", MacrosMenu, 14, 1},          // digits are no hot keys
      {"{F10}b{Down}x", BlockMenu, 11, 2},     // a letter no item has
      {"{F10}{Enter}{Shift-F1}{Alt-A}{F10}{Down}", FileMenu, 12, 2},  // keys of no meaning
      {"{F1}", HelpMenu, 11, 1},
      {"{^N}g", HelpMenu, 11, 1},
      {"{^N}h", FileMenu, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    StartEditor();
    OpenAndWait(c.keys);
    EXPECT_TRUE(pulldown);
    EXPECT_EQ(CurrSubmenu, c.entry);
    EXPECT_EQ(NoSelection, c.items);
    EXPECT_EQ(CurrSelection, c.selection);
    if (c.items > 0) {
      EXPECT_EQ(VideoAttrs(c.selection + 4, c.selection + 4, SubMenuPos, SubMenuPos)[0], "r")
          << "the current item is lit";
    }
  }
}

TEST(MenuKeys, EscOnTheBarLeavesTheMenu) {
  for (const char* keys : {"{F10}{Esc}", "{F10}{Enter}{Esc}{Esc}", "{F1}{Esc}{Esc}"}) {
    SCOPED_TRACE(keys);
    StartEditor();
    Type(keys);
    EXPECT_FALSE(pulldown);
    EXPECT_EQ(NoSelection, 0);
    EXPECT_EQ(SavedWindowIndex, 0) << "the bar's box is closed";
  }
}

TEST(MenuKeys, NoBoxLeftForTheBarMeansNoMenu) {
  StartEditor();
  for (int i = 1; i <= 5; ++i) MakeWindow(1, 10 + i, 10, 3);
  std::string message;
  Stages({{[&] { message = VideoLine(1); }, "{Esc}"}});
  Type("{F10}");
  EXPECT_EQ(message.substr(0, 24), "No more memory available");
  EXPECT_FALSE(pulldown);
  EXPECT_EQ(SavedWindowIndex, 5) << "the five boxes are still open";
  EXPECT_TRUE(VideoMatchesScreen(1, 25)) << "no bar left on the screen";
}

TEST(MenuKeys, HotLetterHInTheBlockListChoosesHideNotHelp) {
  StartEditor();
  SetText({"one two three"});
  Type("{F7}{Right}{Right}{F8}");
  ASSERT_TRUE(EditBlockDefined());
  Type("{F10}bh");
  EXPECT_FALSE(pulldown) << "Hide leaves the menu";
  EXPECT_FALSE(EditBlockDefined());
}

TEST(MenuScreen, LeavingPutsTheScreenAndTheCursorBackAsTheyWere) {
  StartEditor();
  std::vector<std::string> lines;
  for (int i = 0; i < 30; ++i) lines.push_back(std::string(79, char('a' + i % 26)) + "+tail");
  SetText(lines);
  Type("{Down}{Down}{End}");
  Rows text = VideoText(1, 25), attrs = VideoAttrs(1, 25);
  int row = TestConsole().cursorRow, col = TestConsole().cursorCol;
  uint16_t shape = TestConsole().cursorShape;

  // Every list once, the Insert item twice (insert mode on again), back out with Esc.
  Type("{F10}{Enter}{Right}{Right}{Right}{Right}{Right}{Right}{Right}{Right}{Esc}d"
       "ii{Esc}{Esc}");

  EXPECT_FALSE(pulldown);
  EXPECT_EQ(Curwin->Insertflag, Insert);
  EXPECT_TRUE(RowsMatch(VideoText(1, 25), text));
  EXPECT_TRUE(RowsMatch(VideoAttrs(1, 25), attrs));
  EXPECT_EQ(TestConsole().cursorRow, row);
  EXPECT_EQ(TestConsole().cursorCol, col);
  EXPECT_EQ(TestConsole().cursorShape, shape);
}

TEST(MenuScreen, WhatACommandPaintsBehindTheMenuShowsWhenTheListCloses) {
  StartEditor();
  std::vector<std::string> lines;
  for (int i = 0; i < 30; ++i) {
    std::string s;
    for (int k = 0; k < 150; ++k) s += char('A' + (i + k) % 26);
    lines.push_back(s);
  }
  SetText(lines);
  Rows before = ScreenText(14, 19, 10, 40);
  Rows underPrintList, shownThen;
  // A left margin of 100 takes the cursor there: the window scrolls sideways behind the list.
  // Then Right goes on from the Print list to the Windows list.
  Stages({{[&] {
             underPrintList = VideoText(14, 19, 10, 40);
             shownThen = ScreenText(14, 19, 10, 40);
           },
           "{Esc}{Esc}"}});
  Type("{F10}pr200{Enter}e100{Enter}{Right}");
  EXPECT_EQ(Curwin->Leftedge, 21);
  EXPECT_NE(shownThen, before) << "the view moved";
  EXPECT_EQ(underPrintList, shownThen) << "the cells the Print list covered show the new view";
  EXPECT_TRUE(VideoMatchesScreen(1, 25));
}

// Running an item other than the first moves the highlight before the command runs; neither
// the lit item nor the first one may be taken for what the command painted behind the list.
TEST(MenuScreen, BackOnTheBarAfterAnItemTheTextShowsWhereTheListWas) {
  StartEditor();
  std::vector<std::string> lines;
  for (int i = 0; i < 30; ++i) lines.push_back("line " + std::to_string(i + 1));
  SetText(lines);
  bool looked = false;
  Stages({{[&] {
             looked = true;
             EXPECT_TRUE(pulldown);
             EXPECT_TRUE(VideoMatchesScreen(5, 25));
           },
           "{Esc}"}});
  Type("{F10}pn{Esc}");  // the Print list's "priNter pause", then back to the bar
  EXPECT_TRUE(looked);
  EXPECT_FALSE(pulldown);
}

// The terminal shrinks while a list is open: the windows behind the menu are laid out for the
// rows left at once, not when the menu closes, and the menu is drawn again over them.
TEST(MenuScreen, AResizeWhileTheMenuWaitsLaysTheScreenOutBehindIt) {
  EditorStart start;
  start.termRows = 50;
  StartEditor(start);
  SetText({"top text"});
  Type("{^O}o{Esc}{Alt-W}{Alt-E}");
  ASSERT_EQ(VideoModeRows, 50);
  Rows bar, list;
  bool sawSecondRuler = false, behindMatches = false;
  uint16_t shape = 0;
  Stages({{[] {
             TestConsole().termRows = 25;
             TestConsole().resizePending = true;
           },
           ""},
          {[&] {
             bar = VideoText(2, 4);
             list = VideoText(5, 5, 3, 26);
             shape = TestConsole().cursorShape;
             sawSecondRuler = VideoText(15, 15, 1, 1)[0] == "L";
             behindMatches = bool(VideoMatchesScreen(19, 25));
           },
           "{Esc}{Esc}"}});
  Type("{F10}{Enter}");
  EXPECT_EQ(VideoModeRows, 25);
  EXPECT_TRUE(RowsMatch(bar, {BarText[0], BarText[1], "└─┬──────────────────────┬" + BarText[2].substr(3 * 26)}));
  EXPECT_EQ(list[0], "│Open               F3 │");
  EXPECT_EQ(shape, CursorOff);
  EXPECT_TRUE(sawSecondRuler) << "the second window's ruler on row 15 behind the open list";
  EXPECT_TRUE(behindMatches) << "the rows below the list show the new layout";
  EXPECT_FALSE(pulldown);
  EXPECT_TRUE(VideoMatchesScreen(1, 25));
}
