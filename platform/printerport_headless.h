// A printer for tests: every port and the print file are strings in memory, and the test sets
// what the port answers (ready, busy for a while, out of paper, failing after some bytes).
#pragma once
#include <string>
#include <vector>

#include "platform/printerport.h"

struct HeadlessPrinter : PrinterService {
  std::string output[PrnFile + 1];  // what each destination received, job after job
  std::string filePath;             // the print file last opened
  std::vector<std::string> jobs;    // the bytes of each output from Open to Close
  int current = -1;                 // the open destination, -1 for none
  uint8_t status = PrnReady;        // what an open port answers
  int busyFor = 0;                  // Status answers busy this many more times ...
  long busyAt = 0;                  // ... once this many bytes are taken
  long failAfter = -1;              // a Send after this many bytes in all answers PrnIoError
  long paperOutAt = -1;             // once this many bytes are taken, Status says paper out
  int paperOutFor = 0;              // ... this many times
  int openError = 0;                // what Open answers
  int closeError = 0;               // what Close answers for the print file
  uint8_t lateError = 0;            // what the next Poll answers (once)
  long taken = 0;                   // bytes taken in all
  int statusCalls = 0;

  int Open(int dest, const std::string& path, bool create) override;
  uint8_t Status() override;
  uint8_t Send(uint8_t byte) override;
  uint8_t Write(const void* data, size_t n) override;
  int Close() override;
  uint8_t Poll() override;
};
