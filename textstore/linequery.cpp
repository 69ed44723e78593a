// Counted texts: the queries that read the counts (line number, line count, the ends of a
// text, line n, page and line in the page), and the walks they fall back on for lines of texts
// that are not counted.
#include <algorithm>

#include "textstore/linecount.h"

namespace {
using namespace linecount;

// The original walks, for lines of texts that are not counted.
int64_t WalkedNumber(Plinedesc p) {
  int64_t n = 1;
  for (Plinedesc l = Prev(p); l; l = Prev(l)) ++n;
  return n;
}
Plinedesc WalkedFirst(Plinedesc p) {
  while (Prev(p)) p = Prev(p);
  return p;
}
Plinedesc WalkedLast(Plinedesc p) {
  while (Next(p)) p = Next(p);
  return p;
}

void WalkedPageOf(Plinedesc p, int64_t& page, int64_t& lineInPage) {
  Plinedesc l = p;
  lineInPage = 1;
  while (Prev(l) && !LiveBreak(Prev(l))) {
    l = Prev(l);
    ++lineInPage;
  }
  if (Prev(l)) l = Prev(l);
  page = 1;
  for (; Prev(l); l = Prev(l))
    if (LiveBreak(l)) ++page;
}
}  // namespace

int64_t EditLineNumber(Plinedesc p) {
  uint32_t c, pos;
  if (!Locate(p, c, pos)) return p ? WalkedNumber(p) : 0;
  return int64_t(ChunkLinesBefore(c)) + pos;
}

int64_t EditLineCount(Plinedesc p) {
  uint32_t c, pos;
  if (!Locate(p, c, pos)) return p ? WalkedNumber(WalkedLast(p)) : 0;
  return ChunkTextLines(c);
}

Plinedesc EditFirstLine(Plinedesc p) {
  uint32_t c, pos;
  if (!Locate(p, c, pos)) return p ? WalkedFirst(p) : nullptr;
  return HeadOf(ChunkFirst(ChunkRoot(c)));
}

Plinedesc EditLastLine(Plinedesc p) {
  uint32_t c, pos;
  if (!Locate(p, c, pos)) return p ? WalkedLast(p) : nullptr;
  uint32_t last = ChunkLast(ChunkRoot(c));
  Plinedesc l = HeadOf(last);
  for (uint32_t i = 1; i < Chunks[last].lines; ++i) l = Next(l);
  return l;
}

Plinedesc EditLineAt(Plinedesc p, int64_t n) {
  uint32_t c, pos;
  if (!Locate(p, c, pos)) {
    if (!p) return nullptr;
    Plinedesc l = WalkedFirst(p);
    for (int64_t i = 1; i < n && Next(l); ++i) l = Next(l);
    return l;
  }
  uint32_t root = ChunkRoot(c);
  n = std::clamp<int64_t>(n, 1, ChunkTextLines(root));
  uint32_t x = ChunkSelect(root, uint32_t(n), pos);
  Plinedesc l = HeadOf(x);
  for (uint32_t i = 1; i < pos; ++i) l = Next(l);
  return l;
}

bool EditSameText(Plinedesc p, Plinedesc q) {
  if (!p || !q) return false;
  if (p == q) return true;
  uint32_t cp, cq, pos;
  bool countedP = Locate(p, cp, pos), countedQ = Locate(q, cq, pos);
  if (countedP && countedQ) return ChunkRoot(cp) == ChunkRoot(cq);
  if (countedP != countedQ) return false;
  return WalkedFirst(p) == WalkedFirst(q);
}

// 1. Back from p to its chunk's head: the page breaks passed and the nearest one.
// 2. The page: 1 + the page breaks before p, but for one on the text's first line.
// 3. The line in the page: the distance back to the nearest page break, found in p's chunk or
//    in the nearest chunk before it that holds one; from the text's start when there is none.
void EditPageOf(Plinedesc p, int64_t& page, int64_t& lineInPage) {
  if (CountsStale) Recount();
  if (!p || !Has(p, LinkedBit)) {
    if (p) WalkedPageOf(p, page, lineInPage);
    return;
  }
  Plinedesc q = p;
  uint32_t back = 0, breaks = 0, nearest = 0;
  while (!Has(q, HeadBit)) {
    q = Prev(q);
    if (!q || ++back >= MaxChunkLines) {
      Inconsistent();
      EditPageOf(p, page, lineInPage);
      return;
    }
    if (KeptBreak(q)) {
      ++breaks;
      if (!nearest) nearest = back;
    }
  }
  uint32_t c = ChunkHeadedBy(q);
  if (!c) {
    Inconsistent();
    EditPageOf(p, page, lineInPage);
    return;
  }
  Remember(p, c, back + 1);
  int64_t number = int64_t(ChunkLinesBefore(c)) + back + 1;
  int64_t before = int64_t(ChunkBreaksBefore(c)) + breaks;
  Plinedesc first = HeadOf(ChunkFirst(ChunkRoot(c)));
  if (first != p && KeptBreak(first)) --before;
  page = 1 + before;
  if (nearest) {
    lineInPage = nearest;
    return;
  }
  uint32_t d = ChunkPrevWithBreaks(c);
  if (!d) {
    lineInPage = number;
    return;
  }
  Plinedesc l = HeadOf(d);
  uint32_t last = 0;
  for (uint32_t i = 1; i <= Chunks[d].lines; ++i, l = Next(l))
    if (KeptBreak(l)) last = i;
  lineInPage = number - (int64_t(ChunkLinesBefore(d)) + last);
}

