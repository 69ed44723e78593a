// The menu engine's loops: the bar loop, the list loop, and running the chosen item.
#include "screen/menu.h"

#include "commandloop/input.h"
#include "commandloop/mouse.h"
#include "editing/movement.h"
#include "platform/platform.h"
#include "screen/cursor.h"
#include "screen/menubind.h"
#include "screen/menustate.h"
#include "screen/popup.h"
#include "screen/screen.h"
#include "screen/status.h"
#include "screen/textroutines.h"
#include "screen/videomodes.h"
#include "settings/macros.h"
#include "settings/settings.h"

namespace {
constexpr int Enter = 13, Esc = 27, NoKey = 255;
constexpr int Left = 19, Right = 4, Up = 5, Down = 24, CtrlQ = 17;
constexpr int HintColumn = 30, HintWidth = 22;

// Releases and wheel notches from before the menu opened are not the menu's.
void ForgetMouseClicks() {
  ForgetClicks();
  mousewheel();
  MenuReleaseItem = MenuClickEntry = MenuWheel = 0;
}

// Runs the chosen item as its mode says. True when it left the menu (mode L); the key is 0
// after a command that keeps the list open.
bool RunItem(int& key) {
  const MenuCommand& item = MenuItemCommand(CurrSubmenu, CurrSelection);
  RedrawStatusLine();
  if (!item.run) {
    Beep();
    key = 0;
  } else if (item.mode == LeaveFirst) {
    ExitFromSubmenu(ListWidth);
    item.run();
    return true;
  } else {
    item.run();
    if (item.mode == StayInList) {
      key = 0;
      TakeOverPaintedCells();
      DrawBar(CurrSubmenu);
      DrawList();
    }
  }
  RedrawStatusLine();
  DispESC();
  return false;
}

// The terminal changed size while the menu waits for a key: the screen behind it is laid out
// and painted anew at once, as the editor does between commands, rulers included (which are
// not drawn while the menu is up), and the menu drawn over it.
void RefitBehindMenu() {
  pulldown = false;
  if (!FitVideoModeToTerminal()) {
    rulerline(Tabdef);
    EditBackground();
  }
  pulldown = true;
  SetCursorMode(CursorOff);
  TakeOverPaintedCells();
  DrawBar(CurrSubmenu);
  if (NoSelection > 0) DrawList();
  DispESC();
}

void HighlightItem(int mode) {
  WriteSelection(*SelectionData[CurrSelection].SubAddr, CurrSelection, ListWidth, SubMenuPos, mode);
}

// The list of the current entry, open until an item is run, Esc, Left or Right. True when an
// item of mode L has left the menu.
bool ListLoop(int& key) {
  ListWidth = InitSubmenu(SubMenuPos, CurrSubmenu);
  MenuReleaseItem = MenuWheel = 0;
  for (;;) {
    key = UpperCase(Getinput(ListWidth));
    HighlightItem(0);
    if (key == Down) {
      CurrSelection = CurrSelection == NoSelection ? 1 : CurrSelection + 1;
    } else if (key == Up) {
      CurrSelection = CurrSelection == 1 ? NoSelection : CurrSelection - 1;
    } else if (key == MenuHome) {
      CurrSelection = 1;
    } else if (key == MenuEnd) {
      CurrSelection = NoSelection;
    } else if (key == Left || key == Right) {
      MenuStatus = 3;
      ClearSubMenu(SubMenuPos, ListWidth);
    } else if (key == Esc) {
      ClearSubMenu(SubMenuPos, ListWidth);
      CurrSelection = 0;
      MenuStatus = 0;
      key = NoKey;
    } else if (key >= 'A' && key <= 'Z') {
      for (int k = 1; k <= NoSelection; ++k) {
        if (SelectionData[k].SubChar == key) {
          CurrSelection = k;
          key = Enter;
          break;
        }
      }
    }
    if (key != Left && key != Right && key != NoKey) HighlightItem(1);
    // A mouse click answers the command's prompts as Enter.
    enablemouseinput();
    bool menuLeft = key == Enter && RunItem(key);
    disablemouseinput();
    if (menuLeft) return true;
    if (key == Left || key == Right || key == Enter || key == NoKey) return false;
  }
}

// One key's effect on the bar: the current entry moves, or a hot letter makes its entry
// current and asks for its list (MenuStatus 2).
void MoveOnBar(int& key) {
  if (key == Left) {
    CurrSubmenu = CurrSubmenu == 1 ? NoSubmenus : CurrSubmenu - 1;
  } else if (key == Right) {
    CurrSubmenu = CurrSubmenu == NoSubmenus ? 1 : CurrSubmenu + 1;
  } else if (key == MenuHome) {
    CurrSubmenu = 1;
  } else if (key == MenuEnd) {
    CurrSubmenu = NoSubmenus;
  } else if (key == Down) {
    key = Enter;  // Down opens the list, as Enter does
  } else if (key >= 'A' && key <= 'Z') {
    for (int m = 1; m <= NoSubmenus; ++m) {
      if (MenuData[m].MenuChar == key) {
        CurrSubmenu = m;
        MenuStatus = 2;
        key = NoKey;
        break;
      }
    }
  }
}
}  // namespace

