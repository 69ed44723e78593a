// The menu items at work: settings flipped through the menu and seen in effect, the item texts
// that show them, and what the menu does around a command (leaving first, staying, leaving
// after).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "commandloop/spine.h"
#include "commandloop/testkit/harness.h"
#include "editing/reformat.h"
#include "files/files.h"
#include "files/testkit/filefixture.h"
#include "platform/platform.h"
#include "printing/printing.h"
#include "screen/cursor.h"
#include "screen/menu.h"
#include "screen/menubind.h"
#include "screen/menustate.h"
#include "screen/screen.h"
#include "screen/testkit/screenshot.h"
#include "settings/settings.h"
#include "spelling/testkit/dictfixture.h"
#include "textstore/textstore.h"

namespace {
using Lines = std::vector<std::string>;

// Types keys and stops where the editor next waits with the script used up.
void TypeAndWait(const std::string& keys) {
  // These keys only join the script; nothing reads them until RunUntilWait. A failed ASSERT
  // returns from this helper alone, so the calling test carries on to its own checks.
  Keys(keys);
  ASSERT_TRUE(RunUntilWait()) << keys;
}

// At each wait of the editor on an empty script, in turn: look at the screen, then type keys.
void AtWaits(std::vector<std::pair<std::function<void()>, std::string>> stages) {
  // The callback owns its copy of the stages and a counter that lives from one wait to the next.
  // The look functions, though, mostly capture locals of the test by reference, so the editor must
  // be run while those are still in scope.
  TestConsole().onStarved = [stages, next = size_t(0)]() mutable {
    // A wait beyond the last stage has no keys to give, so the script counts as used up; without
    // the throw the index would run past the end of the stages.
    if (next == stages.size()) throw KeyScriptEmpty();
    auto& [look, keys] = stages[next++];
    look();
    Keys(keys);
  };
}

// Holds for the 29-character item texts only: the state is right-aligned at offsets 25-27, as "
// ON" or "OFF", with one blank after it. A text shorter than 25 characters makes substr throw.
std::string OnOff(const std::string& item) { return item.substr(25, 3); }

// Column 80 of the window's first text rows below the menu.
std::string ColumnEighty(int firstRow, int lastRow) {
  std::string s;
  for (int r = firstRow; r <= lastRow; ++r) s += char(VideoCell(r, 80).Ch);
  return s;
}
}  // namespace

TEST(MenuItems, ScrollBarItemTurnsTheBarOffBehindTheOpenList) {
  StartEditor();
  Lines lines(30, std::string(80, 'x'));
  SetText(lines);
  // Each line is 80 characters long, so an x lies under the scroll bar in column 80. The shade
  // character here proves that the bar hides it before the item is chosen.
  ASSERT_EQ(ColumnEighty(6, 10), std::string(5, '\xb1'));
  TypeAndWait("{F10}ds");
  EXPECT_FALSE(scrollbar);
  EXPECT_EQ(OnOff(st48), "OFF");
  EXPECT_EQ(NoSelection, 18) << "the list stays open";
  // The list's top border is on row 4, so item k stands on row 4 + k: Scroll bar is the eighth
  // item, hence row 12. Columns 29-57 are the 29 characters of its text.
  EXPECT_EQ(VideoText(12, 12, 29, 57)[0], "Scroll bar               OFF ");
  EXPECT_EQ(VideoAttrs(12, 12, 29, 29)[0], "r") << "drawn lit with its new text";
  EXPECT_EQ(ColumnEighty(6, 10), "xxxxx") << "the text shows in column 80 at once";

  StartEditor();
  SetText(lines);
  // The item leaves the list open, so two Escs are needed: one closes the list, the other leaves
  // the bar.
  Type("{F10}ds{Esc}{Esc}");
  // Rows 3 and 4 belong to the bar's box, which saved them while the scroll bar was still on. They
  // show x only because cells painted behind the menu replace the saved ones before the box is put
  // back.
  EXPECT_EQ(ColumnEighty(3, 24), std::string(22, 'x'));
  Type("{F10}ds{Esc}{Esc}");
  EXPECT_EQ(ColumnEighty(3, 3), "\x18") << "and back on";
}

