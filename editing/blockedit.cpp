// Block copy, move and delete.
//
// Copy, move and delete first work out every line's new text in scratch lines and secure every
// record and every buffer they will need; only then do they touch the text. So a refusal
// ("Line too long", "No more memory available") always leaves the text, the block and the undo
// list as they were. While they rearrange lines, painting is off (Intrflag); they switch it on
// again before their final repaint, and a message switches it on by itself.
#include <algorithm>
#include <cstring>

#include "commandloop/spine.h"
#include "editing/blocks.h"
#include "editing/blockwork.h"
#include "files/windows.h"
#include "screen/popup.h"
#include "screen/screen.h"
#include "screen/status.h"
#include "textstore/textstore.h"

using namespace blockwork;

namespace {

bool InCurrentText(Plinedesc p) { return EditSameText(Curwin->Curline, p); }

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

// A line between the ends counts even when its marks were lost: moving the block onto it would
// link the block into itself. The walk costs no more than marking the moved block does.
bool CursorInsideLines() {
  Plinedesc cur = Curwin->Curline;
  int c = Curwin->Colno;
  if (cur == beginlineno) return c >= beginlineno->begincol;
  if (cur == endlineno) return c <= endlineno->endcol;
  return WayInblock(cur) || InChain(beginlineno->Fwdlink, endlineno, cur);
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
