// The menus with the mouse: the top rows open them, the highlight follows a held button, a
// release chooses an item or leaves, the wheel moves in a list, help screens close on a click.
#include <gtest/gtest.h>

#include <string>

#include "commandloop/testkit/harness.h"
#include "printing/printing.h"
#include "screen/menu.h"
#include "screen/menustate.h"
#include "screen/popup.h"
#include "screen/screen.h"
#include "screen/testkit/screenshot.h"
#include "textstore/textstore.h"

namespace {
// Runs the keys and stops where the menu waits for more.
void OpenAndWait(const std::string& keys) {
  Keys(keys);
  ASSERT_TRUE(RunUntilWait()) << keys;
}

TEST(MenuMouse, ThePressesOfAClickAndWhereTheyLeaveTheMenu) {
  struct Case {
    const char* what;
    const char* keys;
    int entry;  // CurrSubmenu
    int items;  // of the open list, 0 when none is open
  } cases[] = {
      {"a click on the status line opens the list under it", "{Click 30 1}", DefaultsMenu, 18},
      {"so does one on the ruler", "{Click 5 2}", FileMenu, 12},
      {"at the right end", "{Click 79 1}", HelpMenu, 11},
      {"a quick one", "{QuickClick 50 2}", GotoMenu, 8},
      {"a click on another entry opens its list", "{Click 30 1}{Click 50 3}", GotoMenu, 8},
      {"a quick click there too", "{Click 30 1}{QuickClick 58 3}", BlockMenu, 11},
      {"a click on the current entry keeps its list", "{Click 30 1}{Click 30 3}", DefaultsMenu,
       18},
      {"a release on the bar's row opens the current list", "{F10}{Enter}{Esc}{Click 5 3}",
       FileMenu, 12},
      {"a click on the bar's border means nothing", "{F10}{Enter}{Esc}{Click 5 4}", FileMenu, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartEditor();
    OpenAndWait(c.keys);
    EXPECT_TRUE(pulldown);
    EXPECT_EQ(CurrSubmenu, c.entry);
    EXPECT_EQ(NoSelection, c.items);
  }
}

TEST(MenuMouse, AReleaseBelowTheMenuLeavesIt) {
  for (const char* keys : {"{Click 30 1}{Click 10 20}", "{Click 30 1}{Click 70 8}",
                           "{F10}{Enter}{Esc}{Click 5 10}"}) {
    SCOPED_TRACE(keys);
    StartEditor();
    Type(keys);
    EXPECT_FALSE(pulldown);
    EXPECT_EQ(SavedWindowIndex, 0) << "the bar's box is closed";
    EXPECT_EQ(Curwin->Colno, 1) << "the click was the menu's, not the text's";
    EXPECT_EQ(Curwin->Lineno, 1);
  }
}

TEST(MenuMouse, AReleaseOnAnItemRunsItTheHighlightGoingThereFirst) {
  // Defaults: its items at column 29, "Scroll bar" the eighth, on row 12.
  for (const char* keys : {"{Click 30 1}{Click 35 12}", "{Click 30 1}{QuickClick 35 12}",
                           "{Press 30 1}{Move 35 7}{Move 35 12}{Release 35 12}"}) {
    SCOPED_TRACE(keys);
    StartEditor();
    OpenAndWait(keys);
    EXPECT_FALSE(scrollbar) << "the Scroll bar item ran";
    EXPECT_TRUE(pulldown) << "and the list stays open";
    EXPECT_EQ(CurrSelection, 8);
    EXPECT_EQ(VideoAttrs(12, 12, 29, 29)[0], "r") << "lit";
    EXPECT_EQ(VideoAttrs(5, 5, 29, 29)[0], "F") << "the first item is not lit any more";
  }
}

TEST(MenuMouse, TheWheelMovesTheHighlightInAList) {
  StartEditor();
  OpenAndWait("{F10}{Enter}{WheelDown 5 10}{WheelDown 5 10}{WheelDown 5 10}{WheelUp 5 10}");
  EXPECT_EQ(CurrSelection, 3);
}

TEST(MenuMouse, EntriesReachTwoColumnsPastTheirText) {
  StartEditor();
  OpenAndWait("{F10}");
  struct Case {
    int col, entry;
  } cases[] = {{1, FileMenu},     {9, FileMenu},     {10, PrintMenu},  {17, PrintMenu},
               {18, WindowsMenu}, {27, WindowsMenu}, {28, DefaultsMenu}, {38, DefaultsMenu},
               {39, SearchMenu},  {47, SearchMenu},  {48, GotoMenu},   {55, GotoMenu},
               {56, BlockMenu},   {63, BlockMenu},   {64, MacrosMenu}, {72, MacrosMenu},
               {73, HelpMenu},    {80, HelpMenu}};
  for (const Case& c : cases) EXPECT_EQ(MenuEntryAt(c.col), c.entry) << "column " << c.col;
}

TEST(MenuMouse, AHelpScreenClosesOnAClick) {
  StartEditor();
  int boxes = -1, boxesAfter = -1;
  RunWithSteps("{F1}q", {{[&] { boxes = SavedWindowIndex; }, "{Click 40 12}"},
                         {[&] { boxesAfter = SavedWindowIndex; }, "{Esc}{Esc}"}});
  EXPECT_EQ(boxes, 2) << "the bar's box and the help screen's";
  EXPECT_EQ(boxesAfter, 1) << "the help screen closed, the menu stays";
  EXPECT_FALSE(pulldown);
}
}  // namespace

// A list box inside the menu (the devices of "Set printer...") takes the item clicked, not the
// one lit, and a click beside it means nothing.
TEST(MenuMouse, AClickInAListBoxChoosesTheItemClicked) {
  StartEditor();
  RunWithSteps("{F10}ps{Click 45 14}",  // FILE, below LPT1 .. LPT3
               {{[] { EXPECT_NE(VideoLine(11).find("Enter output filename:"), std::string::npos); },
                 "{Esc}{Esc}{Esc}"}});
  EXPECT_FALSE(pulldown);
  EXPECT_EQ(i_Device, 0);
  RunWithSteps("{F10}ps{Click 70 14}{Click 45 12}",  // beside the list, then LPT2
               {{[] { EXPECT_NE(VideoLine(20).find("New Printer Driver:"), std::string::npos); },
                 "{Esc}{Esc}{Esc}"}});
  EXPECT_EQ(i_Device, 1);
}
