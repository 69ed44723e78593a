// The print engine's layout: reading the input, translating characters, pages with their
// margins, headers and footers.
#include "printing/engine.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/cp437.h"

#include "files/windows.h"
#include "printing/drivers.h"
#include "printing/printing.h"
#include "screen/screen.h"
#include "settings/settings.h"

Plinedesc p_Print = nullptr;
bool b_InBlock = false;
DosHandle printfile = NoHandle;
uint8_t* printbuffer = nullptr;
int printbufferlen = 0, printbufferptr = 0;
std::vector<int16_t> printstack;
size_t printstackindex = 0;
int printcolumn = 1;
int linecount = 0;
int pagecount = 1;
bool b_StartedYet = false, b_DidFinishPage = false;
std::string header[5], footer[5];
int headercount = 1, footercount = 1;
bool b_DoingHeaderFooter = false;
bool b_OffUnderlineInMargin = false, b_ToggleOUIMLater = false;
bool alreadywarned = false;
bool b_JobDoubleSpace = false;

namespace {
constexpr uint8_t LF = 10, CR = 13, FF = 12, HeaderMark = 8, FooterMark = 6;
constexpr int Underline = 3;
constexpr int MarginSlots = 4;
constexpr size_t MaxMarginLine = 255;

// The attribute each marker character toggles; 0 for none.
constexpr int AttributeOf(uint8_t c) {
  switch (c) {
    case 2: return 1;
    case 9: return 2;
    case 19: case 21: return 3;
    case 20: return 4;
    case 22: return 5;
    case 1: return 6;
    case 3: return 7;
    case 5: return 8;
    case 11: return 9;
    case 14: return 10;
    case 15: return 11;
    case 16: return 12;
    case 17: return 13;
    default: return 0;
  }
}

bool blockInput = false;   // the memory job prints the block, not the whole text
bool fileAtEnd = false;
bool inputFailed = false;
bool havePeek = false;     // one character of input read ahead
uint8_t peekChar = 0;
int peekCode = PRINTOK;
bool pageOpen = false;     // a page is begun and not yet finished
bool pageStartPending = false;  // a form feed ended the page: the next character begins one
int marginPeek = -1;       // while a margin line prints: its next character, -1 at its end
bool fileLetters = false;  // the file job's UTF-8 is decoded into code page 437 letters
uint8_t letterTail[4];     // a letter cut off at the end of the last piece read
size_t letterTailLength = 0;

// ---- Input ----------------------------------------------------------------------------------

// Whole lines, text up to the last non-blank and CR LF, as many as fit; lines before the
// block's first are passed over and its last line ends the input.
int RefillFromMemory() {
  printbufferlen = printbufferptr = 0;
  while (p_Print) {
    Plinedesc l = p_Print;
    if (blockInput && !b_InBlock) {
      if (l != beginlineno) {
        p_Print = l->Fwdlink;
        continue;
      }
      b_InBlock = true;
    }
    int last = LastCol(l);
    if (printbufferlen + last + 2 > PrintBufferSize) break;
    std::copy(l->Txt + 1, l->Txt + 1 + last, printbuffer + printbufferlen);
    printbufferlen += last;
    printbuffer[printbufferlen++] = CR;
    printbuffer[printbufferlen++] = LF;
    if (blockInput && l == endlineno) {
      p_Print = nullptr;
      b_InBlock = false;
    } else {
      p_Print = l->Fwdlink;
    }
  }
  return printbufferlen > 0 ? PRINTOK : PRINTEOF;
}

// The piece's letters in place of its UTF-8; a letter cut off at its end waits for the next
// piece. Should the file have changed since it was looked at, what does not decode from there
// on prints as bytes.
void DecodeLetters(size_t n) {
  size_t taken = 0, out = 0;
  if (Utf8ToCp437InPlace(printbuffer, n, taken, out)) {
    letterTailLength = n - taken;
    std::memcpy(letterTail, printbuffer + taken, letterTailLength);
  } else {
    fileLetters = false;
    letterTailLength = 0;
    std::memmove(printbuffer + out, printbuffer + taken, n - taken);
    out += n - taken;
  }
  printbufferlen = int(out);
}

int RefillFromFile() {
  printbufferlen = printbufferptr = 0;
  if (fileAtEnd) return PRINTEOF;
  size_t got = 0, had = fileLetters ? letterTailLength : 0;
  std::memcpy(printbuffer, letterTail, had);
  if (DosReadBlock(printfile, printbuffer + had, PrintBufferSize - had, got) != 0) {
    inputFailed = true;
    return PRINTREADERROR;
  }
  if (got == 0) {
    fileAtEnd = true;
    return PRINTEOF;
  }
  if (fileLetters) DecodeLetters(had + got);
  else printbufferlen = int(got);
  return printbufferlen > 0 ? PRINTOK : RefillFromFile();
}

uint8_t ReadInput(int& code) {
  if (inputFailed) {
    code = PRINTREADERROR;
    return 0;
  }
  if (printbufferptr >= printbufferlen) {
    code = b_PrintingBlock ? RefillFromMemory() : RefillFromFile();
    if (code != PRINTOK) return 0;
  }
  code = PRINTOK;
  return printbuffer[printbufferptr++];
}

uint8_t PeekInputChar(int& code) {
  if (!havePeek) {
    peekChar = ReadInput(peekCode);
    havePeek = true;
  }
  code = peekCode;
  return peekChar;
}

// ---- Queue ----------------------------------------------------------------------------------

bool InPrintRange() { return i_StartPage <= pagecount && pagecount <= i_StopPage; }

// Pages outside the range of a file job are laid out in full but send nothing.
void QueueEntry(int16_t e) {
  if (b_PrintingBlock || InPrintRange()) printstack.push_back(e);
}

void QueueByte(uint8_t b) { QueueEntry(int16_t(b)); }

void QueueCodes(const printcodetype& s) {
  for (int i = 0, n = CodeCount(s); i < n; ++i) QueueByte(uint8_t(s.v[i] & 0xFF));
}

void ToggleCode(int n) {
  if (nocode) return;
  QueueCodes(ab_printcodestate[n] ? ar_printcodes[n].offcode : ar_printcodes[n].oncode);
  ab_printcodestate[n] = !ab_printcodestate[n];
}

// ---- Pages ----------------------------------------------------------------------------------

int BodyEnd() { return pagelength - bottommargin; }

void PrintMarginLine(const std::string& line) {
  b_DoingHeaderFooter = true;
  if (line.empty()) {
    marginPeek = -1;
    Translate(LF);
  }
  for (size_t i = 0; i < line.size(); ++i) {
    uint8_t c = uint8_t(line[i]);
    marginPeek = i + 1 < line.size() ? uint8_t(line[i + 1]) : -1;
    // Markers that read further input have no place inside a margin line.
    if (c == HeaderMark || c == FooterMark || c == FF) continue;
    if (c == '#') {
      for (char d : std::to_string(pagecount)) Translate(uint8_t(d));
    } else {
      Translate(c);
    }
  }
  marginPeek = -1;
  b_DoingHeaderFooter = false;
}

// The margins are never underlined: an underline suspended at a line end waits until after them.
void HoldUnderlineSuspension() {
  if (b_OffUnderlineInMargin && !b_ToggleOUIMLater) {
    b_OffUnderlineInMargin = false;
    b_ToggleOUIMLater = true;
  }
}

// A job that begins after page 1 skipped the pages where some attributes were switched on:
// their start codes go out now, so the first printed page looks as the text means it.
void ResumeAttributes() {
  if (nocode) return;
  for (int n = 1; n <= NumCodes; ++n)
    if (ab_printcodestate[n]) QueueCodes(ar_printcodes[n].oncode);
}

void StartPage() {
  HoldUnderlineSuspension();
  bool ds = b_JobDoubleSpace;
  b_JobDoubleSpace = false;
  if (printpause) QueueEntry(PauseMarker);
  linecount = 0;
  pageOpen = true;
  if (!b_PrintingBlock && pagecount == i_StartPage && i_StartPage > 1) ResumeAttributes();
  for (int i = 1; i <= topmargin; ++i) PrintMarginLine(i <= MarginSlots ? header[i] : std::string());
  b_JobDoubleSpace = ds;
  if (b_ToggleOUIMLater) {
    b_ToggleOUIMLater = false;
    b_OffUnderlineInMargin = true;
  }
}

void FinishPage() {
  HoldUnderlineSuspension();
  bool ds = b_JobDoubleSpace;
  b_JobDoubleSpace = false;
  int n = std::min(bottommargin, MarginSlots);
  while (linecount < pagelength - n) {
    QueueByte(LF);
    ++linecount;
  }
  for (int i = 1; i <= n; ++i) PrintMarginLine(footer[i]);
  ++pagecount;
  pageOpen = false;
  b_JobDoubleSpace = ds;
}

void LineEnd() {
  QueueByte(LF);
  ++linecount;
  if (b_JobDoubleSpace && linecount < BodyEnd()) {
    QueueByte(LF);
    ++linecount;
  }
  if (ab_printcodestate[Underline] && !nocode) {
    ToggleCode(Underline);
    b_OffUnderlineInMargin = true;
  }
  if (linecount >= BodyEnd() && !b_DoingHeaderFooter) {
    int code;
    uint8_t next = PeekInputChar(code);
    if (code == PRINTOK && next != FF) {
      FinishPage();
      StartPage();
    }
  }
}

// The rest of the form feed's line is not printed; the page ends, and the next character of
// the input (if there is one) begins the next page.
void PageBreak() {
  int code;
  uint8_t c;
  do c = NextInputChar(code);
  while (code == PRINTOK && c != LF);
  FinishPage();
  pageStartPending = true;
}

void CaptureMarginLine(std::string* slots, int& count) {
  if (count == 1)
    for (int i = 1; i <= MarginSlots; ++i) slots[i].clear();
  std::string line;
  for (;;) {
    int code;
    uint8_t c = NextInputChar(code);
    if (code != PRINTOK) {
      line += char(LF);  // the end of the input ends the line
      break;
    }
    if (line.size() < MaxMarginLine) line += char(c);
    else line.back() = char(c);  // a line cut short still ends with its line feed
    if (c == LF) break;
  }
  slots[std::min(count, MarginSlots)] = line;
  ++count;
  printcolumn = 1;
}

// After a blank, a suspended underline comes back unless another blank follows.
void AfterBlank() {
  if (!b_OffUnderlineInMargin) return;
  int code = PRINTOK;
  int next = b_DoingHeaderFooter ? marginPeek : PeekInputChar(code);
  if (code == PRINTOK && next >= 0 && next != ' ') {
    b_OffUnderlineInMargin = false;
    ToggleCode(Underline);
  }
}
}  // namespace

