// Printing: the print settings, the state of a print job as the rest of the editor reads it,
// and the commands and hooks that other subsystems call.
//
// A job prints either a file from disk, in the background (one byte each time the keyboard is
// polled and no key is waiting), or the text in memory (the marked block, or the whole text),
// in the foreground with a key check between bytes. Output goes to a printer port or a print
// file (platform/printerport.h); a PDF driver turns the same output into a PDF document.
#pragma once
#include <cstdint>
#include <string>

// ---- Settings (the parameter file keeps them) -----------------------------------------------
extern int i_Device;              // printer port 0..2; its driver also governs the print file
extern bool b_PrintToFile;        // output goes to s_PrintOutFile instead of the port
extern std::string s_PrintOutFile;
extern int i_StartPage, i_StopPage;  // page range of file jobs, 1..1000
extern int i_NumCopies;           // 1..1000
extern bool b_FinalFormFeed;      // a form feed after each job
extern std::string prdfile[4];    // driver files of LPT1, LPT2, LPT3 and FILE
// Print-dialog entries that show a setting, right-aligned in the entry (the parameter file
// stores them as shown): copies, first page, last page, and the output device.
extern std::string st2g, st22, st23, st24;

// ---- The job ---------------------------------------------------------------------------------
extern bool Printing;             // a job is running
extern bool b_PrintingBlock;      // the job prints the text in memory
extern int i_PrintCount;          // copies still to print, this one included
extern std::string PrintFilename; // the file a file job prints

void ResetPrinting();

// ---- Commands --------------------------------------------------------------------------------
// Starts a job, or offers to abort the running one. Interactive: the print dialog first (the
// block dialog when b_PrintingBlock), and i_NumCopies copies. Non-interactive (later copies,
// mail merge): the settings as they are, the print file appended to. A memory job runs to its
// end here; a file job goes on in the background. False when no job was started or the memory
// job was aborted.
bool Printinit(bool interactive);
// ^K P: the marked block (whole lines), or the whole text when none is marked.
void PrintBlock();
// Ends the job, or starts its next copy.
void PrintExit();
// The end of the editor's run: a running job stops without further copies, an open document
// is finished, and the ports get a few seconds to take their last bytes.
void PrintStop();
// ^N K, Ctrl-F9: places page breaks page by page, the user moving each one.
void repaginate();
// ^Q P: the print-code menu.
void SetPrinterCodes();
// "Set printer...": the output device, then its driver.
void setoutputdevice();
// "Mail merge...": the current text as a form letter, once per record of a data file.
void MailMerge();
// "Print file" (F9, ^N P): Printinit for a file job.
inline void PrintFile() { Printinit(true); }

// ---- Hooks into the keyboard poll -------------------------------------------------------------
// Sends at most one byte of the running job; with no job, lets the ports hand on the last bytes
// of jobs that ended. Called by every key poll that finds no key.
void PrintNextChar();
// How long a key wait may sleep: -1 (until a key) with nothing to do, 0 while the job can send,
// a few milliseconds while the printer is busy.
int PrintWaitMs();
// The scheduler's idle step while a job runs: bytes go out until a key is waiting or a few
// milliseconds have passed; a busy printer is waited for as long, a key ending the wait.
void PrintIdle();
