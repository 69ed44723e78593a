// The scheduler's mouse step: what a press means where it went down (mousework), and the
// action that serves it.
//
// Beyond the design's codes the wheel has one of its own: a notch is three clicks on the scroll
// bar's arrow of the window under the pointer (without a scroll bar too).
#pragma once
#include <cstdint>

enum MouseActionCode : uint8_t {
  MouseNothing = 0,    // no mouse, no button down, or a menu is open
  MouseMenu = 1,       // a button down on row 1 or 2: the pull-down menu
  MouseArrowUp = 2,    // the scroll bar's top arrow: scroll up, repeating while held
  MouseArrowDown = 3,  // its bottom arrow: scroll down
  MousePageUp = 4,     // the bar above the elevator: page up, repeating while held
  MousePageDown = 5,   // below it: page down
  MouseElevator = 6,   // on the elevator: drag it to a line
  MouseText = 7,       // anywhere else: place the cursor, switch windows, drag to mark a block
  MouseWheel = 8,      // wheel notches (wheelnotches of them)
};

constexpr int MouseFirstRepeatMs = 200;  // a held arrow or page repeats after this,
constexpr int MouseRepeatMs = 50;        // then this often
constexpr int WheelLines = 3;            // lines a notch of the wheel scrolls

extern int wheelnotches;  // for MouseWheel: positive towards the user (down)

void ResetMousework();

// 1. Nothing while a menu is open or without a mouse; wheel notches come first.
// 2. The pointer and the buttons; nothing when no button is down. The lowest button held is the
//    one served; its release and press counters are read, clearing old clicks, and the press
//    position (when a press was counted) is where the action happens: mousex, mousey. A button
//    still down after its action ended (a key ended the hold, or the terminal lost the
//    release) is not served again until it is pressed anew.
// 3. Rows 1-2: the menu. Column 80 with the scroll bar on: a press on the other window's rows
//    switches to it first; then the arrows, the bar above or below the elevator (recomputed
//    for the current window), or the elevator itself. Anything else: the text.
uint8_t mousework();
// Serves action a (mousework's result), waiting as long as the button is held.
void EditMouseAction(uint8_t a);

// Puts the cursor of the current window at screen column x, row y (a row of its text): the
// cursor line moves that many lines (not past the last line of the text, whose row it then
// takes), the column is the one shown at x. Status line and hardware cursor follow.
void MouseCursorTo(int x, int y);
