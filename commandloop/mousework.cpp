// The scheduler's mouse step and its actions.
//
// Every wait for the button goes through the console's key wait, which returns as soon as the
// mouse reports something, so a held button costs no processor time. A key typed while the
// button is held ends the hold for good: the key is the user's next command.
#include "commandloop/mousework.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "commandloop/input.h"
#include "commandloop/mouse.h"
#include "editing/blocks.h"
#include "editing/movement.h"
#include "files/files.h"
#include "files/windows.h"
#include "platform/platform.h"
#include "printing/printing.h"
#include "screen/menu.h"
#include "screen/menustate.h"
#include "screen/screen.h"
#include "screen/status.h"
#include "textstore/textstore.h"

int wheelnotches = 0;

namespace {
// The button is still down after its action ended (a key ended it, or the terminal never told
// of the release): not served again until it is let go or pressed anew, so the cursor does not
// jump back to the pointer after every key.
bool holdServed = false;
// Codes in the type-ahead queue when the action began: one more is a key typed during the hold.
int keysBefore = 0;

constexpr int MaxColumn = 256;
constexpr uint8_t MenuKeyPrefix = 14, MenuKeyCode = 8;  // F10: ^N ^H
constexpr int BarColumn = 80;
constexpr int MenuRows = 2;  // rows 1 and 2 open the menu

// The served button's index: the lowest held (left, then right, then middle).
int LowestButton(uint16_t state) {
  for (int b = 0; b < 3; ++b)
    if (state & (1u << b)) return b;
  return 0;
}

// The other of two windows when row lies in it (its header row included); nullptr with one
// window, or zoomed, when the current window covers the screen.
Pwindesc OtherWindowAt(int row) {
  if (!SecondWindow || zoom || !Curwin || Curwin->Fwdlink == Curwin) return nullptr;
  Pwindesc other = Curwin->Fwdlink;
  return row >= other->Firstlineno && row <= other->Lastlineno ? other : nullptr;
}

// Whether the served button has been let go, and where: at its last counted release, or,
// when the count was cleared already, wherever the pointer is while the button is up.
// Otherwise x, y are where the pointer is now.
bool ButtonReleased(int& x, int& y) {
  uint16_t count = 0;
  int rx = 0, ry = 0;
  mouserelease(button, count, rx, ry);
  if (count > 0) {
    x = rx;
    y = ry;
    return true;
  }
  uint16_t state = MousePosition(x, y);
  return !(state & (1u << button));
}

// Waits for the mouse to report something, at most until deadline (-1: no limit); a background
// print job goes on meanwhile. False when a key came instead.
bool WaitForMouse(int64_t deadline) {
  // The keyboard poll takes a waiting key into the queue (so does any repaint) and sends a
  // byte of a background print job otherwise.
  if (EditKeypressed() && QueuedCodes() > keysBefore) return false;
  int timeout = -1;
  if (deadline >= 0) timeout = int(std::max<int64_t>(1, deadline - ClockMs()));
  int print = PrintWaitMs();
  if (print >= 0) timeout = timeout < 0 ? std::max(print, 1) : std::min(timeout, std::max(print, 1));
  BiosWaitForKey(timeout);
  return true;
}

void RunBarCommand(uint8_t a) {
  switch (a) {
    case MouseArrowUp: EditScrollUp(); break;
    case MouseArrowDown: EditScrollDown(); break;
    case MousePageUp: EditUpPage(); break;
    case MousePageDown: EditDownPage(); break;
    default: break;
  }
}

// The arrow or page command once, and again every MouseRepeatMs after a first
// MouseFirstRepeatMs, until the button is let go.
void RepeatWhileHeld(uint8_t a) {
  RunBarCommand(a);
  int64_t next = ClockMs() + MouseFirstRepeatMs;
  int x, y;
  for (;;) {
    if (ButtonReleased(x, y)) return;
    if (ClockMs() >= next) {
      RunBarCommand(a);
      VideoFlush();
      next = ClockMs() + MouseRepeatMs;
      continue;
    }
    if (!WaitForMouse(next)) return;
  }
}

// The elevator let go in column 80 on another row of the bar: the top row below the arrow is
// the first line, the row above the bottom arrow the last, a row between the line its share of
// the text begins with.
void DragElevator() {
  int x, y;
  while (!ButtonReleased(x, y))
    if (!WaitForMouse(-1)) return;
  Windesc& w = *Curwin;
  if (x != BarColumn || y == mousey || y < 3 || y == w.Firstlineno || y == w.Firstlineno + 1)
    return;
  if (y == w.Firstlineno + 2) {
    EditWindowTopFile();
  } else if (y == w.Lastlineno - 1) {
    EditWindowBottomFile();
  } else {
    int64_t n = int64_t(y - w.Firstlineno) * widescale;
    n = n <= widescale ? 1 : n + 1;
    EditGotoLine(int(std::min<int64_t>(n, INT32_MAX)));
  }
  EditBackground();
}

bool OnCursor(int x, int y) {
  const Windesc& w = *Curwin;
  return y == w.Firstlineno + w.Lineno && x == w.Colno - w.Leftedge + 1;
}

// From the anchor to the cursor, whichever comes first in the text; nothing while the cursor
// is on the anchor.
void MarkFromAnchor(Plinedesc anchor, int anchorRow, int anchorCol) {
  const Windesc& w = *Curwin;
  bool after = w.Lineno > anchorRow || (w.Lineno == anchorRow && w.Colno > anchorCol);
  bool before = w.Lineno < anchorRow || (w.Lineno == anchorRow && w.Colno < anchorCol);
  if (after) {
    EditBlockBegin(anchor, anchorCol);
    EditBlockEnd(w.Curline, w.Colno);
  } else if (before) {
    EditBlockBegin(w.Curline, w.Colno);
    EditBlockEnd(anchor, anchorCol);
  }
}

// 1. A press in the other window switches to it; one on a window's header row counts as on its
//    first text row. The cursor goes to the press (unless it is there already): the anchor.
// 2. While the button is held, the cursor follows the pointer over the window's text rows and
//    the block runs from the anchor to it, forwards or backwards. Leaving the window upwards
//    ends the marking (the rest of the hold is ignored, so it opens no menu); below the window
//    the cursor waits for the pointer to come back.
void ClickInText() {
  if (OtherWindowAt(mousey)) togglewindow();
  Windesc& w = *Curwin;
  int y = mousey == w.Firstlineno ? w.Firstlineno + 1 : mousey;
  if (!OnCursor(mousex, y)) MouseCursorTo(mousex, y);
  Plinedesc anchor = w.Curline;
  int anchorRow = w.Lineno, anchorCol = w.Colno;
  bool marking = true;
  int x, py;
  for (;;) {
    bool released = ButtonReleased(x, py);
    if (marking && py <= w.Firstlineno) marking = false;
    if (marking && py <= w.Lastlineno && !OnCursor(x, py)) {
      MouseCursorTo(x, py);
      MarkFromAnchor(anchor, anchorRow, anchorCol);
      VideoFlush();
    }
    if (released || !WaitForMouse(-1)) return;
  }
}

void TurnWheel() {
  if (OtherWindowAt(mousey)) togglewindow();
  int steps = std::min(std::abs(wheelnotches), 1000) * WheelLines;
  for (int i = 0; i < steps; ++i) {
    if (wheelnotches > 0) EditScrollDown();
    else EditScrollUp();
  }
  wheelnotches = 0;
}

void ServeAction(uint8_t a) {
  switch (a) {
    case MouseMenu:
      // Recorded as F10 opening it: the menu's own keys then choose what the mouse chose.
      MacroTap(MenuKeyPrefix);
      MacroTap(MenuKeyCode);
      pulldownmenu(mousex);
      break;
    case MouseArrowUp:
    case MouseArrowDown:
    case MousePageUp:
    case MousePageDown: RepeatWhileHeld(a); break;
    case MouseElevator: DragElevator(); break;
    case MouseText: ClickInText(); break;
    case MouseWheel: TurnWheel(); break;
    default: break;
  }
}
}  // namespace

