// Drawing the menu bar and a list, keeping what they cover, and putting it back.
//
// The bar's box keeps what rows 2-4 showed, SaveSubmenu what the open list covers. A command
// that runs with the menu up may paint the window behind it; what it painted over the menu
// then becomes what lies beneath (TakeOverPaintedCells), so that closing the list or leaving
// the menu shows the screen as the command left it.
#include <cstring>

#include "platform/platform.h"
#include "screen/cursor.h"
#include "screen/menu.h"
#include "screen/menustate.h"
#include "screen/menutexts.h"
#include "screen/popup.h"
#include "screen/screen.h"

namespace {
int BarRow() { return YPosition + 2; }
int ListTopRow() { return YPosition + 3; }

bool operator!=(const Character& a, const Character& b) {
  return a.Ch != b.Ch || a.Color != b.Color;
}

uint8_t HotLetter(const char* s) {
  for (; *s; ++s)
    if (*s >= 'A' && *s <= 'Z') return uint8_t(*s);
  return 0;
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

void FrameChar(int col, int row, uint8_t c) {
  MenuColor = PFrameColor;
  SetMemAddress(col, row);
  WriteChar(c);
}

void FrameLine(int col, int row, uint8_t left, int inner, uint8_t right) {
  FrameChar(col, row, left);
  WriteString(std::string(size_t(inner), char(WHorizontal)));
  WriteChar(right);
  MenuColor = PNormColor;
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

// The row drawn is also what the list shows from now on: a highlight moved is the menu's own
// drawing, not a command's painting for TakeOverPaintedCells to keep.
void WriteSelection(const std::string& Item, int No, int Width, int Column, int Mode) {
  SetMemAddress(Column, No + ListTopRow());
  MenuColor = Mode == 1 ? PLowColor : PNormColor;
  WriteString(Item);
  if (int(Item.size()) < Width) WriteString(std::string(size_t(Width) - Item.size(), ' '));
  MenuColor = PNormColor;
  if (Column != SubMenuPos || No < 1 || No > NoSelection) return;
  for (int j = 0; j < Width && j < ListWidth; ++j)
    ListShown[No][j + 1] = VideoCell(ListTopRow() + No, Column + j);
}

int EntryTextColumn(int menu) {
  return MenuData[menu].Position + int(std::strspn(MenuData[menu].MenuAddr, " "));
}

void DrawEntry(int menu, bool highlighted) {
  SetMemAddress(MenuData[menu].Position, BarRow());
  MenuColor = PNormColor;
  WriteMain(MenuData[menu].MenuAddr, highlighted ? 1 : 0);
}

void DrawBar(int current) {
  for (int m = 1; m <= NoSubmenus; ++m) DrawEntry(m, m == current);
  MenuColor = PNormColor;
  WriteChar(' ');
  int inner = EndPosition - XPosition - 1;
  FrameLine(XPosition, YPosition + 1, WUpperleft, inner, WUpperright);
  FrameChar(XPosition, BarRow(), WVertical);
  FrameChar(EndPosition, BarRow(), WVertical);
  FrameLine(XPosition, ListTopRow(), WLowLeft, inner, WLowRight);
  SnapshotBar();
}

void DrawList() {
  int pos = SubMenuPos, w = ListWidth, top = ListTopRow();
  FrameChar(pos - 1, top, pos - 1 == 1 ? 0xC3 : 0xC2);
  FrameChar(pos + w, top, pos + w == EndPosition ? 0xB4 : 0xC2);
  for (int k = 1; k <= NoSelection; ++k) {
    FrameChar(pos - 1, top + k, WVertical);
    WriteSelection(*SelectionData[k].SubAddr, k, w, pos, k == CurrSelection ? 1 : 0);
    FrameChar(pos + w, top + k, WVertical);
  }
  FrameLine(pos - 1, top + NoSelection + 1, WLowLeft, w, WLowRight);
  SnapshotList();
}

// Rows 2-4 belong to the bar's box underneath, except the list's top border, whose cells the
// list keeps; the rows below belong to the list alone.
void TakeOverPaintedCells() {
  int listLeft = SubMenuPos - 1, listRight = SubMenuPos + ListWidth;
  bool listOpen = NoSelection > 0;
  Character* under = BarBoxSlot ? SavedWindowArray[BarBoxSlot] : nullptr;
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

bool InitMainMenu() {
  pulldown = true;
  PdSaveCursor = GetCursorMode();
  SetCursorMode(CursorOff);
  CurrSubmenu = 1;
  CurrSelection = 0;
  NoSelection = 0;
  int before = SavedWindowIndex;
  MakeWindow(XPosition, YPosition + 1, BarWidth, BarHeight);
  BarBoxSlot = SavedWindowIndex > before ? SavedWindowIndex : 0;
  if (!BarBoxSlot) return false;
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
