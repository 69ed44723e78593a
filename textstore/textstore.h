// Line and window records, the global anchors that point at them, line buffer sizing and the
// line primitives that split, join, insert into and delete lines.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "textstore/linerecord.h"

constexpr int Maxlinelength = 255;
constexpr int Maxmarker = 9;

// A line buffer: byte 0 is the line-end mark (0 soft, anything else hard), bytes 1..BuffLen the
// columns, blank-padded. A line has no stored length: it ends at its last non-blank column.
using Ptextline = uint8_t*;

enum Insflag : uint8_t { Insert = 0, Typeover = 1 };

// Linedesc, the line record (Fwdlink, Backlink, Txt, begincol, endcol, BuffLen), is packed into
// 13 bytes: see textstore/linerecord.h. Plinedesc is a plain pointer to one.
using Plinedesc = Linedesc*;

struct Windesc {
  Windesc* Fwdlink;     // next window in the ring (the one below)
  Windesc* Backlink;    // previous window in the ring
  std::string Filename; // at most 80 characters; "NONAME" for an unnamed text
  Insflag Insertflag;
  bool WW;              // word wrap
  bool AI;              // auto-indent
  int Firstlineno;      // screen row of the header (ruler) row
  int Lastlineno;       // screen row of the last text row
  int Lmargin, Rmargin;
  int Lineno;           // cursor row inside the window, 1 = first text row
  int Colno;            // cursor column, 1..256
  int64_t Clineno;      // line number of the cursor within its page (status line)
  Plinedesc Topline;    // line on the first text row
  Plinedesc Curline;    // line under the cursor
  int Stream;           // windows with equal Stream share one line list
  int Leftedge;         // first line column shown (horizontal scroll)
};
using Pwindesc = Windesc*;

// ---- Global anchors ------------------------------------------------------------------------
extern Pwindesc Window1;                 // topmost window of the ring
extern Pwindesc Curwin;                  // the window every command acts on
extern Pwindesc Winstack;                // spare descriptors, chained through Fwdlink
extern int Nextstream;                   // next stream number, 0..32766
extern Plinedesc Marker[Maxmarker + 1];  // 1..9; nullptr = not set
extern Plinedesc beginlineno, endlineno; // block ends; nullptr = not set
extern bool Blockhide;
extern bool EditChangeFlag;              // text changed since load or save
extern int64_t pagenumber;               // page of the cursor line (status line)

// The undo list of removed lines: newest at Undostack, oldest at Undoend. On the list a line's
// Fwdlink names the next older line and its Backlink the next newer one.
extern Plinedesc Undostack, Undoend;
extern int Undocount;
extern int Undolimit;                    // most lines kept; 0 = undo off

// Puts every text-store global back to its value before start-up and frees every line and
// window record reachable from the ring (through Window1 and Curwin; each stream's text once),
// the free list and the undo list, and with them the line pool's slabs. For tests.
void ResetTextstore();

// ---- Records and buffers -------------------------------------------------------------------
// Line storage never takes the last 4 KB of the memory budget (MemMaxAvail): a new line needs
// more than n + 4128 bytes free, a resize to s bytes at least s + 4096. Buffers hold 16k - 1
// columns: a request of n gets (n + 16) rounded down to 16, minus 1, at most 255.
// None of these reports a failure; the calling command shows "No more memory available".

// New line: record and blank buffer (end mark included) of >= n columns (n < 0 or > 255 means
// 255), links nil, no block columns. nullptr when memory is short.
Plinedesc EditMaktxtdes(int n);
// The same line holding text[0..n) in columns 1..n, blank after them (0 <= n <= 255).
Plinedesc EditMaktxtline(const uint8_t* text, int n);
// Makes p hold at least n columns, or shrinks it when it is 16 or more columns too large
// (columns past the new size are lost: shrink only to what still holds the text). A buffer
// already within 15 columns of n is left alone, mark included; a resized one ends hard (0x20).
// Above 255 gives 255 columns and true. False for nil or short memory, the line untouched.
bool EditSizeline(Plinedesc p, int n);
// Frees buffer and record; neither unlinks nor clears p. A line of a counted text leaves its
// counts (see Counted texts).
void EditDestxtdes(Plinedesc& p);
// Scans columns 1..len of buffer (byte 0 is the end mark): first and last non-blank column
// and last - first + 1; 0, 0, 0 for an all-blank buffer. Only ' ' is blank.
int TextLenn(const uint8_t* buffer, int len, int& first, int& last);
// The last non-blank column of p, the line's length; 0 for an all-blank line.
int LastCol(Plinedesc p);
int EditNewstream();                          // Nextstream, then Nextstream := +1 mod 32767
// Takes a descriptor from Winstack and makes it a window over a new one-line empty text: rows
// firstRow..firstRow + rows - 1, name cut to 80, margins 1 and Logscrcols, modes from the
// defaults (Insertflag from the byte of Insertdef: true gives Typeover, the callers correct it),
// a fresh stream number. Not linked into the ring. nullptr (Winstack as it was) when the pool
// is empty or memory is short.
Pwindesc EditCrewindow(int firstRow, int rows, const std::string& name, int line, int column);
uint16_t SetHiByte(uint16_t x, uint8_t b);
uint16_t SetLoByte(uint16_t x, uint8_t b);
// Four window descriptors onto Winstack (start-up).
void EditMakeWindowPool();

