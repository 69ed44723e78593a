// The macro file TAM.MAC: its records, reading it at start-up and from the menu, saving it.
#include "settings/macros.h"

#include <algorithm>
#include <cstring>

#include "commandloop/spine.h"
#include "files/utilprompt.h"
#include "platform/cp437.h"
#include "platform/dosfile.h"
#include "platform/platform.h"
#include "screen/cursor.h"
#include "screen/popup.h"
#include "settings/settingsfile.h"

namespace {
constexpr int NameField = 26;                  // length byte and 25 characters
constexpr int CodeField = 256;                 // length byte and 255 codes
constexpr int CodeAt = NameField;
constexpr char Filler = '0';                   // what the bytes after a stored length hold
constexpr uint8_t AbortKeyCode = 21;           // ^U
constexpr int NotReadable = 215, NotAMacroFile = 209;
constexpr int BoxX = 1, BoxW = 79, BoxH = 4;
constexpr int SaveBoxY = 12, ReadBoxY = 13;    // the prompt is on the row below the top

void PutField(std::string& out, size_t at, const std::string& s, size_t field) {
  out[at] = char(s.size());
  std::memcpy(out.data() + at + 1, s.data(), std::min(s.size(), field - 1));
}

bool TakeField(const std::string& in, size_t at, size_t max, std::string& s) {
  size_t n = uint8_t(in[at]);
  if (n > max) return false;
  s = in.substr(at + 1, n);
  return true;
}

bool ParseRecord(const std::string& rec, int number, macrorecord& m) {
  if (!TakeField(rec, 0, MacroNameMax, m.name) || !TakeField(rec, CodeAt, CodeField - 1, m.code))
    return false;
  // The abort key never enters the queue, so no recording holds it; played, it would stop the
  // macro half-way.
  return !m.code.empty() && m.code[0] == char('0' + number) &&
         m.code.find(char(AbortKeyCode)) == std::string::npos;
}

std::string FileName(int boxY, const std::string& offered) {
  return AskSettingsFileName(boxY + 1, offered);
}

// Keys that run by themselves may do anything a user can (run a program, replace a file): from
// a file the user did not put in the configuration directory they run only when allowed.
bool StartMacroAllowed(const std::string& file) {
  if (!MacroDefined(0)) return false;
  return InConfigurationDirectory(file) || UserAllows("Run macro 0 of ", file);
}
}  // namespace

std::string MacroFileBytes() {
  std::string out(MacroFileSize, Filler);
  for (int i = 0; i < 10; ++i) {
    size_t at = size_t(i) * MacroRecordSize;
    PutField(out, at, macro[i].name.substr(0, MacroNameMax), NameField);
    PutField(out, at + CodeAt, macro[i].code.substr(0, CodeField - 1), CodeField);
  }
  return out;
}

bool ParseMacroFile(const std::string& bytes, macrorecord out[10]) {
  if (bytes.empty() || bytes.size() > size_t(MacroFileSize) || bytes.size() % MacroRecordSize != 0)
    return false;
  int records = int(bytes.size() / MacroRecordSize);
  for (int i = 0; i < 10; ++i) {
    if (i >= records) {
      out[i] = {"", std::string(1, char('0' + i))};
      continue;
    }
    if (!ParseRecord(bytes.substr(size_t(i) * MacroRecordSize, MacroRecordSize), i, out[i]))
      return false;
  }
  return true;
}

void savemacro() {
  if (!OpenPopup(BoxX, SaveBoxY, BoxW, BoxH)) return;
  std::string name = FileName(SaveBoxY, SettingsSaveName(Macrofile, "TAM.MAC"));
  uint16_t cursor = GetCursorMode();
  SetCursorMode(CursorOff);
  if (!name.empty()) {
    Macrofile = name;
    if (MayReplace(name, SaveBoxY + 2)) {
      int code = WriteSettingsFile(name, MacroFileBytes());
      if (code != 0) ErrorCheck(code);
      else MacroChangeFlag = false;
    }
  }
  RestoreWindow(BoxX, SaveBoxY, BoxW, BoxH);
  SetCursorMode(cursor);
}

void readmacro(bool interactive) {
  std::string name = Macrofile;
  if (interactive) {
    if (!OpenPopup(BoxX, ReadBoxY, BoxW, BoxH)) return;
    name = FileName(ReadBoxY, Macrofile);
    RestoreWindow(BoxX, ReadBoxY, BoxW, BoxH);
    if (name.empty()) return;
    Macrofile = name;
  } else if (!Getfile(name)) {
    return;
  }
  std::string bytes;
  bool oversized;
  macrorecord read[10];
  if (DosReadWhole(name, MacroFileSize, bytes, oversized) != 0) {
    if (interactive) EditErrormsg(NotReadable);
    return;
  }
  if (oversized || !ParseMacroFile(bytes, read)) {
    if (interactive) EditErrormsg(NotAMacroFile);
    return;
  }
  for (int i = 0; i < 10; ++i) macro[i] = read[i];
  Macrofile = name;
  updatemacronames();
  if (!interactive) StartMacro = StartMacroAllowed(name);
}
