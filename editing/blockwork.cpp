// The block's reach and removal, and the scratch lines of copy, move and delete.
#include "editing/blockwork.h"

#include <algorithm>
#include <cstring>

#include "editing/blocks.h"
#include "screen/popup.h"
#include "screen/screen.h"

namespace blockwork {

bool Reaches(Plinedesc from, Plinedesc target) {
  if (!from || !target) return false;
  if (from == target) return true;
  return EditSameText(from, target) && EditLineNumber(from) < EditLineNumber(target);
}

void ClearMarksOf(Plinedesc first, Plinedesc last) {
  for (Plinedesc p = first; p; p = p->Fwdlink) {
    p->begincol = p->endcol = 0;
    // Tested after the clearing, so last loses its marks too; a null last clears through to the
    // end of the chain.
    if (p == last) break;
  }
}

bool Refuse(int msg) {
  EditErrormsg(msg);
  return false;
}

void RemoveBlock() {
  editoffblock();
  Blockhide = true;
}

bool InChain(Plinedesc first, Plinedesc stop, Plinedesc p) {
  // A null stop searches to the end of the chain, and first equal to stop is an empty range.
  for (Plinedesc m = first; m && m != stop; m = m->Fwdlink)
    if (m == p) return true;
  return false;
}

void LoadLine(Workline& w, Plinedesc p) {
  // Blanking the whole array first lets WorkLast scan down from WorkCols whatever the length of
  // p's buffer.
  std::memset(w.Col, ' ', sizeof w.Col);
  std::memcpy(w.Col + 1, p->Txt + 1, size_t(p->BuffLen));
}

int WorkLast(const Workline& w) {
  for (int k = WorkCols; k >= 1; --k)
    if (w.Col[k] != ' ') return k;
  return 0;
}

void TakeOut(Workline& w, int from, int count) {
  if (count <= 0) return;
  // With from 3 and count 2, columns 5..WorkCols (WorkCols - 4 characters) move to column 3, and
  // the last two columns become blank.
  int rest = WorkCols - (from + count) + 1;
  if (rest > 0) std::memmove(w.Col + from, w.Col + from + count, size_t(rest));
  std::memset(w.Col + WorkCols - count + 1, ' ', size_t(count));
}

void PutIn(Workline& w, int at, const uint8_t* s, int count) {
  if (count <= 0) return;
  int rest = WorkCols - (at + count) + 1;
  // The tail moves before the copy, which would otherwise overwrite it. Characters pushed past
  // WorkCols are dropped, and at + count - 1 must not exceed WorkCols.
  if (rest > 0) std::memmove(w.Col + at + count, w.Col + at, size_t(rest));
  std::memcpy(w.Col + at, s, size_t(count));
}

bool Secure(Plinedesc p, int cols) {
  if (cols <= p->BuffLen) return true;
  uint8_t mark = p->Txt[0];
  if (!EditSizeline(p, cols)) return false;
  p->Txt[0] = mark;
  return true;
}

void Commit(Plinedesc p, const Workline& w) {
  // Text beyond BuffLen would be cut off here, so the line has to be grown with Secure first.
  // Txt[0], the line-end mark, is not touched.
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

void SplitCursorLine(Plinedesc q, int front) {
  Plinedesc cur = Curwin->Curline;
  int c = Curwin->Colno;
  // Text ending at column 10 with the cursor at 4 moves 7 characters; a cursor past the text moves
  // none.
  int n = std::max(LastCol(cur) - c + 1, 0);
  if (n > 0) {
    std::memcpy(q->Txt + front + 1, cur->Txt + c, size_t(n));
    std::memset(cur->Txt + c, ' ', size_t(n));
  }
  cur->Txt[0] = HardEnd;
  EditLinkLines(cur, q, q);
}

void ReadBlockText(BlockText& t) {
  t.b = beginlineno;
  t.e = endlineno;
  int bc = t.b->begincol;
  // A block that begins beyond its line's text has an empty head, just as an endcol of 0 gives an
  // empty tail.
  t.headLen = std::max(LastCol(t.b) - bc + 1, 0);
  if (t.headLen > 0) std::memcpy(t.head, t.b->Txt + bc, size_t(t.headLen));
  t.tailLen = std::min(int(t.e->endcol), int(t.e->BuffLen));
  if (t.tailLen > 0) std::memcpy(t.tail, t.e->Txt + 1, size_t(t.tailLen));
}

Insertion MeasureInsertion(const BlockText& t) {
  int c = Curwin->Colno;
  int moved = std::max(LastCol(Curwin->Curline) - c + 1, 0);
  // An empty head still asks for column c itself, where the begin mark will stand: at c = 5, a
  // head of 3 needs 7 columns and an empty one 5.
  return Insertion{c + std::max(t.headLen, 1) - 1, t.tailLen + moved};
}

void InsertBlockText(const BlockText& t, Plinedesc q, Plinedesc first, Plinedesc last) {
  Plinedesc cur = Curwin->Curline;
  int c = Curwin->Colno;
  // The split comes first: it carries the old text from column c over to q and blanks those
  // columns, so the head written there later is not carried along.
  SplitCursorLine(q, t.tailLen);
  if (t.tailLen > 0) std::memcpy(q->Txt + 1, t.tail, size_t(t.tailLen));
  if (t.headLen > 0) std::memcpy(cur->Txt + c, t.head, size_t(t.headLen));
  EditColumn1Changed(q);
  EditColumn1Changed(cur);
  // q already follows the cursor line, so linking the chain after cur gives the order cur,
  // first..last, q.
  if (first) EditLinkLines(cur, first, last);
}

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

bool PutInAtCursor(Workline& w, const uint8_t* s, int n, int c) {
  PutIn(w, c, s, n);
  // Inserted text may end in blanks, which WorkLast does not count, yet the marks must cover them:
  // "ab" and two blanks at column 10 of an empty line need 13 columns, not 11.
  int need = std::max(WorkLast(w), c + n - 1);
  if (need > Maxlinelength) return Refuse(LineTooLongMsg);
  if (!Secure(Curwin->Curline, need)) return Refuse(NoMemoryMsg);
  return true;
}

void MarkOneLineBlock(Plinedesc l, int c, int n) {
  // The old block goes before its ends are overwritten; this also hides the block, hence the reset
  // of Blockhide at the end.
  RemoveBlock();
  beginlineno = endlineno = l;
  l->begincol = uint8_t(c);
  l->endcol = uint8_t(c + n - 1);
  Blockhide = false;
}

}  // namespace blockwork
