// Block ends, the jumps to them, and block copy, move and delete.
//
// Copy, move and delete first work out every line's new text in scratch lines and secure every
// record and every buffer they will need; only then do they touch the text. So a refusal
// ("Line too long", "No more memory available") always leaves the text, the block and the undo
// list as they were. While they rearrange lines, painting is off (Intrflag); they switch it on
// again before their final repaint, and a message switches it on by itself.
#include "editing/blocks.h"

#include <algorithm>
#include <cstring>

#include "commandloop/spine.h"
#include "editing/movement.h"
#include "files/files.h"
#include "files/windows.h"
#include "screen/popup.h"
#include "screen/screen.h"
#include "screen/status.h"
#include "textstore/textstore.h"

namespace {

constexpr int NoBlockMsg = 26;
constexpr int NotViewableMsg = 27;
constexpr int NoMemoryMsg = 35;
constexpr int LineTooLongMsg = 41;
constexpr uint8_t HardEnd = 1;

// Walking forward from `from` (itself included) would meet `target`: told from the text's
// line numbers, so that setting a block end far from the other costs no walk.
bool Reaches(Plinedesc from, Plinedesc target) {
  if (!from || !target) return false;
  if (from == target) return true;
  return EditSameText(from, target) && EditLineNumber(from) < EditLineNumber(target);
}

bool ReachesBack(Plinedesc from, Plinedesc target) { return Reaches(target, from); }

// Clears the marks of first..last (consecutive lines of one text).
void ClearMarksOf(Plinedesc first, Plinedesc last) {
  for (Plinedesc p = first; p; p = p->Fwdlink) {
    p->begincol = p->endcol = 0;
    if (p == last) break;
  }
}

bool InCurrentText(Plinedesc p) { return EditSameText(Curwin->Curline, p); }


bool Refuse(int msg) {
  EditErrormsg(msg);
  return false;
}

void RemoveBlock() {
  editoffblock();
  Blockhide = true;
}

// The window whose text holds the block's line p becomes the current one; false (reported)
// when no window shows it.
bool ShowWindowOf(Plinedesc p) {
  Pwindesc w = FindWindow(p);
  if (!w) return Refuse(NotViewableMsg);
  if (w != Curwin) togglewindow();
  return true;
}

// After copy, move and delete: the other window may have lost the block or its text.
void RepaintWindows() {
  EditRealign();
  EditRepaintAll();
}

// Takes the cursor back along its text to `target`, the view following it line by line while
// the cursor is on the first row.
void CursorBackTo(Plinedesc target) {
  Pwindesc w = Curwin;
  while (w->Curline != target && w->Curline->Backlink) {
    w->Curline = w->Curline->Backlink;
    if (w->Lineno > 1)
      --w->Lineno;
    else
      w->Topline = w->Curline;
  }
}

// ---- Scratch lines ------------------------------------------------------------------------
// Room for a full line with a full line's worth put into it: the new text of a line is built
// here first, so that its length can be checked before the line itself changes.
constexpr int WorkCols = 2 * (Maxlinelength + 1);

struct Workline {
  uint8_t Col[WorkCols + 1];  // Col[1..WorkCols], blank beyond the text
};

void LoadLine(Workline& w, Plinedesc p) {
  std::memset(w.Col, ' ', sizeof w.Col);
  std::memcpy(w.Col + 1, p->Txt + 1, size_t(p->BuffLen));
}

int WorkLast(const Workline& w) {
  for (int k = WorkCols; k >= 1; --k)
    if (w.Col[k] != ' ') return k;
  return 0;
}

// Columns from..from + count - 1 go; the rest closes up.
void TakeOut(Workline& w, int from, int count) {
  if (count <= 0) return;
  int rest = WorkCols - (from + count) + 1;
  if (rest > 0) std::memmove(w.Col + from, w.Col + from + count, size_t(rest));
  std::memset(w.Col + WorkCols - count + 1, ' ', size_t(count));
}

// count characters go in at column at; what stood there moves right.
void PutIn(Workline& w, int at, const uint8_t* s, int count) {
  if (count <= 0) return;
  int rest = WorkCols - (at + count) + 1;
  if (rest > 0) std::memmove(w.Col + at + count, w.Col + at, size_t(rest));
  std::memcpy(w.Col + at, s, size_t(count));
}

// Grows p to hold cols columns. Growing moves no text, so a later refusal needs no undoing;
// the line-end mark is kept, since the line's paragraph does not change with its buffer.
bool Secure(Plinedesc p, int cols) {
  if (cols <= p->BuffLen) return true;
  uint8_t mark = p->Txt[0];
  if (!EditSizeline(p, cols)) return false;
  p->Txt[0] = mark;
  return true;
}

void Commit(Plinedesc p, const Workline& w) {
  std::memcpy(p->Txt + 1, w.Col + 1, size_t(p->BuffLen));
  EditColumn1Changed(p);
}

void FreeChain(Plinedesc first) {
  while (first) {
    Plinedesc next = first->Fwdlink;
    EditDestxtdes(first);
    first = next;
  }
}

void LinkAfter(Plinedesc p, Plinedesc first, Plinedesc last) { EditLinkLines(p, first, last); }

// The cursor line's text from Colno on goes to q (already made, large enough), starting at
// column front + 1; q is linked in after the cursor line, which ends hard.
void SplitCursorLine(Plinedesc q, int front) {
  Plinedesc cur = Curwin->Curline;
  int c = Curwin->Colno;
  int n = std::max(LastCol(cur) - c + 1, 0);
  if (n > 0) {
    std::memcpy(q->Txt + front + 1, cur->Txt + c, size_t(n));
    std::memset(cur->Txt + c, ' ', size_t(n));
  }
  cur->Txt[0] = HardEnd;
  LinkAfter(cur, q, q);
}

// A block of several lines as it stood before the command: its head (the begin line from
// begincol to its last character), its tail (the end line's columns 1..endcol) and its lines.
struct BlockText {
  Plinedesc b, e;
  uint8_t head[Maxlinelength + 1];
  int headLen;
  uint8_t tail[Maxlinelength + 1];
  int tailLen;
};

void ReadBlockText(BlockText& t) {
  t.b = beginlineno;
  t.e = endlineno;
  int bc = t.b->begincol;
  t.headLen = std::max(LastCol(t.b) - bc + 1, 0);
  if (t.headLen > 0) std::memcpy(t.head, t.b->Txt + bc, size_t(t.headLen));
  t.tailLen = std::min(int(t.e->endcol), int(t.e->BuffLen));
  if (t.tailLen > 0) std::memcpy(t.tail, t.e->Txt + 1, size_t(t.tailLen));
}

// What inserting the block's lines at the cursor asks of the cursor line (head from Colno on)
// and of the new line after it (tail, then the cursor line's text from Colno on).
struct Insertion {
  int curCols;  // columns the cursor line needs
  int newCols;  // columns the new line needs
};

Insertion MeasureInsertion(const BlockText& t) {
  int c = Curwin->Colno;
  int moved = std::max(LastCol(Curwin->Curline) - c + 1, 0);
  return Insertion{c + std::max(t.headLen, 1) - 1, t.tailLen + moved};
}

// Puts the head, the chain first..last (may be empty) and the tail in at the cursor, with the
// line q made for the tail, and makes them the block. The old block must be gone from every
// line by then, except the ones passed in.
void InsertBlockText(const BlockText& t, Plinedesc q, Plinedesc first, Plinedesc last) {
  Plinedesc cur = Curwin->Curline;
  int c = Curwin->Colno;
  SplitCursorLine(q, t.tailLen);
  if (t.tailLen > 0) std::memcpy(q->Txt + 1, t.tail, size_t(t.tailLen));
  if (t.headLen > 0) std::memcpy(cur->Txt + c, t.head, size_t(t.headLen));
  EditColumn1Changed(q);
  EditColumn1Changed(cur);
  if (first) LinkAfter(cur, first, last);
}

// The new block from the cursor on the cursor line to column tailLen of q.
void MarkInsertedBlock(Plinedesc q, int tailLen) {
  Plinedesc cur = Curwin->Curline;
  beginlineno = cur;
  cur->begincol = uint8_t(Curwin->Colno);
  cur->endcol = uint8_t(cur->BuffLen);
  endlineno = q;
  q->begincol = 1;
  q->endcol = uint8_t(tailLen);
  EditMarkblock();
  EditBlockBegin(cur, Curwin->Colno);
}

// w, the cursor line's new text, gets the n marked characters at column c; the cursor line is
// grown to hold the result. False (reported) when it would pass 255 columns or cannot grow.
bool PutInAtCursor(Workline& w, const uint8_t* s, int n, int c) {
  PutIn(w, c, s, n);
  int need = std::max(WorkLast(w), c + n - 1);
  if (need > Maxlinelength) return Refuse(LineTooLongMsg);
  if (!Secure(Curwin->Curline, need)) return Refuse(NoMemoryMsg);
  return true;
}

void MarkOneLineBlock(Plinedesc l, int c, int n) {
  RemoveBlock();
  beginlineno = endlineno = l;
  l->begincol = uint8_t(c);
  l->endcol = uint8_t(c + n - 1);
  Blockhide = false;
}

// ---- Copy ---------------------------------------------------------------------------------

bool CopyOneLine() {
  Plinedesc src = beginlineno;
  int b = src->begincol, n = std::min(int(src->endcol), int(src->BuffLen)) - b + 1;
  uint8_t taken[Maxlinelength + 1];
  std::memcpy(taken, src->Txt + b, size_t(n));
  Plinedesc cur = Curwin->Curline;
  int c = Curwin->Colno;
  Workline w;
  LoadLine(w, cur);
  if (!PutInAtCursor(w, taken, n, c)) return false;
  Commit(cur, w);
  MarkOneLineBlock(cur, c, n);
  return true;
}

// Duplicates of the lines strictly between b and e, whole buffers and line-end marks, chained
// in order; false (nothing kept) when memory runs short.
bool DuplicateMiddle(Plinedesc b, Plinedesc e, Plinedesc& first, Plinedesc& last) {
  first = last = nullptr;
  for (Plinedesc m = b->Fwdlink; m != e; m = m->Fwdlink) {
    Plinedesc d = EditMaktxtdes(m->BuffLen);
    if (!d) {
      FreeChain(first);
      first = last = nullptr;
      return false;
    }
    std::memcpy(d->Txt, m->Txt, size_t(m->BuffLen) + 1);
    d->Backlink = last;
    d->Fwdlink = nullptr;
    if (last)
      last->Fwdlink = d;
    else
      first = d;
    last = d;
  }
  return true;
}

bool CopyLines() {
  if (WayInblock(Curwin->Curline)) return false;
  if (!Reaches(beginlineno, endlineno)) return Refuse(NoBlockMsg);
  BlockText t;
  ReadBlockText(t);
  Insertion need = MeasureInsertion(t);
  if (need.curCols > Maxlinelength || need.newCols > Maxlinelength)
    return Refuse(LineTooLongMsg);
  Plinedesc first, last;
  if (!DuplicateMiddle(t.b, t.e, first, last)) return Refuse(NoMemoryMsg);
  Plinedesc q = EditMaktxtdes(need.newCols);
  if (!q || !Secure(Curwin->Curline, need.curCols)) {
    if (q) EditDestxtdes(q);
    FreeChain(first);
    return Refuse(NoMemoryMsg);
  }
  InsertBlockText(t, q, first, last);
  RemoveBlock();
  MarkInsertedBlock(q, t.tailLen);
  return true;
}

// ---- Move ---------------------------------------------------------------------------------

bool MoveOneLine() {
  Plinedesc src = beginlineno, cur = Curwin->Curline;
  int b = src->begincol, e = std::min(int(src->endcol), int(src->BuffLen)), n = e - b + 1;
  int c = Curwin->Colno;
  // Inside its own block the text has nowhere to go.
  if (cur == src && c > b && c <= e) return false;
  uint8_t taken[Maxlinelength + 1];
  std::memcpy(taken, src->Txt + b, size_t(n));
  Workline s, w;
  LoadLine(s, src);
  TakeOut(s, b, n);
  if (cur == src) {
    if (c > e) c -= n;
    w = s;
  } else {
    LoadLine(w, cur);
  }
  if (!PutInAtCursor(w, taken, n, c)) return false;
  if (cur != src) Commit(src, s);
  Commit(cur, w);
  Curwin->Colno = c;
  MarkOneLineBlock(cur, c, n);
  EditBlockBegin(cur, c);
  return true;
}

// The cursor on the end line after the block: what stands between the block and the cursor
// goes in front of the block, which gives the same text as moving the block to the cursor.
bool MoveAroundEnd() {
  Plinedesc b = beginlineno, e = endlineno;
  int bc = b->begincol, ec = e->endcol, c = Curwin->Colno;
  int count = c - 1 - ec;
  Workline E, B;
  LoadLine(E, e);
  uint8_t between[Maxlinelength + 1];
  std::memcpy(between, E.Col + ec + 1, size_t(count));
  TakeOut(E, ec + 1, count);
  LoadLine(B, b);
  PutIn(B, bc, between, count);
  int need = std::max(WorkLast(B), bc + count);
  if (need > Maxlinelength) return Refuse(LineTooLongMsg);
  if (!Secure(b, need)) return Refuse(NoMemoryMsg);
  Commit(b, B);
  Commit(e, E);
  b->begincol = uint8_t(bc + count);
  b->endcol = uint8_t(b->BuffLen);
  CursorBackTo(b);
  Curwin->Colno = bc + count;
  return true;
}

// The cursor on the begin line before the block: what stands between the cursor and the block
// goes after the block's end.
bool MoveAroundBegin() {
  Plinedesc b = beginlineno, e = endlineno;
  int bc = b->begincol, ec = e->endcol, c = Curwin->Colno;
  int count = bc - c;
  Workline B, E;
  LoadLine(B, b);
  uint8_t between[Maxlinelength + 1];
  std::memcpy(between, B.Col + c, size_t(count));
  TakeOut(B, c, count);
  LoadLine(E, e);
  PutIn(E, ec + 1, between, count);
  int need = std::max(WorkLast(E), ec);
  if (need > Maxlinelength) return Refuse(LineTooLongMsg);
  if (!Secure(e, need)) return Refuse(NoMemoryMsg);
  Commit(b, B);
  Commit(e, E);
  b->begincol = uint8_t(c);
  b->endcol = uint8_t(b->BuffLen);
  EditRealign();
  EditMarkblock();
  EditBlockBegin(Curwin->Curline, c);
  updstatline = true;
  return true;
}

bool InChain(Plinedesc first, Plinedesc stop, Plinedesc p) {
  for (Plinedesc m = first; m && m != stop; m = m->Fwdlink)
    if (m == p) return true;
  return false;
}

// A line between the ends counts even when its marks were lost: moving the block onto it would
// link the block into itself. The walk costs no more than marking the moved block does.
bool CursorInsideLines() {
  Plinedesc cur = Curwin->Curline;
  int c = Curwin->Colno;
  if (cur == beginlineno) return c >= beginlineno->begincol;
  if (cur == endlineno) return c <= endlineno->endcol;
  return WayInblock(cur) || InChain(beginlineno->Fwdlink, endlineno, cur);
}

void ForEachWindow(void (*f)(Pwindesc)) {
  Pwindesc w = Window1;
  if (!w) return;
  do {
    f(w);
    w = w->Fwdlink;
  } while (w && w != Window1);
}

// Topline again from Curline and the cursor row, fewer rows at the start of the text.
void RederiveTopline(Pwindesc w) {
  Plinedesc t = w->Curline;
  for (int i = 1; i < w->Lineno && t->Backlink; ++i) t = t->Backlink;
  w->Topline = t;
}

// The cursor anywhere but on the block's lines: the text around the block joins on its begin
// line, the lines inside move as they are, and the end line goes to the undo list whole.
bool MoveElsewhere() {
  if (!Reaches(beginlineno, endlineno)) return Refuse(NoBlockMsg);
  BlockText t;
  ReadBlockText(t);
  Plinedesc b = t.b, e = t.e;
  int bc = b->begincol;
  Workline J;
  LoadLine(J, b);
  std::memset(J.Col + bc, ' ', size_t(WorkCols - bc + 1));
  int afterLen = std::max(LastCol(e) - t.tailLen, 0);
  if (afterLen > 0) std::memcpy(J.Col + bc, e->Txt + t.tailLen + 1, size_t(afterLen));
  Insertion need = MeasureInsertion(t);
  if (WorkLast(J) > Maxlinelength || need.curCols > Maxlinelength ||
      need.newCols > Maxlinelength)
    return Refuse(LineTooLongMsg);
  Plinedesc q = EditMaktxtdes(need.newCols);
  if (!q || !Secure(b, WorkLast(J)) || !Secure(Curwin->Curline, need.curCols)) {
    if (q) EditDestxtdes(q);
    return Refuse(NoMemoryMsg);
  }
  Plinedesc first = b->Fwdlink != e ? b->Fwdlink : nullptr;
  Plinedesc last = first ? e->Backlink : nullptr;
  // Cursors on the lines that leave this text stay with the text that remains. One on a middle
  // line goes to the joined line; one on the end line goes where the cursor of a removed line
  // goes: to the line after it, or to the one before it (the joined line) at the text's end.
  // The end line's own links still lead into the moved lines, so this is done here, before it
  // is handed over.
  Pwindesc w = Window1;
  do {
    if (w != Curwin && w->Curline == e) {
      if (e->Fwdlink) {
        w->Curline = e->Fwdlink;
      } else {
        w->Curline = b;
        if (w->Lineno > 1) --w->Lineno;
      }
    } else if (w != Curwin && InChain(first, e, w->Curline)) {
      w->Curline = b;
    }
    w = w->Fwdlink;
  } while (w != Window1);
  EditUnlinkLines(first ? first : e, e);
  if (first) {
    first->Backlink = nullptr;
    last->Fwdlink = nullptr;
  }
  Commit(b, J);
  b->Txt[0] = e->Txt[0];  // the joined line ends where the end line ended
  beginlineno = endlineno = nullptr;
  e->Backlink = b;  // its neighbour in the text that remains, where a view on it goes
  EditDelline(e);
  InsertBlockText(t, q, first, last);
  // Every view back in its own text.
  ForEachWindow(RederiveTopline);
  // The joined line and the moved lines are the ones left marked.
  if (first) ClearMarksOf(first, last);
  beginlineno = endlineno = b;
  RemoveBlock();
  EditRealign();
  MarkInsertedBlock(q, t.tailLen);
  return true;
}

bool MoveLines() {
  if (CursorInsideLines()) return false;
  if (Curwin->Curline == endlineno) return MoveAroundEnd();
  if (Curwin->Curline == beginlineno) return MoveAroundBegin();
  return MoveElsewhere();
}

// ---- Delete -------------------------------------------------------------------------------

bool DeleteOneLine() {
  Plinedesc l = beginlineno;
  int b = l->begincol, e = std::min(int(l->endcol), int(l->BuffLen));
  Workline w;
  LoadLine(w, l);
  TakeOut(w, b, e - b + 1);
  Commit(l, w);
  RemoveBlock();
  return true;
}

void Unlink(Plinedesc p) { EditUnlinkLines(p, p); }

// Where the cursor goes when its line went with the block: the line above the block, at the
// top of the window, or the joined begin line when the block began on the first line.
void CursorAboveBlock(Plinedesc b) {
  Pwindesc w = Curwin;
  w->Curline = w->Topline = b->Backlink ? b->Backlink : b;
  w->Lineno = 1;
  w->Colno = w->Lmargin;
}

bool DeleteLines() {
  Plinedesc b = beginlineno, e = endlineno;
  if (!Reaches(b, e)) return Refuse(NoBlockMsg);
  int bc = b->begincol, ec = std::min(int(e->endcol), int(e->BuffLen));
  Workline J;
  LoadLine(J, b);
  std::memset(J.Col + bc, ' ', size_t(WorkCols - bc + 1));
  int afterLen = std::max(LastCol(e) - ec, 0);
  if (afterLen > 0) std::memcpy(J.Col + bc, e->Txt + ec + 1, size_t(afterLen));
  int need = WorkLast(J);
  if (need > Maxlinelength) return Refuse(LineTooLongMsg);
  if (!Secure(b, need)) return Refuse(NoMemoryMsg);
  bool twoLines = b->Fwdlink == e;
  Plinedesc cur = Curwin->Curline;
  bool cursorGoes = cur == e || InChain(b->Fwdlink, e, cur);
  Commit(b, J);
  beginlineno = endlineno = nullptr;
  while (b->Fwdlink != e) {
    Plinedesc m = b->Fwdlink;
    Unlink(m);
    EditDelline(m);
  }
  if (cur == e) Curwin->Curline = b;
  Unlink(e);
  EditDelline(e);
  if (cursorGoes) {
    if (twoLines)
      Curwin->Curline = b;
    else
      CursorAboveBlock(b);
  }
  updstatline = true;
  beginlineno = endlineno = b;  // the joined line is the only one left marked
  RemoveBlock();
  return true;
}

}  // namespace

