// The status line on row 1 and the ruler on the current window's header row. Both go through
// the row writer, so Screen holds them and only changed cells reach the display.
#include "screen/status.h"

#include <string>

#include "files/files.h"
#include "platform/cp437.h"
#include "platform/platform.h"
#include "screen/menustate.h"
#include "screen/screen.h"
#include "screen/textroutines.h"
#include "settings/macros.h"
#include "textstore/textstore.h"

namespace {
const char* const InitialStatusline = "F10:MENU          Pg   1 Ln    1 Col   1";
const char* const RecordingNotice = "      Recording Macro: Alt-M to end";
constexpr int HalfWidth = 40;

// Writes `text` into statusline at 1-based position pos.
void Put(int pos, const std::string& text) { statusline.replace(size_t(pos - 1), text.size(), text); }

const uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }
}  // namespace

std::string statusline = InitialStatusline;
const char* const Stfile = "File:";
const char* const Stww = "WW ";
bool updstatline = false;
bool ruler = true;

void ResetStatus() {
  statusline = InitialStatusline;
  updstatline = false;
  ruler = true;
}

void DispFileName() {
  std::string text;
  uint8_t attr;
  if (recording) {
    text = RecordingNotice;
    attr = zoomcolor;
  } else {
    text = std::string(Stfile) + (WorkFilename.empty() ? " <None>" : " " + NameToScreen(WorkFilename));
    if (text.size() > size_t(HalfWidth)) text = text.substr(0, HalfWidth - 3) + "...";
    attr = uint8_t(statcolor >> 8);
  }
  text.resize(HalfWidth, ' ');
  EdFastWrite(text, 1, 1, attr);
  PutRowCells(Bytes(text), 1, attr, Usercolor, HalfWidth, 0, Flags);
}

// 1. The left half (DispFileName).
// 2. The counters of W: page (3), line in page (5), column (4), each cut to its field.
// 3. The head: the zoom indicator or "F10:MENU", then the Caps Lock, word-wrap and Num Lock
//    indicators.
// 4. Columns 41-48 in the head's attribute, 49-80 in statcolor; flag word 0 shows characters
//    above 127 with bit 7 cleared.
void Userstatusline(Pwindesc W) {
  DispFileName();
  if (!W) return;
  statusline.resize(HalfWidth, ' ');
  Put(28, RightAligned(W->Clineno, 5));
  Put(37, RightAligned(W->Colno, 4));
  Put(22, RightAligned(pagenumber, 3));
  uint8_t headAttr;
  if (zoom) {
    Put(1, " ZOOM " + std::string(1, char('0' + CurrWindow)) + "    ");
    headAttr = zoomcolor;
  } else {
    Put(1, "F10:MENU   ");
    headAttr = uint8_t(Blockcolor >> 8);
  }
  uint8_t keyFlags = BiosKeyFlags();
  Put(10, (keyFlags & KbdFlagCapsLock) ? "CL " : "   ");
  Put(13, W->WW ? Stww : "   ");
  Put(16, (keyFlags & KbdFlagNumLock) ? "NL " : "   ");
  PutRowCells(Bytes(statusline), 1, headAttr, Usercolor, 8, HalfWidth, 0);
  PutRowCells(Bytes(statusline) + 8, 1, uint8_t(statcolor >> 8), Usercolor, HalfWidth - 8,
              HalfWidth + 8, 0);
}

void RedrawStatusLine() {
  MoveToVideo(Screen[0], 0, VideoCols * 2);
  Userstatusline(Curwin);
}

// Tab stops lie at text columns 1 + k * Tab. The first one drawn is the first at or after the
// left margin that is also right of screen column 1; one that falls on the 'L' mark is skipped;
// stops stop short of the 'R' mark.
void rulerline(int Tab) {
  if (pulldown || !Curwin) return;
  uint8_t row[VideoCols];
  for (uint8_t& c : row) c = 0xC4;
  if (ruler) {
    int L = Curwin->Lmargin, R = Curwin->Rmargin, E = Curwin->Leftedge;
    int lcol = L - E + 1, rcol = R - E + 1;
    if (L >= E && lcol <= VideoCols) row[lcol - 1] = 'L';
    if (R >= E && rcol <= VideoCols) row[rcol - 1] = 'R';
    if (Tab > 0) {
      int t = 1 + Tab;
      while (t < L) t += Tab;
      while (t < E + 1) t += Tab;
      int c = t - E + 1;
      if (c == lcol) c += Tab;
      for (; c < rcol && c <= VideoCols; c += Tab) row[c - 1] = 0xC2;
    }
  }
  PutRowCells(row, Curwin->Firstlineno, uint8_t(rulercolor >> 8), Usercolor, VideoCols, 0, 1);
}
