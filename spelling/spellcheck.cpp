// The spelling check: its range, the word scanner and the word loop.
#include "spelling/spellcheck.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "commandloop/input.h"
#include "editing/blocks.h"
#include "files/windows.h"
#include "platform/platform.h"
#include "screen/cursor.h"
#include "screen/popup.h"
#include "screen/screen.h"
#include "screen/textroutines.h"
#include "spelling/wordcode.h"
#include "textstore/textstore.h"

namespace {
constexpr int MsgCloseError = 231;
constexpr int AbortRow = 10;
constexpr int MaxLookedUp = 32;          // a longer word is looked up as its first 32 letters
constexpr int LineFieldColumn = 68;      // the status line's line-number field
constexpr int64_t ProgressFlushMs = 100;  // how often the scan shows its line number

int64_t lastProgressFlush = 0;

uint8_t Attr(uint16_t colour) { return uint8_t(colour >> 8); }

bool AtRangeEnd(Plinedesc endLine, Pwindesc w) {
  return endLine && w->Curline == endLine && endLine->endcol <= w->Colno;
}

// The scan goes down a line: the view follows once the cursor is past the window's middle.
void StepToNextLine(Pwindesc w) {
  w->Curline = w->Curline->Fwdlink;
  if (w->Lineno > (w->Lastlineno - w->Firstlineno) / 2)
    w->Topline = w->Topline->Fwdlink;
  else
    ++w->Lineno;
  w->Colno = 1;
  ++w->Clineno;
}

void ShowLineNumber(int64_t n) {
  EdFastWrite(RightAligned(n, 5), 1, LineFieldColumn, Attr(Blockcolor));
  int64_t now = ClockMs();
  if (now - lastProgressFlush >= ProgressFlushMs) {
    lastProgressFlush = now;
    VideoFlush();
  }
}

// The misspelt word as it stands in the text, lit in place.
void HighlightBadWord() {
  Pwindesc w = Curwin;
  int len = i_BadWordColumns;
  int col = w->Colno - w->Leftedge - len + 1;
  int start = w->Colno - len;
  if (col < 1 || start < 1) return;
  std::string text(reinterpret_cast<const char*>(w->Curline->Txt + start), size_t(len));
  if (!Graphics)
    for (char& c : text) c = char(uint8_t(c) & 0x7F);
  text = text.substr(0, size_t(std::max(0, Physcrcols - col + 1)));
  EdFastWrite(text, w->Firstlineno + w->Lineno, col, Attr(PLowColor));
}

// The word at the window's left edge when the cursor is at the right edge; then lit.
void ShowBadWord() {
  Pwindesc w = Curwin;
  w->Leftedge = w->Colno > Logscrcols - 1 ? std::max(1, w->Colno - i_BadWordColumns) : 1;
  EditBackground();
  HighlightBadWord();
  WriteInProgress();
}

void HideCursorAndRepaint() {
  SetCursorMode(CursorOff);
  EditBackground();
  WriteInProgress();
}

// Keys the user typed: at the keyboard, or already taken into the type-ahead queue by a
// repaint's poll (codes a macro is playing do not count, so a macro can answer the menus).
bool KeyTyped() {
  int queued = QueuedCodes();
  return BiosKeyWaiting() || queued > i_EditUsercommandInput;
}

// A key typed during the scan: every key waiting is dropped and the user asked whether to
// stop. True to stop.
bool StopAsked() {
  if (!KeyTyped()) return false;
  while (BiosKeyWaiting()) BiosReadKey();
  EditClearTypeahead();
  if (Boolprompt(AbortRow, s_AbortQuestion) == 'Y') {
    SetCursorMode(i_SaveCursor);
    Abortcmd = true;
    return true;
  }
  SetCursorMode(CursorOff);
  WriteInProgress();
  Abortcmd = false;
  return false;
}

}  // namespace

namespace {
// The check's status texts cover the status line's whole file-name half, as messages do, so
// that no tail of a long file name shows after them.
void WriteStatusText(const char* text) {
  constexpr size_t FileNameHalf = 40;
  std::string shown = text;
  if (shown.size() < FileNameHalf) shown.resize(FileNameHalf, ' ');
  EdFastWrite(shown, 1, 1, Attr(PLowColor));
  VideoFlush();
}
}  // namespace

void WriteInProgress() { WriteStatusText(s_InProgress); }

void SpellWindowPos(int& x, int& y, int w, int h) {
  SetWindowPos(x, y, w, h, int(s_BadWord.size()));
}

void SpellingCheck() {
  i_SaveCursor = GetCursorMode();
  SetCursorMode(CursorOff);
  WriteStatusText(s_Initializing);
  SpellRange range{};
  InitLocalDict(range.iRamDictTable);
  b_MainDictAvailable = InitMainDict();
  InitAuxiDict();
  InitRamDict();
  InitEndPoints(range);
  CheckWords(range);
  if (b_UpdateAuxiDict) {
    WriteStatusText(s_UpdatingAux);
    UpdateAuxiDict();
  }
  FreeDictionaries(range.iRamDictTable);
  if (b_MainDictAvailable) {
    b_MainDictAvailable = false;
    if (!CloseMainDict()) EditErrormsg(MsgCloseError);
  }
  SetCursorMode(i_SaveCursor);
  EditBackground();
}

