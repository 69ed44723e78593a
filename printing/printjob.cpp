// A print job from start to end: Printinit, one byte per poll, errors, copies, abort.
#include <string>

#include "commandloop/spine.h"
#include "files/files.h"
#include "platform/dosdir.h"
#include "platform/dosfile.h"
#include "platform/platform.h"
#include "platform/printerport.h"
#include "printing/drivers.h"
#include "printing/engine.h"
#include "printing/mailmerge.h"
#include "printing/printdialogs.h"
#include "printing/printing.h"
#include "printing/printout.h"
#include "printing/printtexts.h"
#include "screen/popup.h"
#include "settings/settings.h"

namespace {
constexpr int PromptRow = 10;
constexpr size_t JobMemory = 2 * PrintBufferSize + 8192;
constexpr uint8_t CR = 13, LF = 10, FF = 12;
constexpr int BusyWaitMs = 10;     // a busy printer is asked again this often
constexpr int DrainWaitMs = 20;    // closed outputs still hand on bytes
constexpr int IdleBurstMs = 5;     // the idle step sends bytes this long before looking round
constexpr int IdleKeyCheckBytes = 32;
constexpr int ShutdownMs = 5000;

uint64_t bytesSent = 0;  // for the idle step: did a poll get anything out?
bool portBusy = false;   // the last poll found the printer busy

// Port status before a byte: out of paper is reported once per stop, a busy or off-line
// printer silently (the byte is tried again on the next poll). At the start of a job the port
// of a PDF document is asked too, as the document will go there.
bool PrinterReady(int& message, bool atStart = false) {
  message = 0;
  if (b_PrintToFile && atStart) return true;
  if (LstIsFile() && !atStart) return true;
  uint8_t st = atStart ? PrnStatus() : LstStatus();
  if (st & PrnPaperOut) {
    if (!alreadywarned) message = 159;
    alreadywarned = true;
    return false;
  }
  if (st & PrnNotBusy) return true;
  message = 228;
  return false;
}

void CloseInput() {
  if (printfile != NoHandle) DosClose(printfile);
  printfile = NoHandle;
}

void FreeBuffers() {
  if (printbuffer) MemFree(printbuffer, PrintBufferSize);
  printbuffer = nullptr;
  printstack = {};
}

// An output file that is also the file printed, a file open in a window, or the data file of
// a mail merge would be emptied by the job: the text on disk would be lost.
bool OutputWouldReplaceText() {
  if (!b_PrintToFile) return false;
  const std::string& out = s_PrintOutFile;
  return (!b_PrintingBlock && DosSameFile(out, PrintFilename)) || DosSameFile(out, WorkFilename) ||
         (SecondWindow && DosSameFile(out, OldFileName)) ||
         (b_MergeRunning && DosSameFile(out, MailMergeFileName));
}

// The steps after the dialog, for the first copy and every later one. A job that cannot start
// opens and changes nothing (the driver and memory are checked before any output is opened).
bool StartJob(bool interactive) {
  if (NotPrintInit) {
    initprinter(CurrentPrdfile());
    if (NotPrintInit) {
      i_PrintCount = 0;
      return false;
    }
  }
  if (MemMaxAvail() < JobMemory) {
    ErrorCheck(35);
    i_PrintCount = 0;
    return false;
  }
  if (OutputWouldReplaceText()) {
    ErrorCheck(5);
    i_PrintCount = 0;
    return false;
  }
  if (!b_PrintingBlock) {
    if (int err = DosOpenRead(PrintFilename, printfile)) {
      printfile = NoHandle;
      ErrorCheck(err);
      i_PrintCount = 0;
      return false;
    }
  }
  if (int err = LstOpen(interactive)) {
    ErrorCheck(err);
    CloseInput();
    i_PrintCount = 0;
    return false;
  }
  int message;
  if (!PrinterReady(message, true)) {
    ErrorCheck(message ? message : 228);
    CloseInput();
    LstClose(true);
    i_PrintCount = 0;
    return false;
  }
  if (!printbuffer) printbuffer = static_cast<uint8_t*>(MemAlloc(PrintBufferSize));
  TakeFileLettersIfUtf8(LstIsPdf());
  ResetLayout();
  alreadywarned = false;
  Printing = true;
  return true;
}

// The rest of the job is dropped: the output gets a line end, and the final form feed.
void AbortJob() {
  i_PrintCount = 0;
  LstSend(CR);
  LstSend(LF);
  if (b_FinalFormFeed) LstSend(FF);
  PrintExit();
}

void DiscardWaitingKeys() {
  while (BiosKeyWaiting()) BiosReadKey();
}

// The memory job holds the editor until it ends; a key asks whether to abort it.
bool RunMemoryJob() {
  while (Printing) {
    uint64_t before = bytesSent;
    PrintNextChar();
    if (BiosKeyWaiting()) {
      DiscardWaitingKeys();
      if (Boolprompt(PromptRow, printtext::AbortPrinting) == 'Y') {
        AbortJob();
        return false;
      }
    } else if (Printing && bytesSent == before && portBusy) {
      BiosIdleWait(BusyWaitMs);
    }
  }
  return true;
}

// 0x08 (I/O error) or 0x20 (out of paper) in a port status, or the codes given for reading
// and writing the print file, end the job with their message.
void PrintError(int code) {
  uint8_t c = uint8_t(code);
  if (!(c & PrnIoError) && !(c & PrnPaperOut) && c != 213) return;
  int message = 213;
  if (c == 152) message = 228;
  else if ((c >= 150 && c <= 162) || c == 213 || (c >= 216 && c <= 218) || c == 228) message = c;
  ErrorCheck(message);
  PrintExit();
}

// A byte that is a WordStar dot in column 1 starts a command line, which is not printed.
bool SkipDotCommands(int16_t& e) {
  while (wsfile && e == '.' && printcolumn == 1) {
    int code;
    do {
      e = GetNextPrintChar(code);
      if (code != PRINTOK) return false;
    } while (e != LF);
    e = GetNextPrintChar(code);
    if (code != PRINTOK) return false;
  }
  return true;
}
}  // namespace

