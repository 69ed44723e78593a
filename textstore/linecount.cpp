// Counted texts: the primitives that link and unlink lines and keep the chunks' counts.
#include "textstore/linecount.h"

#include <algorithm>

int64_t TextRecounts = 0;

namespace linecount {
Place Known;

bool Inconsistent() {
  CountsStale = true;
  Forget();
  return false;
}

bool Locate(Plinedesc p, uint32_t& c, uint32_t& pos) {
  if (CountsStale) Recount();
  if (!p || !Has(p, LinkedBit)) return false;
  if (Known.line == p) {
    c = Known.chunk;
    pos = Known.pos;
    return true;
  }
  Plinedesc q = p;
  pos = 1;
  while (!Has(q, HeadBit)) {
    q = Prev(q);
    if (!q || ++pos > MaxChunkLines) return Inconsistent();
  }
  c = ChunkHeadedBy(q);
  if (!c || pos > Chunks[c].lines) return Inconsistent();
  Remember(p, c, pos);
  return true;
}
}  // namespace linecount

namespace {
using namespace linecount;
constexpr uint32_t MinChunkLines = MaxChunkLines / 4;

// A line joins a counted text: counted, no head, its page break as it stands.
void Enlist(Plinedesc l) {
  uint8_t* b = l->fieldBits;
  Store32(b, 0, Load32(b, 0) | LinkedBit);
  Store32(b, 4, (Load32(b, 4) & ~(HeadBit | PagebreakBit)) | (LiveBreak(l) ? PagebreakBit : 0));
}
void Discharge(Plinedesc l) {
  uint8_t* b = l->fieldBits;
  Store32(b, 0, Load32(b, 0) & ~LinkedBit);
  Store32(b, 4, Load32(b, 4) & ~(HeadBit | PagebreakBit));
}

// Chunks of at most MaxChunkLines from first to last (nullptr: to the text's end), chained after
// `after` (0: a new tree). The lines get their bits. Returns the last chunk.
uint32_t CountChain(Plinedesc first, uint32_t after, Plinedesc last = nullptr) {
  uint32_t c = after;
  Plinedesc l = first;
  while (l) {
    Plinedesc head = l;
    uint32_t n = 0, b = 0;
    while (l && n < MaxChunkLines) {
      Enlist(l);
      b += KeptBreak(l);
      ++n;
      l = l == last ? nullptr : Next(l);
    }
    Set(head, HeadBit, true);
    uint32_t k = ChunkNew(head, n, b);
    if (c) ChunkInsertAfter(c, k);
    c = k;
  }
  return c;
}

}  // namespace

// Every text in a window counted again from its lines.
void linecount::Recount() {
  CountsStale = false;
  ++TextRecounts;
  ResetChunks();
  Forget();
  std::vector<Plinedesc> firsts;
  auto add = [&firsts](Pwindesc w) {
    Plinedesc l = w->Curline ? w->Curline : w->Topline;
    if (!l) return;
    while (Prev(l)) l = Prev(l);
    if (std::find(firsts.begin(), firsts.end(), l) == firsts.end()) firsts.push_back(l);
  };
  std::vector<Pwindesc> seen;
  for (Pwindesc start : {Window1, Curwin})
    for (Pwindesc w = start; w && std::find(seen.begin(), seen.end(), w) == seen.end();
         w = w->Fwdlink) {
      seen.push_back(w);
      add(w);
    }
  for (Plinedesc f : firsts) CountChain(f, 0);
}

