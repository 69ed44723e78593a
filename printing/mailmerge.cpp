// Mail merge: records, markers, and the command that prints one letter per record.
#include "printing/mailmerge.h"

#include <algorithm>
#include <cstring>

#include "commandloop/input.h"
#include "editing/reformat.h"
#include "editing/search.h"
#include "files/files.h"
#include "files/windows.h"
#include "platform/cp437.h"
#include "printing/printdialogs.h"
#include "printing/printing.h"
#include "printing/printout.h"
#include "printing/printtexts.h"
#include "screen/popup.h"
#include "screen/screen.h"

std::string MailMergeFileName;

namespace {
constexpr uint8_t Esc = 27, Bar = '|';
constexpr int MsgSaveFirst = 241;
constexpr size_t MaxRecordBytes = 4 * MaxMergeRecord;  // 255 letters of UTF-8 at most

uint8_t At(Plinedesc l, int col) { return col >= 1 && col <= l->BuffLen ? l->Txt[col] : ' '; }

bool Blank(Plinedesc l) { return LastCol(l) == 0; }

// target lies at or after from and before end (nullptr: the end of the text).
bool Within(Plinedesc from, Plinedesc target, Plinedesc end) {
  for (Plinedesc p = from; p && p != end; p = p->Fwdlink)
    if (p == target) return true;
  return false;
}

// The marker's characters become the value: blanked, then room made for a longer value (as
// much as the line's 255 columns allow), then the value written from the marker's column.
// Returns the column after the value.
int PutField(Plinedesc l, int col, int len, const std::string& value) {
  for (int k = 0; k < len; ++k)
    if (col + k <= l->BuffLen) l->Txt[col + k] = ' ';
  std::string v = value;
  int extra = int(v.size()) - len;
  if (extra > 0) {
    int room = std::max(Maxlinelength - std::max(LastCol(l), col + len - 1), 0);
    extra = std::min(extra, room);
    if (extra > 0 && !InsertRoom(l, col, extra)) extra = 0;
    v.resize(size_t(std::max(len + extra, 0)));
  }
  int lastCol = col + int(v.size()) - 1;
  if (lastCol > l->BuffLen && !EditSizeline(l, lastCol))
    v.resize(size_t(std::max(l->BuffLen - col + 1, 0)));
  std::memcpy(l->Txt + col, v.data(), v.size());
  if (col == 1) EditColumn1Changed(l);  // a value may begin with a form feed
  return col + int(v.size());
}

// A record of UTF-8 whose letters code page 437 has (a data file as Linux programs write it)
// is taken as those letters, the form the letter's text holds them in; any other keeps its
// bytes.
void TakeLettersIfUtf8(std::string& line) {
  auto* p = reinterpret_cast<uint8_t*>(line.data());
  Utf8Scan scan;
  Utf8ScanFeed(scan, p, line.size());
  Utf8ScanEnd(scan);
  if (!scan.valid || !scan.multibyte || !scan.convertible) return;
  size_t taken = 0, out = 0;
  if (Utf8ToCp437InPlace(p, line.size(), taken, out)) line.resize(out);
}

// One record's data line: up to LF (CR before it dropped), the first 255 characters kept.
struct RecordReader {
  DosHandle file;
  std::string buf;
  size_t pos = 0;
  bool atEnd = false;

  bool Next(std::string& line) {
    line.clear();
    bool any = false;
    for (;;) {
      if (pos >= buf.size()) {
        if (atEnd || !Fill()) return any;
      }
      char c = buf[pos++];
      any = true;
      if (c == '\n') break;
      if (line.size() < MaxRecordBytes + 1) line += c;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() <= MaxRecordBytes) TakeLettersIfUtf8(line);
    if (line.size() > MaxMergeRecord) line.resize(MaxMergeRecord);
    return true;
  }

  bool Fill() {
    char chunk[4096];
    size_t got = 0;
    int err = DosReadBlock(file, chunk, sizeof chunk, got);
    if (err) ErrorCheck(err);
    if (err || got == 0) {
      atEnd = true;
      return false;
    }
    buf.assign(chunk, got);
    pos = 0;
    return true;
  }
};

// Every record starts from the letter as it is on disk. A letter that cannot be read now
// (removed meanwhile) stops the merge before its text is emptied.
bool ReloadLetter() {
  if (int err = DosProbeRead(WorkFilename)) {
    ErrorCheck(err);
    return false;
  }
  EditWindowDeleteText();
  EditFileRead(WorkFilename);
  return true;
}
}  // namespace

void ResetMailMerge() { MailMergeFileName.clear(); }

void ParseMMData(const std::string& line, std::string fields[MaxMergeFields + 1]) {
  char delimiter = ',';
  size_t pos = 0;
  fields[0].clear();
  for (int f = 1; f <= MaxMergeFields; ++f) {
    std::string& v = fields[f];
    v.clear();
    while (pos < line.size()) {
      char c = line[pos];
      if (c == '"') {
        delimiter = delimiter == ',' ? '"' : ',';
        ++pos;
        continue;
      }
      if (c == delimiter || v.size() == MaxMergeField) break;
      v += c;
      ++pos;
    }
    ++pos;  // the character that ended the field
  }
}

