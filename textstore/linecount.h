// Inside the text store: the calls between the records and the counted texts.
#pragma once
#include "textstore/textstore.h"

// p is about to be freed: it leaves the counts of its text (see textstore.h, rule 4).
void EditUncountLine(Plinedesc p);
// Every count and chunk forgotten (ResetTextstore).
void ResetLineCounts();
// The largest number of lines a chunk holds.
constexpr uint32_t MaxChunkLines = 256;