bool Printinit(bool interactive) {
  alreadywarned = false;
  b_DoingHeaderFooter = false;
  if (Printing) {
    if (Boolprompt(PromptRow, printtext::AbortPrinting) == 'Y') AbortJob();
    return true;
  }
  if (interactive) {
    if (!(b_PrintingBlock ? PrintBlockDialog() : PrintFileDialog())) return false;
    i_PrintCount = i_NumCopies;
  }
  // Read once a job: every copy prints through the same table.
  LoadTranslateTable();
  if (!StartJob(interactive)) return false;
  return b_PrintingBlock ? RunMemoryJob() : true;
}

void PrintBlock() {
  b_PrintingBlock = true;
  Printinit(true);
  b_PrintingBlock = false;
}

void PrintNextChar() {
  if (!Printing) {
    if (PrnPoll() & PrnIoError) ErrorCheck(213);
    return;
  }
  int message;
  portBusy = false;
  if (!PrinterReady(message)) {
    portBusy = true;
    if (message == 159) ErrorCheck(159);
    return;
  }
  alreadywarned = false;
  int code;
  int16_t e = GetNextPrintChar(code);
  if (code == PRINTEOF && QueuedEntries() > 0) return;
  if (code == PRINTREADERROR) {
    PrintError(216);
    return;
  }
  if (code != PRINTOK) {
    if (b_FinalFormFeed) LstSend(FF);
    PrintExit();
    return;
  }
  if (e == PauseMarker) {
    // The user puts the next sheet in and presses Esc; nothing goes to the printer for it.
    if (!LstIsFile()) EditErrormsg(214);
    return;
  }
  if (!SkipDotCommands(e)) return;
  printcolumn = e == LF || e == CR ? 1 : printcolumn + 1;
  uint8_t st = LstSend(uint8_t(e));
  ++bytesSent;
  if (st & PrnIoError) PrintError(LstIsFile() ? 240 : st);
}

// Copies go on from here: the next one appends to the print file (or the same document).
void PrintExit() {
  if (!Printing) return;
  Printing = false;
  CloseInput();
  if (i_PrintCount < 2) {
    LstClose(true);
    FreeBuffers();
    return;
  }
  LstClose(false);
  --i_PrintCount;
  StartJob(false);
}

void PrintStop() {
  i_PrintCount = 0;
  PrintExit();
  LstEndDocument();
  PrnShutdown(ShutdownMs);
}

int PrintWaitMs() {
  if (Printing) return portBusy ? BusyWaitMs : 0;
  return PrnPending() ? DrainWaitMs : -1;
}

void PrintIdle() {
  if (!Printing) {
    BiosIdleWait(PrintWaitMs());
    return;
  }
  // The keyboard is looked at every few bytes: a key then waits no longer than those take
  // (microseconds), and asking the terminal is not paid for every byte.
  int64_t end = ClockMs() + IdleBurstMs;
  for (int n = 1; Printing; ++n) {
    uint64_t before = bytesSent;
    PrintNextChar();
    if (Printing && bytesSent == before && portBusy) {
      BiosIdleWait(BusyWaitMs);
      return;
    }
    if (n % IdleKeyCheckBytes == 0 && (BiosKeyWaiting() || ClockMs() >= end)) return;
  }
}
