// The output of a print job (Lst): a printer port, the print file, or a PDF document made
// through the PDF driver and handed to either.
//
// A PDF document spans every copy of a job and every letter of a mail merge, so that they
// make one document; it is finished by the last copy, or by the end of the merge.
#pragma once
#include <cstdint>

extern bool b_MergeRunning;  // a mail merge is printing its letters: the document stays open

// Opens the job's output: the print file (create: a new file; otherwise appended to) or the
// port, decided now for the whole job. With a PDF document open, the job continues it. A DOS
// error number, 0 when open; the caller shows it.
int LstOpen(bool create);
// The output takes bytes without asking a port first: the print file or a PDF document.
bool LstIsFile();
// The job makes a PDF document, which draws letters rather than passing bytes on.
bool LstIsPdf();
// The port's status (PrnReady for the print file and a PDF document).
uint8_t LstStatus();
// One byte out; the status after it.
uint8_t LstSend(uint8_t b);
// The job's output ends. A PDF document goes on unless this is its last copy and no merge is
// running. The print file's close error (a DOS number) is shown here.
void LstClose(bool lastCopy);
// Finishes a PDF document that is still open (the end of a merge, the end of the run).
void LstEndDocument();
