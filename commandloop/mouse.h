// The mouse layer: the driver's functions in the editor's text coordinates (columns and rows
// from 1), and the state the scheduler keeps of the last press it served.
//
// Every operation but the readers does nothing without a mouse; the readers are called only
// while Mouse_Installed is set (they answer "no buttons, no counts" otherwise). Callers read a
// counter once to clear it, so that old clicks are ignored, and then poll it.
#pragma once
#include <cstdint>

#include "platform/mouse.h"  // MousePresent, the button bits

extern bool Mouse_Installed;   // a mouse answered the reset
extern uint16_t Mouse_Error;   // the reset's answer: 65535 with a mouse, else 0
extern int mousex, mousey;     // where the press the scheduler is serving went down
extern int button;             // its button's counter index (0 left, 1 right, 2 middle)
extern int plastx, plasty;     // the last press counted, and the presses since the read before
extern uint16_t pcount;
extern int rlastx, rlasty;     // the same for releases
extern uint16_t rcount;

// Every global above back to its value at program load. For tests.
void ResetMouse();

// The reset: MousePresent (65535) when a mouse reports to the editor, else 0.
uint16_t InitMouse();
void ShowMouse();
void HideMouse();
// The pointer's column and row; the result is the button state (bit 0 left, 1 right, 2 middle).
uint16_t MousePosition(int& x, int& y);
void setmouseposition(int x, int y);
// Presses (releases) of button b since the last call, which clears the count, and where the
// last one was; the result is the button state.
uint16_t mousepress(int b, uint16_t& count, int& x, int& y);
uint16_t mouserelease(int b, uint16_t& count, int& x, int& y);
// Keeps the pointer to columns x1..x2 and rows y1..y2 (when the screen's height changes).
void setmousexy(int x1, int y1, int x2, int y2);
// Notches of the wheel since the last call (positive towards the user), which clears them.
int mousewheel();
// Forgets the wheel's notches and the presses no one has seen: a wait that has no use for the
// mouse lets them go as they come, so that they do not act once it is over.
void discardmouseinput();
