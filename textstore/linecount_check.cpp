// The check of every kept count against a walk over the lines, for tests.
#include <algorithm>
#include <string>

#include "textstore/linecount.h"

namespace {
using namespace linecount;

std::string Say(const std::string& what, int64_t kept, int64_t walked) {
  return what + ": kept " + std::to_string(kept) + ", walked " + std::to_string(walked);
}

// The sums and parent links of the subtree of c; its chunks in order into `order`.
std::string CheckTree(uint32_t c, std::vector<uint32_t>& order) {
  const LineChunk& k = Chunks[c];
  uint32_t lines = k.lines, breaks = k.breaks;
  for (uint32_t child : {k.left, k.right}) {
    if (!child) continue;
    if (Chunks[child].parent != c) return "a chunk's parent link is wrong";
    // A child may equal its parent's priority but not exceed it.
    if (Chunks[child].priority > k.priority) return "the tree's priorities are out of order";
  }
  if (k.left) {
    std::string e = CheckTree(k.left, order);
    if (!e.empty()) return e;
    lines += Chunks[k.left].sumLines;
    breaks += Chunks[k.left].sumBreaks;
  }
  // Placed between the two descents, so `order` lists the chunks as their lines follow each other
  // in the text.
  order.push_back(c);
  if (k.right) {
    std::string e = CheckTree(k.right, order);
    if (!e.empty()) return e;
    lines += Chunks[k.right].sumLines;
    breaks += Chunks[k.right].sumBreaks;
  }
  if (lines != k.sumLines || breaks != k.sumBreaks) return "a subtree's sums are wrong";
  return "";
}

// One text from its first line: every line's bits, every chunk's counts, the tree over them.
std::string CheckText(Plinedesc first, size_t& chunks) {
  if (!Has(first, LinkedBit) || !Has(first, HeadBit)) return "a window's text is not counted";
  uint32_t c = ChunkHeadedBy(first);
  if (!c) return "the first line heads no chunk";
  uint32_t root = ChunkRoot(c);
  std::vector<uint32_t> order;
  std::string e = CheckTree(root, order);
  if (!e.empty()) return e;
  if (Chunks[root].parent) return "the root has a parent";
  Plinedesc l = first;
  size_t at = 0;
  int64_t number = 0;
  while (l) {
    if (at >= order.size()) return "lines after the last chunk";
    const LineChunk& k = Chunks[order[at]];
    // The tie is checked both ways: from the chunk to its head line and from that line back to the
    // chunk.
    if (RecordAt(k.head) != l || ChunkHeadedBy(l) != order[at]) return "a chunk's head is wrong";
    if (k.lines == 0 || k.lines > MaxChunkLines) return Say("lines in a chunk", k.lines, 0);
    uint32_t n = 0, b = 0;
    // Stops at the chunk's kept count or at the end of the text, so n falls short of k.lines only
    // when the text ends inside the chunk.
    for (; l && n < k.lines; l = l->Fwdlink, ++n) {
      ++number;
      if (!Has(l, LinkedBit)) return "line " + std::to_string(number) + " is not counted";
      if (Has(l, HeadBit) != (n == 0)) return "line " + std::to_string(number) + ": head bit";
      bool live = l->Txt[1] == 12;
      if (Has(l, PagebreakBit) != live) return "line " + std::to_string(number) + ": page break";
      b += live;
    }
    if (n != k.lines) return Say("lines of a chunk", k.lines, n);
    if (b != k.breaks) return Say("page breaks of a chunk", k.breaks, b);
    ++at;
  }
  if (at != order.size()) return "chunks after the last line";
  // Added up over the texts, for the comparison with ChunksInUse() in EditCheckCounts.
  chunks += order.size();
  return "";
}

// The cursor figures of window w, asked of the counts, against the design's walk.
std::string CheckCursor(Pwindesc w) {
  Plinedesc cur = w->Curline;
  int64_t number = 1, count = 1;
  for (Plinedesc l = cur->Backlink; l; l = l->Backlink) ++number;
  for (Plinedesc l = cur->Fwdlink; l; l = l->Fwdlink) ++count;
  count += number - 1;
  Plinedesc l = cur;
  int64_t line = 1;
  while (l->Backlink && l->Backlink->Txt[1] != 12) {
    l = l->Backlink;
    ++line;
  }
  // Steps onto that break so the loop below counts it: page 2 in the example. The cursor's own
  // break is not counted, nor is one on the text's first line.
  if (l->Backlink) l = l->Backlink;
  int64_t page = 1;
  for (; l->Backlink; l = l->Backlink)
    if (l->Txt[1] == 12) ++page;
  if (EditLineNumber(cur) != number) return Say("cursor line number", EditLineNumber(cur), number);
  if (EditLineCount(cur) != count) return Say("line count", EditLineCount(cur), count);
  int64_t keptPage, keptLine;
  EditPageOf(cur, keptPage, keptLine);
  if (keptPage != page) return Say("page", keptPage, page);
  if (keptLine != line) return Say("line in page", keptLine, line);
  return "";
}
}  // namespace

std::string EditCheckCounts() {
  // Asked before any query, since a query may count the texts again and so hide the stale state.
  if (CountsStale) return "a link of a counted text was written outside the primitives";
  ChunkFlush();
  std::vector<Pwindesc> windows;
  // The windows link in a ring, so the search for w ends each round as well as keeping out
  // duplicates.
  for (Pwindesc start : {Window1, Curwin})
    for (Pwindesc w = start; w && std::find(windows.begin(), windows.end(), w) == windows.end();
         w = w->Fwdlink)
      windows.push_back(w);
  std::vector<Plinedesc> firsts;
  size_t chunks = 0;
  for (Pwindesc w : windows) {
    Plinedesc first = w->Curline;
    while (first->Backlink) first = first->Backlink;
    // Windows may share a text; checking it twice would count its chunks twice.
    if (std::find(firsts.begin(), firsts.end(), first) != firsts.end()) continue;
    firsts.push_back(first);
    std::string e = CheckText(first, chunks);
    if (!e.empty()) return e;
  }
  // Catches chunks still in use that belong to no window's text.
  if (chunks != ChunksInUse())
    return Say("chunks in use", int64_t(ChunksInUse()), int64_t(chunks));
  for (Pwindesc w : windows) {
    std::string e = CheckCursor(w);
    if (!e.empty()) return e;
  }
  if (CountsStale) return "the counts fell out of step while being read";
  return "";
}