// ---- Line pool -----------------------------------------------------------------------------
// Records and buffers are small and many (a large file has millions), so each comes from a pool
// of equal slots and is known by its slot number: records from one arena of address space
// (slot s at RecordBase + 13 * s), buffers from one arena per size class (16, 32, ..., 256
// bytes). Each arena is cut into slabs of 4096 slots. The budget is charged exactly what each
// object takes, as if it were allocated alone, so the reserve checks of EditMaktxtdes and
// EditSizeline decide every refusal. A slab's pages are taken from the system in runs (a page
// at first, doubling up to LinepoolRunBytes) as its slots are first used, one request for many
// pages rather than a page fault for each; they go back once the slab is empty and another has
// emptied since (one empty slab a class is kept, so that a line made and freed over and over
// costs no pages).
constexpr size_t LinepoolSlabSlots = size_t(1) << linerec::SlabShift;
constexpr int LinepoolSizes = linerec::SizeClasses;
constexpr size_t LinepoolRunBytes = 64 * 1024;

struct LinepoolSlab {
  uint32_t free = 0;          // first free slot (pool slot number + 1); 0 = none
  uint32_t live = 0;          // objects in use
  uint32_t carved = 0;        // slots handed out at least once (the rest are untouched)
  uint32_t populated = 0;     // slots from the slab's start whose pages were taken
  int32_t prev = -1, next = -1;  // neighbours on the list of slabs with a free slot
  bool partial = false;
  bool present = false;       // in use: its pages may be resident
};
struct LinepoolClass {
  size_t slotBytes = 0;
  uint8_t* base = nullptr;          // the arena; slab i at base + i * 4096 * slotBytes
  size_t capacity = 0;              // slots the arena has room for
  std::vector<LinepoolSlab> slabs;
  int32_t partial = -1;             // slabs with a free slot, most recently freed first
  int32_t spare = -1;               // an empty slab kept for the next objects
  size_t reach = 0;                 // the arena's bytes below this have pages (or had)
  size_t decided = 0;               // 2 MB stretches below this have their page size chosen
  size_t reachAtRead = 0;           // reach when the file being read began
  size_t hugeEnd = 0;               // the end of the last 2 MB stretch taken as a huge page
  size_t live = 0;                  // objects in use
  size_t presentSlabs = 0;
};
extern LinepoolClass LinepoolRecords;                // slot 0 is never handed out (nil)
extern LinepoolClass LinepoolBuffers[LinepoolSizes]; // slot 0 of the smallest: no buffer

// A record (nullptr when the arena is full; the caller sets every byte of it) and a buffer of
// 16 * (sizeClass + 1) bytes, its slot number out. Neither is charged to the budget here:
// EditMaktxtdes and EditSizeline do.
Linedesc* LinepoolNewRecord();
uint8_t* LinepoolNewBuffer(uint32_t sizeClass, uint32_t& slot);
void LinepoolFreeRecord(Linedesc* p);
void LinepoolFreeBuffer(uint32_t sizeClass, uint32_t slot);
// While a file is read, the reader says how many of its bytes are still to come (0 at the
// end). From how much each arena has grown for the bytes read so far the pool foresees how far
// it will grow, and takes each 2 MB of an arena that the text will fill as one huge page (where
// the system has them): one page fault instead of 512. A 2 MB stretch the text will not fill
// keeps to small pages, so that resident memory stays what the text uses.
void LinepoolExpect(size_t bytesToCome);
// Gives back every slab that holds nothing (the arenas' address space stays reserved for the
// next text). Objects still live elsewhere keep their slab.
void ResetLinepool();

// ---- Counted texts ---------------------------------------------------------------------------
// Every text keeps its line count and its page breaks (lines with a form feed in column 1)
// counted, in runs of consecutive lines ("chunks", at most 256 lines each) held in a balanced
// tree, so that the cursor's line number, its page and line in the page, the scroll bar and the
// ends of the text are found without walking the text.
//
// How code changes a text so that the counts stay right:
//   1. Lines that are in no text (just made, copies being built, the undo list) are chained by
//      plain writes to their links.
//   2. A text's lines are linked and unlinked only through EditLinkLines, EditLinkLinesBefore
//      and EditUnlinkLines, or the primitives below that use them (EditInsbuf, EditNewLine,
//      EditJoinline). A plain write to a link of a line inside a text is noticed and costs a
//      walk over every text at the next count: it stays correct, but slow.
//   3. Code that writes a form feed into column 1 of a line of a text, or moves one out of
//      it, calls EditColumn1Changed(line) afterwards. The scheduler does it for every window's
//      cursor line after each command, so only other lines need it.
//   4. A text comes to life with EditNewText (a new window's line, a text made up anew). A line
//      freed by EditDestxtdes leaves the counts: cheaply from the first line on, so a whole text
//      freed line by line from its start costs nothing more.
// Lines of texts built by plain writes only (never through EditNewText) are counted by walking
// them, as before.

