// The pick list and the readers of the lists that take the item clicked.
#include <algorithm>
#include <string>

#include "commandloop/input.h"
#include "commandloop/mouse.h"
#include "screen/popup.h"
#include "screen/screen.h"
#include "screen/textroutines.h"

namespace {
constexpr uint8_t Esc = 27, Enter = 13;

// An item's hot key: its first character that upper-casing leaves alone and that lies strictly
// between '0' and 'Z'; 0 for none.
uint8_t HotKey(const std::string& item) {
  for (unsigned char c : item)
    if (UpperCase(c) == c && c > '0' && c < 'Z') return c;
  return 0;
}

void DrawItem(int X, int Y, const std::string* Items, int i, size_t width, uint16_t color) {
  std::string text = Items[i - 1];
  text.resize(width, ' ');
  EdFastWrite(text, Y + i, X + 1, color >> 8);
}

}  // namespace

void ForgetClicks() {
  uint16_t count;
  int x, y;
  mouserelease(0, count, x, y);
}

int ReadCharOrClick(int& x, int& y) {
  for (;;) {
    uint16_t released = 0;
    mouserelease(0, released, x, y);
    if (released > 0) return ClickCode;
    discardmouseinput();
    if (Circin != Circout || EditKeypressed()) return EditGetinput();
    EditWaitForKey();
  }
}

void RecordListChoice(int from, int to) {
  for (int i = from; i < to; ++i) MacroTap(24);
  for (int i = to; i < from; ++i) MacroTap(5);
  MacroTap(13);
}

// Up and Down wrap around; a letter that is an item's hot key chooses that item at once, and so
// does a click on an item. Every item is drawn as wide as the first. Returns the item chosen
// with Enter, 0 on Esc.
int ListBox(int X, int Y, int W, int H, const std::string* Items, int Initial, int Count) {
  if (Count < 1) return 0;
  size_t width = Items[0].size();
  int cur = std::clamp(Initial, 1, Count);
  for (int i = 1; i <= Count; ++i) DrawItem(X, Y, Items, i, width, i == cur ? PLowColor : PNormColor);
  ForgetClicks();  // a click from before the list opened is not for it
  for (;;) {
    int x, y;
    int key = ReadCharOrClick(x, y);
    if (key == ClickCode) {
      // Only a click on an item means something: not the Enter of a prompt, which would choose
      // the item lit rather than the one clicked.
      if (x <= X || x > X + int(width) || y <= Y || y > Y + Count) continue;
      DrawItem(X, Y, Items, cur, width, PNormColor);
      RecordListChoice(cur, y - Y);
      cur = y - Y;
      DrawItem(X, Y, Items, cur, width, PLowColor);
      return cur;
    }
    DrawItem(X, Y, Items, cur, width, PNormColor);
    uint8_t c = UpperCase(uint8_t(key));
    if (c == 5) {
      cur = cur == 1 ? Count : cur - 1;
    } else if (c == 24) {
      cur = cur == Count ? 1 : cur + 1;
    } else if (c >= 'A' && c <= 'Z') {
      for (int i = 1; i <= Count; ++i) {
        if (HotKey(Items[i - 1]) == c) {
          cur = i;
          c = Enter;
          break;
        }
      }
    }
    DrawItem(X, Y, Items, cur, width, PLowColor);
    if (c == Enter) return cur;
    if (c == Esc) return 0;
  }
}
