// Pop-up boxes that save and restore what they cover, the one-line prompt editor, and the
// yes/no and number prompts.
#include "screen/popup.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "commandloop/input.h"
#include "commandloop/mouse.h"
#include "platform/platform.h"
#include "screen/asciichart.h"
#include "screen/cursor.h"
#include "screen/menustate.h"
#include "screen/screen.h"
#include "screen/textroutines.h"
#include "textstore/textstore.h"

namespace {
CharSet Range(int from, int to) {
  CharSet s;
  for (int c = from; c <= to; ++c) s.set(size_t(c));
  return s;
}

CharSet Chars(const char* list) {
  CharSet s;
  for (const char* p = list; *p; ++p) s.set(static_cast<unsigned char>(*p));
  return s;
}

// Boxes whose MakeWindow failed, counted by the depth of the stack they failed on. Such a box
// is still closed by its caller's RestoreWindow, which must then not take the box below it.
int FailedWindows[MaxSavedWindows + 1];

// What the open boxes cover, one whole screen's worth for each slot. Kept apart from the memory
// the text may use: a text that has filled it must still be saved, and the save, its name
// prompt and the questions at the end all need their boxes.
Character BoxCells[MaxSavedWindows][VideoCells];  // slot i in BoxCells[i - 1]

constexpr uint8_t Esc = 27, Enter = 13;
}  // namespace

Character* SavedWindowArray[MaxSavedWindows + 1];
int SavedArraySize[MaxSavedWindows + 1];
int SavedWindowIndex = 0;

CharSet CharFilter;
// A Linux file name may hold any printable character, in either case; '*' and '?' are among
// them, so the open-file filter adds nothing here.
// Code page 437 letters past ASCII too: a file name may hold any character (255 never comes in
// as a key).
const CharSet FileCharFilter = Range(32, 126) | Range(128, 254);
const CharSet OpenFileCharFilter = FileCharFilter;
const CharSet PrintingCharFilter = Range(32, 127);
const CharSet OptCharFilter = Chars("0123456789BGNUW");
const CharSet Searchchar = ~Chars("\n\r\x8d");

void ResetPopup() {
  for (int i = 1; i <= MaxSavedWindows; ++i) {
    SavedWindowArray[i] = nullptr;
    SavedArraySize[i] = 0;
  }
  for (int& n : FailedWindows) n = 0;
  SavedWindowIndex = 0;
  CharFilter.reset();
  IOSave = 0;
}

// ---- Rectangles and boxes -------------------------------------------------------------------

void SaveScreen(Character* Buffer, int Count) { MoveFromVideo(MemAdr, Buffer, Count * 2); }

void RestoreScreen(const Character* Buffer, int Count) { MoveToVideo(Buffer, MemAdr, Count * 2); }

// 1. Refused (message 35, nothing saved or drawn) when five boxes are open, or for a rectangle
//    larger than the screen.
// 2. Otherwise the W x H cells are saved row by row into the slot's own storage and a
//    single-line frame is drawn; MenuColor is left at WFrameColor for the caller's texts.
void MakeWindow(int X, int Y, int W, int H) {
  SetMemAddress(X, Y);
  int size = W * H * 2;
  if (W < 0 || H < 0 || W * H > VideoCells || SavedWindowIndex == MaxSavedWindows) {
    EditErrormsg(35);
    ++FailedWindows[SavedWindowIndex];
    return;
  }
  ++SavedWindowIndex;
  Character* buf = BoxCells[SavedWindowIndex - 1];
  SavedWindowArray[SavedWindowIndex] = buf;
  SavedArraySize[SavedWindowIndex] = size;
  for (int j = 0; j < H; ++j) {
    bool top = j == 0, bottom = j == H - 1;
    SetMemAddress(X, Y + j);
    SaveScreen(buf + j * W, W);
    uint8_t left = top ? WUpperleft : bottom ? WLowLeft : WVertical;
    uint8_t right = top ? WUpperright : bottom ? WLowRight : WVertical;
    MenuColor = WFrameColor;
    WriteChar(left);
    if (top || bottom) {
      WriteString(std::string(size_t(std::max(W - 2, 0)), char(WHorizontal)));
    } else {
      MenuColor = WNormColor;
      WriteString(std::string(size_t(std::max(W - 2, 0)), ' '));
      MenuColor = WFrameColor;
    }
    WriteChar(right);
  }
  MenuColor = WFrameColor;
}