int ReadMergeMarker(Plinedesc l, int col, int& len, bool& reformat) {
  int i = col + 1;
  reformat = At(l, i) == Bar;
  if (reformat) ++i;
  uint8_t d = At(l, i);
  if (d < '1' || d > '9') return 0;
  int n = d - '0';
  ++i;
  uint8_t d2 = At(l, i);
  if (n == 1 && d2 >= '0' && d2 <= '6') {
    n = 10 + (d2 - '0');
    ++i;
  }
  len = i - col;
  return n;
}

// 1. The next bar; its paragraph runs down to the next blank line (or the end of the text).
// 2. Each marker of that paragraph is replaced; the search goes on after the value put in.
// 3. A paragraph with a two-bar marker is reformatted from its first marker on, and the search
//    goes on below it.
void SubstituteMarkers(const std::string fields[MaxMergeFields + 1]) {
  Plinedesc found = EditFirstLine(Curwin->Curline);
  int col = 1;
  bool have = EditScanfwdd(found, "|", col, false, false) != nullptr;
  while (have) {
    Plinedesc first = found;
    int firstCol = col;
    Plinedesc end = first->Fwdlink;
    while (end && !Blank(end)) end = end->Fwdlink;
    bool reformat = false;
    for (;;) {
      int len = 0;
      bool two = false;
      if (int n = ReadMergeMarker(found, col, len, two)) {
        reformat = reformat || two;
        col = PutField(found, col, len, fields[n]);
      } else {
        ++col;
      }
      Plinedesc prev = found;
      have = EditScanfwdd(found, "|", col, false, false) != nullptr;
      if (!have || !Within(prev, found, end)) break;
    }
    if (reformat) {
      EditReformat(first, firstCol, false);
      if (!end) break;
      found = end;
      col = 1;
      have = EditScanfwdd(found, "|", col, false, false) != nullptr;
    }
  }
  EditRealign();
  EditUpdwindow(Curwin);
}

bool GetMailMergeFile(std::string& name, DosHandle& file) {
  std::string typed = AskNameInBox(5, 19, 74, 3, printtext::MergeDataFile, 7, 38, name);
  if (typed.empty()) return false;
  ProcessFileName(typed);
  if (int err = DosOpenRead(typed, file)) {
    ErrorCheck(err);
    return false;
  }
  int64_t size = 0;
  if (DosFileSize(file, size) != 0 || size == 0) {
    DosClose(file);
    return false;
  }
  name = typed;
  return true;
}

int AskMergeStep() {
  constexpr int X = 6, Y = 10, W = 63, H = 4;
  MakeWindow(X, Y, W, H);
  EdFastWrite(printtext::MergeContinue, Y + 1, 8, WLowColor >> 8);
  EdFastWrite(printtext::MergeStep, Y + 2, 8, WLowColor >> 8);
  int mode = -1;
  while (mode < 0) {
    switch (ReadChar()) {
      case 'C': case 'c': mode = 1; break;
      case 'P': case 'p': mode = 2; break;
      case 'S': case 's': mode = 3; break;
      case Esc: mode = 0; break;
      default: break;
    }
  }
  RestoreWindow(X, Y, W, H);
  return mode;
}

// 1. The letter must be saved (the merge reloads it from disk for every record).
// 2. Each record: the letter reloaded, its markers replaced, and printed as a memory job: the
//    first through the print dialog, the later ones as the step prompt says.
// 3. Afterwards the window shows the form letter as it is on disk again, so that no merged
//    letter can be saved over it.
void MailMerge() {
  if (Printing) {
    Printinit(true);
    return;
  }
  if (EditChangeFlag || WorkFilename.empty()) {
    ErrorCheck(MsgSaveFirst);
    return;
  }
  DosHandle data;
  if (!GetMailMergeFile(MailMergeFileName, data)) return;
  RecordReader records;
  records.file = data;
  int mode = 2;
  bool first = true;
  bool merged = false;  // a record's letter is in the window
  b_MergeRunning = true;
  std::string line;
  std::string fields[MaxMergeFields + 1];
  while (records.Next(line)) {
    ParseMMData(line, fields);
    if (!ReloadLetter()) break;
    merged = true;
    SubstituteMarkers(fields);
    bool ok = true;
    b_PrintingBlock = true;
    if (first) {
      ok = Printinit(true);
      first = false;
    } else {
      if (mode == 2) mode = AskMergeStep();
      if (mode == 3) {
        mode = 2;
      } else if (mode != 0) {
        i_PrintCount = i_NumCopies;
        ok = Printinit(false);
      }
    }
    b_PrintingBlock = false;
    EditChangeFlag = false;
    if (!ok || mode == 0) break;
  }
  DosClose(data);
  b_MergeRunning = false;
  LstEndDocument();
  if (merged) ReloadLetter();
  EditChangeFlag = false;
  EditRepaintAll();
}