// The cursor takes the shape of the current window's mode: a command run from the menu may
// have switched to a window in the other mode.
void ExitPulldown() {
  pulldown = false;
  discardmouseinput();
  SetCursorMode(PdSaveCursor);
  RestoreWindow(XPosition, YPosition + 1, BarWidth, BarHeight);
  BarBoxSlot = 0;
  if (updateinsert) {
    updateinsert = false;
    ToggleInsert();
    ToggleInsert();
  }
  SetCursorForInsertflag();
  EdFastWrite(std::string(HintWidth, ' '), 1, HintColumn, PFrameColor >> 8);
  EditBackground();
  DrawOtherRuler();
}

void ExitFromSubmenu(int Width) {
  ClearSubMenu(SubMenuPos, Width);
  ExitPulldown();
}

// The keys the mouse stands for are recorded as if typed: the menu opens in the same state
// each time (the first entry, a list on its first item), so a macro replays them exactly.
int Getinput(int Width) {
  const bool abortedBefore = Abortcmd;
  for (;;) {
    // ^U caught by the poll below ("Command aborted") leaves the menu, as a click outside it does.
    if (Abortcmd && !abortedBefore) exitsignal = true;
    if (exitsignal) {
      MacroTap(Esc);
      return Esc;
    }
    // A code already in the type-ahead queue comes first; the keyboard is polled only for the
    // next one, so keys typed after it stay there for a command that reads the keyboard itself.
    if (Circin == Circout && !EditKeypressed()) {
      if (Abortcmd && !abortedBefore) continue;
      int m = MenuMouseKey(Width);
      if (m >= 0) {
        MacroTap(uint8_t(m));
        return m;
      }
      if (VideoTakeResize()) RefitBehindMenu();
      EditWaitForKey();
      continue;
    }
    int c = EditGetinput();
    if (c == NoKey) continue;
    if (c == 0) {  // an extended key's prefix: its code means nothing here either
      if (EditKeypressed()) EditGetinput();
      continue;
    }
    if (c != CtrlQ) return c;
    // Home and End arrive as ^Q ^S and ^Q ^D.
    while (!EditKeypressed()) EditWaitForKey();
    int d = UpperCase(EditGetinput());
    if (d == 19 || d == 'S') return MenuHome;
    if (d == 4 || d == 'D') return MenuEnd;
  }
}

// 1. The bar, with "Press ESC to exit menu" on row 1.
// 2. Each pass: a key (or, while MenuStatus counts down, the key before it again) moves the
//    current entry; the entry's list opens on Enter, or on the pass that brings MenuStatus to
//    1 (two passes after a hot letter, three after Left or Right in a list).
// 3. Enter (an item was run) or Esc on the bar leaves the menu, unless an item of mode L has
//    left it already.
void pulldownmenu(int clickColumn) {
  exitsignal = false;
  firsttime = true;
  ForgetMouseClicks();
  updatemacronames();
  MacroMenuOpened();
  if (!InitMainMenu()) {
    ExitPulldown();
    return;
  }
  if (clickColumn > 0) MenuClickEntry = MenuEntryAt(clickColumn);
  DispESC();
  MenuStatus = 0;
  int key = NoKey;
  bool menuLeft = false;
  do {
    SubMenuPos = EntryTextColumn(CurrSubmenu);
    if (MenuStatus > 0) {
      --MenuStatus;
    } else if (helpmenu) {
      key = 'H';
      helpmenu = false;
    } else {
      key = UpperCase(Getinput(0));
    }
    DrawEntry(CurrSubmenu, false);
    MoveOnBar(key);
    DrawEntry(CurrSubmenu, true);
    if (MenuStatus == 2) key = NoKey;
    SubMenuPos = EntryTextColumn(CurrSubmenu);
    if (MenuData[CurrSubmenu].SubStart && (key == Enter || MenuStatus == 1))
      menuLeft = ListLoop(key);
  } while (!menuLeft && key != Enter && key != Esc);
  if (menuLeft) return;
  if (key == Enter) ClearSubMenu(SubMenuPos, ListWidth);
  ExitPulldown();
}
