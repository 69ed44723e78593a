// Reading text files into a window, ^K R, and the WordStar high-bit conversion.
#include <algorithm>
#include <cstring>

#include "commandloop/input.h"
#include "files/files.h"
#include "platform/cp437.h"
#include "platform/dosfile.h"
#include "platform/platform.h"
#include "screen/cursor.h"
#include "screen/popup.h"
#include "screen/screen.h"
#include "screen/status.h"
#include "settings/settings.h"
#include "textstore/textstore.h"

namespace {
constexpr size_t FullBuffer = 32512;
constexpr size_t RoomyHeap = 131072;  // below this the buffer is a quarter of what is free
constexpr size_t LowHeap = 65536;     // below this the buffer shrinks as the text grows
constexpr size_t SmallestBuffer = 1024;
// A line of 255 columns with its CR and LF: the farthest a line feed can be and still end a
// line that fits.
constexpr size_t LookAhead = Maxlinelength + 2;
constexpr size_t MostCutOff = 3;  // bytes of a UTF-8 character a read may end inside
constexpr uint8_t LF = 10, CR = 13, SoftReturn = 141, CtrlZ = 26;
constexpr uint8_t HardEnd = ' ', SoftEnd = 0;
constexpr int NoMemory = 35, TooBig = 40, ReadError = 100;
// What a save would change, named at load.
constexpr int TrailingBlanks = 245, LongLines = 246, CrOnlyEnds = 247, MixedEnds = 248,
              SoftToHard = 249, EndMarkDropped = 250, DataAfterEndMark = 251;
// Data after a ^Z read with ^K R: the text keeps its name, as its own file was not cut short.
constexpr int DataAfterEndMarkInserted = 223;
// ^K R is reading: the file goes into a text that is not its own.
bool readingBlock = false;

struct ReadState {
  // Lines read but not yet in the text: they go in together after each piece of the file,
  // which costs the text's counts far less than one line at a time.
  Plinedesc pendingFirst = nullptr, pendingLast = nullptr;
  Plinedesc target;         // takes the file's first line; nullptr once it has
  int message = 0;          // what to tell the user at the end
  bool softReturns = true;  // a 141 before a line feed ends a soft line, unless it ends a letter
  // How the file's lines end, and the first thing a save would write differently.
  int64_t crlf = 0, lfAlone = 0, lineFeeds = 0;
  bool crBeforeAnyLf = false;  // a CR in the text before the first line feed
  bool endsOpen = false;       // the last line had no line feed
  int change = 0;
};

void Note(ReadState& r, int change) {
  if (r.change == 0) r.change = change;
}


// The first line goes into the target line; each later one becomes a new line after the cursor
// line, and the cursor line.
bool StoreLine(ReadState& r, const uint8_t* text, size_t len, bool soft) {
  if (len > 0 && text[len - 1] == ' ') Note(r, TrailingBlanks);
  if (r.lineFeeds == 0 && !r.crBeforeAnyLf && std::memchr(text, CR, len)) r.crBeforeAnyLf = true;
  Plinedesc l = r.target;
  if (l) {
    if (!EditSizeline(l, int(len))) return false;
    r.target = nullptr;
    std::memset(l->Txt + 1, ' ', size_t(l->BuffLen));
    std::memcpy(l->Txt + 1, text, len);
    EditColumn1Changed(l);
  } else {
    l = EditMaktxtline(text, int(len));
    if (!l) return false;
    if (r.pendingLast) {
      r.pendingLast->Fwdlink = l;
      l->Backlink = r.pendingLast;
    } else {
      r.pendingFirst = l;
    }
    r.pendingLast = l;
  }
  l->Txt[0] = soft ? SoftEnd : HardEnd;
  return true;
}

// The lines read since the last time go in after the cursor line, the last of them becoming
// the cursor line.
void LinkPending(ReadState& r) {
  if (!r.pendingFirst) return;
  EditLinkLines(Curwin->Curline, r.pendingFirst, r.pendingLast);
  Curwin->Curline = r.pendingLast;
  r.pendingFirst = r.pendingLast = nullptr;
}

// A whole line ended by its line feed: what the end was. A soft return is written back only
// in WordStar mode; the two hard ends, once both are seen, are all written one way.
bool CountEnd(ReadState& r, const uint8_t* text, size_t& len) {
  ++r.lineFeeds;
  bool soft = false;
  if (len > 0 && text[len - 1] == CR) {
    --len;
    ++r.crlf;
  } else if (len > 0 && text[len - 1] == SoftReturn && r.softReturns) {
    --len;
    soft = true;
    if (!wsfile) Note(r, SoftToHard);
  } else {
    ++r.lfAlone;
  }
  if (r.crlf > 0 && r.lfAlone > 0) Note(r, MixedEnds);
  return soft;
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
      next = k + 1;
      // The line's end, unless the line is too long to keep it: 256 columns before the line
      // feed (with or without a CR or soft return) become two lines.
      bool mark = len > 0 && (start[len - 1] == CR || (start[len - 1] == SoftReturn && r.softReturns));
      if ((mark ? len - 1 : len) > size_t(Maxlinelength)) {
        len = next = Maxlinelength;
        Note(r, LongLines);
      } else {
        soft = CountEnd(r, start, len);
      }
    } else if (rest >= LookAhead || atEnd) {
      len = next = std::min(rest, size_t(Maxlinelength));
      if (rest > size_t(Maxlinelength)) Note(r, LongLines);
      else r.endsOpen = true;  // the file's last line, without a line feed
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

// A text of one blank line: reading into it fills that line.
bool TextIsEmpty(Pwindesc w) {
  Plinedesc only = w->Curline;
  return !only->Fwdlink && !only->Backlink && LastCol(only) == 0;
}

// Only ASCII, in every line of w's text: a text that has no way with letters past ASCII yet.
bool TextIsAscii(Pwindesc w) {
  for (Plinedesc l = EditFirstLine(w->Curline); l; l = l->Fwdlink)
    for (int i = 1; i <= l->BuffLen; ++i)
      if (l->Txt[i] >= 0x80) return false;
  return true;
}

size_t BufferSizeFor(size_t free) { return free >= RoomyHeap ? FullBuffer : free / 4; }

// A first pass over the file up to its first ^Z: is it UTF-8, and does code page 437 hold all
// of it? Leaves the file at its start again. False (message set) on a read error or ^U. No
// further than the memory could hold: a file that large is only read in part anyway.
bool ScanEncoding(DosHandle f, uint8_t* buf, size_t size, Utf8Scan& scan, ReadState& r) {
  constexpr int ChunksPerPoll = 32;  // the scan is quick: ^U is looked for every megabyte
  size_t budget = MemMaxAvail(), scanned = 0;
  for (int chunks = 1; scanned <= budget; ++chunks) {
    if (chunks % ChunksPerPoll == 0) {
      EditKeypressed();
      if (Abortcmd) return false;
    }
    size_t got = 0;
    if (int err = DosReadBlock(f, buf, size, got)) {
      r.message = err;
      return false;
    }
    auto* z = static_cast<uint8_t*>(std::memchr(buf, CtrlZ, got));
    Utf8ScanFeed(scan, buf, z ? size_t(z - buf) : got);
    scanned += got;
    if (got == 0 || z || !scan.valid) {
      Utf8ScanEnd(scan);
      break;
    }
  }
  if (DosRewind(f) != 0) {
    r.message = ReadError;
    return false;
  }
  return true;
}

// After the ^Z that ended the data: only more ^Z bytes (a DOS end mark, which a save leaves
// out), or other data that the text does not hold.
void AfterEndMark(DosHandle f, ReadState& r, const uint8_t* rest, size_t n, uint8_t* buf,
                  size_t size) {
  for (;;) {
    for (size_t i = 0; i < n; ++i) {
      if (rest[i] != CtrlZ) {
        r.message = readingBlock ? DataAfterEndMarkInserted : DataAfterEndMark;
        return;
      }
    }
    size_t got = 0;
    if (DosReadBlock(f, buf, size, got) != 0 || got == 0) break;
    rest = buf;
    n = got;
  }
  Note(r, EndMarkDropped);
}

// The file's form as the read found it.
void Report(const ReadState& r, bool utf8, bool shownAsBytes) {
  TextForm& form = LastRead.form;
  // A file with no line feed at all is a Linux file unless CRs stood for its line ends.
  form.lfOnly = r.crlf == 0 && (r.lineFeeds > 0 || !r.crBeforeAnyLf);
  form.utf8 = utf8;
  form.endsOpen = r.endsOpen;
  form.askFirst = r.change == LongLines && r.lineFeeds == 0 && r.crBeforeAnyLf ? CrOnlyEnds : r.change;
  LastRead.shownAsBytes = shownAsBytes;
  LastRead.partial = r.message != 0 || Abortcmd;
}

// The files of /proc and /sys say they are empty and hold text: a byte read at the start tells.
// Devices are left out (/dev/zero would fill the memory).
bool HoldsMoreThanItsSize(DosHandle f) {
  uint8_t byte;
  size_t got = 0;
  return DosIsRegular(f) && DosReadAt(f, 0, &byte, 1, got) == 0 && got == 1;
}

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
  // A pipe's size is always 0, whatever its writer sends.
  bool pipe = DosIsPipe(f);
  if (!pipe && DosFileSize(f, size) == 0 && size == 0 && !HoldsMoreThanItsSize(f)) {
    LastRead.form.lfOnly = true;
    LastRead.form.wasEmpty = true;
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
  if (TextIsEmpty(w)) {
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

  // A file that can be read twice is first looked through for its encoding. In UTF-8 a 141
  // is part of a character, unless it stands where one would begin and before a line feed: a
  // soft return of a UTF-8 text saved in WordStar format. A file that code page 437 holds is
  // read as its letters when it becomes the text, or goes into a text read that way.
  Utf8Scan scan;
  scan.allowSoftReturns = true;
  bool scanned = DosRewind(f) == 0 && ScanEncoding(f, chunk, bufSize, scan, r);
  bool valid = scanned && scan.valid;
  // Soft returns beside an i grave that ends a line: read as letters, both would be a 141
  // before a line feed, so such a file stays bytes.
  bool utf8 = valid && scan.multibyte && scan.convertible &&
              !(scan.softReturns && scan.letter141BeforeLf);
  // A text of ASCII alone takes a UTF-8 file's letters as an empty one does, and is saved as
  // UTF-8 from then on (its ASCII is the same bytes either way). The blank line just put in
  // changes nothing there; the text is looked through only for a file that needs it.
  bool decode = utf8 && (!inserted || FileForm.utf8 || TextIsAscii(w));
  if (decode && inserted) FileForm.utf8 = true;
  // In a valid file kept as bytes, a 141 before a line feed may end a character (a c caron):
  // it is then text, and so is every other such 141.
  r.softReturns = !valid || (scan.softReturns && (decode || !scan.byte141BeforeLf));

  size_t held = 0, cutOff = 0;
  uint8_t cutOffBytes[MostCutOff];
  bool done = r.message != 0, anyData = false;
  // The line pool foresees from the bytes still to come how much memory the text will take.
  size_t toCome = size_t(std::max<int64_t>(size, 0));
  LinepoolExpect(toCome);
  while (!done) {
    EditKeypressed();  // lets ^U through
    if (Abortcmd) break;
    std::memcpy(chunk, cutOffBytes, cutOff);
    size_t got = 0;
    int err = DosReadWaiting(f, chunk + cutOff, bufSize - cutOff, got, [] {
      EditKeypressed();  // ^U ends the wait for a pipe's writer
      return Abortcmd;
    });
    if (err == DosReadGaveUp) break;
    anyData |= got > 0;
    if (err != 0) {
      r.message = err;
      break;
    }
    size_t raw = cutOff + got, n = raw;
    done = got == 0;
    auto* z = static_cast<uint8_t*>(std::memchr(chunk + cutOff, CtrlZ, got));
    if (z) {
      n = size_t(z - chunk);
      done = true;
    }
    if (decode) {
      size_t taken, out;
      // The file changed since it was looked through: what is read no longer converts.
      if (!Utf8ToCp437InPlace(chunk, n, taken, out, true) || (done && taken < n)) {
        r.message = ReadError;
        break;
      }
      cutOff = n - taken;
      std::memcpy(cutOffBytes, chunk + taken, cutOff);
      n = out;
    }
    uint8_t* data = chunk - held;
    size_t total = held + n;
    size_t used = CutLines(r, data, total, done);
    LinkPending(r);
    toCome -= std::min(toCome, got);
    LinepoolExpect(toCome);
    if (r.message) break;
    held = total - used;
    std::memmove(chunk - held, data + used, held);
    if (z) AfterEndMark(f, r, z + 1, chunk + raw - (z + 1), chunk, bufSize);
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
  LinepoolExpect(0);
  // A line cut short by ^U, a read error or the memory is left out: the lines that stay are
  // whole lines of the file.
  MemFree(buf, LookAhead + bufSize);
  int closed = DosClose(f);
  Report(r, utf8, valid && scan.multibyte && !utf8);
  // A pipe whose writer sent nothing is an empty file.
  if (pipe && !anyData && !r.message && !Abortcmd) LastRead.form.wasEmpty = true;
  w->Topline = topline;
  w->Curline = curline;
  w->Colno = colno;
  w->Lineno = lineno;
  if (inserted && r.target) {
    // Nothing was read (^U at once, or no data before a ^Z): the line made for it goes again.
    Plinedesc t = r.target;
    EditUnlinkLines(t, t);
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
  std::string answer = GetString(13, 11, 65, NameToScreen(BlockFilename), false);
  uint16_t cursor = GetCursorMode();
  SetCursorMode(CursorOff);
  if (answer == "\x1b") answer.clear();
  answer = NameFromScreen(answer, BlockFilename);
  ProcessFileName(answer);
  if (!answer.empty()) {
    BlockFilename = answer;
    EdFastWrite("Reading the file. Please wait", 12, 3, WLowColor >> 8);
    // Read into an empty text, the file becomes the text: a save writes it the file's way.
    bool empty = TextIsEmpty(Curwin);
    struct Reading {
      Reading() { readingBlock = true; }
      ~Reading() { readingBlock = false; }  // also when a test's key script runs out
    } reading;
    EditFileRead(answer);
    if (empty && !LastRead.partial) {
      FileForm.lfOnly = LastRead.form.lfOnly;
      FileForm.utf8 = LastRead.form.utf8;
    }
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
    uint8_t* t = l->Txt;
    for (int i = 0, n = l->BuffLen; i <= n; ++i) {
      any |= t[i] & 0x80;
      t[i] &= 0x7F;
    }
    EditColumn1Changed(l);  // a 0x8C in column 1 is a page break now
  }
  return any != 0;
}

void ConvertWordStarText() {
  Plinedesc first = EditFirstLine(Curwin->Curline);
  // The text is different now and must be saved like any other change.
  if (WS2ASCII(first)) EditChangeFlag = true;
  EditBackground();
}
