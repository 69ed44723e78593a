// Find and replace: the prompts, the options and the loops over the matches.
#include "editing/search.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

#include "commandloop/input.h"
#include "editing/blocks.h"
#include "editing/editstate.h"
#include "editing/movement.h"
#include "screen/cursor.h"
#include "screen/popup.h"
#include "screen/screen.h"
#include "screen/status.h"
#include "screen/textroutines.h"
#include "textstore/textstore.h"

namespace {
constexpr int SearchFieldLen = 60;
constexpr int ReplaceFieldLen = 55;
constexpr int OptionFieldLen = 10;
constexpr int MaxCount = 32767;
// Throughout the text means exactly that, however many occurrences a large text holds.
constexpr int Throughout = INT_MAX;
constexpr int QuestionRow = 14;
// Replacements between two looks at the keyboard for ^U.
constexpr int ReplacementsPerPoll = 256;
const std::string EscAnswer(1, '\x1b');

bool HasOption(char letter) {
  for (char c : Optstr)
    if (UpperCase(uint8_t(c)) == uint8_t(letter)) return true;
  return false;
}

// The first run of digits in Optstr; 1 when there is none, when it is 0 or too large a number.
int OptionCount() {
  size_t i = Optstr.find_first_of("0123456789");
  if (i == std::string::npos) return 1;
  long n = 0;
  for (; i < Optstr.size() && Optstr[i] >= '0' && Optstr[i] <= '9'; ++i) {
    n = n * 10 + (Optstr[i] - '0');
    if (n > MaxCount) return 1;
  }
  return n == 0 ? 1 : int(n);
}

// A block within one line is what the user most likely wants to find.
void TakeBlockAsSearchText() {
  if (!EditBlockDefined() || beginlineno != endlineno) return;
  Intrflag = Nointrpt;
  Plinedesc l = beginlineno;
  int from = l->begincol, to = std::min(int(l->endcol), int(l->BuffLen));
  int n = std::min(to - from + 1, SearchFieldLen);
  Searchstr.assign(reinterpret_cast<const char*>(l->Txt + from), size_t(std::max(n, 0)));
  Intrflag = Intrpt;
}

void PromptText(const std::string& s, int row, int col) { EdFastWrite(s, row, col, WLowColor >> 8); }

// One field of a prompt; false on Esc, which also empties the remembered value.
bool AskField(std::string& value, int X, int Y, int Max, const CharSet& filter, bool upcase) {
  CharFilter = filter;
  std::string answer = GetString(X, Y, Max, value, upcase);
  if (answer == EscAnswer) {
    value.clear();
    return false;
  }
  value = answer;
  return true;
}

// The find prompt, or with Replace the replace prompt with its second field. False on Esc.
bool SearchPrompt(bool Replace) {
  const int X = 2, Y = 10, W = 75, H = Replace ? 6 : 5;
  const int optRow = Replace ? 13 : 12;
  MakeWindow(X, Y, W, H);
  PromptText("Find:", 11, 4);
  bool ok = AskField(Searchstr, 10, 11, SearchFieldLen, Searchchar, false);
  if (ok && Replace) {
    PromptText("Replace with:", 12, 4);
    ok = AskField(Replacestr, 18, 12, ReplaceFieldLen, Searchchar, false);
  }
  if (ok) {
    PromptText("Options:", optRow, 4);
    PromptText(Replace ? "G: Global  B: For wards  U: Ignore Case  W: Whole Word  N: No Confirm"
                       : "G: Global  B: Backwards  U: Ignore Case  W: Whole Word  N: No Confirm",
               optRow + 1, 4);
    ok = AskField(Optstr, 13, optRow, OptionFieldLen, OptCharFilter, true);
  }
  CharFilter = PrintingCharFilter;
  RestoreWindow(X, Y, W, H);
  return ok;
}

// The match's line goes on the top row, then the view moves back so that the lines before it
// show too: half the window, less 3 in a window of more than 10 rows.
void ShowMatch(Plinedesc line, int col) {
  Pwindesc w = Curwin;
  w->Topline = w->Curline = line;
  w->Colno = std::max(col, 1);
  w->Lineno = 1;
  int k = (w->Lastlineno - w->Firstlineno) / 2;
  if (k > 5) k -= 3;
  for (; k > 0 && w->Topline->Backlink; --k) {
    w->Topline = w->Topline->Backlink;
    ++w->Lineno;
  }
}

// G starts a find that was asked for at the very start of the text (its end, backwards), so
// an occurrence in its first column counts. A repeat goes on from the cursor, so that ^L walks
// through the text instead of finding the first occurrence again.
void FindLoop(bool repeat) {
  if (Searchstr.empty()) return;
  Notfound = Replast = false;
  bool back = HasOption('B');
  IgnCase = HasOption('U');
  WholeWord = HasOption('W');
  int count = OptionCount();
  bool global = HasOption('G') && !repeat;
  if (global) {
    if (back)
      EditWindowBottomFile();
    else
      EditWindowTopFile();
  }
  Pwindesc w = Curwin;
  for (int pass = 0; pass < count && !Notfound; ++pass) {
    Plinedesc line = w->Curline;
    int col;
    if (global && pass == 0) {
      col = back ? Maxlinelength : 1;
    } else if (back) {
      col = w->Colno - 1;  // only occurrences that end before the cursor
    } else if (w->Colno <= line->BuffLen) {
      col = w->Colno + 1;  // never the occurrence at the cursor itself
    } else if (line->Fwdlink) {
      line = line->Fwdlink;  // past the buffer: all of the next line lies after the cursor
      col = 1;
    } else {
      col = line->BuffLen + 1;
    }
    if (Plinedesc found = back ? EditScanbkwd(line, Searchstr, col, IgnCase, WholeWord)
                               : EditScanfwdd(line, Searchstr, col, IgnCase, WholeWord)) {
      ShowMatch(found, col);
      // The command repaints once it ends; only a match with more passes to come is shown now.
      if (pass + 1 < count) EditBackground();
    } else {
      Notfound = true;
      if (!Abortcmd) EditErrormsg(38);
    }
  }
}

// Replaces the occurrence of Searchstr at the cursor by Replacestr. False, with a message and
// the line unchanged, when the line would pass column 255 or cannot grow.
bool ReplaceAtCursor() {
  Plinedesc l = Curwin->Curline;
  int col = Curwin->Colno;
  int s = int(Searchstr.size()), r = int(Replacestr.size());
  uint8_t* t = l->Txt;
  if (r < s) {
    std::memmove(t + col + r, t + col + s, size_t(l->BuffLen - col - s + 1));
    std::memset(t + l->BuffLen - (s - r) + 1, ' ', size_t(s - r));
  } else if (r > s) {
    // The occurrence itself may reach past the text (a pattern ending in blanks), so the new end
    // is measured from whichever lies further right.
    if (std::max(LastCol(l), col + s - 1) + r - s > Maxlinelength) {
      EditErrormsg(41);
      return false;
    }
    // A line marked to its buffer end stays marked to it when the buffer grows, as typing keeps
    // it: a Return past the old end would otherwise open an unmarked line inside the block.
    bool markedToEnd = l->begincol != 0 && l->endcol == l->BuffLen;
    if (!InsertRoom(l, col + s, r - s)) {
      EditErrormsg(35);
      return false;
    }
    if (markedToEnd) l->endcol = uint8_t(l->BuffLen);
    t = l->Txt;
  }
  std::memcpy(t + col, Replacestr.data(), size_t(r));
  EditColumn1Changed(l);  // a replacement may put a form feed into column 1, or take one out
  EditChangeFlag = true;
  return true;
}

bool BlankFrom(const Linedesc* l, int col) {
  for (int k = std::max(col, 1); k <= l->BuffLen; ++k)
    if (l->Txt[k] != ' ') return false;
  return true;
}

// Asks about the occurrence under the cursor, with the view placed round it.
char AskReplace() {
  ShowMatch(Curwin->Curline, Curwin->Colno);
  EditRealign();
  EditBackground();
  return Boolprompt(QuestionRow, "Replace? (Y/N)");
}

void ReplaceLoop() {
  if (Searchstr.empty()) return;
  Replast = true;
  bool confirm = !HasOption('N');
  IgnCase = HasOption('U');
  WholeWord = HasOption('W');
  int count = OptionCount();
  Notfound = true;
  if (HasOption('G')) {
    EditWindowTopFile();
    Curwin->Colno = 1;  // throughout means from the first column, whatever the margin
    count = Throughout;
  }
  Pwindesc w = Curwin;
  if (w->Colno > w->Curline->BuffLen) {
    if (w->Curline->Fwdlink) {
      w->Curline = w->Curline->Fwdlink;
      w->Colno = 1;
    } else {
      w->Colno = w->Curline->BuffLen;
      count = 1;
    }
  }
  // Without questions nothing is shown until the end.
  if (!confirm) Intrflag = Nointrpt;
  bool escaped = false;
  for (int pass = 0; pass < count; ++pass) {
    Plinedesc line = w->Curline;
    int col = w->Colno;
    Plinedesc found = EditScanfwdd(line, Searchstr, col, IgnCase, WholeWord);
    if (!found) break;
    w->Curline = w->Topline = found;
    w->Lineno = 1;
    w->Colno = col;
    Notfound = false;
    bool replaced = false, failed = false;
    if (!confirm) {
      if ((pass + 1) % ReplacementsPerPoll == 0) EditKeypressed();
      if (Abortcmd) break;
      failed = !(replaced = ReplaceAtCursor());
    } else {
      char answer = AskReplace();
      if (answer == 27) {
        escaped = true;
        break;
      }
      if (answer == 'Y') failed = !(replaced = ReplaceAtCursor());
      EditBackground();
    }
    // Past what was just handled, so an inserted text is never searched again.
    w->Colno += int(replaced ? Replacestr.size() : Searchstr.size());
    // Removing blanks from blanks changes nothing and would find the same place for ever: once
    // only blanks are left after the cursor, this line is done.
    if (replaced && Replacestr.empty() && BlankFrom(w->Curline, w->Colno))
      w->Colno = w->Curline->BuffLen + 1;
    if (w->Colno > w->Curline->BuffLen) {
      if (!w->Curline->Fwdlink) break;
      w->Curline = w->Curline->Fwdlink;
      w->Colno = 1;
    }
    if (failed) break;
  }
  Intrflag = Intrpt;
  // Without questions the last occurrence is shown as a find shows its match, not alone on the
  // top row.
  if (!confirm && !Notfound) ShowMatch(w->Curline, w->Colno);
  EditRealign();
  if (Notfound && !escaped && !Abortcmd) EditErrormsg(38);
}
}  // namespace

void FindRep(bool Replace, bool Ask) {
  uint16_t shape = GetCursorMode();
  TakeBlockAsSearchText();
  if (!Ask || SearchPrompt(Replace)) {
    if (Replace)
      ReplaceLoop();
    else
      FindLoop(!Ask);
  }
  SetCursorMode(shape);
  updstatline = true;
  EditBackground();
}
