// Paragraph reformatting and justification.
#include "editing/reformat.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "commandloop/input.h"
#include "platform/platform.h"
#include "screen/popup.h"
#include "screen/screen.h"
#include "screen/textroutines.h"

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
    // A line marked to its buffer end stays marked to the end of the grown buffer.
    bool markedToEnd = L->endcol != 0 && L->endcol == L->BuffLen;
    if (L->BuffLen < target && !EditSizeline(L, target)) return;
    SpreadBlanks(L, gaps, target - last, last);
    if (markedToEnd) L->endcol = uint8_t(L->BuffLen);
  }
  leftside = !leftside;
}

// ---- Paragraphs ---------------------------------------------------------------------------

namespace {
constexpr uint8_t FormFeed = 12;
constexpr uint8_t SoftEnd = 0, HardEnd = 1;
constexpr int MessageNoMemory = 35;
constexpr int StopPromptRow = 20;

bool IsBlank(Plinedesc L) { return LastCol(L) == 0; }

bool IsParagraphEnd(Plinedesc L) { return !L || L->Txt[1] == FormFeed || IsBlank(L); }

bool EndsSentence(uint8_t c) { return c == '.' || c == '?' || c == '!'; }

// Block columns do not follow text that reformatting moves about, so a block on such a line
// goes.
void DropBlock(Plinedesc L) {
  if (L->begincol != 0 || L->endcol != 0) editoffblock();
}

// From column s (below 1: from the first non-blank) every run of blanks becomes one blank, or
// two after '.', '?' or '!'; a single blank is never widened.
void SqueezeStep(Plinedesc L, int s) {
  int first, last;
  if (TextLenn(L->Txt, L->BuffLen, first, last) == 0) return;
  int a = s < 1 ? first : s;
  if (a >= last) return;
  uint8_t* t = L->Txt;
  int w = a;  // t[w - 1] is the character the kept text ends with so far
  for (int r = a; r <= last; ++r) {
    if (t[r] == ' ' && t[r + 1] == ' ' && !EndsSentence(t[w - 1])) continue;
    t[w++] = t[r];
  }
  if (w > last) return;
  std::memset(t + w, ' ', size_t(last - w + 1));
  EditColumn1Changed(L);
  DropBlock(L);
}

// Moves L's text to begin at the left margin. False when L cannot take it: memory is short
// (message 35) or the text would pass column 255 there; L is then as it was.
bool IndentStep(Plinedesc L) {
  if (IsParagraphEnd(L)) return true;
  int first, last;
  int span = TextLenn(L->Txt, L->BuffLen, first, last);
  int m = Curwin->Lmargin;
  if (first == m) return true;
  int end = m + span - 1;
  if (end > Maxlinelength) return false;
  if (L->BuffLen < end && !EditSizeline(L, end)) {
    EditErrormsg(MessageNoMemory);
    return false;
  }
  uint8_t* t = L->Txt;
  std::memmove(t + m, t + first, size_t(span));
  if (m > 1) std::memset(t + 1, ' ', size_t(m - 1));
  if (m < first) std::memset(t + end + 1, ' ', size_t(first - m));
  EditColumn1Changed(L);
  DropBlock(L);
  return true;
}

// The line below the one being filled: squeezed, then at the left margin.
bool PrepareLine(Plinedesc N) {
  if (IsParagraphEnd(N)) return true;
  SqueezeStep(N, 0);
  return IndentStep(N);
}

// The limit of line L: the right margin plus the print codes inside it, never past column 255.
int Measure(Plinedesc L, int& ctrl) {
  ctrl = CountCtrlChars(L->Txt + 1, std::min(Curwin->Rmargin, int(L->BuffLen)));
  return std::min(Curwin->Rmargin + ctrl, Maxlinelength);
}

// A line is finished inside its paragraph: justified (break and fill) and ended soft.
void Finish(Plinedesc P, int ctrl, bool widen) {
  if (widen) justify(P, justifyflag, ctrl);
  P->Txt[0] = SoftEnd;
}

enum class Step { Goes, Ends, Stops };  // Ends: P is the last line; Stops: the rest stays

// P (N after it) passes its limit eff: the words from the one that does not fit go to a new
// line between them, which becomes P. A word that ends on the limit itself still fits.
Step BreakStep(Plinedesc& P, Plinedesc N, int ctrl, int eff, int last) {
  int m = Curwin->Lmargin;
  uint8_t* t = P->Txt;
  int k = eff + 1;
  if (t[k] == ' ') {
    while (k < P->BuffLen && t[k] == ' ') ++k;
  } else {
    while (k > m && t[k] != ' ') --k;
    if (k <= m && t[k] != ' ') return IsParagraphEnd(N) ? Step::Ends : Step::Stops;
    ++k;
  }
  int count = last - k + 1;
  Plinedesc q = EditMaktxtdes(m + count);
  if (!q) {
    EditErrormsg(MessageNoMemory);
    return Step::Stops;
  }
  std::memcpy(q->Txt + m, t + k, size_t(count));
  EditLinkLines(P, q, q);
  std::memset(t + k, ' ', size_t(count));
  Finish(P, ctrl, true);
  P = q;
  return Step::Goes;
}

// P falls short of eff: as many whole words of N as fit come up behind one blank; N goes to
// the undo list once it is empty. When not even N's first word fits, P is finished and N
// becomes P.
Step FillStep(Plinedesc& P, Plinedesc& N, int ctrl, int eff, int last) {
  if (IsParagraphEnd(N)) return Step::Ends;
  int m = Curwin->Lmargin;
  int room = eff - last - 1;
  int avail = N->BuffLen - m + 1;
  int take = avail;
  if (avail > room) {
    take = room;
    while (take > 0 && N->Txt[m + take] != ' ') --take;
  }
  if (take < 1) {
    Finish(P, ctrl, true);
    P = N;
    N = N->Fwdlink;
    return Step::Goes;
  }
  int end = last + 1 + take;
  if (P->BuffLen < end && !EditSizeline(P, end)) {
    EditErrormsg(MessageNoMemory);
    return Step::Stops;
  }
  std::memcpy(P->Txt + last + 2, N->Txt + m, size_t(take));
  std::memset(N->Txt + m, ' ', size_t(take));
  EditColumn1Changed(N);
  if (!IsBlank(N)) return Step::Goes;
  Plinedesc after = N->Fwdlink;
  EditUnlinkLines(N, N);
  EditDelline(N);
  if (!after) return Step::Ends;
  N = after;
  return Step::Goes;
}

// P ends exactly on its limit.
Step FullStep(Plinedesc& P, Plinedesc& N) {
  if (IsParagraphEnd(N)) return Step::Ends;
  Finish(P, 0, false);
  P = N;
  N = N->Fwdlink;
  return Step::Goes;
}

// Refills the paragraph that begins at P; P ends on the last line that was worked on.
void ReformatParagraph(Plinedesc& P, int Start) {
  EditChangeFlag = true;
  bool indent = Start <= Curwin->Lmargin;
  SqueezeStep(P, indent ? 0 : Start);
  if (indent) IndentStep(P);  // when it cannot be, the line keeps its place and is still filled
  if (P->Txt[1] == FormFeed) return;  // a form feed that was indented into column 1
  Plinedesc N = P->Fwdlink;
  for (;;) {
    // N must begin at the margin before anything is taken from it.
    if (!PrepareLine(N)) return;
    int ctrl;
    int eff = Measure(P, ctrl);
    DropBlock(P);
    int last = LastCol(P);
    Step s = last > eff   ? BreakStep(P, N, ctrl, eff, last)
             : last < eff ? FillStep(P, N, ctrl, eff, last)
                          : FullStep(P, N);
    if (s == Step::Ends) {
      // The paragraph's end moved up to this line with its text.
      if (P->Txt[0] == SoftEnd) P->Txt[0] = HardEnd;
      return;
    }
    if (s == Step::Stops || Abortcmd) return;
  }
}

// Between paragraphs of a reformat to the end: a key typed at the keyboard (not a queued or
// played one) asks whether to stop. The keys themselves are dropped.
bool StopAsked() {
  if (!BiosKeyWaiting()) return false;
  while (BiosKeyWaiting()) BiosReadKey();
  return Boolprompt(StopPromptRow, "Stop Reformat (Y/N):") == 'Y';
}

// One line down without touching the screen. The line-down command repaints whenever the window
// scrolls, and every repaint recounts the page from the top of the text: done between each two
// paragraphs of a long reformat, that would make it quadratic. The caller realigns and repaints
// once, which also settles the page and line numbers.
void CursorDown() {
  Pwindesc w = Curwin;
  w->Curline = w->Curline->Fwdlink;
}
}  // namespace

