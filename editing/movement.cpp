// Cursor movement commands and the insert/typeover switch.
#include "editing/movement.h"

#include "screen/cursor.h"
#include "screen/menustate.h"
#include "screen/screen.h"
#include "screen/status.h"
#include "textstore/textstore.h"

namespace {
constexpr uint8_t FormFeed = 12;

int TextRows(const Windesc& w) { return w.Lastlineno - w.Firstlineno; }

bool PageBreakLine(Plinedesc p) { return p->Txt[1] == FormFeed; }

int LastNonBlank(Plinedesc p) {
  int first, last;
  TextLenn(p->Txt, p->BuffLen, first, last);
  return last;
}

Plinedesc FirstLineOf(Plinedesc p) {
  while (p->Backlink) p = p->Backlink;
  return p;
}

Plinedesc LastLineOf(Plinedesc p) {
  while (p->Fwdlink) p = p->Fwdlink;
  return p;
}

// The cursor goes to the previous line; on the first row the view scrolls with it. The caller
// has checked that there is a previous line.
void StepToPreviousLine(Windesc& w) {
  w.Curline = w.Curline->Backlink;
  --w.Clineno;
  if (w.Lineno <= 1)
    w.Topline = w.Curline;
  else
    --w.Lineno;
}

// The mirror image: the cursor goes to the next line, the view scrolling on the last row.
void StepToNextLine(Windesc& w) {
  w.Curline = w.Curline->Fwdlink;
  ++w.Clineno;
  if (w.Lineno >= TextRows(w) && w.Topline->Fwdlink)
    w.Topline = w.Topline->Fwdlink;
  else
    ++w.Lineno;
}

// The cursor stayed inside the visible window: no repaint, only the cursor and the status line.
void ShowCursorMove() {
  EditPlaceCursor();
  Userstatusline(Curwin);
}

// Lines from the first line of p's page (the line after the page break before it, or the first
// line of the text) to p, both counted.
int64_t LineInPage(Plinedesc p) {
  int64_t n = 1;
  for (; p->Backlink && !PageBreakLine(p->Backlink); p = p->Backlink) ++n;
  return n;
}

// Topline := Curline, then back while there is room above, so the cursor line is on the last
// row or as low as the text allows.
void PlaceCursorLineLow(Windesc& w) {
  w.Lineno = 1;
  w.Topline = w.Curline;
  while (w.Lineno < TextRows(w) && w.Topline->Backlink) {
    w.Topline = w.Topline->Backlink;
    ++w.Lineno;
  }
}
}  // namespace

// Page and line are kept as the idle recount counts them: a page-break line is the last line
// of the page it ends, so the page changes when the cursor leaves it downward or reaches it
// upward. (A page break on the first line of the text ends no page.)
void EditUpLine() {
  Windesc& w = *Curwin;
  if (!w.Curline->Backlink) return;
  bool scrolls = w.Lineno <= 1;
  StepToPreviousLine(w);
  if (PageBreakLine(w.Curline) && w.Curline->Backlink) {
    --pagenumber;
    w.Clineno = LineInPage(w.Curline);
  }
  if (scrolls)
    EditBackground();
  else
    ShowCursorMove();
}

void EditDownLine() {
  Windesc& w = *Curwin;
  if (!w.Curline->Fwdlink) return;
  bool scrolls = w.Lineno >= TextRows(w);
  bool leavesPage = PageBreakLine(w.Curline) && w.Curline->Backlink;
  StepToNextLine(w);
  if (leavesPage) {
    ++pagenumber;
    w.Clineno = 1;
  }
  if (scrolls)
    EditBackground();
  else
    ShowCursorMove();
}

void EditBeginningLine() {
  Curwin->Colno = Curwin->Colno == Curwin->Lmargin ? 1 : Curwin->Lmargin;
  Curwin->Leftedge = 1;
  EditBackground();
}

void EditEndLine() {
  Windesc& w = *Curwin;
  w.Colno = LastNonBlank(w.Curline) + 1;
  if (w.Colno == 1) w.Colno = w.Lmargin;
  EditBackground();
}

void EditWindowTopFile() {
  Windesc& w = *Curwin;
  w.Topline = w.Curline = FirstLineOf(w.Topline);
  w.Lineno = 1;
  w.Colno = w.Lmargin;
  w.Leftedge = 1;
  w.Clineno = 1;
  pagenumber = 1;
  EditBackground();
}

// One repaint, after the cursor has reached its column (aligning first would paint twice).
void EditWindowBottomFile() {
  Windesc& w = *Curwin;
  w.Curline = LastLineOf(w.Curline);
  w.Colno = w.Lmargin;
  w.Leftedge = 1;
  PlaceCursorLineLow(w);
  EditEndLine();
  updstatline = true;
}

void EditAlignLast() {
  PlaceCursorLineLow(*Curwin);
  EditBackground();
}

void EditToggleInsert() { Curwin->Insertflag = Curwin->Insertflag == Insert ? Typeover : Insert; }

void ToggleInsert() {
  EditToggleInsert();
  getflags();
  // While the pull-down menu toggles the mode it sets the cursor shape itself when it closes.
  if (!updateinsert) SetCursorForInsertflag();
  Userstatusline(Curwin);
}
