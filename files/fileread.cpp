// Reading text files into a window, ^K R, and the WordStar high-bit conversion.
#include <algorithm>
#include <cstring>

#include "commandloop/input.h"
#include "files/files.h"
#include "platform/dosfile.h"
#include "platform/platform.h"
#include "screen/cursor.h"
#include "screen/popup.h"
#include "screen/screen.h"
#include "screen/status.h"
#include "textstore/textstore.h"

namespace {
constexpr size_t FullBuffer = 32512;
constexpr size_t RoomyHeap = 131072;  // below this the buffer is a quarter of what is free
constexpr size_t LowHeap = 65536;     // below this the buffer shrinks as the text grows
constexpr size_t SmallestBuffer = 1024;
// A line of 255 columns with its CR and LF: the farthest a line feed can be and still end a
// line that fits.
constexpr size_t LookAhead = Maxlinelength + 2;
constexpr uint8_t LF = 10, CR = 13, SoftReturn = 141, CtrlZ = 26;
constexpr uint8_t HardEnd = ' ', SoftEnd = 0;
constexpr int NoMemory = 35, TooBig = 40;

struct ReadState {
  Plinedesc target;  // takes the file's first line; nullptr once it has
  int message = 0;   // what to tell the user at the end
};

void LinkAfter(Plinedesc at, Plinedesc q) {
  q->Backlink = at;
  q->Fwdlink = at->Fwdlink;
  if (at->Fwdlink) at->Fwdlink->Backlink = q;
  at->Fwdlink = q;
}

// The first line goes into the target line; each later one becomes a new line after the cursor
// line, and the cursor line.
bool StoreLine(ReadState& r, const uint8_t* text, size_t len, bool soft) {
  Plinedesc l = r.target;
  if (l) {
    if (!EditSizeline(l, int(len))) return false;
    r.target = nullptr;
    std::memset(l->Txt + 1, ' ', size_t(l->BuffLen));
    std::memcpy(l->Txt + 1, text, len);
  } else {
    l = EditMaktxtline(text, int(len));
    if (!l) return false;
    LinkAfter(Curwin->Curline, l);
    Curwin->Curline = l;
  }
  l->Txt[0] = soft ? SoftEnd : HardEnd;
  return true;
}

// Cuts lines from data[0..n) and stores them. A line not yet ended by a line feed is left
// (the bytes not consumed) unless atEnd; the result is the count of bytes consumed. Stops
// early, with r.message set, when memory runs short.
size_t CutLines(ReadState& r, const uint8_t* data, size_t n, bool atEnd) {
  size_t pos = 0;
  while (pos < n) {
    size_t rest = n - pos;
    const uint8_t* start = data + pos;
    auto* lf = static_cast<const uint8_t*>(std::memchr(start, LF, std::min(rest, LookAhead)));
    size_t len, next;
    bool soft = false;
    if (lf) {
      size_t k = size_t(lf - start);
      len = k;
      if (len > 0 && (start[len - 1] == CR || start[len - 1] == SoftReturn)) {
        soft = start[len - 1] == SoftReturn;
        --len;
      }
      next = k + 1;
      if (len > size_t(Maxlinelength)) {  // 256 columns before the line feed
        len = next = Maxlinelength;
        soft = false;
      }
    } else if (rest >= LookAhead || atEnd) {
      len = next = std::min(rest, size_t(Maxlinelength));
    } else {
      break;  // the line goes on in the next chunk
    }
    if (!StoreLine(r, start, len, soft)) {
      r.message = TooBig;
      return pos;
    }
    pos += next;
  }
  return pos;
}

size_t BufferSizeFor(size_t free) { return free >= RoomyHeap ? FullBuffer : free / 4; }

// Steps 2 to 10 of reading: everything but the change flag and the realignment.
void ReadInto(const std::string& name) {
  DosHandle f;
  int code = DosOpenRead(name, f);
  if (code != 0) {
    ErrorCheck(code);
    return;
  }
  DosStampOfHandle(f, LastRead.form.disk);
  int64_t size = 0;
  if (DosFileSize(f, size) == 0 && size == 0) {
    if (int closed = DosClose(f)) ErrorCheck(closed);
    return;
  }
  Pwindesc w = Curwin;
  if (w->Filename == "NONAME") w->Filename = name;
  ReadState r;
  Plinedesc only = w->Curline;
  Plinedesc oldTop = w->Topline, oldCur = w->Curline;
  int oldLineno = w->Lineno;
  int64_t oldClineno = w->Clineno;
  bool inserted = false;
  int first, last;
  if (!only->Fwdlink && !only->Backlink && TextLenn(only->Txt, only->BuffLen, first, last) == 0) {
    r.target = only;
  } else if (EditInsbuf(16)) {
    r.target = w->Curline;
    inserted = true;
  } else {
    DosClose(f);
    ErrorCheck(TooBig);
    return;
  }
  Plinedesc topline = w->Topline, curline = w->Curline;
  int colno = w->Colno, lineno = w->Lineno;

  size_t bufSize = BufferSizeFor(MemMaxAvail());
  if (bufSize < SmallestBuffer) {
    DosClose(f);
    ErrorCheck(NoMemory);
    return;
  }
  // The read goes in after room for a line held over from the chunk before, so that the two
  // are cut as one.
  auto alloc = [](size_t n) { return static_cast<uint8_t*>(MemAlloc(LookAhead + n)); };
  uint8_t* buf = alloc(bufSize);
  uint8_t* chunk = buf + LookAhead;
  size_t held = 0;
  bool done = false;
  while (!done) {
    EditKeypressed();  // lets ^U through
    if (Abortcmd) break;
    size_t got = 0;
    int err = DosReadBlock(f, chunk, bufSize, got);
    if (err != 0) {
      r.message = err;
      break;
    }
    done = got == 0;
    if (auto* z = static_cast<uint8_t*>(std::memchr(chunk, CtrlZ, got))) {
      got = size_t(z - chunk);
      done = true;
    }
    uint8_t* data = chunk - held;
    size_t n = held + got;
    size_t used = CutLines(r, data, n, done);
    if (r.message) break;
    held = n - used;
    std::memmove(chunk - held, data + used, held);
    if (!done && MemMaxAvail() < LowHeap) {
      uint8_t keep[LookAhead];
      std::memcpy(keep, chunk - held, held);
      MemFree(buf, LookAhead + bufSize);
      bufSize = MemMaxAvail() / 4;
      if (bufSize < SmallestBuffer) bufSize = 0;
      buf = alloc(bufSize);
      chunk = buf + LookAhead;
      std::memcpy(chunk - held, keep, held);
      if (bufSize == 0) r.message = TooBig;
    }
    if (r.message) break;
  }
  // A line cut short by ^U, a read error or the memory is left out: the lines that stay are
  // whole lines of the file.
  MemFree(buf, LookAhead + bufSize);
  int closed = DosClose(f);
  w->Topline = topline;
  w->Curline = curline;
  w->Colno = colno;
  w->Lineno = lineno;
  if (inserted && r.target) {
    // Nothing was read (^U at once, or no data before a ^Z): the line made for it goes again.
    Plinedesc t = r.target;
    t->Backlink->Fwdlink = t->Fwdlink;
    if (t->Fwdlink) t->Fwdlink->Backlink = t->Backlink;
    EditDestxtdes(t);
    w->Topline = oldTop;
    w->Curline = oldCur;
    w->Lineno = oldLineno;
    w->Clineno = oldClineno;
  }
  if (r.message) ErrorCheck(r.message);
  else if (closed) ErrorCheck(closed);
}
}  // namespace