bool EditBlockDefined() {
  return beginlineno && endlineno && beginlineno->begincol != 0 && beginlineno->endcol != 0 &&
         beginlineno->endcol >= beginlineno->begincol;
}

bool WayInblock(Plinedesc L) {
  return L && L->begincol != 0 && L->endcol != 0 && L != beginlineno && L != endlineno;
}

// 1. An unset end, or one that is not below L (left of Col on L itself), drops the block;
//    otherwise the lines above L lose their marks.
// 2. L's begincol := Col, lowered to its BuffLen; endcol 0 without an end, BuffLen with an end
//    on another line (whose begincol becomes 1).
// 3. The end reachable from L: the block is complete and its middle lines are marked.
void EditBlockBegin(Plinedesc L, int Col) {
  if (!endlineno || (L == endlineno && endlineno->endcol < Col) || !Reaches(L, endlineno)) {
    RemoveBlock();
  } else if (beginlineno && L->Backlink && Reaches(beginlineno, L->Backlink)) {
    // Only the block's lines are marked: above L, those from the old begin on.
    ClearMarksOf(beginlineno, L->Backlink);
  }
  L->begincol = uint8_t(std::clamp(Col, 1, int(L->BuffLen)));
  if (!endlineno) {
    L->endcol = 0;
  } else if (endlineno != L) {
    L->endcol = uint8_t(L->BuffLen);
    endlineno->begincol = 1;
  }
  beginlineno = L;
  if (endlineno && Reaches(L, endlineno)) {
    Blockhide = false;
    EditMarkblock();
  } else {
    endlineno = nullptr;
    Blockhide = true;
  }
  EditUpdwindow(Curwin);
}