namespace {

// Line `at` of c (2..lines) becomes the head of a new chunk after c holding the rest.
uint32_t Split(uint32_t c, uint32_t at) {
  Plinedesc l = HeadOf(c);
  uint32_t b1 = 0;
  for (uint32_t i = 1; i < at; ++i, l = Next(l)) b1 += KeptBreak(l);
  uint32_t n2 = Chunks[c].lines - (at - 1), b2 = Chunks[c].breaks - b1;
  Chunks[c].lines = at - 1;
  Chunks[c].breaks = b1;
  ChunkPullUp(c);
  Set(l, HeadBit, true);
  uint32_t c2 = ChunkNew(l, n2, b2);
  ChunkInsertAfter(c, c2);
  return c2;
}

// b, right after a, becomes part of a.
void Absorb(uint32_t a, uint32_t b) {
  uint32_t n = Chunks[b].lines, k = Chunks[b].breaks;
  Set(HeadOf(b), HeadBit, false);
  if (Known.chunk == b) Known = Place{Known.line, a, Known.pos + Chunks[a].lines};
  ChunkDrop(b);
  Chunks[a].lines += n;
  Chunks[a].breaks += k;
  ChunkPullUp(a);
}

// A chunk that has grown small joins a neighbour when the two fit in one.
void MergeAround(uint32_t c) {
  if (Chunks[c].lines >= MinChunkLines) return;
  uint32_t n = ChunkNext(c);
  if (n && Chunks[c].lines + Chunks[n].lines <= MaxChunkLines) {
    Absorb(c, n);
    return;
  }
  uint32_t p = ChunkPrev(c);
  if (p && Chunks[p].lines + Chunks[c].lines <= MaxChunkLines) Absorb(p, c);
}

// A chunk grown past the limit is cut into full chunks (and a last, smaller one).
void SplitToFit(uint32_t c) {
  while (Chunks[c].lines > MaxChunkLines) c = Split(c, MaxChunkLines + 1);
  MergeAround(c);
}

// Marks first..last as lines of a counted text; their count and page breaks.
void EnlistChain(Plinedesc first, Plinedesc last, uint32_t& n, uint32_t& b) {
  n = b = 0;
  for (Plinedesc l = first;; l = Next(l)) {
    Enlist(l);
    ++n;
    b += KeptBreak(l);
    if (l == last) break;
  }
}

// One line q in after p, of a counted text, made a counted line (no head): the same as the
// links and EnlistChain, in one write to each word (this is the reader's path, a line at a
// time).
void LinkOneCounted(Plinedesc p, Plinedesc q, uint32_t& n, uint32_t& b) {
  uint8_t* pb = p->fieldBits;
  uint8_t* qb = q->fieldBits;
  uint32_t pw = Load32(pb, FwdAt);
  uint32_t after = pw & SlotMask, qSlot = SlotOf(q);
  b = LiveBreak(q);
  n = 1;
  Store32(qb, FwdAt, (Load32(qb, FwdAt) & (15u << ClassShift)) | LinkedBit | after);
  Store32(qb, BackAt, (Load32(qb, BackAt) & (7u << SlotHighShift)) | SlotOf(p) | (b ? PagebreakBit : 0));
  Store32(pb, FwdAt, (pw & ~SlotMask) | qSlot);
  if (after) SetLinkIn(RecordAt(after)->fieldBits, BackAt, qSlot);
}

void DischargeChain(Plinedesc first, Plinedesc last) {
  for (Plinedesc l = first;; l = Next(l)) {
    Discharge(l);
    if (l == last) break;
  }
}

void UnlinkOne(Plinedesc p) {
  uint32_t c, pos;
  bool counted = Locate(p, c, pos);
  Plinedesc before = Prev(p), after = Next(p);
  if (before) SetNext(before, after);
  if (after) SetPrev(after, before);
  if (!counted) {
    Discharge(p);
    if (Known.line == p) Forget();
    return;
  }
  bool head = Has(p, HeadBit);
  --Chunks[c].lines;
  Chunks[c].breaks -= KeptBreak(p);
  Discharge(p);
  if (head && Chunks[c].lines == 0) {
    ChunkDrop(c);
    Forget();
    return;
  }
  if (head) {
    Set(after, HeadBit, true);
    ChunkRehead(c, after);
  }
  ChunkTouch(c);
  if (after && pos <= Chunks[c].lines) Remember(after, c, pos);
  else Forget();
  MergeAround(c);
}

}  // namespace

void EditNewText(Plinedesc first) {
  if (!first) return;
  if (CountsStale) Recount();
  if (Has(first, LinkedBit) && ChunkHeadedBy(first)) return;  // the recount took it in
  SetPrev(first, nullptr);
  CountChain(first, 0);
}

