// The print engine's layout: input characters become the bytes of pages. Within printing/
// only (the job commands and the tests use it).
//
// A page is `topmargin` margin lines (header slots 1-4, then empty lines), up to `pagelength`
// - `topmargin` - `bottommargin` text lines (a double-spaced line counts twice), plain line
// feeds to fill it, and min(`bottommargin`, 4) footer lines. Pages follow one another with no
// form feed; a form feed line in the text ends a page early. Header and footer lines (markers
// 8 and 6) are captured into their slots as they are met and print on the pages that follow,
// `#` as the page number. Every attribute marker sends the driver's start or stop code; an
// underline is suspended at each line end, so that margins and indentation are not underlined.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/dosfile.h"
#include "textstore/textstore.h"

constexpr int PRINTOK = 0, PRINTEOF = 1, PRINTREADERROR = 2;
constexpr int PrintBufferSize = 512;
constexpr int16_t PauseMarker = -1;  // a queue entry that stops before a page, not a byte

extern Plinedesc p_Print;            // next line of a memory job
extern bool b_InBlock;               // the memory input has reached the block's first line
extern DosHandle printfile;          // the file of a file job
extern uint8_t* printbuffer;         // input read ahead
extern int printbufferlen, printbufferptr;
extern std::vector<int16_t> printstack;  // output queue: bytes and pause markers
extern size_t printstackindex;           // next entry to take
extern int printcolumn;              // output column, 1 after CR or LF
extern int linecount;                // lines of the current page, margin lines included
extern int pagecount;                // page number, from 1
extern bool b_StartedYet, b_DidFinishPage;
extern std::string header[5], footer[5];  // slots 1..4
extern int headercount, footercount;      // next slot to fill
extern bool b_DoingHeaderFooter;          // a margin line is being printed
extern bool b_OffUnderlineInMargin, b_ToggleOUIMLater;
extern bool alreadywarned;                // "Printer out of paper" shown for this stop
extern bool b_JobDoubleSpace;             // double spacing as the job has it now

// A fresh layout for a new job or copy: page 1 not begun, slots empty, attributes off, the
// queue empty, input from the start (memory: the current window's first line).
void ResetLayout();
// The next input character; `code` PRINTOK, PRINTEOF, or PRINTREADERROR (the job then ends
// with message 216 at the top of the print step).
uint8_t NextInputChar(int& code);
// Turns one input character into queued bytes.
void Translate(uint8_t c);
// The next queue entry (a byte, or PauseMarker), reading and translating input while the
// queue is empty. `code` is PRINTOK with an entry; PRINTEOF when the input is exhausted (the
// last page finished once: its filler lines and footers may still be queued); PRINTREADERROR.
int16_t GetNextPrintChar(int& code);
// Entries queued and not yet taken.
inline size_t QueuedEntries() { return printstack.size() - printstackindex; }
// For a file job whose output draws letters (a PDF document: `draws`): a file of UTF-8 whose
// letters code page 437 has is printed as those letters, as the editor shows it, not as its
// bytes. Any other file, a pipe or a device, and every job for a port, prints its bytes.
// Called for every job once its input is open.
void TakeFileLettersIfUtf8(bool draws);
