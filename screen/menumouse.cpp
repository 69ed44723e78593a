// The menu's mouse: what a press, a hold, a release or the wheel means at each place.
#include <cstdint>

#include "commandloop/mouse.h"
#include "screen/menu.h"
#include "screen/menustate.h"
#include "screen/screen.h"

namespace {
constexpr int Enter = 13, Esc = 27, Up = 5, Down = 24;
constexpr int BarRow = 3, ListBorderRow = 4, FirstItemRow = 5;

bool OnBar(int y) { return y >= 1 && y <= BarRow; }

// The item of the open list at (x, y), 0 when none is there.
int ItemAt(int x, int y, int Width) {
  if (x < SubMenuPos || x >= SubMenuPos + Width) return 0;
  int k = y - FirstItemRow + 1;
  return k >= 1 && k <= NoSelection ? k : 0;
}

// One step of the highlight towards item k.
int Towards(int k) { return k > CurrSelection ? Down : Up; }

// A click that closed a list, or opened the menu, on another entry than the current one opens
// that entry's list, as a press held there does; the first such press opens even the current
// entry's.
int BarKey(uint16_t state, int x, int y, bool released, int rx, int ry) {
  int entry = 0;
  if (MenuClickEntry != 0) {
    entry = MenuClickEntry;
    MenuClickEntry = 0;
  } else if ((state & 7) != 0 && OnBar(y)) {
    entry = MenuEntryAt(x);
  }
  if (entry != 0) {
    bool first = firsttime;
    firsttime = false;
    if (entry != CurrSubmenu || first) return MenuData[entry].MenuChar;
  }
  if (released) {
    if (ry == BarRow) return Enter;
    if (ry > ListBorderRow) return Esc;
  }
  return -1;
}

int ListKey(uint16_t state, int x, int y, bool released, int rx, int ry, int Width) {
  if (released) {
    MenuReleaseItem = 0;
    if (OnBar(ry)) {
      // The bar then opens the entry let go on (see BarKey).
      if (MenuEntryAt(rx) != CurrSubmenu) {
        MenuClickEntry = MenuEntryAt(rx);
        return Esc;
      }
    } else if (ry > ListBorderRow) {
      int k = ItemAt(rx, ry, Width);
      if (k == 0) {
        exitsignal = true;
        return Esc;
      }
      MenuReleaseItem = k;
    }
  }
  if (MenuReleaseItem != 0) {
    if (MenuReleaseItem == CurrSelection) {
      MenuReleaseItem = 0;
      return Enter;
    }
    return Towards(MenuReleaseItem);
  }
  if (MenuWheel == 0) MenuWheel = mousewheel();
  if (MenuWheel != 0) {
    int key = MenuWheel > 0 ? Down : Up;
    MenuWheel += MenuWheel > 0 ? -1 : 1;
    return key;
  }
  if ((state & 7) == 0) return -1;
  if (OnBar(y)) return MenuEntryAt(x) != CurrSubmenu ? Esc : -1;
  int k = ItemAt(x, y, Width);
  if (k != 0 && k != CurrSelection) return Towards(k);
  return -1;
}
}  // namespace

int MenuEntryAt(int x) {
  for (int m = NoSubmenus; m > 1; --m)
    if (x >= EntryTextColumn(m) - 1) return m;
  return 1;
}

int MenuMouseKey(int Width) {
  if (!Mouse_Installed) return -1;
  int x, y, rx = 0, ry = 0;
  uint16_t state = MousePosition(x, y);
  uint16_t count = 0;
  mouserelease(0, count, rx, ry);
  if (NoSelection == 0) {
    mousewheel();  // the wheel means nothing on the bar
    MenuReleaseItem = MenuWheel = 0;
    return BarKey(state, x, y, count > 0, rx, ry);
  }
  return ListKey(state, x, y, count > 0, rx, ry, Width);
}
