// Video modes on a terminal: the terminal's height decides which modes exist, and a mode is the
// number of rows the console shows. Zoom is window arithmetic over the same geometry.
#include "screen/videomodes.h"

#include "commandloop/mouse.h"
#include "files/files.h"
#include "files/windows.h"
#include "platform/platform.h"
#include "screen/cursor.h"
#include "screen/menustate.h"
#include "screen/popup.h"
#include "screen/screen.h"
#include "screen/status.h"
#include "settings/settings.h"
#include "textstore/textstore.h"

int oldfirst1 = 0, oldsecond1 = 0, oldfirst2 = 0, oldsecond2 = 0;

namespace {
constexpr int EgaRequiredMsg = 219;
constexpr int NormalRows = 25, EgaRows = 43, VgaRows = 50;

int TallModeRows() { return VGAinstalled ? VgaRows : EgaRows; }

bool TwoWindows() { return SecondWindow && Window1 && Window1->Fwdlink != Window1; }

// The header row of a window that is not current: rulerline draws only Curwin's.
void DrawRulerOf(Pwindesc w) {
  Pwindesc current = Curwin;
  Curwin = w;
  rulerline(Tabdef);
  Curwin = current;
}

// The geometry rule of the header, from oldRows to newRows screen rows.
void RedivideWindows(int oldRows, int newRows) {
  int d2 = newRows - oldRows, d1 = d2 / 2;
  Pwindesc first = Window1;
  if (!TwoWindows()) {
    first->Lastlineno = newRows;
    return;
  }
  Pwindesc second = first->Fwdlink;
  if (zoom) {
    oldsecond1 += d1;
    oldfirst2 += d1;
    oldsecond2 = newRows;
    first->Lastlineno = second->Lastlineno = newRows;
  } else {
    first->Lastlineno += d1;
    second->Firstlineno += d1;
    second->Lastlineno = newRows;
  }
}

// On a toggle a single window keeps what it shows and its cursor moves up onto the last row;
// two windows scroll instead, so each keeps its cursor line. A terminal that merely loses its
// 25th row scrolls every window.
void KeepCursorsVisible(bool toggled) {
  if (TwoWindows() || !toggled) {
    EditRealign();
    return;
  }
  Pwindesc w = Window1;
  while (w->Lineno > w->Lastlineno - w->Firstlineno && w->Curline->Backlink) {
    w->Curline = w->Curline->Backlink;
    --w->Lineno;
  }
}

// The mode itself: the rows the console shows.
void SetVideoMode(int modeRows) {
  VideoModeRows = modeRows;
  VideoSetScreenRows(ModeScreenRows(modeRows));
  setmousexy(1, 1, VideoCols, ModeScreenRows(modeRows));
}

// After a change of mode: Physcrrows follows it, the windows are re-divided and everything is
// painted again.
void ApplyScreenRows(bool toggled) {
  int oldRows = Physcrrows;
  Physcrrows = ModeScreenRows(VideoModeRows);
  if (!Window1) return;
  RedivideWindows(oldRows, Physcrrows);
  if (Physcrrows < oldRows) KeepCursorsVisible(toggled);
  if (TwoWindows() && !zoom) DrawRulerOf(Curwin->Fwdlink);
  SetCursorForInsertflag();
  EditRepaintAll();
}
}  // namespace

void ResetVideoModes() { oldfirst1 = oldsecond1 = oldfirst2 = oldsecond2 = 0; }

int ModeScreenRows(int modeRows) {
  return modeRows == NormalRows && VideoTerminalRows() == NormalRows - 1 ? NormalRows - 1
                                                                         : modeRows;
}

bool EgaInstalled() {
  int rows = VideoTerminalRows();
  VGAinstalled = rows >= VgaRows;
  return rows >= EgaRows;
}

bool EgaIn43LineMode() { return VideoModeRows == EgaRows || VideoModeRows == VgaRows; }

void Ega43LineMode(bool On) {
  if (EgaIn43LineMode() == On) return;
  SetVideoMode(On ? TallModeRows() : NormalRows);
  // The cursor shape is set again for the new character height.
  SetCursorForInsertflag();
}

int Toggle43lines() {
  bool tall = !EgaIn43LineMode();
  if (tall && !EgaInstalled()) {
    EditErrormsg(EgaRequiredMsg);
    return Defnorows;
  }
  Ega43LineMode(tall);
  Defnorows = VideoModeRows;
  ApplyScreenRows(true);
  getflags();
  return Defnorows;
}

bool FitVideoModeToTerminal() {
  int mode = VideoModeRows;
  if (EgaIn43LineMode()) {
    int terminal = VideoTerminalRows();
    if (terminal < mode) mode = terminal >= EgaRows ? EgaRows : NormalRows;
  }
  if (mode == VideoModeRows && ModeScreenRows(mode) == Physcrrows) return false;
  bool toggled = mode != VideoModeRows;
  SetVideoMode(mode);
  Defnorows = mode;
  ApplyScreenRows(toggled);
  getflags();
  return true;
}

void DrawOtherRuler() {
  if (TwoWindows() && !zoom) DrawRulerOf(Curwin->Fwdlink);
}

// 1. On: the layout is saved and both windows cover rows 2 .. last; only the current one shows.
// 2. Off: the saved layout comes back, each window scrolled to keep its cursor line, both rulers
//    drawn, both windows painted.
void zoomwindow() {
  if (!TwoWindows()) return;
  Pwindesc first = Window1, second = Window1->Fwdlink;
  if (!zoom) {
    zoom = true;
    oldfirst1 = first->Firstlineno;
    oldsecond1 = first->Lastlineno;
    oldfirst2 = second->Firstlineno;
    oldsecond2 = second->Lastlineno;
    first->Firstlineno = second->Firstlineno = Logtopscr;
    first->Lastlineno = second->Lastlineno = Physcrrows;
    EditRealign();
    EditBackground();
    return;
  }
  first->Firstlineno = oldfirst1;
  first->Lastlineno = oldsecond1;
  second->Firstlineno = oldfirst2;
  second->Lastlineno = oldsecond2;
  zoom = false;
  EditRealign();
  DrawRulerOf(first);
  DrawRulerOf(second);
  EditRepaintAll();
}
