// Inside the text store: what the counting primitives (linecount.cpp) and the queries
// (linequery.cpp) share, and the calls between the records and the counted texts.
#pragma once
#include "textstore/linechunks.h"
#include "textstore/textstore.h"

// The largest number of lines a chunk holds.
constexpr uint32_t MaxChunkLines = 256;

// p is about to be freed: it leaves the counts of its text (see textstore.h, rule 4).
void EditUncountLine(Plinedesc p);
// Every count and chunk forgotten (ResetTextstore).
void ResetLineCounts();

namespace linecount {
using namespace linerec;
constexpr uint8_t FormFeed = 12;

inline bool Has(Plinedesc p, uint32_t bit) { return FlagIn(p->fieldBits, bit); }
inline void Set(Plinedesc p, uint32_t bit, bool on) { SetFlagIn(p->fieldBits, bit, on); }
inline bool LiveBreak(Plinedesc p) { return p->Txt[1] == FormFeed; }
inline bool KeptBreak(Plinedesc p) { return Has(p, PagebreakBit); }

// Links read and written here bypass the check of plain writes: these are the primitives.
inline Plinedesc Next(Plinedesc p) { return RecordAt(LinkIn(p->fieldBits, FwdAt)); }
inline Plinedesc Prev(Plinedesc p) { return RecordAt(LinkIn(p->fieldBits, BackAt)); }
inline void SetNext(Plinedesc p, Plinedesc q) { SetLinkIn(p->fieldBits, FwdAt, SlotOf(q)); }
inline void SetPrev(Plinedesc p, Plinedesc q) { SetLinkIn(p->fieldBits, BackAt, SlotOf(q)); }

inline Plinedesc HeadOf(uint32_t c) { return RecordAt(Chunks[c].head); }

// The line whose chunk and place in it were found last: sequential work (reading a file,
// deleting a run of lines) finds the next line's place from it without a walk.
struct Place {
  Plinedesc line = nullptr;
  uint32_t chunk = 0, pos = 0;
};
extern Place Known;
inline void Forget() { Known = Place{}; }
inline void Remember(Plinedesc l, uint32_t c, uint32_t pos) { Known = Place{l, c, pos}; }

// The counts found out of step with the lines: every text is counted again when next asked.
bool Inconsistent();
// Every text in a window counted again from its lines.
void Recount();
// The chunk of p and p's place in it (1 = its head). False for a line of no counted text.
bool Locate(Plinedesc p, uint32_t& c, uint32_t& pos);
}  // namespace linecount
