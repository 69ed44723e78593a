// Cursor shapes and the video set-up facts chosen at start-up.
#pragma once
#include <cstdint>

extern uint8_t topinsline, bottinsline;  // insert-mode cursor scan lines
extern uint8_t topowline, bottowline;    // typeover-mode cursor scan lines
extern uint16_t CursorOn;                // the cursor shape found at start, restored at exit
extern uint16_t SaveVidMode;             // video mode found at start
extern bool reset25lines;                // exit switches the screen back to 25 lines
extern bool VGAinstalled;

void ResetCursor();

// The cursor shape: start scan line in the high byte, end in the low byte; CursorOff hides it.
uint16_t GetCursorMode();
void SetCursorMode(uint16_t Mode);
// Shape of scan lines Top .. Bottom.
void switchcursor(uint8_t Top, uint8_t Bottom);
// The shape for the current window's mode: insert shape for Insert, typeover shape otherwise.
void SetCursorForInsertflag();
