// The job's output.
#include "printing/printout.h"

#include <string>

#include "files/files.h"
#include "platform/dosfile.h"
#include "platform/printerport.h"
#include "printing/drivers.h"
#include "printing/pdfout.h"
#include "printing/printing.h"
#include "screen/popup.h"

bool b_MergeRunning = false;

namespace {
bool toFile = false;  // this job writes the print file
bool pdf = false;     // this job makes a PDF document

std::string DocumentTitle() {
  return DosBaseName(b_PrintingBlock ? WorkFilename : PrintFilename);
}

void ShowCloseError(int err) {
  if (err) ErrorCheck(err);
}
}  // namespace

int LstOpen(bool create) {
  bool wantPdf = PdfDriverLoaded();
  // With three copies to a PDF, the first comes with create true and begins the document; the
  // second and third come with create false and return here, adding to it.
  if (PdfIsOpen() && wantPdf && !create) return 0;
  // Done before toFile changes, as LstEndDocument picks its error number by the old document's
  // output.
  if (PdfIsOpen()) LstEndDocument();
  toFile = b_PrintToFile;
  pdf = wantPdf;
  if (int err = PrnOpen(toFile ? PrnFile : i_Device, s_PrintOutFile, create)) return err;
  if (pdf && !PdfBegin(DocumentTitle())) {
    // The caller closes only its input file when this fails, so the output just opened is closed
    // here.
    PrnClose();
    return 213;
  }
  return 0;
}

bool LstIsFile() { return toFile || pdf; }

bool LstIsPdf() { return pdf; }

uint8_t LstStatus() { return LstIsFile() ? PrnReady : PrnStatus(); }

uint8_t LstSend(uint8_t b) {
  if (!pdf) return PrnSend(b);
  PdfByte(b);
  return PdfStatus();
}

void LstClose(bool lastCopy) {
  if (pdf) {
    if (lastCopy && !b_MergeRunning) LstEndDocument();
    return;
  }
  ShowCloseError(PrnClose());
}

void LstEndDocument() {
  if (!PdfIsOpen()) return;
  uint8_t st = PdfEnd();
  int err = PrnClose();
  // An I/O error hides the close error, so one failure shows one message.
  if (st & PrnIoError) ErrorCheck(toFile ? 240 : 213);
  else ShowCloseError(err);
}