void ResetMousework() {
  wheelnotches = 0;
  holdServed = false;
}

uint8_t mousework() {
  if (pulldown || !Mouse_Installed) return MouseNothing;
  int notches = mousewheel();
  if (notches != 0) {
    wheelnotches = notches;
    MousePosition(mousex, mousey);
    return MouseWheel;
  }
  uint16_t state = MousePosition(mousex, mousey);
  if ((state & 7) == 0) {
    holdServed = false;
    return MouseNothing;
  }
  button = LowestButton(state);
  mouserelease(button, rcount, rlastx, rlasty);
  mousepress(button, pcount, plastx, plasty);
  if (pcount == 0 && holdServed) return MouseNothing;
  holdServed = false;
  if (pcount > 0) {
    mousex = plastx;
    mousey = plasty;
  }
  if (mousey <= MenuRows) return MouseMenu;
  if (mousex == BarColumn && scrollbar) {
    // The bar may show the elevator of the window painted last: the other one.
    if (OtherWindowAt(mousey)) togglewindow();
    EditElevator(Curwin);
    const Windesc& w = *Curwin;
    if (mousey == w.Firstlineno + 1) return MouseArrowUp;
    if (mousey == w.Lastlineno) return MouseArrowDown;
    if (elevator > mousey) return MousePageUp;
    if (elevator < mousey) return MousePageDown;
    return MouseElevator;
  }
  return MouseText;
}

void EditMouseAction(uint8_t a) {
  keysBefore = QueuedCodes();
  ServeAction(a);
  if (a == MouseWheel) return;
  int x, y;
  holdServed = (MousePosition(x, y) & (1u << button)) != 0;
}

void MouseCursorTo(int x, int y) {
  Windesc& w = *Curwin;
  int d = (y - w.Firstlineno) - w.Lineno;
  int moved = 0;
  for (; d < 0 && w.Curline->Backlink; ++d, --moved) w.Curline = w.Curline->Backlink;
  for (; d > 0 && w.Curline->Fwdlink; --d, ++moved) w.Curline = w.Curline->Fwdlink;
  int row = w.Firstlineno + w.Lineno + moved;
  setmouseposition(x, row);
  w.Colno = std::clamp(w.Leftedge - 1 + x, 1, MaxColumn);
  w.Lineno = row - w.Firstlineno;
  w.Clineno += moved;
  // The page and the line in it are the idle recount's: a page break may lie between.
  updstatline = true;
  EditPlaceCursor();
  Userstatusline(Curwin);
}
