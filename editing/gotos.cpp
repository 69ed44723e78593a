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

// A number prompt in a box of three rows; true when a number in range was confirmed.
bool AskNumber(int& value, int max, int boxX, int boxY, int boxW, const std::string& msg) {
  std::string noItem;  // no menu item shows these values
  MakeWindow(boxX, boxY, boxW, 3);
  bool ok = GetInteger(value, 1, max, boxX + 2, boxY + 1, msg, noItem);
  RestoreWindow(boxX, boxY, boxW, 3);
  return ok;
}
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
  if (AskNumber(TargetLine, MaxGotoLine, 39, 10, 21, "Which line: ")) EditGotoLine(TargetLine);
}

void GotoColumn() {
  if (!AskNumber(TargetColumn, Maxlinelength, 27, 10, 23, "Which column: ")) return;
  EditGotoColumn(TargetColumn);
  EditBackground();
}

void GotoMarker() {
  if (AskNumber(TargetMarker, Maxmarker, 27, 11, 23, "Which marker: ")) EditJumpMarker(TargetMarker);
}

void SetMarker() {
  if (AskNumber(TargetMarker, Maxmarker, 27, 12, 24, "Select marker: ")) EditSetMarker(TargetMarker);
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
