// The line scanners of find and replace. They work straight on the line buffers: a memchr for
// the pattern's least common character skips most of each line, and only the places where it
// stands are compared in full, so a search through a large text costs little more than reading
// it.
#include <algorithm>
#include <cstring>
#include <string>

#include "commandloop/input.h"
#include "editing/search.h"
#include "screen/textroutines.h"
#include "textstore/textstore.h"

namespace {
// Lines scanned between two looks at the keyboard for ^U.
constexpr int LinesPerPoll = 4096;

bool IsLetter(uint8_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// How common a character is in ordinary text: lower is more common. The scans look for the
// pattern's least common character, so that few places of a line need a full comparison.
int Commonness(uint8_t c, bool ign) {
  static const char order[] = " etaoinshrdlcumwfgypbvkjxqz";
  uint8_t lower = c >= 'A' && c <= 'Z' ? uint8_t(c + 32) : c;
  const char* at = lower ? std::strchr(order, lower) : nullptr;
  if (!at) return 100;
  int rank = int(at - order);
  return ign || lower == c ? rank : 40 + rank;  // capitals are rarer than small letters
}

// The pattern as the scanners need it: its bytes (folded with IgnCase), and the character they
// look for first: its offset in the pattern and the one or two values it can take in the text.
struct ScanPattern {
  const uint8_t* p;
  int m;
  bool ign, whole;
  uint8_t folded[Maxlinelength + 1];
  int anchor;
  uint8_t key, keyAlt;
};

bool MakeScanPattern(ScanPattern& sp, const std::string& Pattern, bool ign, bool whole) {
  sp.m = int(Pattern.size());
  if (sp.m == 0 || sp.m > Maxlinelength) return false;
  sp.p = reinterpret_cast<const uint8_t*>(Pattern.data());
  sp.ign = ign;
  sp.whole = whole;
  sp.anchor = 0;
  for (int i = 0; i < sp.m; ++i) {
    sp.folded[i] = ign ? UpperCase(sp.p[i]) : sp.p[i];
    if (Commonness(sp.p[i], ign) > Commonness(sp.p[sp.anchor], ign)) sp.anchor = i;
  }
  sp.key = sp.p[sp.anchor];
  sp.keyAlt = ign && IsLetter(sp.key) ? uint8_t(sp.key ^ 0x20) : sp.key;
  return true;
}

bool SameText(const uint8_t* at, const ScanPattern& sp) {
  if (!sp.ign) return std::memcmp(at, sp.p, size_t(sp.m)) == 0;
  for (int i = 0; i < sp.m; ++i)
    if (UpperCase(at[i]) != sp.folded[i]) return false;
  return true;
}

// The real neighbours decide, whatever the case folding.
bool StandsAlone(const Linedesc* L, int col, int m) {
  if (col > 1 && IsWordChar(L->Txt[col - 1])) return false;
  if (col + m <= L->BuffLen && IsWordChar(L->Txt[col + m])) return false;
  return true;
}

bool Accepted(const Linedesc* L, int col, const ScanPattern& sp) {
  return SameText(L->Txt + col, sp) && (!sp.whole || StandsAlone(L, col, sp.m));
}

// Next byte equal to a or b in [p, end); nullptr when none. Each memchr result is kept until
// the scan passes it, so a line is read at most twice.
struct TwoWayFinder {
  uint8_t a, b;
  const uint8_t *qa = nullptr, *qb = nullptr;
  const uint8_t* Next(const uint8_t* p, const uint8_t* end) {
    if (a == b) return static_cast<const uint8_t*>(std::memchr(p, a, size_t(end - p)));
    if (qa != end && (!qa || qa < p)) {
      qa = static_cast<const uint8_t*>(std::memchr(p, a, size_t(end - p)));
      if (!qa) qa = end;
    }
    if (qb != end && (!qb || qb < p)) {
      qb = static_cast<const uint8_t*>(std::memchr(p, b, size_t(end - p)));
      if (!qb) qb = end;
    }
    const uint8_t* q = std::min(qa, qb);
    return q == end ? nullptr : q;
  }
};

// Column of the first accepted occurrence starting at or after column from; 0 for none. The
// candidates come in the order of their first columns, as the key character stands at the same
// offset in each.
int FindInLine(const Linedesc* L, int from, const ScanPattern& sp) {
  int lastStart = L->BuffLen - sp.m + 1;
  from = std::max(from, 1);
  if (from > lastStart) return 0;
  const uint8_t* base = L->Txt;
  const uint8_t* end = base + lastStart + sp.anchor + 1;
  TwoWayFinder f{sp.key, sp.keyAlt};
  for (const uint8_t* p = base + from + sp.anchor; p < end;) {
    const uint8_t* q = f.Next(p, end);
    if (!q) return 0;
    int col = int(q - base) - sp.anchor;
    if (Accepted(L, col, sp)) return col;
    p = q + 1;
  }
  return 0;
}

const uint8_t* LastOf(const uint8_t* from, const uint8_t* end, uint8_t c) {
  return static_cast<const uint8_t*>(memrchr(from, c, size_t(end - from)));
}

// Column of the first character of the nearest accepted occurrence that ends at or before
// column to; 0 for none.
int FindInLineBack(const Linedesc* L, int to, const ScanPattern& sp) {
  int lastStart = std::min(to, int(L->BuffLen)) - sp.m + 1;
  if (lastStart < 1) return 0;
  const uint8_t* base = L->Txt;
  const uint8_t* lo = base + 1 + sp.anchor;  // the key of an occurrence at column 1
  for (const uint8_t* end = base + lastStart + sp.anchor + 1; end > lo;) {
    const uint8_t* q = LastOf(lo, end, sp.key);
    if (sp.keyAlt != sp.key) {
      const uint8_t* q2 = LastOf(lo, end, sp.keyAlt);
      if (!q || (q2 && q2 > q)) q = q2;
    }
    if (!q) return 0;
    int col = int(q - base) - sp.anchor;
    if (Accepted(L, col, sp)) return col;
    end = q;
  }
  return 0;
}

// Every LinesPerPoll lines the keyboard is polled, so that ^U can stop a long scan.
bool AbortSeen(int& lines) {
  if (++lines < LinesPerPoll) return false;
  lines = 0;
  EditKeypressed();
  return Abortcmd;
}
}  // namespace

bool IsWordChar(uint8_t c) { return (c >= 48 && c <= 90) || (c >= 97 && c <= 122); }

Plinedesc EditScanfwdd(Plinedesc& Line, const std::string& Pattern, int& Col, bool IgnCase,
                       bool WholeWord) {
  ScanPattern sp;
  if (!Line || !MakeScanPattern(sp, Pattern, IgnCase, WholeWord)) return nullptr;
  int from = Col, lines = 0;
  for (Plinedesc L = Line; L; L = L->Fwdlink, from = 1) {
    if (int col = FindInLine(L, from, sp)) {
      Line = L;
      Col = col;
      return L;
    }
    if (AbortSeen(lines)) return nullptr;
  }
  return nullptr;
}

Plinedesc EditScanbkwd(Plinedesc& Line, const std::string& Pattern, int& Col, bool IgnCase,
                       bool WholeWord) {
  ScanPattern sp;
  if (!Line || !MakeScanPattern(sp, Pattern, IgnCase, WholeWord)) return nullptr;
  int to = Col, lines = 0;
  for (Plinedesc L = Line; L; L = L->Backlink, to = Maxlinelength) {
    if (int col = FindInLineBack(L, to, sp)) {
      Line = L;
      Col = col;
      return L;
    }
    if (AbortSeen(lines)) return nullptr;
  }
  return nullptr;
}
