// What the fix menu offers for a misspelt word: the menu itself, the typed correction, and the
// replacement of the word in the text.
#include <algorithm>
#include <cstring>
#include <string>

#include "commandloop/input.h"
#include "editing/deleting.h"
#include "screen/popup.h"
#include "screen/screen.h"
#include "spelling/spellcheck.h"
#include "spelling/wordcode.h"
#include "textstore/textstore.h"

namespace {
// Lets the user choose an action for a misspelt word or type a correction, and splices a
// replacement into the current line of Curwin. The pieces are tied together by globals: Esc in
// either dialogue sets Abortcmd, and s_BadWord decides the letter case at replacement time, so it
// must still hold the misspelt word when ReplaceBadWord runs. ReplaceBadWord counts back from the
// cursor, which has to stand just behind the word.
constexpr uint8_t KeyUp = 5, KeyDown = 24, Enter = 13, Esc = 27;
constexpr int MsgNoMemory = 35;
constexpr int MsgLineTooLong = 41;
constexpr int FixMenuWidth = 34, FixMenuHeight = 7, FixMenuText = 31;

uint8_t Attr(uint16_t colour) { return uint8_t(colour >> 8); }

// Exactly n characters come back, cut or blank-filled, so that redrawing a menu row covers its
// whole width in the new colour.
std::string Padded(const std::string& s, size_t n) {
  std::string t = s.substr(0, n);
  t.resize(n, ' ');
  return t;
}

// Takes the case pattern from s_BadWord, not from the argument. With THE as the word, "Teh" gives
// "The", "teh" gives "the" and "TEH" leaves it as it is. Only A to Z are lowered, including
// capitals the user typed.
std::string Cased(const std::string& word) {
  bool upper = false, lower = false;
  for (char c : s_BadWord) {
    upper |= c >= 'A' && c <= 'Z';
    lower |= c >= 'a' && c <= 'z';
  }
  std::string w = word;
  if (upper && !lower) return w;
  for (char& c : w)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  if (upper && !w.empty()) w[0] = char(SpellUpcase(uint8_t(w[0])));
  return w;
}

// Block marks on the line after the columns start..start + oldLen - 1 became newLen columns.
void MarksAfterReplacement(Plinedesc p, int start, int oldLen, int newLen, bool toLineEnd) {
  int d = newLen - oldLen;
  int oldEnd = start + oldLen - 1;
  // An empty replacement still counts as one column here, so a mark inside the old word lands on
  // start and not before it.
  int newEnd = start + std::max(newLen, 1) - 1;
  auto clampCol = [&](int c) { return uint8_t(std::clamp(c, 1, int(p->BuffLen))); };
  // A mark behind the word moves with the text; one inside it is pulled back to the new end. With
  // start 5, oldLen 3 and newLen 1, a begincol of 10 becomes 8 and one of 7 becomes 5.
  if (p->begincol > oldEnd)
    p->begincol = clampCol(p->begincol + d);
  else if (p->begincol > start)
    p->begincol = clampCol(std::min(int(p->begincol), newEnd));
  // A block that reached the end of the buffer still does, even when the buffer has grown.
  if (toLineEnd)
    p->endcol = uint8_t(p->BuffLen);
  else if (p->endcol >= oldEnd)
    p->endcol = clampCol(p->endcol + d);
  else if (p->endcol >= start)
    p->endcol = clampCol(std::min(int(p->endcol), newEnd));
}
}  // namespace

