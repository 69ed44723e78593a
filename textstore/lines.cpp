// The primitives that change the shape of a text: room inside a line, new lines, split, join,
// disposal of a removed line, and the re-derivation of every window's cursor row.
#include <algorithm>
#include <cstring>

#include "screen/screen.h"
#include "screen/popup.h"
#include "screen/status.h"
#include "textstore/textstore.h"

namespace {

constexpr int NoMemoryMsg = 35;
constexpr int LineTooLongMsg = 41;
constexpr uint8_t FormFeed = 12;
constexpr uint8_t HardEnd = 1;

int TextRows(Pwindesc w) { return w->Lastlineno - w->Firstlineno; }

int FirstCol(Plinedesc p) {
  int first, last;
  TextLenn(p->Txt, p->BuffLen, first, last);
  return first;
}

// Block columns are bytes and never point past the buffer.
uint8_t ClampCol(Plinedesc p, int col) { return uint8_t(std::clamp(col, 1, int(p->BuffLen))); }

void LinkAfter(Plinedesc p, Plinedesc q) { EditLinkLines(p, q, q); }

// The cursor went one line down: scroll when it was on the window's last text row.
void StepDown(Pwindesc w) {
  ++w->Clineno;
  if (w->Lineno == TextRows(w))
    w->Topline = w->Topline->Fwdlink;
  else
    ++w->Lineno;
  w->Leftedge = 1;
}

void NoMemory() {
  EditErrormsg(NoMemoryMsg);
  EditRealign();
}

// The first column where a tail of cnt columns can start and still end inside 255 columns.
int TailStart(int L, int cnt) { return std::min(L, Maxlinelength - cnt + 1); }

// Return in insert mode once q is linked below p and current: the tail from column c moves to
// q, starting at the left margin. False when q cannot grow.
bool SplitTail(Pwindesc w, Plinedesc p, Plinedesc q, int c) {
  int cnt = std::max(LastCol(p) - c + 1, 1);
  int dest = TailStart(w->Lmargin, cnt);
  if (!EditSizeline(q, cnt + w->Lmargin)) return false;
  std::memcpy(q->Txt + dest, p->Txt + c, cnt);
  EditSizeline(p, c - 1);  // only ever shrinks; a failure just keeps the larger buffer
  if (p->BuffLen >= c) std::memset(p->Txt + c, ' ', p->BuffLen - c + 1);
  // A page break split off at column 1 goes down with the text.
  EditColumn1Changed(p);
  EditColumn1Changed(q);
  if (p->endcol >= c) {
    if (p == endlineno) {
      endlineno = q;
      q->endcol = ClampCol(q, p->endcol - c + dest);
    } else {
      q->endcol = uint8_t(q->BuffLen);
    }
    // The block runs on through p to q; without a begin only the end was marked, and it left.
    if (beginlineno) q->begincol = 1;
    p->endcol = beginlineno ? uint8_t(p->BuffLen) : 0;
  }
  // Only the begin line's mark starts where the block starts. The lines below it are marked
  // from column 1 whatever their text, so a new line cut from one of them is marked from
  // column 1 too, not from the margin its text moved to.
  if (p == beginlineno && p->begincol >= c) {
    q->begincol = ClampCol(q, p->begincol - c + dest);
    beginlineno = q;
    // An empty block (its end column left of its begin) whose end stayed on p follows its
    // begin, so that the ends never change order.
    if (endlineno == p) {
      endlineno = q;
      q->endcol = uint8_t(std::clamp(p->endcol - c + dest, 0, int(q->BuffLen)));
    }
    p->begincol = p->endcol = 0;
  }
  w->Colno = dest;
  return true;
}

// Returns false when the split ran out of memory (already reported).
bool NewLineInsert(Pwindesc w, Plinedesc q) {
  Plinedesc p = w->Curline;
  int c = w->Colno;
  LinkAfter(p, q);
  w->Curline = q;
  StepDown(w);
  q->Txt[0] = HardEnd;
  if (p->BuffLen < c) {
    // Nothing moves, but a line marked to its buffer end continues the block past the cursor,
    // so the new line below it is inside the block and marked whole.
    if (beginlineno && p != endlineno && p->begincol != 0 && p->endcol == p->BuffLen) {
      q->begincol = 1;
      q->endcol = uint8_t(q->BuffLen);
    }
    w->Colno = w->Lmargin;
  } else if (!SplitTail(w, p, q, c)) {
    NoMemory();
    return false;
  }
  if (w->AI) EditAutoIndentLine();
  return true;
}

void NewLineTypeover(Pwindesc w, Plinedesc q) {
  Plinedesc left = w->Curline;
  if (!left->Fwdlink)
    LinkAfter(left, q);
  else
    EditDestxtdes(q);
  w->Curline = left->Fwdlink;
  StepDown(w);
  left->Txt[0] = HardEnd;
  int first = FirstCol(left);
  w->Colno = (w->AI && first > 0) ? first : w->Lmargin;
}

// The block ends on p move to its neighbours before p goes away.
void MoveBlockEndsOff(Plinedesc p) {
  if (p == beginlineno && p == endlineno) {
    editoffblock();
    return;
  }
  if (p == beginlineno) {
    Plinedesc n = p->Fwdlink;
    beginlineno = (endlineno && n) ? n : nullptr;
    if (beginlineno) {
      n->begincol = 1;
      // When the block now lies on one line its end column stays where the block ends.
      if (n != endlineno) n->endcol = uint8_t(n->BuffLen);
    }
  }
  if (p == endlineno) {
    Plinedesc b = p->Backlink;
    endlineno = (beginlineno && b) ? b : nullptr;
    if (endlineno) {
      if (b != beginlineno) b->begincol = 1;
      b->endcol = uint8_t(b->BuffLen);
    }
  }
}

void MoveWindowsOff(Plinedesc p) {
  Pwindesc w = Window1;
  if (!w) return;
  do {
    if (w->Topline == p) {
      if (!p->Backlink) {
        --w->Lineno;
        if (w->Curline == p) {
          w->Curline = p->Fwdlink;
          w->Lineno = 1;
        }
        w->Topline = p->Fwdlink;
      } else {
        if (w->Curline == p) {
          w->Curline = p->Backlink;
          w->Lineno = 1;
        }
        w->Topline = p->Backlink;
      }
    } else if (w->Curline == p) {
      if (!p->Fwdlink) {
        w->Curline = p->Backlink;
        --w->Lineno;
      } else {
        w->Curline = p->Fwdlink;
      }
    }
    w = w->Fwdlink;
  } while (w && w != Window1);
}

void PushUndo(Plinedesc p) {
  // The list is no text: its lines carry none of a text's bookkeeping.
  for (uint32_t bit : {linerec::LinkedBit, linerec::HeadBit, linerec::PagebreakBit})
    linerec::SetFlagIn(p->fieldBits, bit, false);
  while (Undolimit != 0 && Undocount >= Undolimit && Undoend) {
    Plinedesc old = Undoend;
    Undoend = old->Backlink;
    if (Undoend)
      Undoend->Fwdlink = nullptr;
    else
      Undostack = nullptr;
    EditDestxtdes(old);
    --Undocount;
  }
  if (Undolimit == 0) {
    EditDestxtdes(p);
    return;
  }
  p->Backlink = nullptr;
  p->Fwdlink = Undostack;
  if (Undostack) Undostack->Backlink = p;
  Undostack = p;
  if (!Undoend) Undoend = p;
  ++Undocount;
}

bool FormFeedAt1(Plinedesc p) { return p->Txt[1] == FormFeed; }

// Lineno := the cursor's distance from Topline + 1, Topline moving down as far as needed to
// keep the cursor inside the window; a cursor line above the top line is shown on the first row.
void RealignWindow(Pwindesc w) {
  int rows = TextRows(w);
  w->Lineno = 1;
  Plinedesc l = w->Topline;
  for (; l && l != w->Curline && w->Lineno < rows; l = l->Fwdlink) ++w->Lineno;
  if (l == w->Curline) return;
  // Not within the window's rows of the top line: below it further down, or above it.
  if (!l || !EditSameText(w->Curline, w->Topline) ||
      EditLineNumber(w->Curline) < EditLineNumber(w->Topline)) {
    w->Topline = w->Curline;
    w->Lineno = 1;
    return;
  }
  w->Topline = w->Curline;
  for (w->Lineno = 1; w->Lineno < rows; ++w->Lineno) w->Topline = w->Topline->Backlink;
}

}  // namespace

