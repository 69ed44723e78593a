// The word count and the printer-pause switch.
#include <cstdio>
#include <string>

#include "files/fileutil.h"
#include "files/utilprompt.h"
#include "files/utiltexts.h"
#include "platform/platform.h"
#include "screen/menustate.h"
#include "screen/popup.h"
#include "screen/screen.h"
#include "settings/settings.h"
#include "spelling/spellcheck.h"
#include "textstore/textstore.h"

namespace {
constexpr uint8_t Esc = 27;
constexpr int ShowEvery = 200;       // words between two showings of the running total
constexpr int KeyCheckLines = 4096;  // lines between two looks at the keyboard without words
constexpr int64_t FlushEveryMs = 50; // the terminal is shown the running total this often

// The box: column 10, row 10, 4 rows high; the total at column 24, seven characters wide, so
// the box is 22 wide to keep its right border clear of the number.
constexpr int BoxX = 10, BoxY = 10, BoxW = 22, BoxH = 4;
constexpr int TotalCol = 24, TotalWidth = 7;

struct LightTable {
  bool light[256] = {};
  LightTable() {
    for (unsigned char c : s_LightChars) light[c] = true;
    for (int c = 'a'; c <= 'z'; ++c) light[c] = true;  // upper-cased, they are letters
  }
};

void ShowTotal(int64_t total) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%*lld", TotalWidth, static_cast<long long>(total));
  EdFastWrite(buf, BoxY + 1, TotalCol, WNormColor >> 8);
}

// Keys typed during the count, read straight from the keyboard: true for an Esc.
bool EscTyped() {
  while (BiosKeyWaiting())
    if (BiosReadKey().ch == Esc) return true;
  return false;
}
}  // namespace

int64_t CountLineWords(const uint8_t* columns, int n) {
  static const LightTable table;
  int64_t words = 0;
  bool inWord = false;
  for (int i = 0; i < n; ++i) {
    bool light = table.light[columns[i]];
    if (light && !inWord) ++words;
    inWord = light;
  }
  return words;
}

// 1. The box with its label and help.
// 2. Every line of the current text, first to last, across all its columns; the running total
//    shows each time another 200 words or more are counted, and an Esc typed meanwhile ends it.
// 3. The total, shown until Esc.
void CountWords() {
  MakeWindow(BoxX, BoxY, BoxW, BoxH);
  BoxText(utiltext::WordCountLabel, BoxY + 1, 12);
  BoxText(utiltext::WordCountHelp, BoxY + 2, 12);
  Plinedesc p = EditFirstLine(Curwin->Curline);
  int64_t total = 0, shown = 0, flushed = ClockMs();
  int lines = 0;
  bool escaped = false;
  for (; p && !escaped; p = p->Fwdlink) {
    total += CountLineWords(p->Txt + 1, p->BuffLen);
    if (total - shown >= ShowEvery) {
      ShowTotal(total);
      shown = total;
      if (ClockMs() - flushed >= FlushEveryMs) {
        VideoFlush();
        flushed = ClockMs();
      }
      escaped = EscTyped();
    } else if (++lines % KeyCheckLines == 0) {
      escaped = EscTyped();
    }
  }
  if (!escaped) {
    ShowTotal(total);
    while (ReadKeyboardDirect() != Esc) {
    }
  }
  RestoreWindow(BoxX, BoxY, BoxW, BoxH);
}

void togglepause() {
  printpause = !printpause;
  getflags();
}
