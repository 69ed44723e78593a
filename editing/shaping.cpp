// Centring, case change, the Tab key, the margin, tab-size and page-layout prompts with their
// setters, and the mode toggles.
#include "editing/shaping.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "editing/movement.h"
#include "editing/reformat.h"
#include "files/files.h"
#include "files/windows.h"
#include "screen/menustate.h"
#include "screen/popup.h"
#include "screen/screen.h"
#include "screen/status.h"
#include "screen/textroutines.h"
#include "settings/settings.h"
#include "textstore/textstore.h"

namespace {
constexpr uint8_t FormFeed = 12;
constexpr int MessageBadMargin = 31, MessageNoMemory = 35, MessageLineTooLong = 41;
constexpr int LargestPageValue = 32767;

void RepaintOtherWindow() {
  if (SecondWindow && !zoom && Curwin->Fwdlink != Curwin) EditUpdwindow(Curwin->Fwdlink);
}

bool MarkRunsToLineEnd(Plinedesc p) { return p->endcol != 0 && p->endcol == p->BuffLen; }

// ---- Centring -------------------------------------------------------------------------------

// Block marks after the line's text moved by d columns. A begin at column 1 stays (the line is
// marked from its start); an end that ran to the end of the line keeps doing so. No mark may
// leave the buffer, which a left move or a grown buffer would otherwise allow.
void MoveMarks(Plinedesc p, int d, bool toLineEnd) {
  if (p->begincol != 0 && p->begincol != 1)
    p->begincol = uint8_t(std::clamp(p->begincol + d, 1, int(p->BuffLen)));
  if (p->endcol != 0)
    p->endcol = uint8_t(toLineEnd ? p->BuffLen : std::clamp(p->endcol + d, 1, int(p->BuffLen)));
}

// False, with the message shown and nothing changed, when memory is short.
bool CentreRight(Plinedesc p, int first, int span, int newfirst) {
  bool toLineEnd = MarkRunsToLineEnd(p);
  if (!EditSizeline(p, newfirst + span + 1)) {
    EditErrormsg(MessageNoMemory);
    return false;
  }
  std::memmove(p->Txt + newfirst, p->Txt + first, size_t(span));
  std::memset(p->Txt + 1, ' ', size_t(newfirst - 1));
  MoveMarks(p, newfirst - first, toLineEnd);
  return true;
}

// The buffer is fitted to the moved text afterwards; should that fail the text has moved all
// the same, so the marks still follow it and the larger buffer simply stays.
void CentreLeft(Plinedesc p, int first, int span, int newfirst) {
  bool toLineEnd = MarkRunsToLineEnd(p);
  std::memmove(p->Txt + newfirst, p->Txt + first, size_t(span));
  std::memset(p->Txt + newfirst + span, ' ', size_t(p->BuffLen - (newfirst + span) + 1));
  bool fitted = EditSizeline(p, newfirst + span + 1);
  MoveMarks(p, newfirst - first, toLineEnd);
  if (!fitted) EditErrormsg(MessageNoMemory);
}

// ---- Tab ------------------------------------------------------------------------------------

// Block marks after shift blanks were opened at col. A begin right of col follows its text
// while that stays inside the buffer; an end right of col follows it up to the buffer's end;
// an end that ran to the end of the line still does.
void MoveMarksForTab(Plinedesc p, int col, int shift, bool toLineEnd) {
  if (p->begincol > col && p->begincol + shift < p->BuffLen) p->begincol = uint8_t(p->begincol + shift);
  if (p->endcol > col) p->endcol = uint8_t(std::min(p->endcol + shift, int(p->BuffLen)));
  if (toLineEnd) p->endcol = uint8_t(p->BuffLen);
}

// Insert mode: shift blanks at col, the buffer first made to hold `hold` columns (never less
// than it has). False, with its message and nothing changed, when text would be pushed past
// column 255 or memory is short.
bool OpenTabBlanks(Plinedesc p, int col, int shift, int hold) {
  int last = LastCol(p);
  if (last >= col && last + shift > Maxlinelength) {
    EditErrormsg(MessageLineTooLong);
    return false;
  }
  EditChangeFlag = true;
  bool toLineEnd = MarkRunsToLineEnd(p);
  if (!EditSizeline(p, std::min(hold, Maxlinelength))) {
    EditErrormsg(MessageNoMemory);
    return false;
  }
  // The stop lies inside the grown buffer, so there is always something to move; blank
  // padding pushed past the capacity is dropped.
  std::memmove(p->Txt + col + shift, p->Txt + col, size_t(p->BuffLen - shift - col + 1));
  std::memset(p->Txt + col, ' ', size_t(shift));
  MoveMarksForTab(p, col, shift, toLineEnd);
  return true;
}

// First non-blank column of p from col on; 0 when there is none.
int WordStartFrom(Plinedesc p, int col) {
  for (int c = col; c <= p->BuffLen; ++c)
    if (p->Txt[c] != ' ') return c;
  return 0;
}

// The smart tab's stop for the cursor column: the next word of the line above after the one
// over the cursor, else the indentation of that line, else column 1. A cursor beyond that
// line's buffer stays where it is.
int SmartTabStop(int colno) {
  Plinedesc above = Curwin->Curline->Backlink;
  if (!above) return 1;
  if (colno > above->BuffLen) return colno;
  int c = colno;
  while (c <= above->BuffLen && above->Txt[c] != ' ') ++c;
  int t = WordStartFrom(above, c);
  if (t == 0) t = WordStartFrom(above, 1);
  return t == 0 ? 1 : t;
}

void FixedTab(int n) {
  Pwindesc w = Curwin;
  Plinedesc p = w->Curline;
  int t = (w->Colno - 1) / n * n + n + 1;
  if (w->Insertflag == Insert && w->Colno <= p->BuffLen &&
      !OpenTabBlanks(p, w->Colno, t - w->Colno, p->BuffLen + t - w->Colno))
    return;
  w->Colno = t;
}

void SmartTab() {
  Pwindesc w = Curwin;
  Plinedesc p = w->Curline;
  int t = SmartTabStop(w->Colno);
  if (w->Insertflag == Insert && t != 1 && t > w->Colno) {
    int shift = t - w->Colno;
    if (!OpenTabBlanks(p, w->Colno, shift, std::max(w->Colno, int(p->BuffLen)) + shift)) return;
  }
  w->Colno = t;
}

bool Refuse() {
  EditErrormsg(MessageBadMargin);
  return false;
}
}  // namespace