// Puts back the latest box's rectangle, bottom row first. A box whose opening failed is closed
// without touching the display; rows beyond what was saved are left alone.
void RestoreWindow(int X, int Y, int W, int H) {
  if (FailedWindows[SavedWindowIndex] > 0) {
    --FailedWindows[SavedWindowIndex];
    return;
  }
  if (SavedWindowIndex == 0 || !SavedWindowArray[SavedWindowIndex]) return;
  Character* buf = SavedWindowArray[SavedWindowIndex];
  int saved = SavedArraySize[SavedWindowIndex];
  for (int j = H - 1; j >= 0; --j) {
    if (W <= 0 || (j + 1) * W * 2 > saved) continue;
    SetMemAddress(X, Y + j);
    RestoreScreen(buf + j * W, W);
  }
  SavedWindowArray[SavedWindowIndex] = nullptr;
  SavedArraySize[SavedWindowIndex] = 0;
  --SavedWindowIndex;
}

bool OpenPopup(int X, int Y, int W, int H) {
  int open = SavedWindowIndex;
  MakeWindow(X, Y, W, H);
  if (SavedWindowIndex > open) return true;
  RestoreWindow(X, Y, W, H);
  return false;
}

// ---- Mouse ----------------------------------------------------------------------------------

// An earlier click is not taken for this prompt's Enter.
void enablemouseinput() {
  mouseenabled = true;
  ForgetClicks();
  discardmouseinput();
}

void disablemouseinput() { mouseenabled = false; }

// ---- Prompts --------------------------------------------------------------------------------

namespace {
struct SavedCursor {
  int row, col;
};

SavedCursor RememberCursor() {
  SavedCursor c;
  BiosGetCursorPos(c.row, c.col);
  return c;
}

// The prompt is over: the cursor goes back to where it was, in the shape of the current mode
// (hidden while a pull-down menu is up).
void PutCursorBack(const SavedCursor& c) {
  if (pulldown)
    SetCursorMode(CursorOff);
  else
    SetCursorForInsertflag();
  BiosSetCursorPos(c.row, c.col);
  disablemouseinput();
}

struct LineEditor {
  std::string T;
  size_t P;  // cursor index, 1-based: 1 .. T.size() + 1
  int Max;
  bool insertMode = false;
  bool firstKey = true;
};

void TypeCharacter(LineEditor& e, uint8_t c) {
  if (e.insertMode) {
    if (int(e.T.size()) < e.Max) e.T.insert(e.P++ - 1, 1, char(c));
    return;
  }
  if (int(e.T.size()) == e.Max && !e.firstKey) return;
  if (e.firstKey) {
    e.T.clear();
    e.P = 1;
  }
  if (int(e.T.size()) >= e.Max) return;
  if (e.P <= e.T.size())
    e.T[e.P - 1] = char(c);
  else
    e.T.push_back(char(c));
  ++e.P;
}

void EditKey(LineEditor& e, uint8_t c) {
  switch (c) {
    case 22:  // ^V, Ins
      e.insertMode = !e.insertMode;
      if (e.insertMode)
        switchcursor(topinsline, bottinsline);
      else
        switchcursor(topowline, bottowline);
      break;
    case 17: {  // ^Q, sent before ^S by Home and before ^D by End
      uint8_t next = ReadChar();
      if (next == 19) e.P = 1;
      if (next == 4) e.P = e.T.size() + 1;
      break;
    }
    case 8:
      if (e.P > 1) e.T.erase(--e.P - 1, 1);
      break;
    case 30:  // Alt-A, after its NUL: the character chart, then back to the text
      ShowAsciiTable();
      break;
    case 127:
      if (e.P <= e.T.size()) e.T.erase(e.P - 1, 1);
      break;
    case 19:
      if (e.P > 1) --e.P;
      break;
    case 4:
      if (e.P <= e.T.size()) ++e.P;
      break;
    default:
      if (CharFilter.test(c)) TypeCharacter(e, c);
  }
  e.firstKey = false;
}
}  // namespace

