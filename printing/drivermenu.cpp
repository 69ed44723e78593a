// The print-code menu (^Q P), one attribute's dialog, the driver prompts and the output-device
// list.
#include <algorithm>

#include "commandloop/input.h"
#include "commandloop/spine.h"
#include "files/files.h"
#include "files/utilprompt.h"
#include "platform/cp437.h"
#include "platform/dosfile.h"
#include "printing/drivers.h"
#include "printing/printdialogs.h"
#include "printing/printing.h"
#include "printing/printtexts.h"
#include "screen/popup.h"
#include "screen/screen.h"
#include "screen/textroutines.h"

namespace {
constexpr uint8_t Esc = 27;
constexpr int MsgReadError = 216;

bool IsEsc(const std::string& s) { return s.size() == 1 && s[0] == char(Esc); }

int Low() { return WLowColor >> 8; }

// Reads keys straight from the keyboard until one is Y, N or Esc.
uint8_t YesNoKey() {
  uint8_t c;
  do c = uint8_t(UpperCase(ReadKeyboardDirect()));
  while (c != 'Y' && c != 'N' && c != Esc);
  return c;
}

std::string Trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// A new driver: every record zeros (all sequences empty), then the names in use now.
bool CreateDriverFile(const std::string& path) {
  PrdImage d = EmptyDriver();
  for (int n = 1; n <= NumCodes; ++n) d.names[n] = a_PrintCodeStrings[n];
  std::string bytes = PrdEncode(d);
  std::fill(bytes.begin(), bytes.begin() + PrdNamesOffset, '\0');
  return DosSaveWhole(path, bytes.data(), bytes.size()) == 0;
}

// Entry 15 of the menu: the driver file to save to (asking before replacing one), then save.
void SaveDriverAs() {
  constexpr int X = 1, Y = 18, W = 79, H = 4;
  MakeWindow(X, Y, W, H);
  EdFastWrite(printtext::Filename, Y + 1, 3, Low());
  CharFilter = FileCharFilter;
  std::string offered = CurrentPrdfile();
  std::string name = GetString(13, Y + 1, 65, NameToScreen(offered), false);
  name = IsEsc(name) ? "" : NameFromScreen(name, offered);
  ProcessFileName(name);
  bool go = !name.empty();
  if (go && DosPathExists(name)) {
    EdFastWrite(printtext::FileExistsContinue, Y + 2, 3, Low());
    go = YesNoKey() == 'Y';
  }
  RestoreWindow(X, Y, W, H);
  if (!go) return;
  CurrentPrdfile() = name;
  SavePrinterDriver();
}

// The start or stop codes of attribute n, as decimal text with backslashes.
void EditCodes(printcodetype& codes, bool start) {
  constexpr int X = 2, Y = 21, W = 78, H = 4;
  MakeWindow(X, Y, W, H);
  EdFastWrite(start ? printtext::StartCode : printtext::StopCode, Y + 1, 3, Low());
  EdFastWrite(printtext::CodeHint, Y + 2, 3, Low());
  CharFilter = Searchchar;
  std::string text = GetString(14, Y + 1, 64, CodesToText(codes), false);
  RestoreWindow(X, Y, W, H);
  if (!IsEsc(text)) codes = TextToCodes(text);
}

void EditDescription(int n) {
  constexpr int X = 51, Y = 21, W = 28, H = 3;
  MakeWindow(X, Y, W, H);
  EdFastWrite(printtext::DescriptionPrompt, Y + 1, 52, Low());
  CharFilter = Searchchar;
  std::string& name = a_PrintCodeStrings[n];
  name.resize(PrdNameLength, ' ');
  std::string text = GetString(65, Y + 1, 12, Trimmed(name.substr(7, 12)), false);
  RestoreWindow(X, Y, W, H);
  if (IsEsc(text)) return;
  text.resize(12, ' ');
  name.replace(7, 12, text);
}

void CodeHelp() {
  constexpr int X = 48, Y = 20, W = 32, H = 6;
  MakeWindow(X, Y, W, H);
  for (int i = 0; i < 4; ++i) EdFastWrite(printtext::CodeHelp[i], Y + 1 + i, 49, Low());
  ReadChar();
  RestoreWindow(X, Y, W, H);
}
}  // namespace

// Until Esc: attributes 1-13 open their dialog, 14 loads a driver, 15 saves this one.
void SetPrinterCodes() {
  if (NotPrintInit) initprinter(CurrentPrdfile());
  constexpr int X = 40, Y = 7, W = 22, H = 17;
  MakeWindow(X, Y, W, H);
  int cur = 1;
  for (;;) {
    int n = ListBox(X, Y, W, H, &a_PrintCodeStrings[1], cur, 15);
    if (n == 0) break;
    cur = n;
    if (n <= NumCodes) EditPrintCode(n);
    else if (n == 14) LoadPrinterDriver();
    else SaveDriverAs();
  }
  RestoreWindow(X, Y, W, H);
}