void ResetLayout() {
  b_StartedYet = b_DidFinishPage = false;
  linecount = 0;
  pagecount = 1;
  for (int i = 1; i <= MarginSlots; ++i) {
    header[i].clear();
    footer[i].clear();
  }
  headercount = footercount = 1;
  for (bool& b : ab_printcodestate) b = false;
  printstack.clear();
  printstackindex = 0;
  printcolumn = 1;
  printbufferlen = printbufferptr = 0;
  b_InBlock = false;
  b_DoingHeaderFooter = b_OffUnderlineInMargin = b_ToggleOUIMLater = false;
  b_JobDoubleSpace = doublespace;
  fileAtEnd = inputFailed = havePeek = false;
  pageOpen = pageStartPending = false;
  marginPeek = -1;
  p_Print = nullptr;
  blockInput = false;
  if (b_PrintingBlock && Curwin) {
    p_Print = EditFirstLine(Curwin->Curline);
    // A block in the other window's text is not this text's block: the whole text prints.
    blockInput = beginlineno && endlineno && FindWindow(beginlineno) == Curwin;
  }
}

// The file is read through once to see what it holds (a pipe or a device, which cannot be read
// twice, is not: it prints its bytes).
void TakeFileLettersIfUtf8(bool draws) {
  fileLetters = false;
  letterTailLength = 0;
  if (!draws || b_PrintingBlock || printfile == NoHandle) return;
  Utf8Scan scan;
  std::vector<uint8_t> piece(64 * 1024);
  int64_t at = 0;
  for (;;) {
    size_t got = 0;
    if (DosReadAt(printfile, at, piece.data(), piece.size(), got) != 0) return;
    if (got == 0) break;
    Utf8ScanFeed(scan, piece.data(), got);
    if (!scan.valid || !scan.convertible) return;
    at += int64_t(got);
  }
  Utf8ScanEnd(scan);
  fileLetters = scan.valid && scan.multibyte && scan.convertible;
}