// A switch to the window holding the block gives the cursor that window's shape, which is the
// one to put back at the end.
void InitEndPoints(SpellRange& range) {
  range.EndLine = nullptr;
  if (!Blockhide && beginlineno && endlineno) {
    if (Pwindesc holder = FindWindow(endlineno)) {
      range.EndLine = endlineno;
      if (holder != Curwin) {
        togglewindow();
        i_SaveCursor = GetCursorMode();
        SetCursorMode(CursorOff);
      }
      EditTopBlock();
    }
  }
  Pwindesc w = Curwin;
  Plinedesc p = w->Curline;
  while (w->Colno > 0 && w->Colno <= p->BuffLen && IsLightChar(p->Txt[w->Colno])) --w->Colno;
  ++w->Colno;
}

// 1. At the range's end (the end line, at or past its block end column): stop.
// 2. Past the line's buffer: on to the next line (none: stop), the scan state a space.
// 3. A word starts at a word character other than the apostrophe after a non-word character
//    or an apostrophe; on the end line only up to its block end column.
// 4. The word runs over the word characters that follow.
// 5. A trailing 's (on a word of more than two) and then a trailing apostrophe are left for the
//    next call; the word is looked up as its first 32 characters.
void NextWord(Plinedesc endLine, std::string& word, bool& atEnd) {
  Pwindesc w = Curwin;
  word.clear();
  for (;;) {
    int limit = w->Curline->BuffLen;
    atEnd = AtRangeEnd(endLine, w);
    while (!atEnd && w->Colno > limit) {
      if (!w->Curline->Fwdlink) {
        atEnd = true;
        break;
      }
      StepToNextLine(w);
      atEnd = AtRangeEnd(endLine, w);
      if (!atEnd) {
        ShowLineNumber(w->Clineno);
        limit = w->Curline->BuffLen;
        c_ScanState = ' ';
      }
    }
    if (atEnd) return;
    Plinedesc p = w->Curline;
    int startLimit = p == endLine ? std::min(limit, int(p->endcol)) : limit;
    int start = 0;
    while (w->Colno <= startLimit && start == 0) {
      uint8_t c = SpellUpcase(p->Txt[w->Colno]);
      if (IsLightChar(c) && c != '\'' && (!IsLightChar(c_ScanState) || c_ScanState == '\''))
        start = w->Colno;
      c_ScanState = c;
      ++w->Colno;
    }
    if (start == 0) continue;  // on the end line this has passed the block's end
    while (w->Colno <= limit && IsLightChar(p->Txt[w->Colno])) ++w->Colno;
    std::string text(reinterpret_cast<const char*>(p->Txt + start), size_t(w->Colno - start));
    auto endsWith = [&](char a, char b) {
      size_t n = text.size();
      return n >= 2 && text[n - 2] == a && (text[n - 1] == b || text[n - 1] == char(b + 32));
    };
    if (text.size() > 2 && endsWith('\'', 'S')) {
      text.resize(text.size() - 2);
      w->Colno -= 2;
    }
    if (!text.empty() && text.back() == '\'') {
      text.pop_back();
      --w->Colno;
    }
    i_BadWordColumns = int(text.size());
    word = text.substr(0, MaxLookedUp);
    return;
  }
}

// 1. The scan state from the cursor; repaint; the status text.
// 2. For each word: stop at the range's end; a key typed asks whether to stop; a known word is
//    passed; an unknown one is lit and the fix menu asked until a choice is done with it.
// 3. A cursor left past the line's buffer comes back to its end.
void CheckWords(SpellRange& range) {
  Pwindesc w = Curwin;
  Plinedesc line = w->Curline;
  c_ScanState = w->Colno <= 1 || w->Colno - 1 > line->BuffLen ? ' ' : SpellUpcase(line->Txt[w->Colno - 1]);
  lastProgressFlush = ClockMs();
  EditBackground();
  WriteInProgress();
  std::string word;
  bool atEnd = false;
  for (;;) {
    NextWord(range.EndLine, word, atEnd);
    if (atEnd || StopAsked()) break;
    if (IsKnownWord(range.iRamDictTable, word)) continue;
    s_BadWord = word;
    ShowBadWord();
    bool again = true, stop = false;
    while (again && !stop) {
      again = false;
      range.Action = GetFixAction();
      if (Abortcmd) {
        stop = true;
        break;
      }
      std::string choice;
      switch (range.Action) {
        case SplIgnore: break;
        case SplAddLocal: AddWordCopy(range.iRamDictTable, s_BadWord); break;
        case SplChkLikely:
          choice = PickLikelyWord();
          if (Abortcmd || choice.empty()) {
            HighlightBadWord();
            Abortcmd = false;
            again = true;
          } else {
            ReplaceBadWord(i_BadWordColumns, choice);
            EditBackground();
            WriteInProgress();
            range.Action = SplIgnore;
          }
          break;
        case SplEdit:
          EditBadWord(choice, s_BadWord);
          if (Abortcmd) {
            HighlightBadWord();
            Abortcmd = false;
            again = true;
          } else {
            ReplaceBadWord(i_BadWordColumns, choice);
            EditBackground();
          }
          WriteInProgress();
          break;
        case SplAddauxi:
          AddAuxiDict(s_BadWord);
          if (Abortcmd) {
            Abortcmd = false;
            again = true;
          }
          break;
        case SplQuit: break;
      }
    }
    if (stop) break;
    HideCursorAndRepaint();
  }
  if (w->Colno > w->Curline->BuffLen) w->Colno = w->Curline->BuffLen;
}
