// Window painting: the full repaint of a window into Screen with its scroll bar, the cursor-row
// repaint while typing, the background refresh, horizontal scrolling and the block highlight
// bookkeeping.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "commandloop/input.h"
#include "files/files.h"
#include "platform/platform.h"
#include "screen/screen.h"
#include "screen/status.h"
#include "settings/settings.h"
#include "textstore/textstore.h"

namespace {
constexpr uint8_t PageBreakAttr = 0x07;
constexpr uint8_t CtrlCharAttr = 0x70;

void FillRow(Character* row, int from, int to, uint8_t ch, uint8_t attr) {
  for (int k = from; k < to; ++k) row[k] = Character{ch, attr};
}

// Cells [from, to) of a row from the line's characters, control characters in reverse video.
void PutTextRun(Character* row, const uint8_t* chars, int from, int to, bool Graph,
                uint8_t attr) {
  for (int k = from; k < to; ++k) {
    uint8_t c = chars[k];
    if (!Graph) c &= 0x7F;
    row[k] = c < 32 ? Character{uint8_t(c + 64), CtrlCharAttr} : Character{c, attr};
  }
}

// One text row of a full repaint: the line's columns Left.. in the text attribute, its block
// segment in the block attribute.
void PaintLineRow(Character* row, Plinedesc line, int L, bool Graph, uint8_t txt, uint8_t blk) {
  const uint8_t* buf = line->Txt;
  if (buf[1] == 0x0C) {
    FillRow(row, 0, VideoCols, '-', PageBreakAttr);
    return;
  }
  int N = line->BuffLen - L + 1;
  if (N <= 0) {
    FillRow(row, 0, VideoCols, ' ', txt);
    return;
  }
  N = std::min(N, VideoCols);
  const uint8_t* chars = buf + L;  // chars[k] is screen column k + 1
  int b = line->begincol, e = line->endcol;
  int s = 0, t = -1;  // 1-based screen columns of the segment; none while t < s
  if (b != 0 && e != 0 && e >= b && b <= L + 79 && e >= L) {
    s = std::max(b - L + 1, 1);
    t = std::min({e - L + 1, VideoCols, N});
  }
  bool segment = s >= 1 && t >= s;
  if (!segment) {
    PutTextRun(row, chars, 0, N, Graph, txt);
    FillRow(row, N, VideoCols, ' ', txt);
    return;
  }
  PutTextRun(row, chars, 0, s - 1, Graph, txt);
  PutTextRun(row, chars, s - 1, t, Graph, blk);
  PutTextRun(row, chars, t, N, Graph, txt);
  // A block that runs on past the line's buffer, or past the window, lights the rest of the row.
  FillRow(row, N, VideoCols, ' ', t == N ? blk : txt);
}

void PaintScrollBar(int firstRow, int lastRow, uint16_t Bar) {
  uint8_t attr = uint8_t(Bar >> 8);
  int elevatorRow = (Bar & 0xFF) + 1;
  for (int r = firstRow; r <= lastRow; ++r) {
    uint8_t ch = r == firstRow ? 0x18 : r == lastRow ? 0x19 : r == elevatorRow ? 0xB0 : 0xB1;
    Screen[r - 1][VideoCols - 1] = Character{ch, attr};
  }
}

// The rows of the text mode, as the design derived them from the BIOS row count.
int VideoModeCells() {
  int rows = VideoModeRows == 43 || VideoModeRows == 50 ? VideoModeRows : 25;
  return rows * VideoCols;
}

// Between commands only the block's lines carry marks: its ends and, when both are set in
// one text, the lines between them. Those are cleared, so that removing a block costs what
// the block holds, not what the text holds.
void ClearBlockMarks() {
  Plinedesc b = beginlineno, e = endlineno;
  if (b && e && b != e && EditSameText(b, e) && EditLineNumber(b) <= EditLineNumber(e)) {
    for (Plinedesc p = b; p; p = p->Fwdlink) {
      p->begincol = p->endcol = 0;
      if (p == e) break;
    }
    return;
  }
  for (Plinedesc p : {b, e})
    if (p) p->begincol = p->endcol = 0;
}
}  // namespace

// 1. Rows First + 1 .. Last + 1 of Screen get the text from line Top on; rows past the end of
//    the text are blank in the text attribute (low byte of Colors; the block attribute is the
//    high byte).
// 2. With Bar non-zero, column 80 of those rows becomes the scroll bar: the elevator row is the
//    low byte of Bar plus one, the attribute its high byte.
// 3. The whole image (the text mode's rows) is copied to video memory, so every pop-up on the
//    display is gone afterwards.
void PaintWindowRows(Plinedesc Top, int Left, int First, int Last, bool Graph, uint16_t Colors,
                     uint16_t Bar) {
  uint8_t txt = uint8_t(Colors & 0xFF), blk = uint8_t(Colors >> 8);
  int firstRow = std::max(First + 1, 1), lastRow = std::min(Last + 1, VideoMaxRows);
  Plinedesc line = Top;
  for (int r = firstRow; r <= lastRow; ++r) {
    Character* row = Screen[r - 1];
    if (!line) {
      FillRow(row, 0, VideoCols, ' ', txt);
      continue;
    }
    PaintLineRow(row, line, Left, Graph, txt, blk);
    line = line->Fwdlink;
  }
  if (Bar != 0 && firstRow <= lastRow) PaintScrollBar(firstRow, lastRow, Bar);
  std::memcpy(VideoMem, Screen, size_t(VideoModeCells()) * sizeof(Character));
}

