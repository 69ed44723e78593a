// Line records and their buffers, stream numbers, and new windows.
#include <algorithm>
#include <cstring>

#include "platform/platform.h"
#include "screen/screen.h"
#include "settings/settings.h"
#include "textstore/linecount.h"
#include "textstore/textstore.h"

namespace {

// Line storage leaves this much of the budget to everything else, so that a full heap still
// has room for the prompts and messages that report it.
constexpr size_t LineReserve = 4096;
constexpr size_t NewLineReserve = LineReserve + 32;
constexpr int MaxFilenameLength = 80;

// Columns 1..n hold text; the end mark and the columns after it are blank. Buffers come in
// steps of 16, so text of a size the buffer was chosen for leaves fewer than 16 columns after
// it: one fixed store of 16 blanks at the end covers them. nullptr when the system gives no
// memory at all.
Ptextline NewBuffer(int bytes, uint32_t& slot, const uint8_t* text = nullptr, int n = 0) {
  Ptextline b = LinepoolNewBuffer(uint32_t(bytes / 16 - 1), slot);
  if (!b) return nullptr;
  if (bytes - 1 - n < 16) {
    std::memset(b + bytes - 16, ' ', 16);
    b[0] = ' ';
    if (n > 0) std::memcpy(b + 1, text, size_t(n));
  } else {
    b[0] = ' ';
    if (n > 0) std::memcpy(b + 1, text, size_t(n));
    std::memset(b + 1 + n, ' ', size_t(bytes - 1 - n));
  }
  return b;
}

}  // namespace

Plinedesc EditMaktxtdes(int n) { return EditMaktxtline(nullptr, n); }

// A reader fills the buffer as it is made: the columns it copies are not blanked first.
Plinedesc EditMaktxtline(const uint8_t* text, int n) {
  int len = text ? n : 0;
  if (n > Maxlinelength || n < 0) n = Maxlinelength;
  if (MemMaxAvail() <= size_t(n) + NewLineReserve) return nullptr;
  int bytes = (n / 16 + 1) * 16;
  Plinedesc p = LinepoolNewRecord();
  if (!p) return nullptr;
  uint32_t slot;
  if (!NewBuffer(bytes, slot, text, len)) {
    LinepoolFreeRecord(p);
    return nullptr;
  }
  linerec::InitRecord(p->fieldBits, uint32_t(bytes / 16 - 1), slot);
  MemCharge(sizeof(Linedesc) + size_t(bytes));
  return p;
}

bool EditSizeline(Plinedesc p, int n) {
  if (!p) return false;
  // A negative request would give a buffer of no columns at all.
  n = std::max(n, 0);
  if (p->BuffLen - 15 <= n && n <= p->BuffLen) return true;
  int s = std::min((n + 16) / 16 * 16, Maxlinelength + 1);
  int k = std::min(s - 1, int(p->BuffLen));
  if (MemMaxAvail() < size_t(s) + LineReserve) return false;
  uint32_t slot;
  Ptextline b = NewBuffer(s, slot);
  if (!b) return false;
  std::memcpy(b + 1, p->Txt + 1, size_t(k));
  int old = p->BuffLen + 1;
  LinepoolFreeBuffer(linerec::ClassIn(p->fieldBits), linerec::TxtIn(p->fieldBits));
  linerec::SetTxtIn(p->fieldBits, uint32_t(s / 16 - 1), slot);
  MemCharge(size_t(s));
  MemUncharge(size_t(old));
  return true;
}

void EditDestxtdes(Plinedesc& p) {
  EditUncountLine(p);
  if (p->Txt) {
    MemUncharge(size_t(p->BuffLen) + 1);
    LinepoolFreeBuffer(linerec::ClassIn(p->fieldBits), linerec::TxtIn(p->fieldBits));
  }
  MemUncharge(sizeof(Linedesc));
  LinepoolFreeRecord(p);
}

int TextLenn(const uint8_t* buffer, int len, int& first, int& last) {
  first = 1;
  while (first <= len && buffer[first] == ' ') ++first;
  if (first > len) {
    first = last = 0;
    return 0;
  }
  last = len;
  while (buffer[last] == ' ') --last;
  return last - first + 1;
}

int LastCol(Plinedesc p) {
  int c = p->BuffLen;
  while (c > 0 && p->Txt[c] == ' ') --c;
  return c;
}

int EditNewstream() {
  int s = Nextstream;
  Nextstream = (Nextstream + 1) % 32767;
  return s;
}

Pwindesc EditCrewindow(int firstRow, int rows, const std::string& name, int line, int column) {
  if (!Winstack) return nullptr;
  Pwindesc w = Winstack;
  Winstack = w->Fwdlink;
  w->Fwdlink = w->Backlink = nullptr;
  w->Filename = name.substr(0, MaxFilenameLength);
  // The byte of the Boolean, as the mode byte: a true default reads as Typeover here and the
  // callers put the mode right afterwards.
  w->Insertflag = Insflag(uint8_t(Insertdef));
  w->WW = Wordwpdef;
  w->AI = Autoindef;
  w->Firstlineno = firstRow;
  w->Lastlineno = firstRow + rows - 1;
  w->Lmargin = 1;
  w->Rmargin = Logscrcols;
  w->Lineno = line;
  w->Colno = column;
  w->Clineno = 0;
  w->Leftedge = 1;
  Plinedesc l = EditMaktxtdes(16);
  if (!l) {
    w->Fwdlink = Winstack;
    Winstack = w;
    return nullptr;
  }
  EditNewText(l);
  w->Topline = w->Curline = l;
  w->Stream = EditNewstream();
  return w;
}

uint16_t SetHiByte(uint16_t x, uint8_t b) { return uint16_t((x & 0x00FF) | (b << 8)); }
uint16_t SetLoByte(uint16_t x, uint8_t b) { return uint16_t((x & 0xFF00) | b); }
