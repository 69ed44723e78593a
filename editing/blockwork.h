// What block copy, move and delete share: the block's reach, its removal, and the scratch lines
// in which every line's new text is worked out before the text itself changes.
#pragma once

#include <cstdint>

#include "textstore/textstore.h"

namespace blockwork {

constexpr int NoBlockMsg = 26;
constexpr int NotViewableMsg = 27;
constexpr int NoMemoryMsg = 35;
constexpr int LineTooLongMsg = 41;
constexpr uint8_t HardEnd = 1;

// Walking forward from `from` (itself included) would meet `target`: told from the text's
// line numbers, so that setting a block end far from the other costs no walk.
bool Reaches(Plinedesc from, Plinedesc target);
// Clears the marks of first..last (consecutive lines of one text).
void ClearMarksOf(Plinedesc first, Plinedesc last);
// Shows message msg; false, for the caller to return.
bool Refuse(int msg);
// The block goes (its marks and ends) and is hidden.
void RemoveBlock();
// p is one of the lines from first up to, not including, stop.
bool InChain(Plinedesc first, Plinedesc stop, Plinedesc p);

// ---- Scratch lines ------------------------------------------------------------------------
// Room for a full line with a full line's worth put into it: the new text of a line is built
// here first, so that its length can be checked before the line itself changes.
constexpr int WorkCols = 2 * (Maxlinelength + 1);

struct Workline {
  uint8_t Col[WorkCols + 1];  // Col[1..WorkCols], blank beyond the text
};

void LoadLine(Workline& w, Plinedesc p);
int WorkLast(const Workline& w);
// Columns from..from + count - 1 go; the rest closes up.
void TakeOut(Workline& w, int from, int count);
// count characters go in at column at; what stood there moves right.
void PutIn(Workline& w, int at, const uint8_t* s, int count);
// Grows p to hold cols columns. Growing moves no text, so a later refusal needs no undoing;
// the line-end mark is kept, since the line's paragraph does not change with its buffer.
bool Secure(Plinedesc p, int cols);
// p's columns take w's (as many as p's buffer holds).
void Commit(Plinedesc p, const Workline& w);
// Frees the chain of lines in no text that starts at first.
void FreeChain(Plinedesc first);
// The cursor line's text from Colno on goes to q (already made, large enough), starting at
// column front + 1; q is linked in after the cursor line, which ends hard.
void SplitCursorLine(Plinedesc q, int front);

// A block of several lines as it stood before the command: its head (the begin line from
// begincol to its last character), its tail (the end line's columns 1..endcol) and its lines.
struct BlockText {
  Plinedesc b, e;
  uint8_t head[Maxlinelength + 1];
  int headLen;
  uint8_t tail[Maxlinelength + 1];
  int tailLen;
};

void ReadBlockText(BlockText& t);

// What inserting the block's lines at the cursor asks of the cursor line (head from Colno on)
// and of the new line after it (tail, then the cursor line's text from Colno on).
struct Insertion {
  int curCols;  // columns the cursor line needs
  int newCols;  // columns the new line needs
};

Insertion MeasureInsertion(const BlockText& t);
// Puts the head, the chain first..last (may be empty) and the tail in at the cursor, with the
// line q made for the tail, and makes them the block. The old block must be gone from every
// line by then, except the ones passed in.
void InsertBlockText(const BlockText& t, Plinedesc q, Plinedesc first, Plinedesc last);
// The new block from the cursor on the cursor line to column tailLen of q.
void MarkInsertedBlock(Plinedesc q, int tailLen);
// w, the cursor line's new text, gets the n marked characters at column c; the cursor line is
// grown to hold the result. False (reported) when it would pass 255 columns or cannot grow.
bool PutInAtCursor(Workline& w, const uint8_t* s, int n, int c);
// The block becomes the n characters of l from column c.
void MarkOneLineBlock(Plinedesc l, int c, int n);

}  // namespace blockwork