void EditPrintCode(int n) {
  constexpr int X = 47, Y = 17, W = 28, H = 6;
  MakeWindow(X, Y, W, H);
  int cur = 1;
  for (;;) {
    std::string& name = a_PrintCodeStrings[n];
    name.resize(PrdNameLength, ' ');
    const std::string items[4] = {printtext::Description + name.substr(7, 12),
                                  printtext::CodesToStart, printtext::CodesToStop,
                                  printtext::Help};
    int c = ListBox(X, Y, W, H, items, cur, 4);
    if (c == 0) break;
    cur = c;
    if (c == 1) EditDescription(n);
    else if (c == 2) EditCodes(ar_printcodes[n].oncode, true);
    else if (c == 3) EditCodes(ar_printcodes[n].offcode, false);
    else CodeHelp();
  }
  RestoreWindow(X, Y, W, H);
}

// 1. The name, proposed as the current device's driver; Esc or nothing changes nothing.
// 2. A name that is not there is looked for as a support file (the installed drivers are found
//    by their bare names); still not there, the user may have it created. Not created (N,
//    Esc, or an error, which is shown): nothing changes.
// 3. It becomes the device's driver and is loaded.
void LoadPrinterDriver() {
  constexpr int X = 5, Y = 19, W = 70, H = 3;
  MakeWindow(X, Y, W, H);
  EdFastWrite(printtext::NewPrinterDriver, Y + 1, 7, Low());
  std::string proposed = CurrentPrdfile();
  ProcessFileName(proposed);
  CharFilter = FileCharFilter;
  std::string typed = GetString(27, Y + 1, 40, NameToScreen(proposed), false);
  if (IsEsc(typed) || typed.empty()) {
    RestoreWindow(X, Y, W, H);
    return;
  }
  std::string name = NameFromScreen(typed, proposed);
  ProcessFileName(name);
  bool readable = DosProbeRead(name) == 0;
  std::string found = typed;
  if (!readable && Getfile(found)) {
    name = found;
  } else if (!readable) {
    // A driver the user chose not to create (or that could not be made) is not taken: the
    // device keeps the driver it had, instead of a name that only fails at the next print.
    bool made = Boolprompt(22, printtext::CreateDriver) == 'Y';
    if (made && !CreateDriverFile(name)) {
      ErrorCheck(MsgReadError);
      made = false;
    }
    if (!made) {
      RestoreWindow(X, Y, W, H);
      return;
    }
  }
  RestoreWindow(X, Y, W, H);
  CurrentPrdfile() = name;
  initprinter(name);
  SetDeviceEntry(b_PrintToFile, i_Device);
}

// 1. The list with the current device highlighted.
// 2. A port: printing goes to it. FILE: the file's name, and Y to replace one that exists;
//    anything else changes nothing. The port number stays, so its driver governs the file.
bool GetOutputDest(bool& toFile, int& device) {
  RefreshDeviceList();
  constexpr int X = 40, Y = 10, W = 17, H = 6;
  MakeWindow(X, Y, W, H);
  int c = ListBox(X, Y, W, H, &DeviceList[1], toFile ? 4 : std::clamp(device, 0, 2) + 1, 4);
  RestoreWindow(X, Y, W, H);
  if (c == 0) return false;
  if (c <= 3) {
    toFile = false;
    device = c - 1;
    SetDeviceEntry(toFile, device);
    return true;
  }
  std::string name = AskNameInBox(5, 10, 68, 3, printtext::EnterOutputFile, 7, 32, s_PrintOutFile);
  if (name.empty()) return false;
  ProcessFileName(name);
  if (DosPathExists(name)) {
    constexpr int QX = 5, QY = 9, QW = 68, QH = 3;
    std::string tail = printtext::ExistsOverwrite;
    MakeWindow(QX, QY, QW, QH);
    EdFastWrite(KeepEnd(name, size_t(QW - 4) - tail.size()) + tail, QY + 1, QX + 2, Low());
    uint8_t answer = YesNoKey();
    RestoreWindow(QX, QY, QW, QH);
    if (answer != 'Y') return false;
  }
  s_PrintOutFile = name;
  toFile = true;
  SetDeviceEntry(toFile, device);
  return true;
}

void setoutputdevice() {
  if (GetOutputDest(b_PrintToFile, i_Device)) LoadPrinterDriver();
}