// 1. The text starts as Initial (cut to 80), in typeover mode with the typeover cursor, the
//    cursor one past its end.
// 2. Each key: the text is redrawn at (X, Y) padded to Max with blanks, the cursor placed, one
//    code read through ReadChar (a NUL prefix is skipped). The first key, if it is a character
//    the filter takes, replaces the proposed text; editing keys keep it.
// 3. A full text takes no more characters, inserted or typed over; Backspace and Del still work.
// 4. Enter gives the text, Esc the one-character string "\x1b".
std::string GetString(int X, int Y, int Max, const std::string& Initial, bool Upcase) {
  LineEditor e;
  e.T = Initial.substr(0, 80);
  e.P = e.T.size() + 1;
  e.Max = Max;
  enablemouseinput();
  SavedCursor saved = RememberCursor();
  switchcursor(topowline, bottowline);
  uint8_t c;
  do {
    SetMemAddress(X, Y);
    WriteString(e.T);
    if (Max >= int(e.T.size()) + 1) WriteString(std::string(size_t(Max) - e.T.size(), ' '));
    BiosSetCursorPos(Y, X + int(e.P) - 1);
    c = ReadChar();
    if (c == 0) c = ReadChar();
    if (Upcase) c = UpperCase(c);
    EditKey(e, c);
  } while (c != Enter && c != Esc);
  PutCursorBack(saved);
  return c == Esc ? std::string(1, char(Esc)) : e.T;
}

// The box is centred on Msg. It goes below the cursor's row when it would cover it, or above
// the cursor when below would run off the bottom of the screen.
char Boolprompt(int Y, const std::string& Msg) {
  int X = 40 - int(Msg.size()) / 2;
  int W = int(Msg.size()) + 5;
  SavedCursor cur = RememberCursor();
  if (cur.row >= Y && cur.row <= Y + 2) {
    Y = cur.row + 1;
    if (Y + 2 > Physcrrows && cur.row - 3 >= 1) Y = cur.row - 3;
  }
  MakeWindow(X, Y, W, 3);
  EdFastWrite(Msg, Y + 1, X + 2, WLowColor >> 8);
  uint8_t c;
  do {
    c = UpperCase(ReadKeyboardDirect());
  } while (c != Esc && c != 'N' && c != 'Y');
  RestoreWindow(X, Y, W, 3);
  return char(c);
}

// Digits build the number (the first digit replaces the old value; no digit is taken once the
// value reaches 3276, so at most 32759 can be typed); Backspace and Left drop the last digit.
// Enter outside Min..Max beeps and goes on. On Enter the five characters before the last one of
// Item show the new value.
bool GetInteger(int& Value, int Min, int Max, int X, int Y, const std::string& Msg,
                std::string& Item) {
  enablemouseinput();
  switchcursor(topowline, bottowline);
  SavedCursor saved = RememberCursor();
  EdFastWrite(Msg, Y, X, WLowColor >> 8);
  int numCol = X + int(Msg.size());
  int V = Value;
  bool firstKey = true;
  uint8_t c;
  for (;;) {
    EdFastWrite(RightAligned(V, 5), Y, numCol, WNormColor >> 8);
    BiosSetCursorPos(Y, numCol + 4);
    c = ReadChar();
    if (c >= '0' && c <= '9') {
      if (firstKey) V = 0;
      if (V < 3276) V = V * 10 + (c - '0');
    } else if (c == 8 || c == 19) {
      V /= 10;
    }
    firstKey = false;
    if (c == Esc) break;
    if (c == Enter) {
      if (V >= Min && V <= Max) break;
      Beep();
    }
  }
  if (c == Enter) {
    Value = V;
    SetNumberItem(Item, V);
  }
  PutCursorBack(saved);
  return c == Enter;
}

bool GetIntegerBox(int& Value, int Min, int Max, int X, int Y, int W, const std::string& Msg) {
  std::string noItem;
  MakeWindow(X, Y, W, 3);
  bool entered = GetInteger(Value, Min, Max, X + 2, Y + 1, Msg, noItem);
  RestoreWindow(X, Y, W, 3);
  return entered;
}

void DispESC() { EdFastWrite("Press ESC to exit menu", 1, 30, PLowColor >> 8); }

// The mouse means nothing to these questions; the wheel's notches are let go as they come.
BiosKey ReadBiosKeyDirect() {
  for (;;) {
    discardmouseinput();
    if (BiosKeyWaiting()) break;
    BiosWaitForKey(-1);
  }
  return BiosReadKey();
}

uint8_t ReadKeyboardDirect() { return ReadBiosKeyDirect().ch; }
