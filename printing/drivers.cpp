// The loaded driver: reading and writing driver files, the device list, the translation table.
#include "printing/drivers.h"

#include <algorithm>
#include <cstring>

#include "commandloop/spine.h"
#include "platform/dosfile.h"
#include "platform/platform.h"
#include "printing/printing.h"
#include "printing/printtexts.h"
#include "screen/popup.h"

printcoderecord ar_printcodes[NumCodes + 1];
std::string a_PrintCodeStrings[16];
bool ab_printcodestate[NumCodes + 1];
bool nocode = false;
std::string DeviceList[5];
uint8_t TranslateTable[256];

namespace {
constexpr int MsgNotFound = 227, MsgInvalid = 226, MsgReadError = 216;
constexpr size_t DeviceNameChars = 8;

void TakeImage(const PrdImage& d) {
  for (int n = 1; n <= NumCodes; ++n) {
    ar_printcodes[n] = d.codes[n];
    a_PrintCodeStrings[n] = d.names[n];
  }
}

PrdImage CurrentImage() {
  PrdImage d = EmptyDriver();
  for (int n = 1; n <= NumCodes; ++n) {
    d.codes[n] = ar_printcodes[n];
    d.names[n] = a_PrintCodeStrings[n];
  }
  return d;
}

// The part of a driver path after its directory, up to its first dot, at most 8 characters.
std::string DriverBaseName(const std::string& path) {
  std::string base = DosBaseName(path);
  base = base.substr(0, base.find('.'));
  return base.substr(0, DeviceNameChars);
}
}  // namespace

void ResetDrivers() {
  TakeImage(EmptyDriver());
  a_PrintCodeStrings[0].clear();
  a_PrintCodeStrings[14] = printtext::LoadDriverItem;
  a_PrintCodeStrings[15] = printtext::SaveDriverItem;
  for (bool& b : ab_printcodestate) b = false;
  nocode = false;
  for (std::string& d : DeviceList) d.clear();
  for (int i = 0; i < 256; ++i) TranslateTable[i] = uint8_t(i);
}

std::string& CurrentPrdfile() { return prdfile[std::clamp(i_Device, 0, 2)]; }

// 1. An empty path: 227. A path that is not there is looked for as a support file.
// 2. Not exactly 1,573 bytes: 226. A read error: 216.
// 3. Codes (a first value 0 read as empty) and names taken; the driver counts as loaded.
void initprinter(const std::string& given) {
  nocode = false;
  NotPrintInit = true;
  std::string path = given;
  if (path.empty()) {
    nocode = true;
    ErrorCheck(MsgNotFound);
    return;
  }
  if (!DosPathExists(path)) Getfile(path);
  std::string bytes;
  bool oversized = false;
  int err = DosReadWhole(path, l_PRDSize, bytes, oversized);
  if (err == 2 || err == 3 || err == 5) {
    nocode = true;
    ErrorCheck(MsgNotFound);
    return;
  }
  if (!err && (oversized || bytes.size() != l_PRDSize)) {
    nocode = true;
    ErrorCheck(MsgInvalid);
    return;
  }
  PrdImage d = EmptyDriver();
  if (err) {
    // A driver half read is no driver: nothing of it is sent.
    nocode = true;
    ErrorCheck(MsgReadError);
    return;
  }
  if (!PrdDecode(bytes, d)) {
    nocode = true;
    ErrorCheck(MsgInvalid);
    return;
  }
  TakeImage(d);
  NotPrintInit = false;
}

void SavePrinterDriver() {
  std::string bytes = PrdEncode(CurrentImage());
  DosSaveFile f;
  if (DosSaveBegin(CurrentPrdfile(), "", [&] { return int64_t(bytes.size()); }, f) != 0) {
    ErrorCheck(MsgNotFound);
    return;
  }
  if (DosSaveWrite(f, bytes.data(), bytes.size()) != 0 || DosSaveCommit(f) != 0) {
    DosSaveAbandon(f);
    ErrorCheck(MsgReadError);
  }
}

void RefreshDeviceList() {
  for (int i = 0; i < 4; ++i) {
    std::string e = std::string(printtext::DeviceNames[i]) + " " + DriverBaseName(prdfile[i]);
    e.resize(14, ' ');
    DeviceList[i + 1] = e;
  }
}

void SetDeviceEntry(bool toFile, int device) {
  RefreshDeviceList();
  std::string e = printtext::DeviceEntry;
  e.resize(23, ' ');
  st24 = e + DeviceList[toFile ? 4 : std::clamp(device, 0, 2) + 1];
}

// Line n of the file gives the byte printed for character n: its first three characters as a
// decimal number. A line that is missing, shorter, or not such a number leaves n as itself.
void LoadTranslateTable() {
  for (int i = 0; i < 256; ++i) TranslateTable[i] = uint8_t(i);
  std::string name = "KEYBOARD.INI";
  if (!Getfile(name)) return;
  std::string bytes;
  bool oversized = false;
  if (DosReadWhole(name, 256 * 1024, bytes, oversized) != 0) return;
  size_t at = 0;
  for (int n = 0; n < 256 && at < bytes.size(); ++n) {
    size_t end = bytes.find('\n', at);
    std::string line = bytes.substr(at, end == std::string::npos ? std::string::npos : end - at);
    at = end == std::string::npos ? bytes.size() : end + 1;
    if (line.size() < 3) continue;
    std::string digits = line.substr(0, 3);
    size_t i = digits.find_first_not_of(' ');
    if (i == std::string::npos) continue;
    int v = 0;
    bool ok = true;
    for (; i < 3; ++i) {
      if (digits[i] < '0' || digits[i] > '9') ok = false;
      else v = v * 10 + (digits[i] - '0');
    }
    if (ok && v <= 255) TranslateTable[n] = uint8_t(v);
  }
}

bool PdfDriverLoaded() {
  if (nocode || NotPrintInit) return false;
  for (int n = 1; n <= NumCodes; ++n)
    for (const printcodetype* s : {&ar_printcodes[n].oncode, &ar_printcodes[n].offcode})
      if (CodeCount(*s) >= 3 && s->v[0] == PdfCodeIntro[0] && s->v[1] == PdfCodeIntro[1] &&
          s->v[2] == PdfCodeIntro[2])
        return true;
  return false;
}
