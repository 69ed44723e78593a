// Cursor movement commands and the insert/typeover switch.
#include "editing/movement.h"

#include <algorithm>
#include <cstdint>

#include "screen/cursor.h"
#include "screen/menustate.h"
#include "screen/screen.h"
#include "screen/status.h"
#include "textstore/textstore.h"

namespace {
constexpr uint8_t FormFeed = 12;
constexpr uint8_t Blank = ' ';
constexpr int MaxColumn = 256;

int TextRows(const Windesc& w) { return w.Lastlineno - w.Firstlineno; }

bool PageBreakLine(Plinedesc p) { return p->Txt[1] == FormFeed; }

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
// line of the text) to p, both counted: from the text's counts, however long the page.
int64_t LineInPage(Plinedesc p) {
  int64_t page, line;
  EditPageOf(p, page, line);
  return line;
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

// One past the last non-blank character; column 1 on an all-blank line; the last buffer
// position when the text fills the buffer.
int EndOfTextColumn(Plinedesc p) {
  int c = LastCol(p);
  return c == p->BuffLen ? c : c + 1;
}

// Printable ASCII but the blank.
bool IsWordChar(uint8_t c) { return c >= 33 && c <= 126; }

enum class CharClass { Blank, Word, Other };

CharClass ClassOf(uint8_t c) {
  if (c == Blank) return CharClass::Blank;
  return IsWordChar(c) ? CharClass::Word : CharClass::Other;
}

uint8_t CharAtCursor(const Windesc& w) { return w.Curline->Txt[w.Colno]; }

// Commands that read the character under the cursor first bring the cursor into the buffer.
void ClampToBuffer(Windesc& w) { w.Colno = std::min<int>(w.Colno, w.Curline->BuffLen); }

bool AtEndOfText(const Windesc& w) {
  return w.Colno >= w.Curline->BuffLen && !w.Curline->Fwdlink;
}

// A word-right step: along the line, and from the end of its buffer to column 1 of the next.
void StepRight(Windesc& w) {
  if (w.Colno >= w.Curline->BuffLen && w.Curline->Fwdlink) {
    StepToNextLine(w);
    w.Colno = 1;
  } else {
    ++w.Colno;
  }
}

// The cursor wraps to the end of the previous line's text.
void WrapToPreviousLine(Windesc& w) {
  StepToPreviousLine(w);
  w.Colno = EndOfTextColumn(w.Curline);
  updstatline = true;
}

}  // namespace

void EditLeftChar() {
  Windesc& w = *Curwin;
  if (w.Colno > 1) {
    --w.Colno;
    if (w.Colno < w.Leftedge) {
      w.Leftedge = w.Colno;
      EditBackground();
    } else {
      ShowCursorMove();
    }
    return;
  }
  if (w.Curline->Backlink) WrapToPreviousLine(w);
  EditBackground();
}

void EditRightChar() {
  Windesc& w = *Curwin;
  if (w.Colno < MaxColumn) ++w.Colno;
  if (w.Colno > w.Leftedge + Logscrcols - 2)
    EditBackground();
  else
    ShowCursorMove();
}

void EditLeftWord() {
  Windesc& w = *Curwin;
  if (w.Colno <= 1) {
    if (w.Curline->Backlink) WrapToPreviousLine(w);
  } else {
    ClampToBuffer(w);
    const uint8_t* t = w.Curline->Txt;
    int c = w.Colno;
    if (IsWordChar(t[c]) && IsWordChar(t[c - 1])) {
      while (c > 0 && IsWordChar(t[c])) --c;
    } else {
      if (IsWordChar(t[c])) --c;
      while (c > 0 && !IsWordChar(t[c])) --c;
      while (c > 0 && IsWordChar(t[c])) --c;
    }
    w.Colno = c + 1;
  }
  if (w.Colno < w.Leftedge) w.Leftedge = w.Colno;
  EditBackground();
}

void EditRightWord() {
  Windesc& w = *Curwin;
  if (AtEndOfText(w)) return;
  ClampToBuffer(w);
  const Plinedesc startLine = w.Curline;
  bool crossedWord = false;
  if (CharAtCursor(w) == Blank) {
    const uint8_t* t = w.Curline->Txt;
    int p = w.Colno;
    while (p <= w.Curline->BuffLen && t[p] == Blank) ++p;
    if (p <= w.Curline->BuffLen) {
      w.Colno = p;
    } else if (w.Curline->Fwdlink) {
      StepToNextLine(w);
      w.Colno = 1;
      updstatline = true;
      EditBackground();
      return;
    }
  } else {
    CharClass cls = ClassOf(CharAtCursor(w));
    while (ClassOf(CharAtCursor(w)) == cls && !AtEndOfText(w)) StepRight(w);
    crossedWord = true;
  }
  if (CharAtCursor(w) == Blank) {
    while (w.Colno < w.Curline->BuffLen && CharAtCursor(w) == Blank) ++w.Colno;
    if (crossedWord && CharAtCursor(w) == Blank)
      w.Colno = std::min<int>(LastCol(w.Curline) + 1, w.Curline->BuffLen);
  }
  if (w.Curline != startLine) updstatline = true;
  EditBackground();
}

// Page and line are kept as the idle recount counts them, so the status line never jumps when
// the recount comes: a page-break line is the last line of the page it ends, so the page
// changes when the cursor leaves it downward or reaches it upward. A page break on the first
// line of the text ends no page, but the line count still starts again after it.
void EditUpLine() {
  Windesc& w = *Curwin;
  if (!w.Curline->Backlink) return;
  bool scrolls = w.Lineno <= 1;
  StepToPreviousLine(w);
  if (PageBreakLine(w.Curline)) {
    if (w.Curline->Backlink) --pagenumber;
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
  Plinedesc from = w.Curline;
  StepToNextLine(w);
  if (PageBreakLine(from)) {
    if (from->Backlink) ++pagenumber;
    w.Clineno = 1;
  }
  if (scrolls)
    EditBackground();
  else
    ShowCursorMove();
}

void EditUpPage() {
  Windesc& w = *Curwin;
  if (!w.Topline->Backlink) {
    w.Curline = w.Topline;
    w.Lineno = 1;
    w.Clineno = 1;
    pagenumber = 1;
    EditBackground();
    return;
  }
  for (int i = 1; i < TextRows(w) && w.Topline->Backlink; ++i) {
    w.Topline = w.Topline->Backlink;
    w.Curline = w.Curline->Backlink;
    --w.Clineno;
  }
  EditBackground();
  updstatline = true;
}

void EditDownPage() {
  Windesc& w = *Curwin;
  for (int i = 1; i < TextRows(w) && w.Topline->Fwdlink; ++i) {
    w.Topline = w.Topline->Fwdlink;
    if (w.Curline->Fwdlink) {
      w.Curline = w.Curline->Fwdlink;
      ++w.Clineno;
    } else {
      --w.Lineno;  // the cursor stays on the last line, moving up with the text
    }
  }
  EditBackground();
  updstatline = true;
}

void EditScrollUp() {
  Windesc& w = *Curwin;
  if (!w.Topline->Backlink) return;
  w.Topline = w.Topline->Backlink;
  if (w.Lineno >= TextRows(w)) {
    w.Curline = w.Curline->Backlink;
    --w.Clineno;
  } else {
    ++w.Lineno;
  }
  EditBackground();
}

void EditScrollDown() {
  Windesc& w = *Curwin;
  if (!w.Topline->Fwdlink) return;
  w.Topline = w.Topline->Fwdlink;
  if (w.Lineno <= 1) {
    w.Curline = w.Curline->Fwdlink;
    ++w.Clineno;
  } else {
    --w.Lineno;
  }
  EditBackground();
}

void EditBeginningLine() {
  Curwin->Colno = Curwin->Colno == Curwin->Lmargin ? 1 : Curwin->Lmargin;
  Curwin->Leftedge = 1;
  EditBackground();
}

void EditEndLine() {
  Windesc& w = *Curwin;
  w.Colno = LastCol(w.Curline) + 1;
  if (w.Colno == 1) w.Colno = w.Lmargin;
  EditBackground();
}

void edittopscreen() {
  Windesc& w = *Curwin;
  w.Curline = w.Topline;
  w.Lineno = 1;
  w.Colno = w.Lmargin;
  EditBackground();
  updstatline = true;
}

void editbottomscreen() {
  Windesc& w = *Curwin;
  while (w.Lineno < TextRows(w) && w.Curline->Fwdlink) {
    w.Curline = w.Curline->Fwdlink;
    ++w.Lineno;
    ++w.Clineno;
  }
  w.Colno = w.Lmargin;
  EditBackground();
  updstatline = true;
}

void EditWindowTopFile() {
  Windesc& w = *Curwin;
  w.Topline = w.Curline = EditFirstLine(w.Topline);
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
  w.Curline = EditLastLine(w.Curline);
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
  PdSaveCursor = GetCursorMode();
  Userstatusline(Curwin);
}
