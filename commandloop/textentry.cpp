// Text entry: one character into the current line at the cursor, in insert or typeover mode,
// with the block columns kept in step, the sideways scroll, and word wrap at the right margin.
#include "commandloop/textentry.h"

#include <algorithm>
#include <cstring>

#include "editing/reformat.h"
#include "screen/popup.h"
#include "screen/screen.h"
#include "screen/status.h"
#include "screen/textroutines.h"
#include "textstore/textstore.h"

namespace {
constexpr uint8_t FormFeed = 12;
constexpr int MessageNoMemory = 35, MessageLineTooLong = 41, MessageWordTooLong = 25;

// Makes room for one character at Colno in insert mode; false (with its message) when the line
// cannot take it.
bool OpenColumn(Plinedesc p, int col, bool fullLine) {
  if (p->BuffLen < col + 1) {
    if (!EditSizeline(p, col + 1)) {
      EditErrormsg(MessageNoMemory);
      return false;
    }
  } else if (p->Txt[p->BuffLen] != ' ') {
    if (p->BuffLen >= 255) {
      EditErrormsg(MessageLineTooLong);
      return false;
    }
    if (!EditSizeline(p, p->BuffLen + 1)) {
      EditErrormsg(MessageNoMemory);
      return false;
    }
  }
  if (col < 255) std::memmove(&p->Txt[col + 1], &p->Txt[col], size_t(p->BuffLen - col));
  ShiftBlockColumns(p, col, 1, fullLine);
  return true;
}

bool OverwriteColumn(Plinedesc p, int col, bool fullLine) {
  if (col + 1 > p->BuffLen && !EditSizeline(p, col + 1)) {
    EditErrormsg(MessageNoMemory);
    return false;
  }
  if (fullLine) p->endcol = uint8_t(p->BuffLen);
  return true;
}
}  // namespace

bool EditPrctxt(uint8_t c) {
  Pwindesc w = Curwin;
  Plinedesc p = w->Curline;
  if (w->Colno >= 256) {  // past the last column a line can have: the key is not lost unheard
    Beep();
    return false;
  }
  if (p->Txt[1] == FormFeed) {  // a page-break line takes no typing
    EditRealign();
    return false;
  }
  bool fullLine = p->endcol == p->BuffLen;
  EditChangeFlag = true;
  if (w->Colno < w->Leftedge) w->Leftedge = w->Colno;
  bool ok = w->Insertflag == Insert ? OpenColumn(p, w->Colno, fullLine)
                                    : OverwriteColumn(p, w->Colno, fullLine);
  if (!ok) return false;
  p->Txt[w->Colno] = c;
  if (w->Colno == 1) EditColumn1Changed(p);
  ++w->Colno;

  if (w->Colno > w->Leftedge + Logscrcols - 2) {
    w->Leftedge += 2;
    EditBackground();
  } else {
    editupdline(p);
  }
  EditPlaceCursor();
  Userstatusline(w);

  if (w->WW && w->Colno > w->Rmargin + 1) {
    int n = w->Rmargin + 1 > p->BuffLen ? p->BuffLen : w->Rmargin + 1;
    int k = CountCtrlChars(p->Txt + 1, n);
    if (w->Colno > w->Rmargin + 1 + k) EditWordwrap(k);
  }
  EditRealign();
  return true;
}

void EditWordwrap(int k) {
  Pwindesc w = Curwin;
  Plinedesc p = w->Curline;
  int limit = w->Rmargin + k;
  int last = LastCol(p);

  // Only the blank separates words here: tabs, punctuation and print codes belong to the word.
  int b = limit + 1 > p->BuffLen ? p->BuffLen : limit + 1;
  while (b > w->Lmargin && p->Txt[b] != ' ') --b;

  if (last - b > limit - w->Lmargin) {
    EditErrormsg(MessageWordTooLong);
    EditBackground();
    return;
  }
  if (last < b) {
    EditBackground();
    return;
  }
  int saved = w->Colno;
  int tailFirst = b + 1;
  while (tailFirst < last && p->Txt[tailFirst] == ' ') ++tailFirst;
  w->Colno = b + 1;
  Insflag mode = w->Insertflag;
  w->Insertflag = Insert;  // the carried-over word always moves to a new line
  EditNewLine();
  w->Insertflag = mode;
  Plinedesc left = w->Curline->Backlink;
  justify(left, justifyflag, k);
  left->Txt[0] = 0;  // soft end: the line belongs to the paragraph below
  // The cursor keeps its place in the carried-over word. Auto-indent may have dropped blanks
  // that stood before the word (typing far past the line's end leaves them), so the word's
  // first character is looked up where it landed rather than assumed to sit at the new column.
  Plinedesc right = w->Curline;
  int landed = 1;
  while (landed < right->BuffLen && right->Txt[landed] == ' ') ++landed;
  w->Colno = std::clamp(landed + (saved - tailFirst), 1, 256);
  EditBackground();
}