void EditFileRead(const std::string& name) {
  LastRead = ReadReport{};
  if (name.empty()) return;
  EditChangeFlag = true;
  ReadInto(name);
  EditRealign();
}

void ReadBlock() {
  MakeWindow(1, 10, 79, 4);
  CharFilter = FileCharFilter;
  EdFastWrite("Filename:", 11, 3, WLowColor >> 8);
  std::string answer = GetString(13, 11, 65, BlockFilename, false);
  uint16_t cursor = GetCursorMode();
  SetCursorMode(CursorOff);
  if (answer == "\x1b") answer.clear();
  ProcessFileName(answer);
  if (!answer.empty()) {
    BlockFilename = answer;
    EdFastWrite("Reading the file. Please wait", 12, 3, WLowColor >> 8);
    EditFileRead(answer);
  }
  editoffblock();
  Curwin->Colno = Curwin->Lmargin;
  updstatline = true;
  RestoreWindow(1, 10, 79, 4);
  SetCursorMode(cursor);
  EditBackground();
}

bool WS2ASCII(Plinedesc first) {
  uint8_t any = 0;
  for (Plinedesc l = first; l; l = l->Fwdlink) {
    for (int i = 0; i <= l->BuffLen; ++i) {
      any |= l->Txt[i] & 0x80;
      l->Txt[i] &= 0x7F;
    }
  }
  return any != 0;
}

void ConvertWordStarText() {
  Plinedesc first = Curwin->Curline;
  while (first->Backlink) first = first->Backlink;
  // The text is different now and must be saved like any other change.
  if (WS2ASCII(first)) EditChangeFlag = true;
  EditBackground();
}