void EditCenterLine() {
  Plinedesc p = Curwin->Curline;
  if (p->Txt[1] == FormFeed) return;
  EditChangeFlag = true;
  int first, last;
  int span = TextLenn(p->Txt, p->BuffLen, first, last);
  int ctrl = CountCtrlChars(p->Txt + 1, p->BuffLen);
  int width = Curwin->Rmargin - Curwin->Lmargin + 1;
  if (span > 0 && span <= width) {
    int newfirst = Curwin->Lmargin + ctrl + (width - span - ctrl) / 2;
    // Many print codes can put the start so far right that the text would run past column
    // 255; it then ends there instead.
    newfirst = std::min(newfirst, Maxlinelength + 1 - span);
    if (newfirst > first && !CentreRight(p, first, span, newfirst)) return;
    if (newfirst < first) CentreLeft(p, first, span, newfirst);
  }
  RepaintOtherWindow();
  EditEndLine();
}

void ChangeCase() {
  Plinedesc p;
  int from, count;
  if (!Blockhide && beginlineno && endlineno) {
    if (beginlineno != endlineno) {
      Beep();
      return;
    }
    p = beginlineno;
    from = p->begincol;
    count = p->endcol - p->begincol + 1;
  } else {
    p = Curwin->Curline;
    from = Curwin->Colno;
    count = 1;
  }
  if (from < 1 || from > p->BuffLen || count <= 0) return;
  count = std::min(count, p->BuffLen - from + 1);
  std::string s(reinterpret_cast<const char*>(p->Txt + from), size_t(count));
  if (uint8_t(s[0]) <= 'Z') EdLocase(s);
  else EdUpcase(s);
  std::memcpy(p->Txt + from, s.data(), size_t(count));
  EditChangeFlag = true;
  EditRepaintAll();
}