void EditBlockEnd(Plinedesc L, int Col) {
  if (!beginlineno || !ReachesBack(L, beginlineno)) RemoveBlock();
  // Only the block's lines are marked: below L, those down to the old end.
  if (endlineno && L->Fwdlink && Reaches(L->Fwdlink, endlineno)) ClearMarksOf(L->Fwdlink, endlineno);
  L->endcol = uint8_t(std::clamp(Col - 1, 0, int(L->BuffLen)));
  if (!beginlineno) {
    L->begincol = 0;
  } else if (beginlineno != L) {
    L->begincol = 1;
    beginlineno->endcol = uint8_t(beginlineno->BuffLen);
  }
  endlineno = L;
  if (!beginlineno) {
    Blockhide = true;
    return;
  }
  if (Reaches(beginlineno, L)) {
    Blockhide = false;
    EditMarkblock();
  } else {
    endlineno = nullptr;
    Blockhide = true;
  }
  EditUpdwindow(Curwin);
}

void EditBlockBeginCommand() {
  bool hadEnd = endlineno != nullptr;
  EditBlockBegin(Curwin->Curline, Curwin->Colno);
  if (!hadEnd) EditBlockEnd(Curwin->Curline, Curwin->Colno + 1);
}

void EditBlockEndCommand() {
  if (!beginlineno && Curwin->Colno > 1) EditBlockBegin(Curwin->Curline, Curwin->Colno - 1);
  EditBlockEnd(Curwin->Curline, Curwin->Colno);
}

