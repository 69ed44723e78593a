// The in-memory printer of the tests.
#include "platform/printerport_headless.h"

// Appends each accepted byte to the open destination's string and to the newest job; the byte
// count that triggers faults runs on across jobs. A refused Open leaves the previous destination
// open.
int HeadlessPrinter::Open(int dest, const std::string& path, bool create) {
  if (openError) return openError;
  if (current >= 0) Close();
  current = dest;
  if (dest == PrnFile) {
    filePath = path;
    if (create) output[PrnFile].clear();
  }
  jobs.emplace_back();
  return 0;
}

uint8_t HeadlessPrinter::Status() {
  ++statusCalls;
  if (current < 0) return 0;
  // Needs the exact count, so a byte sent meanwhile ends paper out early; while it lasts, the busy
  // countdown stands still.
  if (taken == paperOutAt && paperOutFor > 0) {
    --paperOutFor;
    return PrnPaperOut | PrnSelected;
  }
  if (busyFor > 0 && taken >= busyAt) {
    --busyFor;
    return PrnSelected;
  }
  return status;
}

uint8_t HeadlessPrinter::Send(uint8_t byte) {
  if (current < 0) return PrnIoError;
  if (failAfter >= 0 && taken >= failAfter) return PrnIoError | PrnSelected;
  ++taken;
  output[current] += char(byte);
  jobs.back() += char(byte);
  return PrnReady;
}

uint8_t HeadlessPrinter::Write(const void* data, size_t n) {
  const char* p = static_cast<const char*>(data);
  // With failAfter 3, five bytes from a fresh start store three, and the fourth returns the error.
  for (size_t i = 0; i < n; ++i) {
    uint8_t st = Send(uint8_t(p[i]));
    if (st & PrnIoError) return st;
  }
  return PrnReady;
}

int HeadlessPrinter::Close() {
  // Taken before current is reset, or closeError would never be returned.
  bool file = current == PrnFile;
  current = -1;
  return file ? closeError : 0;
}

uint8_t HeadlessPrinter::Poll() {
  uint8_t e = lateError;
  lateError = 0;
  return e;
}