bool InsertRoom(Plinedesc p, int col, int n) {
  if (!p || col < 1 || n < 0) return false;
  int last = LastCol(p);
  // What must fit: the moved text, or the columns the caller fills beyond the text.
  int end = col > last ? col + n - 1 : last + n;
  if (end > Maxlinelength) return false;
  int need = col > last ? col + n + 1 : last + n + 1;
  // Only ever grown: a roomy buffer may carry block marks past the text.
  if (need > p->BuffLen && !EditSizeline(p, need)) return false;
  if (col <= last) std::memmove(p->Txt + col + n, p->Txt + col, last - col + 1);
  return true;
}

void ShiftBlockColumns(Plinedesc p, int col, int n, bool fullLine) {
  if (p->begincol + p->endcol == 0) return;
  if (p->begincol != 1 && p->begincol >= col) p->begincol = ClampCol(p, p->begincol + n);
  if (p->endcol >= col) p->endcol = ClampCol(p, p->endcol + n);
  if (fullLine) p->endcol = uint8_t(p->BuffLen);
}

bool EditInsbuf(int n) {
  Plinedesc q = EditMaktxtdes(n);
  if (!q) return false;
  Pwindesc w = Curwin;
  LinkAfter(w->Curline, q);
  w->Curline = q;
  StepDown(w);
  return true;
}

