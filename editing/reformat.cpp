// Paragraph reformatting and justification.
#include "editing/reformat.h"

#include <algorithm>
#include <cstring>
#include <vector>

bool justifyon = false;
bool justifyflag = false;
bool leftside = true;
bool b_ReformatOptions = true;

void ResetReformat() {
  justifyon = justifyflag = false;
  leftside = true;
  b_ReformatOptions = true;
}

namespace {

// The first column of every run of blanks between firstcol and last.
std::vector<int> WordGaps(Plinedesc L, int firstcol, int last) {
  std::vector<int> gaps;
  for (int k = firstcol + 1; k < last; ++k)
    if (L->Txt[k] == ' ' && L->Txt[k - 1] != ' ') gaps.push_back(k);
  return gaps;
}

// One blank at column k; the text up to `last` moves right, and so do the block marks that
// lie on it.
void InsertBlank(Plinedesc L, int k, int last) {
  std::memmove(L->Txt + k + 1, L->Txt + k, last - k + 1);
  L->Txt[k] = ' ';
  if (L->begincol >= k && L->begincol < L->BuffLen) ++L->begincol;
  if (L->endcol > k && L->endcol < L->BuffLen) ++L->endcol;
}

// Hands `need` blanks out over the gaps, one per gap in turn, from the end that `leftside` names.
void SpreadBlanks(Plinedesc L, std::vector<int>& gaps, int need, int last) {
  int g = int(gaps.size());
  for (int i = 0; i < need; ++i) {
    int gi = leftside ? i % g : g - 1 - i % g;
    int k = gaps[gi];
    InsertBlank(L, k, last++);
    for (int& other : gaps)
      if (other > k) ++other;
  }
}

}  // namespace

void justify(Plinedesc L, bool On, int Ctrl) {
  if (!On) return;
  // A line never passes 255 columns, however many print codes it holds.
  int target = std::min(Curwin->Rmargin + Ctrl, Maxlinelength);
  int firstcol, last;
  TextLenn(L->Txt, L->BuffLen, firstcol, last);
  if (last == 0 || last >= target) return;
  std::vector<int> gaps = WordGaps(L, firstcol, last);
  if (!gaps.empty()) {
    if (L->BuffLen < target && !EditSizeline(L, target)) return;
    SpreadBlanks(L, gaps, target - last, last);
  }
  leftside = !leftside;
}
