// Every global of the screen image, the video writers and the window painters, with the values
// they have when the program is loaded.
#include "screen/screen.h"

#include <cstring>

// Holds the storage for the screen subsystem's shared state, which the writers and painters read
// and change directly, and a reset that assigns the same start values again. The two lists have to
// agree: a default changed in an initialiser needs the same change in ResetScreen, or state after
// a reset differs from state at program load.
int Physcrrows = 25;
int Physcrcols = 80;
int Logscrrows = 24;
int Logscrcols = 80;
int Logtopscr = 2;
int VideoModeRows = 25;

Character Screen[VideoMaxRows][VideoCols];

uint16_t Screenadr = SegB800;
bool Retracemode = true;
int MemAdr = 0;
uint16_t MenuColor = 0x0F00;

uint16_t Txtcolor = 0x0700, Blockcolor = 0x0E00;
// Packs both attributes as plain bytes: 07 is Txtcolor's high byte and 0E is Blockcolor's.
uint16_t colorcode = 0x0E07;
uint16_t rulercolor = 0x0E00, statcolor = 0x0E00;
uint16_t PNormColor = 0x0F00, PLowColor = 0x7000, PFrameColor = 0x0F00;
uint16_t WNormColor = 0x0F00, WLowColor = 0x0F00, WFrameColor = 0x0F00;
uint8_t Usercolor = 0x70;
uint8_t zoomcolor = 0x70;
uint8_t Bordcolor = 0x70;

bool Graphics = true;
int Flags = 1;
bool scrollbar = true;
uint8_t elevator = 0;
uint16_t scale = 1;
int64_t widescale = 1;
uint16_t scrollbarcode = 0;
bool zoom = false;

IntrflagType Intrflag = Intrpt;

void ResetScreen() {
  Physcrrows = 25;
  Physcrcols = 80;
  Logscrrows = 24;
  Logscrcols = 80;
  Logtopscr = 2;
  VideoModeRows = 25;
  // Clears the image alone; video memory is not touched here.
  std::memset(Screen, 0, sizeof Screen);
  Screenadr = SegB800;
  Retracemode = true;
  MemAdr = 0;
  MenuColor = 0x0F00;
  Txtcolor = 0x0700;
  Blockcolor = 0x0E00;
  colorcode = 0x0E07;
  rulercolor = statcolor = 0x0E00;
  PNormColor = 0x0F00;
  PLowColor = 0x7000;
  PFrameColor = 0x0F00;
  WNormColor = WLowColor = WFrameColor = 0x0F00;
  Usercolor = 0x70;
  zoomcolor = 0x70;
  Bordcolor = 0x70;
  Graphics = true;
  Flags = 1;
  scrollbar = true;
  elevator = 0;
  scale = 1;
  widescale = 1;
  scrollbarcode = 0;
  zoom = false;
  Intrflag = Intrpt;
}