void EditNewLine() {
  Pwindesc w = Curwin;
  EditChangeFlag = true;
  Plinedesc q = EditMaktxtdes(16);
  if (!q) {
    NoMemory();
    EditBackground();
    return;
  }
  if (w->Insertflag == Insert) {
    if (!NewLineInsert(w, q)) {
      EditBackground();
      return;
    }
  } else {
    NewLineTypeover(w, q);
  }
  EditRealign();
  EditBackground();
}

void EditAutoIndentLine() {
  Pwindesc w = Curwin;
  Plinedesc cur = w->Curline;
  Plinedesc above = cur->Backlink;
  int first, last, pfirst = 0, plast;
  int span = TextLenn(cur->Txt, cur->BuffLen, first, last);
  int pspan = above ? TextLenn(above->Txt, above->BuffLen, pfirst, plast) : 0;
  w->Colno = pfirst;
  if (pspan == 0) w->Colno = w->Lmargin;
  if (pspan == 0 || span == 0) {
    EditBackground();
    return;
  }
  // The indented text must still end inside 255 columns.
  w->Colno = std::min(w->Colno, Maxlinelength - span + 1);
  int shift = w->Colno - first;
  int oldLen = cur->BuffLen;
  if (w->Lmargin < w->Colno || last + shift > cur->BuffLen) {
    if (!EditSizeline(cur, last + w->Colno)) {
      NoMemory();
      return;
    }
  }
  std::memmove(cur->Txt + w->Colno, cur->Txt + first, span);
  if (shift > 0) std::memset(cur->Txt + 1, ' ', w->Colno - 1);
  if (shift < 0) std::memset(cur->Txt + w->Colno + span, ' ', cur->BuffLen - (w->Colno + span) + 1);
  if (cur->begincol > 0) {
    // An end column that marks a character keeps marking one. One that marks none stays so:
    // 0 (a begin without an end, or a block that ends before the line) stays 0, and the end
    // of an empty block stays left of its begin.
    if (cur->endcol == oldLen) {
      cur->endcol = uint8_t(cur->BuffLen);
    } else if (cur->endcol != 0) {
      bool marksText = cur != beginlineno || cur->endcol >= cur->begincol;
      cur->endcol = uint8_t(std::clamp(cur->endcol + shift, marksText ? 1 : 0, int(cur->BuffLen)));
    }
    if (cur == beginlineno) cur->begincol = ClampCol(cur, cur->begincol + shift);
  }
  EditBackground();
}

bool EditJoinline() {
  Pwindesc w = Curwin;
  Plinedesc cur = w->Curline;
  Plinedesc n = cur->Fwdlink;
  if (!n) return false;
  int need = LastCol(n) + w->Colno;
  // A joined line holds its text up to column 254; a join that would leave text beyond that
  // is refused rather than drop the rest of the lower line. An empty lower line adds nothing
  // and always joins, even onto a full line.
  if (LastCol(n) > 0 && need > Maxlinelength) {
    EditErrormsg(LineTooLongMsg);
    return false;
  }
  // Only ever grown: the line may have room to spare, and its block marks may reach into it.
  if (need > cur->BuffLen && !EditSizeline(cur, need)) {
    EditErrormsg(NoMemoryMsg);
    return false;
  }
  if (FormFeedAt1(n)) n->Txt[1] = ' ';
  int count = std::min(int(cur->BuffLen), need) - w->Colno;
  if (count > 0) std::memcpy(cur->Txt + w->Colno, n->Txt + 1, count);
  EditUnlinkLines(n, n);
  if (n == beginlineno) {
    beginlineno = cur;
    cur->begincol = ClampCol(cur, n->begincol + w->Colno - 1);
  }
  if (n == endlineno) {
    // 0 stays possible: a block that ended before n's text still ends before it.
    cur->endcol = uint8_t(std::clamp(n->endcol + w->Colno - 1, 0, int(cur->BuffLen)));
    endlineno = cur;
  } else if (n->begincol != 0 && n->endcol != 0) {
    cur->endcol = uint8_t(cur->BuffLen);
  }
  EditDelline(n);
  updstatline = true;
  return true;
}

void EditDelline(Plinedesc p) {
  MoveBlockEndsOff(p);
  MoveWindowsOff(p);
  for (Plinedesc& m : Marker)
    if (m == p) m = nullptr;
  PushUndo(p);
}

// The walk from Topline to Curline is one window high at most: a cursor line further away is
// found by its line number, and the view put right from there.
void EditRealign() { ForEachWindow(RealignWindow); }

void ForEachWindow(void (*f)(Pwindesc)) {
  Pwindesc w = Window1;
  if (!w) return;
  do {
    f(w);
    w = w->Fwdlink;
  } while (w && w != Window1);
}

int64_t EditGenlineno() {
  if (EditEdistat()) return -1;
  int64_t page, line;
  EditPageOf(Curwin->Curline, page, line);
  if (EditEdistat()) return -1;
  if (page != pagenumber || line != Curwin->Clineno) {
    pagenumber = page;
    Curwin->Clineno = line;
    Userstatusline(Curwin);
    updstatline = false;
  }
  return EditLineNumber(Curwin->Curline) - 1;
}