void EditBlockHide() { RemoveBlock(); }

void EditTopBlock() {
  if (!beginlineno || !endlineno) {
    EditErrormsg(NoBlockMsg);
    return;
  }
  if (!ShowWindowOf(beginlineno)) return;
  Curwin->Topline = Curwin->Curline = beginlineno;
  Curwin->Lineno = 1;
  Curwin->Colno = std::max(int(beginlineno->begincol), 1);
  EditBackground();
  updstatline = true;
}

void EditBottomBlock() {
  if (!beginlineno || !endlineno) {
    EditErrormsg(NoBlockMsg);
    return;
  }
  if (!ShowWindowOf(endlineno)) return;
  Curwin->Curline = endlineno;
  Curwin->Colno = std::max(int(endlineno->endcol), 1);
  EditAlignLast();
  updstatline = true;
}

bool EditInsertLine() {
  EditChangeFlag = true;
  Plinedesc cur = Curwin->Curline;
  Plinedesc q = EditMaktxtdes(std::max(LastCol(cur) - Curwin->Colno + 1, 0));
  if (!q) return Refuse(NoMemoryMsg);
  SplitCursorLine(q, 0);
  EditRealign();
  EditBackground();
  return true;
}

void EditBlockCopy() {
  if (!EditBlockDefined()) {
    EditErrormsg(NoBlockMsg);
    return;
  }
  EditChangeFlag = true;
  Intrflag = Nointrpt;
  bool done = beginlineno == endlineno ? CopyOneLine() : CopyLines();
  Intrflag = Intrpt;
  if (done) RepaintWindows();
}

void EditBlockMove() {
  if (!EditBlockDefined()) {
    EditErrormsg(NoBlockMsg);
    return;
  }
  if (Curwin->Curline == endlineno && Curwin->Colno == endlineno->endcol + 1) {
    CursorBackTo(beginlineno);
    Curwin->Colno = beginlineno->begincol;
    EditRealign();
    EditBackground();
    return;
  }
  if (!InCurrentText(beginlineno)) SaveChangeFlag = true;
  EditChangeFlag = true;
  Intrflag = Nointrpt;
  bool done = beginlineno == endlineno ? MoveOneLine() : MoveLines();
  Intrflag = Intrpt;
  if (done) RepaintWindows();
}

void EditBlockDelete() {
  if (!EditBlockDefined()) {
    EditErrormsg(NoBlockMsg);
    return;
  }
  EditChangeFlag = true;
  if (!InCurrentText(beginlineno)) SaveChangeFlag = true;
  Intrflag = Nointrpt;
  bool done = beginlineno == endlineno ? DeleteOneLine() : DeleteLines();
  Intrflag = Intrpt;
  if (done) RepaintWindows();
}