void EditLinkLines(Plinedesc p, Plinedesc first, Plinedesc last) {
  if (!p || !first) return;
  if (!last) last = first;
  // The reader's way: one line after the line linked last, into a chunk with room.
  if (first == last && Known.line == p && !CountsStale && Chunks[Known.chunk].lines < MaxChunkLines) {
    uint32_t c = Known.chunk, n, b;
    LinkOneCounted(p, first, n, b);
    ++Chunks[c].lines;
    Chunks[c].breaks += b;
    ChunkTouch(c);
    Remember(first, c, Known.pos + 1);
    return;
  }
  uint32_t c, pos;
  bool counted = Locate(p, c, pos);
  uint32_t n, b;
  if (first == last && counted) {
    LinkOneCounted(p, first, n, b);
  } else {
    // A run of lines: p ends its chunk (what followed it there becomes a chunk of its own) and
    // the run comes in as chunks of its own between, in one walk over it.
    if (counted) {
      Forget();
      if (pos < Chunks[c].lines) Split(c, pos + 1);
    }
    Plinedesc after = Next(p);
    SetPrev(first, p);
    SetNext(last, after);
    if (after) SetPrev(after, last);
    SetNext(p, first);
    if (!counted) {
      DischargeChain(first, last);
      return;
    }
    MergeAround(CountChain(first, c, last));
    MergeAround(c);
    return;
  }
  // One line after the last line of a full chunk (as the reader adds them) starts the next
  // chunk, so that lines added one by one fill their chunks.
  if (n == 1 && Chunks[c].lines == MaxChunkLines && pos == MaxChunkLines) {
    Set(first, HeadBit, true);
    uint32_t c2 = ChunkNew(first, 1, b);
    ChunkInsertAfter(c, c2);
    Remember(first, c2, 1);
    return;
  }
  Chunks[c].lines += n;
  Chunks[c].breaks += b;
  ChunkTouch(c);
  uint32_t lines = Chunks[c].lines;
  if (lines <= MaxChunkLines) {
    Remember(first, c, pos + 1);
    return;
  }
  uint32_t at = lines / 2 + 1;
  uint32_t c2 = Split(c, at);
  if (pos + 1 >= at) Remember(first, c2, pos + 1 - at + 1);
  else Remember(first, c, pos + 1);
}

void EditLinkLinesBefore(Plinedesc p, Plinedesc first, Plinedesc last) {
  if (!p || !first) return;
  if (!last) last = first;
  if (Prev(p)) {
    EditLinkLines(Prev(p), first, last);
    return;
  }
  uint32_t c, pos;
  bool counted = Locate(p, c, pos);
  SetPrev(first, nullptr);
  SetNext(last, p);
  SetPrev(p, last);
  if (!counted) {
    DischargeChain(first, last);
    return;
  }
  uint32_t n, b;
  EnlistChain(first, last, n, b);
  Set(p, HeadBit, false);
  Set(first, HeadBit, true);
  ChunkRehead(c, first);
  Chunks[c].lines += n;
  Chunks[c].breaks += b;
  ChunkPullUp(c);
  Forget();
  SplitToFit(c);
}

void EditUnlinkLines(Plinedesc first, Plinedesc last) {
  if (!first) return;
  if (!last || last == first) {
    UnlinkOne(first);
    return;
  }
  uint32_t c, pos;
  bool counted = Locate(first, c, pos);
  Plinedesc before = Prev(first), after = Next(last);
  if (counted) {
    // Cut the chunks so that the lines leave as whole chunks.
    Forget();
    if (pos > 1) c = Split(c, pos);
    uint32_t ca, pa;
    if (after && Locate(after, ca, pa) && pa > 1) Split(ca, pa);
    Forget();
    for (uint32_t x = c;;) {
      uint32_t next = ChunkNext(x);
      ChunkDrop(x);
      if (!next || HeadOf(next) == after) break;
      x = next;
    }
  }
  DischargeChain(first, last);
  if (before) SetNext(before, after);
  if (after) SetPrev(after, before);
  if (!counted) return;
  uint32_t seam;
  if (after && (seam = ChunkHeadedBy(after)) != 0) MergeAround(seam);
  else if (before && Locate(before, seam, pos)) MergeAround(seam);
  Forget();
}

void EditColumn1Changed(Plinedesc p) {
  if (!p || !p->Txt) return;
  bool live = LiveBreak(p);
  if (KeptBreak(p) == live) return;
  uint32_t c, pos;
  if (!CountsStale && Has(p, LinkedBit) && Locate(p, c, pos)) {
    if (live) ++Chunks[c].breaks;
    else --Chunks[c].breaks;
    ChunkTouch(c);
  }
  Set(p, PagebreakBit, live);
}

void EditUncountLine(Plinedesc p) {
  if (!Has(p, LinkedBit) || CountsStale) return;
  uint32_t c = Has(p, HeadBit) ? ChunkHeadedBy(p) : 0;
  Plinedesc after = Next(p);
  if (!c || (Chunks[c].lines > 1 && !after)) {
    Inconsistent();  // a line freed in the middle of its text: count again when asked
    return;
  }
  if (Known.line == p || Known.chunk == c) Forget();
  --Chunks[c].lines;
  Chunks[c].breaks -= KeptBreak(p);
  if (Chunks[c].lines == 0) {
    ChunkDrop(c);
    return;
  }
  Set(after, HeadBit, true);
  ChunkRehead(c, after);
  ChunkTouch(c);
}

void ResetLineCounts() {
  ResetChunks();
  Forget();
  CountsStale = false;
  TextRecounts = 0;
}
