// The chunk table, the register of head lines, and the treap that orders each text's chunks.
#include "textstore/linechunks.h"

#include <utility>

// Chunks live in one shared vector and point to each other by index, with 0 meaning none; ChunkNew
// may move that vector, so no reference into it may be held across the call. A new chunk stands
// alone until ChunkInsertAfter hangs it in a tree, and ChunkDrop takes it out and recycles its
// number. Callers change a chunk's own counts first and then call ChunkPullUp or ChunkTouch. The
// latter leaves sums out of date until Flush, which the functions that answer from sums run first.
std::vector<LineChunk> Chunks(1);
uint32_t ChunkPending = 0;

namespace {
std::vector<uint32_t> FreeChunks;
// Must not be 0, since the shifts and xors would then give 0 for good.
uint32_t Seed = 0x2545F491;

uint32_t NextPriority() {
  Seed ^= Seed << 13;
  Seed ^= Seed >> 17;
  Seed ^= Seed << 5;
  return Seed;
}

// ---- The register: head record slot -> chunk, open addressing with linear probing ----------
// Entries are (slot << 32 | chunk); 0 is an empty place (record slot 0 is never a line).
std::vector<uint64_t> Heads;
size_t HeadCount = 0;

size_t HomeOf(uint32_t slot) { return (uint64_t(slot) * 0x9E3779B97F4A7C15ull) >> 20; }

void HeadsGrow();

// No search for an existing entry is made, so the slot must not be registered already.
void HeadsPut(uint32_t slot, uint32_t c) {
  // At most half the places are ever filled, so probing always meets a 0. With 64 places, the 33rd
  // entry doubles the table first.
  if ((HeadCount + 1) * 2 > Heads.size()) HeadsGrow();
  size_t mask = Heads.size() - 1;
  size_t i = HomeOf(slot) & mask;
  while (Heads[i] != 0) i = (i + 1) & mask;
  Heads[i] = uint64_t(slot) << 32 | c;
  ++HeadCount;
}

void HeadsGrow() {
  std::vector<uint64_t> old;
  old.swap(Heads);
  // The size stays a power of two, which the masks need.
  Heads.assign(old.empty() ? 64 : old.size() * 2, 0);
  HeadCount = 0;
  for (uint64_t e : old)
    if (e) HeadsPut(uint32_t(e >> 32), uint32_t(e));
}

size_t HeadsFind(uint32_t slot) {
  // With no places the mask would wrap round to the largest size_t.
  if (Heads.empty()) return SIZE_MAX;
  size_t mask = Heads.size() - 1;
  for (size_t i = HomeOf(slot) & mask; Heads[i] != 0; i = (i + 1) & mask)
    if (uint32_t(Heads[i] >> 32) == slot) return i;
  return SIZE_MAX;
}

// Removal shifts the entries after the hole back, so that no probe sequence is broken.
void HeadsErase(uint32_t slot) {
  size_t i = HeadsFind(slot);
  if (i == SIZE_MAX) return;
  size_t mask = Heads.size() - 1;
  for (size_t j = (i + 1) & mask; Heads[j] != 0; j = (j + 1) & mask) {
    // With places 0..7, a hole at 6 and an entry at 1: home 7 stays, because its probe starts past
    // the hole; home 5 moves to 6, since a 0 there would end its search too early.
    size_t home = HomeOf(uint32_t(Heads[j] >> 32)) & mask;
    // Heads[j] may move into the hole when its home does not lie in (i, j].
    bool between = i <= j ? (i < home && home <= j) : (i < home || home <= j);
    if (!between) {
      Heads[i] = Heads[j];
      i = j;
    }
  }
  Heads[i] = 0;
  --HeadCount;
}

// ---- The treap ------------------------------------------------------------------------------
LineChunk& N(uint32_t c) { return Chunks[c]; }

void PullPath(uint32_t c);
void Flush() {
  if (!ChunkPending) return;
  uint32_t c = ChunkPending;
  ChunkPending = 0;
  PullPath(c);
}
uint32_t SumL(uint32_t c) { return c ? Chunks[c].sumLines : 0; }
uint32_t SumB(uint32_t c) { return c ? Chunks[c].sumBreaks : 0; }

void Pull(uint32_t c) {
  LineChunk& k = N(c);
  k.sumLines = k.lines + SumL(k.left) + SumL(k.right);
  k.sumBreaks = k.breaks + SumB(k.left) + SumB(k.right);
}

// x takes its parent's place; the parent becomes x's child.
void Rotate(uint32_t x) {
  // x must have a parent. The order of the chunks in the text is unchanged.
  uint32_t p = N(x).parent, g = N(p).parent;
  if (N(p).left == x) {
    N(p).left = N(x).right;
    if (N(x).right) N(N(x).right).parent = p;
    N(x).right = p;
  } else {
    N(p).right = N(x).left;
    if (N(x).left) N(N(x).left).parent = p;
    N(x).left = p;
  }
  N(p).parent = x;
  N(x).parent = g;
  if (g) (N(g).left == p ? N(g).left : N(g).right) = x;
  // p first: it now lies below x, whose sums are built from it.
  Pull(p);
  Pull(x);
}

void PullPath(uint32_t c) {
  for (; c; c = N(c).parent) Pull(c);
}

// b was just hung under its parent as a leaf: it rises while its priority is higher.
void Settle(uint32_t b) {
  Pull(b);
  while (N(b).parent && N(N(b).parent).priority < N(b).priority) Rotate(b);
  // The rotations refreshed just the nodes they turned; the ancestors above still lack b's counts.
  PullPath(N(b).parent);
}

uint32_t Leftmost(uint32_t c) {
  while (N(c).left) c = N(c).left;
  return c;
}
uint32_t Rightmost(uint32_t c) {
  while (N(c).right) c = N(c).right;
  return c;
}

// The rightmost chunk with a page break in the subtree of c (which has one).
uint32_t RightmostWithBreaks(uint32_t c) {
  for (;;) {
    // Right subtree, node, left subtree is the order from the text's end backwards. The
    // precondition puts a break on the left when the first two have none, so c never becomes 0.
    if (SumB(N(c).right)) c = N(c).right;
    else if (N(c).breaks) return c;
    else c = N(c).left;
  }
}
}  // namespace