void GoToNextNonBlankLine(Plinedesc& P) {
  if (!P) return;
  if (!P->Fwdlink) {
    P = nullptr;
    return;
  }
  Pwindesc w = Curwin;
  w->Curline = P;
  w->Colno = 1;
  for (;;) {
    Plinedesc L = w->Curline;
    int first, last;
    if (TextLenn(L->Txt, L->BuffLen, first, last) != 0 && L->Txt[first] != FormFeed) {
      w->Colno = first;
      break;
    }
    if (!L->Fwdlink) {
      w->Colno = w->Lmargin;
      break;
    }
    CursorDown();
    w->Colno = 1;
  }
  P = w->Curline;
}

Plinedesc GoToNextParagraph(Plinedesc P) {
  while (P && !IsBlank(P)) P = P->Fwdlink;
  if (!P) return nullptr;
  GoToNextNonBlankLine(P);
  return P;
}

bool EditReformat(Plinedesc P, int Start, bool ToEnd) {
  do {
    if (IsParagraphEnd(P)) {
      Start = 0;
      GoToNextNonBlankLine(P);
      if (ToEnd && StopAsked()) {
        EditRealign();
        EditBackground();
        return false;
      }
    } else {
      ReformatParagraph(P, Start);
      Start = 0;  // the cursor column counts on the first paragraph only
      P = P->Fwdlink;
    }
  } while (ToEnd && P && !Abortcmd);
  if (!ToEnd) GoToNextNonBlankLine(P);
  EditRealign();
  EditBackground();
  return P != nullptr;
}
