// Going to a line, a column or a marker, and setting the markers.
#include <string>

#include "editing/editstate.h"
#include "editing/movement.h"
#include "files/windows.h"
#include "screen/popup.h"
#include "screen/screen.h"
#include "textstore/textstore.h"

namespace {
constexpr int MaxColumn = 256;
constexpr int MaxGotoLine = 30000;
constexpr int InvalidMarkerMsg = 28;
constexpr int MarkerNotSetMsg = 29;
constexpr int MarkerNotViewableMsg = 30;
}  // namespace

// Lines are counted from the start of the text, across page breaks. The repaint recounts page
// and line at once.
void EditGotoLine(int n) {
  Windesc& w = *Curwin;
  w.Topline = w.Curline = EditLineAt(w.Topline, n);
  w.Lineno = 1;
  EditBackground();
}

void EditGotoColumn(int c) {
  if (c >= 1 && c <= MaxColumn) Curwin->Colno = c;
}

void GotoLine() {
  if (GetIntegerBox(TargetLine, 1, MaxGotoLine, 39, 10, 21, "Which line: "))
    EditGotoLine(TargetLine);
}

void GotoColumn() {
  if (!GetIntegerBox(TargetColumn, 1, Maxlinelength, 27, 10, 23, "Which column: ")) return;
  EditGotoColumn(TargetColumn);
  EditBackground();
}

void GotoMarker() {
  if (GetIntegerBox(TargetMarker, 1, Maxmarker, 27, 11, 23, "Which marker: "))
    EditJumpMarker(TargetMarker);
}

void SetMarker() {
  if (GetIntegerBox(TargetMarker, 1, Maxmarker, 27, 12, 24, "Select marker: "))
    EditSetMarker(TargetMarker);
}

void EditSetMarker(int m) {
  if (m < 1 || m > Maxmarker) {
    EditErrormsg(InvalidMarkerMsg);
    return;
  }
  Marker[m] = Curwin->Curline;
}

void EditJumpMarker(int m) {
  if (m < 1 || m > Maxmarker) {
    EditErrormsg(InvalidMarkerMsg);
    return;
  }
  Plinedesc target = Marker[m];
  if (!target) {
    EditErrormsg(MarkerNotSetMsg);
    return;
  }
  Pwindesc holder = FindWindow(target);
  if (!holder) {
    EditErrormsg(MarkerNotViewableMsg);
    return;
  }
  // A line of the other window's text is shown there: that window becomes current first.
  if (holder != Curwin) togglewindow();
  if (holder != Curwin) return;  // never show the line in a window over another text
  Windesc& w = *Curwin;
  w.Topline = w.Curline = target;
  w.Lineno = 1;
  EditBackground();
}