void EditTab(int n) {
  if (Curwin->Colno + n > Maxlinelength) return;
  if (n > 0) FixedTab(n);
  else SmartTab();
  EditBackground();
}

// The prompts below show no menu item: each setter's item is rewritten afterwards from the value
// the setting ends with, so that a number the setter refuses never shows.
void LeftMargin() {
  int n = Lmargindef;
  if (GetIntegerBox(n, 0, Rmargindef - 1, 18, 12, 26, "New left margin: ") &&
      EditSetLeftMargin(n)) {
    Lmargindef = n;
    Pwindesc w = Curwin;
    if (w->Colno < Lmargindef) {
      int leftedge = w->Leftedge;
      w->Colno = Lmargindef;
      EditHscroll();
      // A margin beyond the screen's width scrolls the window sideways: its text follows.
      if (w->Leftedge != leftedge) EditBackground();
      Userstatusline(w);
      EditPlaceCursor();
    }
  }
  SetNumberItem(st2a, Lmargindef);
  updstatline = true;
}

void RightMargin() {
  int n = Rmargindef;
  if (GetIntegerBox(n, Lmargindef + 1, Maxlinelength, 18, 13, 27, "New right margin: ") &&
      EditSetRightMargin(n))
    Rmargindef = n;
  SetNumberItem(st2b, Rmargindef);
  updstatline = true;
}

void settabsize() {
  int n = Tabdef;
  if (GetIntegerBox(n, 0, Maxlinelength, 18, 15, 27, "New tab size:   ")) Tabdef = n;
  SetNumberItem(st49, Tabdef);
  rulerline(Tabdef);
  updstatline = true;
}

void settopmargin() {
  int n = topmargin;
  if (GetIntegerBox(n, 0, LargestPageValue, 18, 9, 27, "New top margin:   ")) EditSetTopMargin(n);
  SetNumberItem(st27, topmargin);
}

void setbottommargin() {
  int n = bottommargin;
  if (GetIntegerBox(n, 0, LargestPageValue, 18, 10, 27, "New bottom margin:"))
    EditSetBottomMargin(n);
  SetNumberItem(st28, bottommargin);
}

void setpagelength() {
  int n = pagelength;
  if (GetIntegerBox(n, 0, LargestPageValue, 18, 11, 27, "New page length:  ")) EditSetPagelength(n);
  SetNumberItem(st29, pagelength);
}

bool EditSetLeftMargin(int n) {
  bool ok = n > 0 && n < Curwin->Rmargin;
  if (ok) Curwin->Lmargin = n;
  else Refuse();
  rulerline(Tabdef);
  return ok;
}

bool EditSetRightMargin(int n) {
  bool ok = n > Curwin->Lmargin && n <= Maxlinelength;
  if (ok) Curwin->Rmargin = n;
  else Refuse();
  rulerline(Tabdef);
  return ok;
}

// A page needs at least one line of text between its margins: margins that filled the whole
// page would leave the printer nothing to put on it.
bool EditSetTopMargin(int n) {
  if (n < 0 || n >= pagelength - bottommargin) return Refuse();
  topmargin = n;
  return true;
}

bool EditSetBottomMargin(int n) {
  if (n < 0 || n >= pagelength - topmargin) return Refuse();
  bottommargin = n;
  return true;
}

bool EditSetPagelength(int n) {
  if (n <= topmargin + bottommargin) return Refuse();
  pagelength = n;
  return true;
}

void ToggleGraphics() {
  Graphics = !Graphics;
  Flags += Graphics ? 1 : -1;
  getflags();
  updstatline = true;
}

void togglejustify() {
  justifyon = !justifyon;
  justifyflag = justifyon;
  getflags();
}

void ToggleWS() {
  wsfile = !wsfile;
  getflags();
}

void EditToggleAutoindent() { Curwin->AI = !Curwin->AI; }

void ToggleAutoIndent() {
  EditToggleAutoindent();
  getflags();
}

void EditToggleWordwrap() { Curwin->WW = !Curwin->WW; }

void ToggleWordwrap() {
  EditToggleWordwrap();
  getflags();
  Userstatusline(Curwin);
}
