// Recording, playing and naming the macros.
#include "settings/macros.h"

#include <algorithm>

#include "commandloop/input.h"
#include "commandloop/spine.h"
#include "screen/menustate.h"
#include "screen/popup.h"
#include "screen/screen.h"
#include "screen/status.h"

namespace {
constexpr uint8_t CtrlN = 14;
const char* const NotDefined = "     (Not defined)        ";
const char* const ListHeading = "Currently defined Macros:";
const char* const NumberPrompt = "Select macro number: ";
const char* const NamePrompt = "Name: ";
// The box that ends a recording, and what is written in it.
constexpr int BoxX = 27, BoxY = 3, BoxW = 40, BoxH = 17;
constexpr int ListCol = 29, HeadingRow = 4, FirstEntryRow = 6, NumberRow = 17, NameRow = 18;
constexpr int NameCol = 35;

// Codes typed into the queue and not yet taken: the recording has them already. Played codes
// (the first ones of the queue) are never recorded.
int TypedAhead() {
  int queued = QueuedCodes();
  return std::max(0, queued - i_EditUsercommandInput);
}

std::string WithoutTrailingBlanks(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Codes typed after the Alt-M may be in the queue already (read ahead while its second code was
// awaited): they are the recording's first. Codes a macro is playing are not.
void StartRecording() {
  tempmac.code.clear();
  int firstTyped = (Circin - TypedAhead() + Deftypahd) % Deftypahd;
  for (int i = firstTyped; i != Circin; i = (i + 1) % Deftypahd)
    tempmac.code.push_back(char(Circbuf[i] == 13 ? RecordedEnter : Circbuf[i]));
  recording = true;
  MacroChangeFlag = true;
  DispFileName();
}

void ShowDefinedMacros() {
  updatemacronames();
  EdFastWrite(ListHeading, HeadingRow, ListCol, WLowColor >> 8);
  for (int i = 0; i < 10; ++i) EdFastWrite(MacroMenuItem(i), FirstEntryRow + i, ListCol, PNormColor >> 8);
}

// Ends the recording with its first `keep` codes as the macro's keystrokes, once the user has
// given it a number and a name.
void FinishRecording(size_t keep) {
  recording = false;
  MenuRecordMark = -1;
  DispFileName();
  std::string keys = tempmac.code.substr(0, std::min(keep, tempmac.code.size()));
  if (!OpenPopup(BoxX, BoxY, BoxW, BoxH)) return;
  ShowDefinedMacros();
  int n = newmacro;
  std::string noItem;  // no menu item shows the number
  if (GetInteger(n, 0, 9, ListCol, NumberRow, NumberPrompt, noItem)) {
    newmacro = n;
    EdFastWrite(NamePrompt, NameRow, ListCol, WLowColor >> 8);
    CharFilter = Searchchar;
    std::string name = GetString(NameCol, NameRow, MacroNameMax,
                                 WithoutTrailingBlanks(macro[n].name), false);
    if (!name.empty() && name != "\x1b") {
      name.resize(MacroNameMax, ' ');
      tempmac.name = name;
      tempmac.code = char('0' + n) + keys;
      macro[n] = tempmac;
      // The macros may have been saved while the recording ran: this one is not in the file.
      MacroChangeFlag = true;
    }
  }
  RestoreWindow(BoxX, BoxY, BoxW, BoxH);
  updatemacronames();
}

// A prefix takes the code after it as its command's second key: after ^K, ^O, ^P or ^Q (or
// the 0 of an extended key) a ^N is that key (Alt-F5 is ^P ^N), not the start of a call.
bool IsPrefix(uint8_t c) { return c == 0 || c == 11 || c == CtrlN || c == 15 || c == 16 || c == 17; }

// Calls of other macros (^N and a digit) replaced by that macro's keystrokes; the calls inside
// those are left to run when their codes are processed. Every prefix is taken with its second
// key, so a ^N that is a second key, or a ^N followed by anything but a digit, stays as it is.
std::string ExpandCalls(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size();) {
    uint8_t c = uint8_t(s[i]);
    char next = i + 1 < s.size() ? s[i + 1] : '\0';
    if (c == CtrlN && next >= '0' && next <= '9') {
      out += macro[next - '0'].code.substr(1);
      i += 2;
    } else {
      size_t n = IsPrefix(c) && i + 1 < s.size() ? 2 : 1;
      out += s.substr(i, n);
      i += n;
    }
  }
  return out;
}
}  // namespace

// The Alt-M that ends the recording is the two codes before those still queued (typed after
// it, they are answers to the questions, not part of the macro). At the size limit the message
// has emptied the queue, so the last two keystrokes go.
void recordmacro() {
  if (!recording) {
    StartRecording();
    return;
  }
  FinishRecording(size_t(std::max(0, int(tempmac.code.size()) - TypedAhead() - 2)));
}

// The menu's keys came after the mark, and the two codes of the key that opened it (F10, F1,
// ^N H or ^N G) just before it: none of them belong to the macro.
void MacroMenuOpened() {
  if (!recording) {
    MenuRecordMark = -1;
    return;
  }
  int mark = std::max(0, int(tempmac.code.size()) - TypedAhead());
  if (mark >= 2 && uint8_t(tempmac.code[size_t(mark) - 2]) == CtrlN) {
    char k = tempmac.code[size_t(mark) - 1];
    if (k == 8 || k == 7 || k == 'H' || k == 'h' || k == 'G' || k == 'g') mark -= 2;
  }
  MenuRecordMark = mark;
}

void DefineMacroFromMenu() {
  if (recording && MenuRecordMark >= 0) FinishRecording(size_t(MenuRecordMark));
  else recordmacro();
}

// A push that cannot fit whole is refused before any code of it is queued (EditUserpush):
// half a macro must not run.
void playmacro(int n) {
  if (!MacroDefined(n)) return;
  std::string s = ExpandCalls(macro[n].code.substr(1));
  bool wasRecording = recording;
  recording = false;
  EditUserpush(s);
  recording = wasRecording;
}

void updatemacronames() {
  for (int i = 0; i < 10; ++i) {
    std::string digit(1, char('0' + i));
    if (MacroDefined(i)) {
      std::string name = macro[i].name;
      name.resize(MacroNameMax, ' ');
      MacroMenuItem(i) = digit + " " + name;
    } else {
      MacroMenuItem(i) = digit + NotDefined;
    }
  }
}
