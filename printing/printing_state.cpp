// The print settings and the job's globals, with their values at program start.
#include "printing/printing.h"

#include "platform/dosfile.h"
#include "platform/platform.h"
#include "printing/drivers.h"
#include "printing/engine.h"
#include "printing/mailmerge.h"
#include "printing/pdfout.h"
#include "printing/printout.h"
#include "printing/printtexts.h"

int i_Device = 0;
bool b_PrintToFile = false;
std::string s_PrintOutFile;
// The same limits stand as text in st22 and st23 below, so a change to either number needs its
// default entry changed too.
int i_StartPage = 1, i_StopPage = 1000;
int i_NumCopies = 1;
int i_PrintCount = 0;
bool b_PrintingBlock = false;
bool b_FinalFormFeed = false;
bool Printing = false;
std::string PrintFilename;
std::string prdfile[4];
std::string st2g = printtext::DefaultCopies;
std::string st22 = printtext::DefaultFirstPage;
std::string st23 = printtext::DefaultLastPage;
std::string st24;

void ResetPrinting() {
  i_Device = 0;
  b_PrintToFile = false;
  s_PrintOutFile.clear();
  i_StartPage = 1;
  i_StopPage = 1000;
  i_NumCopies = 1;
  i_PrintCount = 0;
  b_PrintingBlock = false;
  b_FinalFormFeed = false;
  // Cleared directly, not through PrintExit, so the input file and buffer that PrintExit would
  // release are released by hand below.
  Printing = false;
  PrintFilename.clear();
  for (std::string& p : prdfile) p.clear();
  st2g = printtext::DefaultCopies;
  st22 = printtext::DefaultFirstPage;
  st23 = printtext::DefaultLastPage;
  SetDeviceEntry(false, 0);
  ResetDrivers();
  ResetMailMerge();
  // A job a test left behind: its document and buffers go, its file is closed.
  if (PdfIsOpen()) PdfEnd();
  if (printfile != NoHandle) DosClose(printfile);
  printfile = NoHandle;
  // The size has to match the one StartJob allocates with. The null pointer set next makes the
  // following job allocate a fresh buffer instead of using the freed one.
  if (printbuffer) MemFree(printbuffer, PrintBufferSize);
  printbuffer = nullptr;
  b_MergeRunning = false;
  ResetLayout();
}