// Before and After come from the text's counts: the line number of the cursor line and the
// line count (a caller that has just taken the number passes `above`, the lines before it).
void EditElevator(Pwindesc W, int64_t above) {
  if (!W->Curline) {
    elevator = uint8_t(W->Firstlineno + 2);
    return;
  }
  if (EditKeypressed()) return;
  int64_t before = above >= 0 ? 1 + above : EditLineNumber(W->Curline);
  if (EditKeypressed()) return;
  int64_t after = EditLineCount(W->Curline) - before + 1;
  int64_t rows = std::max(W->Lastlineno - W->Firstlineno, 1);
  // Held wide here: a text of more than 65535 lines per bar row would wrap a 16-bit scale and
  // throw the elevator about. The stored scale saturates instead.
  int64_t wideScale = std::max<int64_t>((before + after) / rows, 1);
  scale = uint16_t(std::min<int64_t>(wideScale, 0xFFFF));
  widescale = wideScale;
  int64_t row = W->Firstlineno + before / wideScale;
  if (row <= W->Firstlineno + 1) row = W->Firstlineno + 2;
  if (row >= W->Lastlineno) row = W->Lastlineno - 1;
  elevator = uint8_t(row);
}

void EditUpdwindow(Pwindesc W, int64_t above) {
  if (Intrflag != Intrpt || !W) return;
  if (scrollbar) {
    EditElevator(W, above);
    scrollbarcode = uint16_t(((PLowColor >> 8) << 8) | uint8_t(elevator - 1));
  } else {
    scrollbarcode = 0;
  }
  PaintWindowRows(W->Topline, W->Leftedge, W->Firstlineno, W->Lastlineno - 1, Graphics,
                  colorcode, scrollbarcode);
}

// Repaints the cursor row of Curwin from line L through the row writer, so only changed cells
// reach the display. Unlike the full repaint it shows a form feed as a character and never
// lights the blanks after endcol.
void editupdline(Plinedesc L) {
  if (!Curwin || !L) return;
  int R = Curwin->Firstlineno + Curwin->Lineno;
  int E = Curwin->Leftedge;
  uint8_t row[VideoCols];
  std::memset(row, ' ', sizeof row);
  int N = std::clamp(L->BuffLen - E + 1, 0, VideoCols);
  if (N > 0) std::memcpy(row, L->Txt + E, size_t(N));
  int start = L->begincol < E ? 1 : L->begincol - E + 1;
  if (start > VideoCols) start = 0;
  int end = std::min(L->endcol - E + 1, VideoCols);
  uint8_t txt = uint8_t(Txtcolor >> 8), blk = uint8_t(Blockcolor >> 8);
  if (end >= 1 && end >= start && L->begincol != 0 && start >= 1) {
    if (start > 1) PutRowCells(row, R, txt, Usercolor, start - 1, 0, Flags);
    PutRowCells(row + start - 1, R, blk, Usercolor, end - start + 1, start - 1, Flags);
    if (end < VideoCols) PutRowCells(row + end, R, txt, Usercolor, VideoCols - end, end, Flags);
  } else {
    PutRowCells(row, R, txt, Usercolor, VideoCols, 0, Flags);
  }
  // The arrows stay on the first and last text rows: typing there must not wipe them out. The
  // image keeps the bar cell too, as the full repaint does, so that a screen put back from it
  // (after a program has run) still shows the bar on this row.
  if (scrollbar) {
    uint8_t cell = R == Curwin->Firstlineno + 1 ? 0x18
                   : R == Curwin->Lastlineno    ? 0x19
                   : elevator == R              ? 0xB2
                                                : 0xB1;
    EdFastWrite(std::string(1, char(cell)), R, VideoCols, PLowColor >> 8);
    Screen[R - 1][VideoCols - 1] = Character{cell, uint8_t(PLowColor >> 8)};
  }
}

void EditHscroll() {
  if (!Curwin) return;
  Windesc& w = *Curwin;
  if (w.Colno > Logscrcols && w.Leftedge + Logscrcols - 2 < w.Colno)
    w.Leftedge = w.Colno - Logscrcols + 1;
  if (w.Colno < w.Leftedge) w.Leftedge = w.Colno;
}

void EditPlaceCursor() {
  if (!Curwin) return;
  BiosSetCursorPos(Curwin->Firstlineno + Curwin->Lineno, Curwin->Colno - Curwin->Leftedge + 1);
}

// The scroll bar takes the cursor's line number from the line count just made. Nothing in
// between touches the lines or moves the cursor line.
void EditBackground() {
  int64_t above = EditGenlineno();
  EditHscroll();
  rulerline(Tabdef);
  Userstatusline(Curwin);
  EditUpdwindow(Curwin, above);
  EditPlaceCursor();
}

void EditMarkblock() {
  if (!beginlineno || !endlineno || beginlineno == endlineno) return;
  for (Plinedesc p = beginlineno->Fwdlink; p && p != endlineno; p = p->Fwdlink) {
    p->begincol = 1;
    p->endcol = uint8_t(p->BuffLen);
  }
}

void editoffblock() {
  ClearBlockMarks();
  beginlineno = nullptr;
  endlineno = nullptr;
  if (!Curwin) return;
  EditUpdwindow(Curwin);
  if (SecondWindow && !zoom && Curwin->Fwdlink) EditUpdwindow(Curwin->Fwdlink);
}

bool EditEdistat() { return Intrflag == Intrpt && EditKeypressed(); }
