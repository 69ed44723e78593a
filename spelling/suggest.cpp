// Sound-alike suggestions: the words of the misspelt word's dictionary block, scored by how
// alike they are and shown best first, six at a time.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "commandloop/input.h"
#include "platform/platform.h"
#include "screen/popup.h"
#include "screen/screen.h"
#include "spelling/spellcheck.h"
#include "spelling/wordcode.h"
#include "textstore/textstore.h"

namespace {
constexpr uint8_t KeyUp = 5, KeyDown = 24, PgUp = 18, PgDn = 3, Enter = 13, Esc = 27;
constexpr int ListWidth = 34, ListHeight = 8, ListRows = 6, EntryWidth = 32;
constexpr int MaxSuggestions = 24;
constexpr int ManyCandidates = 50;  // more than this many, and the box says it is working

uint8_t Attr(uint16_t colour) { return uint8_t(colour >> 8); }

std::string Padded(const std::string& s, size_t n) {
  std::string t = s.substr(0, n);
  t.resize(n, ' ');
  return t;
}

struct Suggestion {
  std::string word;
  int score;
};

// Where GetNextLikelyWord goes on in its block.
int likelyPos = 0;

// Ranges are 0-based and inclusive; an empty range has last < first.
struct RunPair {
  int c1, c2, w1, w2;
};

bool WorthSearching(const RunPair& r) {
  int cl = r.c2 - r.c1 + 1, wl = r.w2 - r.w1 + 1;
  return cl > 0 && wl > 0 && !(cl == 1 && wl == 1);
}

// Keeps the 24 best, highest first; a later word of an equal score goes after the earlier.
void Rank(std::vector<Suggestion>& list, const std::string& word, int score) {
  if (score <= 0) return;
  auto at = std::find_if(list.begin(), list.end(), [&](const Suggestion& s) { return s.score < score; });
  if (at == list.end() && list.size() >= size_t(MaxSuggestions)) return;
  list.insert(at, {word, score});
  if (list.size() > size_t(MaxSuggestions)) list.pop_back();
}

struct ListView {
  int x, y, hintRow;
  int first = 0, cur = 0;
};

void DrawList(const ListView& v, const std::vector<Suggestion>& list) {
  int count = int(list.size());
  for (int r = 0; r < ListRows; ++r) {
    int i = v.first + r;
    std::string text = i < count ? list[size_t(i)].word : "";
    EdFastWrite(Padded(text, EntryWidth), v.y + 1 + r, v.x + 1,
                Attr(i == v.cur ? PLowColor : PNormColor));
  }
  bool above = v.first > 0, below = v.first + ListRows < count;
  const std::string& hint = above && below ? s_HintBoth
                            : above        ? s_HintAbove
                            : below        ? s_HintBelow
                                           : s_HintNone;
  EdFastWrite(hint, v.hintRow, v.x + 1, Attr(WFrameColor));
}

// The word shown at (x, y), -1 for none.
int WordAt(const ListView& v, int count, int x, int y) {
  int i = v.first + (y - v.y - 1);
  bool inList = x > v.x && x <= v.x + EntryWidth && y > v.y && y <= v.y + ListRows;
  return inList && i < count ? i : -1;
}

// Up and Down move the light, the list following it at its edges; PgUp and PgDn go by six,
// the light keeping its row; a click on a word takes it. Returns the chosen word, or "" on
// Esc.
std::string ChooseFromList(ListView& v, const std::vector<Suggestion>& list) {
  int count = int(list.size());
  ForgetClicks();
  for (;;) {
    DrawList(v, list);
    int x, y;
    int key = ReadCharOrClick(x, y);
    if (key == ClickCode) {
      int i = WordAt(v, count, x, y);
      if (i < 0) continue;  // only a word clicked is chosen, not the one lit
      RecordListChoice(v.cur, i);
      return list[size_t(i)].word;
    }
    uint8_t c = SpellUpcase(uint8_t(key));
    int row = v.cur - v.first;
    if (c == KeyUp && v.cur > 0) {
      if (--v.cur < v.first) v.first = v.cur;
    } else if (c == KeyDown && v.cur < count - 1) {
      if (++v.cur >= v.first + ListRows) v.first = v.cur - ListRows + 1;
    } else if (c == PgUp) {
      v.first = std::max(0, v.first - ListRows);
      v.cur = v.first + row;
    } else if (c == PgDn && count > ListRows && v.first + ListRows < count) {
      v.first += ListRows;
      v.cur = std::min(v.first + row, count - 1);
    } else if (c == Enter) {
      return list[size_t(v.cur)].word;
    } else if (c == Esc) {
      return "";
    }
  }
}
}  // namespace

