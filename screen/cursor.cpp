// Cursor shapes. The console turns the colour adapter's shapes into terminal cursors: the
// insert shape (scan lines 0..7) is a block, the typeover shape (6..7) an underline, CursorOff
// hides it.
#include "screen/cursor.h"

#include "platform/platform.h"
#include "textstore/textstore.h"

uint8_t topinsline = 0, bottinsline = 7;
uint8_t topowline = 6, bottowline = 7;
uint16_t CursorOn = 0x0607;
uint16_t SaveVidMode = 3;
bool reset25lines = false;
bool VGAinstalled = false;

void ResetCursor() {
  topinsline = 0;
  bottinsline = 7;
  topowline = 6;
  bottowline = 7;
  CursorOn = 0x0607;
  SaveVidMode = 3;
  reset25lines = false;
  VGAinstalled = false;
}

uint16_t GetCursorMode() { return BiosGetCursorShape(); }

void SetCursorMode(uint16_t Mode) { BiosSetCursorShape(Mode); }

void switchcursor(uint8_t Top, uint8_t Bottom) { BiosSetCursorShape(uint16_t(Top << 8 | Bottom)); }

void SetCursorForInsertflag() {
  if (Curwin && Curwin->Insertflag == Insert)
    switchcursor(topinsline, bottinsline);
  else
    switchcursor(topowline, bottowline);
}