SplActionType GetFixAction() {
  int x, y;
  SpellWindowPos(x, y, FixMenuWidth, FixMenuHeight);
  MakeWindow(x, y, FixMenuWidth, FixMenuHeight);
  EdFastWrite(s_FixMenuTitle, y, x + 1, Attr(WFrameColor));
  constexpr int Entries = 5;
  auto draw = [&](int i, bool lit) {
    EdFastWrite(Padded(s_FixMenuItems[i], FixMenuText), y + 1 + i, x + 1,
                Attr(lit ? PLowColor : PNormColor));
  };
  for (int i = 0; i < Entries; ++i) draw(i, i == 0);
  int cur = 0;
  SplActionType result = SplQuit;
  for (bool done = false; !done;) {
    uint8_t c = SpellUpcase(ReadChar());
    const char* hot = std::strchr("SILEA", c);
    // strchr also finds the terminating zero, so a zero key must be ruled out. The position in the
    // string is the action, hence the letters, the menu items and the values of SplActionType must
    // keep the same order.
    if (c != 0 && hot) {
      result = SplActionType(hot - "SILEA");
      done = true;
    } else if (c == KeyUp || c == KeyDown) {
      draw(cur, false);
      // Wraps at both ends: Up from entry 0 gives (0 + 4) % 5 = 4, Down from entry 4 gives 0.
      cur = (cur + (c == KeyUp ? Entries - 1 : 1)) % Entries;
      draw(cur, true);
    } else if (c == Enter) {
      result = SplActionType(cur);
      done = true;
    } else if (c == Esc) {
      result = SplQuit;
      Abortcmd = true;
      done = true;
    }
  }
  RestoreWindow(x, y, FixMenuWidth, FixMenuHeight);
  return result;
}

// Esc and an empty entry both leave the old word in newWord; Abortcmd tells the two apart.
void EditBadWord(std::string& newWord, const std::string& oldWord) {
  constexpr int X = 5, Y = 13, W = 68, H = 3, Field = 40;
  MakeWindow(X, Y, W, H);
  EdFastWrite(s_EnterCorrect, Y + 1, X + 2, Attr(WLowColor));
  CharFilter = Searchchar;
  std::string typed = GetString(32, Y + 1, Field, oldWord.substr(0, MaxSpellWord), false);
  RestoreWindow(X, Y, W, H);
  if (typed == "\x1b") {
    Abortcmd = true;
    newWord = oldWord;
  } else {
    newWord = typed.empty() ? oldWord : typed;
  }
}

// Done in one piece on the line's buffer, made large enough first, so that a refusal changes
// nothing. The old letters go to the backspace buffer last one first, as Backspace records them.
bool ReplaceBadWord(int oldColumns, const std::string& newWord) {
  Pwindesc w = Curwin;
  Plinedesc p = w->Curline;
  std::string nw = Cased(newWord);
  int n = int(nw.size());
  int start = w->Colno - oldColumns;
  // Columns count from 1 and the whole word must lie inside the buffer; otherwise the call is
  // refused without a message.
  if (start < 1 || oldColumns < 0 || w->Colno - 1 > p->BuffLen) return false;
  // With the cursor on column 4 behind a 3-column word and text up to column 7, a 5-letter word
  // gives newLast = 7 - 3 + 5 = 9.
  int last = std::max(LastCol(p), w->Colno - 1);
  int newLast = last - oldColumns + n;
  if (newLast > Maxlinelength) {
    EditErrormsg(MsgLineTooLong);
    return false;
  }
  // Noted before EditSizeline, which can change BuffLen.
  bool toLineEnd = p->endcol != 0 && p->endcol == p->BuffLen;
  if (newLast + 1 > p->BuffLen && !EditSizeline(p, std::min(newLast + 1, Maxlinelength))) {
    EditErrormsg(MsgNoMemory);
    return false;
  }
  // The old letters must be recorded before the moves below overwrite them.
  for (int c = w->Colno - 1; c >= start; --c) RecordBackspace(p->Txt[c]);
  int tail = last - w->Colno + 1;
  if (tail > 0) std::memmove(p->Txt + start + n, p->Txt + w->Colno, size_t(tail));
  // A shorter word leaves stale characters behind the moved tail; they are blanked.
  if (newLast < last) std::memset(p->Txt + newLast + 1, ' ', size_t(last - newLast));
  std::memcpy(p->Txt + start, nw.data(), size_t(n));
  if (p->begincol != 0 || p->endcol != 0) MarksAfterReplacement(p, start, oldColumns, n, toLineEnd);
  // The cursor returns to the first replaced column with a blank as scan state, so the new word
  // stands at the cursor as the start of a word.
  w->Colno = start;
  c_ScanState = ' ';
  EditChangeFlag = true;
  return true;
}