// 1. Either word empty: 0.
// 2. The longest common run of the pair of ranges on top of the stack counts twice its length;
//    the parts before and after it are pushed (before first), unless a part has an empty range
//    or is one character against one.
// 3. The total over the sum of the two lengths, in hundredths.
int Simil(const std::string& candidate, const std::string& word) {
  if (candidate.empty() || word.empty()) return 0;
  int total = 0;
  std::vector<RunPair> stack{{0, int(candidate.size()) - 1, 0, int(word.size()) - 1}};
  while (!stack.empty()) {
    RunPair r = stack.back();
    stack.pop_back();
    int best = 0, bi = 0, bj = 0;
    int lastC = r.c2, lastW = r.w2;
    for (int i = r.c1; i <= lastC; ++i) {
      int j = r.w1;
      while (j <= lastW) {
        int k = 0;
        while (i + k <= r.c2 && j + k <= r.w2 && candidate[size_t(i + k)] == word[size_t(j + k)]) ++k;
        if (k == 0) {
          ++j;
          continue;
        }
        if (k > best) {
          bi = i;
          bj = j;
          lastC -= k - best;
          lastW -= k - best;
          best = k;
        }
        j += k;
      }
    }
    if (best == 0) continue;
    total += 2 * best;
    RunPair before{r.c1, bi - 1, r.w1, bj - 1};
    RunPair after{bi + best, r.c2, bj + best, r.w2};
    if (WorthSearching(before)) stack.push_back(before);
    if (WorthSearching(after)) stack.push_back(after);
  }
  return total * 100 / int(candidate.size() + word.size());
}

bool GetNextLikelyWord(std::string& word, const uint8_t* block, int length, bool restart) {
  if (restart) likelyPos = 0;
  word.clear();
  while (likelyPos < length && block[likelyPos] == ' ') ++likelyPos;
  while (likelyPos < length && block[likelyPos] != ' ') word += char(block[likelyPos++]);
  return true;
}

void DisplayNotFound() {
  int w = int(std::strlen(s_NotFound)) + 4, x, y;
  SpellWindowPos(x, y, w, 3);
  MakeWindow(x, y, w, 3);
  EdFastWrite(s_NotFound, y + 1, x + 2, Attr(WLowColor));
  ReadChar();
  RestoreWindow(x, y, w, 3);
}

// 1. The block kept by the failed lookup has no words: "No alternatives found".
// 2. The box goes 4 columns towards the middle and 4 rows off its corner, its hint on the
//    border nearer the corner.
// 3. Every word of the block, expanded, is scored against the upper-case misspelt word.
// 4. None scored: "No alternatives found"; otherwise the list to choose from.
std::string PickLikelyWord() {
  if (LastIndexRec.iCount <= 0) {
    DisplayNotFound();
    return "";
  }
  ListView v{};
  SpellWindowPos(v.x, v.y, ListWidth, ListHeight);
  v.x += v.x < 40 ? 4 : -4;
  if (v.y == Curwin->Firstlineno) {
    v.y += 4;
    v.hintRow = v.y + ListHeight - 1;
  } else {
    v.y -= 4;
    v.hintRow = v.y;
  }
  MakeWindow(v.x, v.y, ListWidth, ListHeight);
  if (LastIndexRec.iCount > ManyCandidates) {
    EdFastWrite(s_Working, v.y + 1, v.x + 1, Attr(WNormColor));
    VideoFlush();
  }
  s_OurWord = s_BadWord;
  for (char& c : s_OurWord) c = char(SpellUpcase(uint8_t(c)));
  std::vector<Suggestion> list;
  int blockLen = std::min(int(LastIndexRec.iLen), DictMaxBlockLen);
  for (bool restart = true;; restart = false) {
    GetNextLikelyWord(s_CheckWord, c_Buf + 1, blockLen, restart);
    if (s_CheckWord.empty()) break;
    Uncompress(s_CheckWord);
    Rank(list, s_CheckWord, Simil(s_CheckWord, s_OurWord));
  }
  std::string choice;
  if (list.empty()) {
    DisplayNotFound();
  } else {
    choice = ChooseFromList(v, list);
  }
  RestoreWindow(v.x, v.y, ListWidth, ListHeight);
  return choice;
}
