// Inside the text store: the chunks that keep each text's counts, and the tree that orders them.
//
// A chunk is a run of consecutive lines of one text, known by its first line (the head, which
// carries the Head bit). It counts its lines and its page breaks. The chunks of a text form a
// tree in text order (a treap: random priorities keep it balanced), each node also holding the
// sums of its subtree, so that the lines and page breaks before a chunk, the chunk that holds
// line n and the ends of the text are found in a few steps. Chunks are numbered; 0 is none.
// The head lines are found again through a hash table from head record to chunk.
#pragma once
#include <cstdint>
#include <vector>

#include "textstore/textstore.h"

struct LineChunk {
  uint32_t head;              // record slot of the first line
  uint32_t lines, breaks;     // lines, and lines with a form feed in column 1
  uint32_t parent, left, right;
  uint32_t priority;
  uint32_t sumLines, sumBreaks;  // over the subtree
};

extern std::vector<LineChunk> Chunks;  // [0] unused

// A new chunk in no tree, its head line registered (the Head bit is the caller's).
uint32_t ChunkNew(Plinedesc head, uint32_t lines, uint32_t breaks);
// Out of its tree and the register; the number is free again.
void ChunkDrop(uint32_t c);
// The chunk whose head is p; 0 when p heads none.
uint32_t ChunkHeadedBy(Plinedesc p);
// Another line heads c now.
void ChunkRehead(uint32_t c, Plinedesc head);
// After c's own counts changed: the sums of c and every node above it.
void ChunkPullUp(uint32_t c);
// The same, put off until anything else asks the tree or another chunk changes, so that lines
// added to one chunk one by one cost no walk up the tree each.
extern uint32_t ChunkPending;  // the chunk whose ancestors' sums are put off; 0 = none
void ChunkTouchOther(uint32_t c);
inline void ChunkTouch(uint32_t c) {
  if (ChunkPending != c) ChunkTouchOther(c);
}
// Lines in the text of the tree that holds c.
uint32_t ChunkTextLines(uint32_t c);
// Every sum up to date, for code that reads the nodes themselves (the checks).
void ChunkFlush();
// b (in no tree) goes right after a in a's tree.
void ChunkInsertAfter(uint32_t a, uint32_t b);
uint32_t ChunkRoot(uint32_t c);
uint32_t ChunkFirst(uint32_t root);
uint32_t ChunkLast(uint32_t root);
uint32_t ChunkNext(uint32_t c);
uint32_t ChunkPrev(uint32_t c);
// Lines and page breaks in the chunks before c.
uint32_t ChunkLinesBefore(uint32_t c);
uint32_t ChunkBreaksBefore(uint32_t c);
// The chunk holding line n (1-based) of root's text, and n's place in it.
uint32_t ChunkSelect(uint32_t root, uint32_t n, uint32_t& pos);
// The nearest chunk before c that holds a page break; 0 when none does.
uint32_t ChunkPrevWithBreaks(uint32_t c);
void ResetChunks();
// How many chunk numbers are in use (for the checks).
size_t ChunksInUse();