uint32_t ChunkNew(Plinedesc head, uint32_t lines, uint32_t breaks) {
  uint32_t c;
  if (!FreeChunks.empty()) {
    c = FreeChunks.back();
    FreeChunks.pop_back();
  } else {
    c = uint32_t(Chunks.size());
    Chunks.emplace_back();
  }
  // A lone node's sums are its own counts, so it is already a valid tree of one.
  Chunks[c] = LineChunk{linerec::SlotOf(head), lines, breaks, 0, 0, 0, NextPriority(), lines, breaks};
  HeadsPut(Chunks[c].head, c);
  return c;
}

void ChunkDrop(uint32_t c) {
  // The put-off chunk may be c itself, whose number is about to be freed.
  Flush();
  // Down to a leaf, always under the child of higher priority, then cut off.
  while (N(c).left || N(c).right) {
    uint32_t l = N(c).left, r = N(c).right;
    // Raising the child of higher priority keeps the heap order among the nodes that stay.
    Rotate(!r || (l && N(l).priority > N(r).priority) ? l : r);
  }
  uint32_t p = N(c).parent;
  if (p) {
    (N(p).left == c ? N(p).left : N(p).right) = 0;
    PullPath(p);
  }
  HeadsErase(N(c).head);
  Chunks[c] = LineChunk{};
  FreeChunks.push_back(c);
}

uint32_t ChunkHeadedBy(Plinedesc p) {
  size_t i = HeadsFind(linerec::SlotOf(p));
  return i == SIZE_MAX ? 0 : uint32_t(Heads[i]);
}

void ChunkRehead(uint32_t c, Plinedesc head) {
  // The old entry goes while the chunk still names its old head.
  HeadsErase(N(c).head);
  N(c).head = linerec::SlotOf(head);
  HeadsPut(N(c).head, c);
}

