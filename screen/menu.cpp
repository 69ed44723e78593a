// The menu engine: drawing the bar and a list, the bar loop and the list loop.
//
// The bar's box keeps what rows 2-4 showed, SaveSubmenu what the open list covers. A command
// that runs with the menu up may paint the window behind it; what it painted over the menu
// then becomes what lies beneath, and the menu is drawn again, so that leaving puts back the
// screen as the command left it.
#include "screen/menu.h"

#include <cstring>

#include "commandloop/input.h"
#include "editing/movement.h"
#include "platform/platform.h"
#include "screen/cursor.h"
#include "screen/menubind.h"
#include "screen/menustate.h"
#include "screen/menutexts.h"
#include "screen/popup.h"
#include "screen/screen.h"
#include "screen/status.h"

namespace {
constexpr int Enter = 13, Esc = 27, NoKey = 255;
constexpr int Left = 19, Right = 4, Up = 5, Down = 24, CtrlQ = 17;
constexpr int BarWidth = 80, BarHeight = 3;
constexpr int HintColumn = 30, HintWidth = 22;

int BarRow() { return YPosition + 2; }
int ListTopRow() { return YPosition + 3; }

int BarSlot = 0;    // the bar box's place on the saved-region stack; 0 without one
int ListWidth = 0;  // width of the open list
// The menu's cells as last drawn, to tell what a command painted over them.
Character BarShown[BarHeight][BarWidth];
Character ListShown[MaxSave + 1][MaxListWidth + 2];

bool operator!=(const Character& a, const Character& b) {
  return a.Ch != b.Ch || a.Color != b.Color;
}

uint8_t HotLetter(const char* s) {
  for (; *s; ++s)
    if (*s >= 'A' && *s <= 'Z') return uint8_t(*s);
  return 0;
}

int UpperCase(int c) { return c >= 'a' && c <= 'z' ? c - 32 : c; }

int TextColumn(int menu) {
  const char* s = MenuData[menu].MenuAddr;
  return MenuData[menu].Position + int(std::strspn(s, " "));
}

void SnapshotBar() {
  for (int r = 0; r < BarHeight; ++r)
    for (int c = 0; c < BarWidth; ++c) BarShown[r][c] = VideoCell(YPosition + 1 + r, XPosition + c);
}

void SnapshotList() {
  for (int i = 0; i <= NoSelection + 1; ++i)
    for (int j = 0; j < ListWidth + 2; ++j)
      ListShown[i][j] = VideoCell(ListTopRow() + i, SubMenuPos - 1 + j);
}

void DrawEntry(int menu, bool highlighted) {
  SetMemAddress(MenuData[menu].Position, BarRow());
  MenuColor = PNormColor;
  WriteMain(MenuData[menu].MenuAddr, highlighted ? 1 : 0);
}

// The entries on row 3 (current highlighted), a blank after the last, and the frame from
// XPosition to EndPosition.
void DrawBar(int current) {
  for (int m = 1; m <= NoSubmenus; ++m) DrawEntry(m, m == current);
  MenuColor = PNormColor;
  WriteChar(' ');
  int inner = EndPosition - XPosition - 1;
  MenuColor = PFrameColor;
  SetMemAddress(XPosition, YPosition + 1);
  WriteChar(WUpperleft);
  WriteString(std::string(size_t(inner), char(WHorizontal)));
  WriteChar(WUpperright);
  SetMemAddress(XPosition, BarRow());
  WriteChar(WVertical);
  SetMemAddress(EndPosition, BarRow());
  WriteChar(WVertical);
  SetMemAddress(XPosition, ListTopRow());
  WriteChar(WLowLeft);
  WriteString(std::string(size_t(inner), char(WHorizontal)));
  WriteChar(WLowRight);
  MenuColor = PNormColor;
  SnapshotBar();
}

// The open list's frame and items at SubMenuPos, its top corners set into the bar's border.
void DrawList() {
  int pos = SubMenuPos, w = ListWidth, row4 = ListTopRow();
  MenuColor = PFrameColor;
  SetMemAddress(pos - 1, row4);
  WriteChar(pos - 1 == 1 ? 0xC3 : 0xC2);
  SetMemAddress(pos + w, row4);
  WriteChar(pos + w == EndPosition ? 0xB4 : 0xC2);
  for (int k = 1; k <= NoSelection; ++k) {
    MenuColor = PFrameColor;
    SetMemAddress(pos - 1, row4 + k);
    WriteChar(WVertical);
    WriteSelection(*SelectionData[k].SubAddr, k, w, pos, k == CurrSelection ? 1 : 0);
    MenuColor = PFrameColor;
    SetMemAddress(pos + w, row4 + k);
    WriteChar(WVertical);
  }
  MenuColor = PFrameColor;
  SetMemAddress(pos - 1, row4 + NoSelection + 1);
  WriteChar(WLowLeft);
  WriteString(std::string(size_t(w), char(WHorizontal)));
  WriteChar(WLowRight);
  MenuColor = PNormColor;
  SnapshotList();
}

// A cell that no longer shows what the menu drew there was painted by a command: it is what
// now lies beneath the menu (the bar box's rectangle for rows 2-4, the list's for the rows
// below).
void TakeOverPaintedCells() {
  int listLeft = SubMenuPos - 1, listRight = SubMenuPos + ListWidth;
  bool listOpen = NoSelection > 0;
  Character* under = BarSlot ? SavedWindowArray[BarSlot] : nullptr;
  for (int r = 0; r < BarHeight && under; ++r) {
    int row = YPosition + 1 + r;
    for (int c = 0; c < BarWidth; ++c) {
      int col = XPosition + c;
      bool inList = listOpen && row == ListTopRow() && col >= listLeft && col <= listRight;
      const Character& shown = inList ? ListShown[0][col - listLeft] : BarShown[r][c];
      if (VideoCell(row, col) != shown) under[r * BarWidth + c] = VideoCell(row, col);
    }
  }
  if (!listOpen) return;
  for (int i = 1; i <= NoSelection + 1; ++i)
    for (int j = 0; j < ListWidth + 2; ++j) {
      const Character& now = VideoCell(ListTopRow() + i, listLeft + j);
      if (now != ListShown[i][j]) SaveSubmenu[i][j] = now;
    }
}

// Row 1 as the editor shows it, without the menu's hint.
void RedrawStatusLine() {
  MoveToVideo(Screen[0], 0, VideoCols * 2);
  Userstatusline(Curwin);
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

void HighlightItem(int mode) {
  WriteSelection(*SelectionData[CurrSelection].SubAddr, CurrSelection, ListWidth, SubMenuPos, mode);
}

// The list of the current entry, open until an item is run, Esc, Left or Right. True when an
// item of mode L has left the menu.
bool ListLoop(int& key) {
  ListWidth = InitSubmenu(SubMenuPos, CurrSubmenu);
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

void WriteMain(const std::string& Entry, int Mode) {
  if (Mode != 1) {
    WriteString(Entry);
    return;
  }
  size_t blanks = Entry.find_first_not_of(' ');
  if (blanks == std::string::npos) blanks = Entry.size();
  WriteString(Entry.substr(0, blanks));
  MenuColor = PLowColor;
  WriteString(Entry.substr(blanks));
  MenuColor = PNormColor;
}

void WriteSelection(const std::string& Item, int No, int Width, int Column, int Mode) {
  SetMemAddress(Column, No + ListTopRow());
  MenuColor = Mode == 1 ? PLowColor : PNormColor;
  WriteString(Item);
  if (int(Item.size()) < Width) WriteString(std::string(size_t(Width) - Item.size(), ' '));
  MenuColor = PNormColor;
}

bool InitMainMenu() {
  pulldown = true;
  PdSaveCursor = GetCursorMode();
  SetCursorMode(CursorOff);
  CurrSubmenu = 1;
  CurrSelection = 0;
  NoSelection = 0;
  int before = SavedWindowIndex;
  MakeWindow(XPosition, YPosition + 1, BarWidth, BarHeight);
  BarSlot = SavedWindowIndex > before ? SavedWindowIndex : 0;
  if (!BarSlot) return false;
  NoSubmenus = MenuEntries;
  int col = XPosition + 1;
  for (int m = 1; m <= NoSubmenus; ++m) {
    std::string* first = MenuItems[m][1].empty() ? nullptr : &MenuItems[m][1];
    MenuData[m] = {HotLetter(MenuBarText[m]), col, MenuBarText[m], first};
    col += int(std::strlen(MenuBarText[m]));
  }
  EndPosition = col + 1;
  DrawBar(1);
  return true;
}

int InitSubmenu(int& Pos, int Menu) {
  int W = int(MenuItems[Menu][1].size());
  if (Pos + W > EndPosition) Pos = EndPosition - W;
  NoSelection = 0;
  while (NoSelection < MaxSelection && !MenuItems[Menu][NoSelection + 1].empty()) {
    ++NoSelection;
    std::string& item = MenuItems[Menu][NoSelection];
    SelectionData[NoSelection] = {HotLetter(item.c_str()), &item};
  }
  for (int i = 0; i <= NoSelection + 1; ++i) {
    SetMemAddress(Pos - 1, ListTopRow() + i);
    SaveScreen(SaveSubmenu[i], W + 2);
  }
  CurrSelection = 1;
  SubMenuPos = Pos;
  ListWidth = W;
  DrawList();
  return W;
}

void ClearSubMenu(int Column, int Width) {
  if (NoSelection == 0) return;
  for (int i = 0; i <= NoSelection + 1; ++i) {
    SetMemAddress(Column - 1, ListTopRow() + i);
    RestoreScreen(SaveSubmenu[i], Width + 2);
  }
  NoSelection = 0;
}

// The cursor takes the shape of the current window's mode: a command run from the menu may
// have switched to a window in the other mode.
void ExitPulldown() {
  pulldown = false;
  SetCursorMode(PdSaveCursor);
  RestoreWindow(XPosition, YPosition + 1, BarWidth, BarHeight);
  BarSlot = 0;
  if (updateinsert) {
    updateinsert = false;
    ToggleInsert();
    ToggleInsert();
  }
  SetCursorForInsertflag();
  EdFastWrite(std::string(HintWidth, ' '), 1, HintColumn, PFrameColor >> 8);
  EditBackground();
}

void ExitFromSubmenu(int Width) {
  ClearSubMenu(SubMenuPos, Width);
  ExitPulldown();
}

int Getinput(int Width) {
  for (;;) {
    if (exitsignal) return Esc;
    while (!EditKeypressed()) EditWaitForKey();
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
void pulldownmenu() {
  exitsignal = false;
  firsttime = true;
  // The macro entries are rebuilt here from the macros once macros can be defined.
  if (!InitMainMenu()) {
    ExitPulldown();
    return;
  }
  DispESC();
  MenuStatus = 0;
  int key = NoKey;
  bool menuLeft = false;
  do {
    SubMenuPos = TextColumn(CurrSubmenu);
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
    SubMenuPos = TextColumn(CurrSubmenu);
    if (MenuData[CurrSubmenu].SubStart && (key == Enter || MenuStatus == 1))
      menuLeft = ListLoop(key);
  } while (!menuLeft && key != Enter && key != Esc);
  if (menuLeft) return;
  if (key == Enter) ClearSubMenu(SubMenuPos, ListWidth);
  ExitPulldown();
}