// first..: a chain of lines in no text (first->Backlink nil) becomes a counted text.
void EditNewText(Plinedesc first);
// Links the chain first..last (lines in no text, chained by their Fwdlink; the outer links
// need not be set) into p's text right after p, or right before p.
void EditLinkLines(Plinedesc p, Plinedesc first, Plinedesc last);
void EditLinkLinesBefore(Plinedesc p, Plinedesc first, Plinedesc last);
// Takes first..last (consecutive lines of one text) out of it: first's Backlink and last's
// Fwdlink still name their old neighbours afterwards, as EditDelline expects.
void EditUnlinkLines(Plinedesc first, Plinedesc last);
// p's column 1 may have changed: its page-break count follows.
void EditColumn1Changed(Plinedesc p);
// Queries on p's text.
int64_t EditLineNumber(Plinedesc p);            // 1 for the first line
int64_t EditLineCount(Plinedesc p);             // lines in p's text
Plinedesc EditFirstLine(Plinedesc p);
Plinedesc EditLastLine(Plinedesc p);
Plinedesc EditLineAt(Plinedesc p, int64_t n);   // line n of p's text; its last line past the end
bool EditSameText(Plinedesc p, Plinedesc q);
// The page of p (pages end with a form-feed line; one on the first line of the text ends none)
// and its line within that page: the figures of the status line.
void EditPageOf(Plinedesc p, int64_t& page, int64_t& lineInPage);
// How often the counts had to walk every text since the reset (a plain link write, rule 2).
extern int64_t TextRecounts;
// For tests: every kept count of every window's text against a walk over its lines; "" when
// they agree, else what differs.
std::string EditCheckCounts();

// ---- Line primitives -----------------------------------------------------------------------
// Every primitive keeps the list well linked, each window's Topline and Curline valid, and the
// block ends and markers off freed lines. Callers run EditRealign after changing the text.

// Opens n columns at col of p: the text from col moves right by n (columns col..col + n - 1
// keep their old contents for the caller to fill); beyond the text only the buffer grows.
// False, with p unchanged and no message, when memory is short or the line would pass 255.
bool InsertRoom(Plinedesc p, int col, int n);
// After n columns were opened at col of p: its block columns move with the text they mark (a
// begin at column 1 stays, the line being marked from its start), never past the buffer; with
// fullLine (p was marked to its buffer end before it grew) the end runs to the new buffer end.
void ShiftBlockColumns(Plinedesc p, int col, int n, bool fullLine);
// An empty line of >= n columns after the cursor line becomes the cursor line (the window
// scrolls on its last row; Clineno + 1, Leftedge 1). False, no message, when memory is short.
bool EditInsbuf(int n);
// Return. Insert mode: the text from Colno moves to a new line (ending hard) at the left margin
// (further left only if it would not fit in 255 columns), block columns following it; then
// EditAutoIndentLine when AI, the cursor on the moved text otherwise. Typeover mode: the cursor
// goes to the next line (a new one after the last), the line left ends hard, Colno the margin
// or, with AI, that line's indentation. Then realign and repaint. Short of memory: message 35;
// if the new line was already linked it stays, empty, with the cursor on it.
void EditNewLine();
// After a split: moves the new line's text to the indentation of the line above (to the margin
// under a blank line; a blank new line only gets the cursor there), block columns following.
void EditAutoIndentLine();
// Copies the next line's text in at Colno (a form feed in its column 1 becomes a blank), unlinks
// it, carries its block ends and columns, and hands it to EditDelline. False without a next
// line; message 41 and false when text would reach past column 254 (an empty next line always
// joins); message 35 and false without memory; nothing changed on false.
bool EditJoinline();
// p, already unlinked (its links still name its old neighbours), goes away:
//   1. block ends on p move to its neighbours (the block goes when p was all of it);
//   2. every window whose Topline or Curline is p moves off it;
//   3. markers on p are cleared;
//   4. p is pushed onto the undo list, dropping the oldest beyond Undolimit, or freed when
//      Undolimit is 0.
void EditDelline(Plinedesc p);
// Every window of the ring: Lineno := the cursor's distance from Topline + 1, Topline moving
// down as far as needed to keep the cursor inside the window.
void EditRealign();
// f on every window of the ring, from Window1 on; nothing without windows.
void ForEachWindow(void (*f)(Pwindesc));
// The scheduler's idle step: page of the cursor line (a form-feed line in column 1 ends its
// page; one on the first line of the text starts none) and the line within it, into pagenumber
// and Curwin->Clineno; the status line is redrawn when either changed. Gives way to a waiting key.
// Both come from the counts (EditPageOf), not from a walk. The result is the count of lines
// before the cursor line, for the scroll bar; -1 when it gave way first.
int64_t EditGenlineno();