TEST(MenuItems, SettingsFlippedThroughTheMenuTakeEffect) {
  struct Case {
    const char* what;
    const char* keys;
    std::function<void()> check;
  } cases[] = {
      {"tab size 4", "{F10}dt4{Enter}{Esc}{Esc}{Tab}x",
       [] {
         // The tab puts in four blanks at column 1, so the x lands in column 5 and the old text
         // moves right behind it.
         EXPECT_EQ(TextLines()[0], "    x\xc4   one");
         EXPECT_EQ(st49, "Tab size                   4 ");
       }},
      {"tab size 0: smart tabs", "{F10}dt0{Enter}{Esc}{Esc}{Down}{Tab}x",
       [] { EXPECT_EQ(TextLines()[1], "    x   two") << "under the word above"; }},
      {"justify", "{F10}dj{Esc}{Esc}",
       [] {
         EXPECT_TRUE(justifyon);
         EXPECT_TRUE(justifyflag);
         EXPECT_EQ(OnOff(st46), " ON");
       }},
      {"word wrap off", "{F10}dw{Esc}{Esc}",
       [] {
         EXPECT_FALSE(Curwin->WW);
         EXPECT_FALSE(Wordwpdef) << "the default follows";
         EXPECT_EQ(OnOff(st42), "OFF");
         EXPECT_EQ(VideoText(1, 1, 53, 55)[0], "   ") << "no WW on the status line";
       }},
      {"auto indent off", "{F10}da{Esc}{Esc}",
       [] {
         EXPECT_FALSE(Curwin->AI);
         EXPECT_EQ(OnOff(st43), "OFF");
       }},
      {"graphics off", "{F10}dg{Esc}{Esc}",
       [] {
         EXPECT_FALSE(Graphics);
         // 0xC4 less 0x80 is 0x44, the letter D.
         EXPECT_EQ(VideoText(3, 3, 1, 1)[0], "D") << "0xC4 shows with bit 7 cleared";
       }},
      {"reformat options off: ^B asks nothing", "{F10}do{Esc}{Esc}{^B}",
       [] {
         EXPECT_FALSE(b_ReformatOptions);
         EXPECT_EQ(OnOff(st4m), "OFF");
         // Both short lines fit on one, so a refill leaves a single line.
         EXPECT_EQ(TextLines().size(), 1u) << "the paragraph was refilled";
       }},
      {"undo limit", "{F10}du5{Enter}{Esc}{Esc}",
       [] {
         EXPECT_EQ(Undolimit, 5);
         EXPECT_EQ(st4a, "Undo limit                 5 ");
       }},
      {"printer pause and final form feed", "{F10}pni{Esc}{Esc}",
       [] {
         // Both items stay in the list, so one visit to the menu flips the two. The letters n and
         // i are the capitals in "priNter pause" and "fInal form feed": the first capital of an
         // item's text is its key.
         EXPECT_TRUE(printpause);
         EXPECT_TRUE(b_FinalFormFeed);
         EXPECT_EQ(OnOff(st25), " ON");
         EXPECT_EQ(OnOff(st26a), " ON");
       }},
      {"page layout", "{F10}pt3{Enter}b2{Enter}g60{Enter}{Esc}{Esc}",
       [] {
         EXPECT_EQ(topmargin, 3);
         EXPECT_EQ(bottommargin, 2);
         EXPECT_EQ(pagelength, 60);
         EXPECT_EQ(st27, "Top margin                 3 ");
         EXPECT_EQ(st28, "Bottom margin              2 ");
         EXPECT_EQ(st29, "paGe length               60 ");
       }},
      {"margins", "{F10}pr60{Enter}e5{Enter}{Esc}{Esc}",
       [] {
         EXPECT_EQ(Curwin->Rmargin, 60);
         EXPECT_EQ(Curwin->Lmargin, 5);
         EXPECT_EQ(st2a, "lEft margin      Alt-L     5 ");
         EXPECT_EQ(st2b, "Right margin     Alt-R    60 ");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts the editor afresh, so a setting flipped by one case does not carry over to
    // the next.
    StartEditor();
    SetText({"\xc4   one", "   two"});
    Type(c.keys);
    EXPECT_FALSE(pulldown);
    c.check();
  }
}

TEST(MenuItems, BackupsOffSavesWithoutABackup) {
  ScratchDir dir;
  WriteBytes(dir / "notes.txt", "old\r\n");
  EditorStart start;
  start.args = {dir / "notes.txt"};
  StartEditor(start);
  Type("new {F10}dm{Esc}{Esc}{F2}");
  EXPECT_FALSE(b_DoBackups);
  EXPECT_EQ(OnOff(st4k), "OFF");
  EXPECT_EQ(ReadBytes(dir / "notes.txt"), "new old\r\n");
  // The listing must hold the saved file and nothing else, so a backup under whatever name would
  // fail the test.
  EXPECT_EQ(Listing(dir.path), Lines{"notes.txt"});
}

TEST(MenuItems, WordStarFormatWritesSoftReturns) {
  ScratchDir dir;
  StartEditor();
  SetText({"a soft", "end"});
  Curwin->Topline->Txt[0] = 0;  // a line ended by word wrap
  // The name is set beforehand so that the bare Enter at the save As prompt accepts it.
  WriteFilename = dir / "ws";
  Type("{F10}df{Esc}{Esc}{F10}fa{Enter}");
  EXPECT_TRUE(wsfile);
  EXPECT_EQ(OnOff(st47), " ON");
  // The soft return is a carriage return with its high bit set, 0x0D + 0x80 = 0x8D. Only the line
  // marked as wrapped gets it; the last line ends in a plain CR LF.
  EXPECT_EQ(ReadBytes(dir / "ws"), "a soft\x8d\nend\r\n");
}

TEST(MenuItems, AutoSaveFlipsTimedSavesAndLeavesTheMenu) {
  StartEditor();
  // This item leaves the menu by itself after it has run, so no Esc follows.
  Type("{F10}fv");
  EXPECT_TRUE(b_TimedSaves);
  EXPECT_FALSE(pulldown);
  // The File list is narrower, 22 characters, so OnOff would reach past the end of this text and
  // the whole of it is compared instead.
  EXPECT_EQ(st19a, "auto saVe          ON ");
  Type("{F10}fv");
  EXPECT_FALSE(b_TimedSaves);
  EXPECT_EQ(st19a, "auto saVe         OFF ");
}

TEST(MenuItems, InsertItemLeavesTheCursorShapeToTheMenusExit) {
  StartEditor();
  TypeAndWait("{F10}di");
  EXPECT_EQ(Curwin->Insertflag, Typeover);
  EXPECT_EQ(OnOff(st41), "OFF");
  EXPECT_EQ(TestConsole().cursorShape, CursorOff) << "hidden while the menu is up";
  StartEditor();
  Type("{F10}di{Esc}{Esc}");
  // The shape packs the cursor's top scan line into the high byte and its bottom line into the low
  // byte.
  EXPECT_EQ(TestConsole().cursorShape, topowline << 8 | bottowline);
  // The menu's toggle raises this flag to put off the shape change; finding it down again shows
  // that the menu's exit has dealt with it.
  EXPECT_FALSE(updateinsert);
  EXPECT_EQ(VideoText(1, 1, 30, 51)[0], ScreenText(1, 1, 30, 51)[0]) << "the hint is gone";
}

TEST(MenuItems, SwitchingWindowsThroughTheMenuGivesTheCursorTheNewWindowsShape) {
  StartEditor();
  Keys("{^O}o{Esc}");  // a second window over no file
  RunEditor();
  ASSERT_TRUE(SecondWindow);
  // Insert mode is kept per window, so the two windows now call for different cursor shapes and a
  // switch between them can be seen.
  Type("{Ins}");  // the second window in typeover mode, the first in insert mode
  Type("{F10}ws");
  EXPECT_EQ(CurrWindow, 1);
  EXPECT_EQ(TestConsole().cursorShape, topinsline << 8 | bottinsline);
  // Open and Switch run the same command, so with two windows already there Open goes back to the
  // second one.
  Type("{F10}wo");
  EXPECT_EQ(CurrWindow, 2);
  EXPECT_EQ(TestConsole().cursorShape, topowline << 8 | bottowline);
}

TEST(MenuItems, ARefusedNumberLeavesItsItemShowingTheSettingAndTheListOpen) {
  StartEditor();
  std::string message, item;
  int items = 0;
  // A page length of 0 leaves no room for the margins: refused with message 31.
  AtWaits({{[&] { message = VideoLine(1).substr(0, 39); }, "{Esc}"},
           {[&] {
              items = NoSelection;
              item = VideoText(10, 10, 11, 39)[0];
            },
            "{Esc}{Esc}"}});
  Type("{F10}pg0{Enter}");
  EXPECT_EQ(message, "Invalid margin specification - Press ES");
  EXPECT_EQ(items, 14) << "the Print list is still open";
  // The screen and the stored text are checked apart: a refused 0 could be left in either of them
  // while the setting itself stayed at 66.
  EXPECT_EQ(item, "paGe length               66 ");
  EXPECT_EQ(pagelength, 66);
  EXPECT_EQ(st29, "paGe length               66 ");
}

TEST(MenuItems, NumberItemsFollowTheirKeysToo) {
  StartEditor();
  // The menu is never opened here. Lists are drawn from stored texts, so a command run by its own
  // key has to update the text as well.
  Type("{Alt-R}70{Enter}{Alt-L}10{Enter}{^O}s7{Enter}");
  EXPECT_EQ(st2a, "lEft margin      Alt-L    10 ");
  EXPECT_EQ(st2b, "Right margin     Alt-R    70 ");
  EXPECT_EQ(st4a, "Undo limit                 7 ");
}

TEST(MenuItems, GetflagsBringsEveryOnOffItemUpToItsSetting) {
  struct Case {
    std::string* item;
    std::function<void()> flip;
    const char* before;
  } cases[] = {
      {&st41, [] { Curwin->Insertflag = Typeover; }, " ON"},
      {&st42, [] { Curwin->WW = false; }, " ON"},
      {&st43, [] { Curwin->AI = false; }, " ON"},
      {&st44, [] { Graphics = false; }, " ON"},
      {&st45, [] { VideoModeRows = 50; }, "OFF"},
      {&st46, [] { justifyon = true; }, "OFF"},
      {&st47, [] { wsfile = true; }, "OFF"},
      {&st48, [] { scrollbar = false; }, " ON"},
      {&st4k, [] { b_DoBackups = false; }, " ON"},
      {&st25, [] { printpause = true; }, "OFF"},
      {&st26a, [] { b_FinalFormFeed = true; }, "OFF"},
      {&st4m, [] { b_ReformatOptions = false; }, " ON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(*c.item);
    StartEditor();
    EXPECT_EQ(OnOff(*c.item), c.before);
    // The flip changes the setting behind the commands' backs, so getflags alone can bring the
    // text up to date.
    c.flip();
    getflags();
    EXPECT_EQ(OnOff(*c.item), std::string(c.before) == " ON" ? "OFF" : " ON");
    // A list takes its width from its first item. A shorter text is padded when drawn, but a
    // longer one is not cut and would run over the frame.
    EXPECT_EQ(c.item->size(), 29u);
  }
}

TEST(MenuItems, LeaveFirstStayOrLeaveAfter) {
  // L: the find prompt asks with the menu gone.
  StartEditor();
  SetText({"alpha beta"});
  TypeAndWait("{F10}sf");
  EXPECT_FALSE(pulldown);
  EXPECT_NE(VideoText(3, 3)[0].substr(0, 3), "│  ") << "the bar is gone";

  // T: the command runs over the menu, then the menu is left.
  StartEditor();
  SetText(Lines(40, "line"));
  // The two PgDn move the cursor away from the top first, so that the jump has something to do.
  Type("{PgDn}{PgDn}{F10}gt");
  EXPECT_FALSE(pulldown);
  EXPECT_EQ(Curwin->Curline, Curwin->Topline);
  // A line with nothing before it is the first of the text, not merely the first one on the
  // screen.
  EXPECT_EQ(Curwin->Curline->Backlink, nullptr);
  EXPECT_TRUE(VideoMatchesScreen(1, 25));

  // Every item of every list runs a command: none is left to beep.
  for (int m = 1; m <= MaxSubmenu; ++m)
    for (int k = 1; k <= MaxSelection && !MenuItems[m][k].empty(); ++k)
      EXPECT_NE(MenuItemCommand(m, k).run, nullptr) << MenuItems[m][k];
}

TEST(MenuItems, HelpScreensAndDialogsOpenOverTheListAndGiveItBack) {
  struct Case {
    const char* keys;
    const char* shows;
    int items;  // of the list open again afterwards
  } cases[] = {
      {"{F10}fh", "File Menu", 12},
      {"{F10}ph", "Insert these markers", 14},
      {"{F10}b{End}{Enter}", "Block Commands", 11},
      {"{F1}q", "FORMATTING:", 11},
      {"{F1}{End}{Enter}", "Macros", 11},
      {"{F10}dc", "Text color", 18},
      {"{F10}dp", "Time format...", 18},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    StartEditor();
    std::string shown;
    // No list can have -1 items, so the check also fails if the editor never comes to the second
    // wait.
    int items = -1;
    // The first Esc closes the help screen or dialog. The second look then finds the list beneath
    // it still open, and two more Escs leave the menu.
    AtWaits({{[&] {
                for (const std::string& row : VideoText(1, 25)) shown += row + "\n";
              },
              "{Esc}"},
             {[&] { items = NoSelection; }, "{Esc}{Esc}"}});
    Type(c.keys);
    EXPECT_NE(shown.find(c.shows), std::string::npos) << shown;
    EXPECT_EQ(items, c.items);
    EXPECT_FALSE(pulldown);
    EXPECT_TRUE(VideoMatchesScreen(1, 25));
  }
}

TEST(MenuItems, AsciiChartLeavesTheMenuAfterwards) {
  StartEditor();
  std::string header;
  // One stage is enough: the Esc closes the chart, and the menu then goes without a key of its
  // own.
  AtWaits({{[&] { header = VideoText(3, 3, 3, 24)[0]; }, "{Esc}"}});
  Type("{F10}wa");
  EXPECT_EQ(header, "Ctl Dec Hx│Ctl Dec Hx│");
  EXPECT_FALSE(pulldown);
  EXPECT_TRUE(VideoMatchesScreen(1, 25));

  // The chart reads the keyboard itself: an Esc typed ahead closes it and is no undo.
  StartEditor();
  SetText({"one", "two"});
  // Deleting "one" gives undo something to bring back: had the Esc below reached the editor as an
  // undo, the line would be there again.
  Type("{^Y}");
  Type("{F10}wa{Esc}");
  EXPECT_FALSE(pulldown);
  EXPECT_EQ(TextLines(), Lines{"two"});
}

TEST(MenuItems, FiftyLineModeAndZoomFromTheMenu) {
  EditorStart tall;
  tall.termRows = 50;
  StartEditor(tall);
  Type("{F10}de");
  EXPECT_EQ(Physcrrows, 50);
  // The toggle returns the row count the screen ended with, and that becomes the default.
  EXPECT_EQ(Defnorows, 50);
  EXPECT_EQ(OnOff(st45), " ON");
  EXPECT_EQ(VideoCell(50, 80).Ch, 0x19) << "the window reaches row 50";
  Type("{F10}de");
  EXPECT_EQ(Physcrrows, 25);
  EXPECT_EQ(OnOff(st45), "OFF");

  StartEditor();  // 25 rows: no tall mode
  std::string message;
  AtWaits({{[&] { message = VideoLine(1).substr(0, 29); }, "{Esc}"}});
  Type("{F10}de");
  EXPECT_EQ(message, "EGA required for 43 line mode");
  // The refused toggle leaves 25 rows, and the item's text must follow the real mode, not the
  // attempt.
  EXPECT_EQ(Physcrrows, 25);
  EXPECT_EQ(OnOff(st45), "OFF");

  StartEditor();
  Type("{^O}o{Esc}{F10}wz");
  EXPECT_TRUE(zoom);
  Type("{F10}wz");
  EXPECT_FALSE(zoom);
}

TEST(MenuItems, SpellCheckFromTheBlockListChecksWithTheMenuGone) {
  SpellPlace place;
  // The dictionaries lack "Recieve", so the check stops at the very first word of the text.
  place.MakeDictionaries({"the", "letter"});
  StartEditor();
  SetText({"Recieve the letter"});
  TypeAndWait("{F10}bs");
  EXPECT_FALSE(pulldown);
  EXPECT_EQ(VideoLine(1).substr(0, 27), " Spelling check in progress");
  // Row 3 is where the bar's entries stood, so reading the word there shows that the menu was
  // taken down before the check began.
  EXPECT_EQ(VideoText(3, 3, 1, 7)[0], "Recieve") << "the word not found, under no menu";
}

TEST(MenuItems, QuitFromTheMenuEndsTheEditor) {
  StartEditor();
  Type("{F10}fq");
  EXPECT_TRUE(Rundown);
  EXPECT_FALSE(pulldown);
}

// A new tab size shows in both windows' rulers once the menu is left, not only the current one.
TEST(MenuItems, TabSizeFromTheMenuRedrawsBothRulers) {
  StartEditor();
  Type("{^O}o{Esc}");
  // The windows are linked in a ring, where a lone window would be its own successor.
  ASSERT_NE(Window1->Fwdlink, Window1);
  Type("{F10}dt4{Enter}{Esc}{Esc}");
  // With a tab size of 4 the first stop after column 1 is column 5, where the ruler has its tick.
  for (Pwindesc w : {Curwin, Curwin->Fwdlink})
    EXPECT_EQ(VideoText(w->Firstlineno, w->Firstlineno, 1, 6)[0], "L───┬─") << "row " << w->Firstlineno;
  EXPECT_TRUE(VideoMatchesScreen(1, 25));
}