void ChunkPullUp(uint32_t c) {
  Flush();
  PullPath(c);
}

void ChunkTouchOther(uint32_t c) {
  // There is room for one put-off chunk, so the former one is settled before c replaces it.
  Flush();
  ChunkPending = c;
}

void ChunkFlush() { Flush(); }

uint32_t ChunkTextLines(uint32_t c) {
  Flush();
  return N(ChunkRoot(c)).sumLines;
}

void ChunkInsertAfter(uint32_t a, uint32_t b) {
  Flush();
  if (!N(a).right) {
    N(a).right = b;
    N(b).parent = a;
  } else {
    // The leftmost node on a's right is a's successor and has no left child, so b fits there as a
    // leaf between the two.
    uint32_t s = Leftmost(N(a).right);
    N(s).left = b;
    N(b).parent = s;
  }
  Settle(b);
}

uint32_t ChunkRoot(uint32_t c) {
  while (N(c).parent) c = N(c).parent;
  return c;
}

uint32_t ChunkFirst(uint32_t root) { return Leftmost(root); }
uint32_t ChunkLast(uint32_t root) { return Rightmost(root); }

uint32_t ChunkNext(uint32_t c) {
  if (N(c).right) return Leftmost(N(c).right);
  while (N(c).parent && N(N(c).parent).right == c) c = N(c).parent;
  // The first ancestor reached from its left side, or 0 when c is the last chunk.
  return N(c).parent;
}

uint32_t ChunkPrev(uint32_t c) {
  if (N(c).left) return Rightmost(N(c).left);
  while (N(c).parent && N(N(c).parent).left == c) c = N(c).parent;
  return N(c).parent;
}

uint32_t ChunkLinesBefore(uint32_t c) {
  Flush();
  // Chunks before c lie in its left subtree, or at and left of an ancestor reached from the right.
  // With chunks of 100, 200 and 50 lines and the middle one as root, the third starts at 0 and
  // gains 100 + 200 = 300.
  uint32_t n = SumL(N(c).left);
  for (uint32_t x = c, p = N(c).parent; p; x = p, p = N(p).parent)
    if (N(p).right == x) n += SumL(N(p).left) + N(p).lines;
  return n;
}

uint32_t ChunkBreaksBefore(uint32_t c) {
  Flush();
  uint32_t n = SumB(N(c).left);
  for (uint32_t x = c, p = N(c).parent; p; x = p, p = N(p).parent)
    if (N(p).right == x) n += SumB(N(p).left) + N(p).breaks;
  return n;
}

uint32_t ChunkSelect(uint32_t root, uint32_t n, uint32_t& pos) {
  Flush();
  uint32_t c = root;
  for (;;) {
    uint32_t l = SumL(N(c).left);
    if (n <= l) {
      c = N(c).left;
    } else if (n <= l + N(c).lines) {
      pos = n - l;
      return c;
    } else {
      n -= l + N(c).lines;
      c = N(c).right;
    }
  }
}

uint32_t ChunkPrevWithBreaks(uint32_t c) {
  Flush();
  if (SumB(N(c).left)) return RightmostWithBreaks(N(c).left);
  for (uint32_t x = c, p = N(c).parent; p; x = p, p = N(p).parent) {
    // An ancestor reached from its left side comes after c in the text.
    if (N(p).right != x) continue;
    // The ancestor itself is nearer to c than its left subtree, so it is tried first.
    if (N(p).breaks) return p;
    if (SumB(N(p).left)) return RightmostWithBreaks(N(p).left);
  }
  return 0;
}

void ResetChunks() {
  // Swapping with a fresh vector gives the memory back, which clear() need not do; the one element
  // is the unused entry 0.
  std::vector<LineChunk>(1).swap(Chunks);
  std::vector<uint32_t>().swap(FreeChunks);
  std::vector<uint64_t>().swap(Heads);
  HeadCount = 0;
  Seed = 0x2545F491;
  ChunkPending = 0;
}

// Entry 0 is not counted; chunks not yet hung in a tree are.
size_t ChunksInUse() { return Chunks.size() - 1 - FreeChunks.size(); }