uint8_t NextInputChar(int& code) {
  if (havePeek) {
    havePeek = false;
    code = peekCode;
    return peekChar;
  }
  return ReadInput(code);
}

void Translate(uint8_t c) {
  if (c > ' ') {
    if (b_OffUnderlineInMargin) {
      b_OffUnderlineInMargin = false;
      ToggleCode(Underline);
    }
    uint8_t t = TranslateTable[c];
    if (wsfile && !Graphics && t >= 128) t &= 0x7F;
    QueueByte(t);
    return;
  }
  if (int n = AttributeOf(c)) {
    ToggleCode(n);
    return;
  }
  switch (c) {
    case 4: b_JobDoubleSpace = !b_JobDoubleSpace; break;
    case HeaderMark: CaptureMarginLine(header, headercount); break;
    case FooterMark: CaptureMarginLine(footer, footercount); break;
    case LF: LineEnd(); break;
    case FF: PageBreak(); break;
    case CR: QueueByte(CR); break;
    case ' ':
      QueueByte(' ');
      AfterBlank();
      break;
    default: break;  // 0, 7, 18, 23..31: nothing
  }
}

int16_t GetNextPrintChar(int& code) {
  while (QueuedEntries() == 0) {
    printstack.clear();
    printstackindex = 0;
    uint8_t c = 0;
    // Past the last page of the range nothing more can be printed.
    if (!b_PrintingBlock && pagecount > i_StopPage) code = PRINTEOF;
    else c = NextInputChar(code);
    if (code == PRINTEOF) {
      if (!b_DidFinishPage) {
        b_DidFinishPage = true;
        if (pageOpen) FinishPage();
      }
      return 0;
    }
    if (code != PRINTOK) return 0;
    if (pageStartPending) {
      pageStartPending = false;
      b_StartedYet = true;
      StartPage();
    } else if (!b_StartedYet && c != HeaderMark) {
      // Header lines at the very top are captured before the first top margin prints.
      b_StartedYet = true;
      StartPage();
    }
    Translate(c);
    if (inputFailed) {
      code = PRINTREADERROR;
      return 0;
    }
  }
  code = PRINTOK;
  return printstack[printstackindex++];
}
