// Line and window records, the global anchors that point at them, line buffer sizing and the
// line primitives that split, join, insert into and delete lines.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

constexpr int Maxlinelength = 255;
constexpr int Maxmarker = 9;

// A line buffer: byte 0 is the line-end mark (0 soft, anything else hard), bytes 1..BuffLen the
// columns, blank-padded. A line has no stored length: it ends at its last non-blank column.
using Ptextline = uint8_t*;

enum Insflag : uint8_t { Insert = 0, Typeover = 1 };

struct Linedesc {
  Linedesc* Fwdlink;   // next line; nullptr on the last line
  Linedesc* Backlink;  // previous line; nullptr on the first line
  Ptextline Txt;       // BuffLen + 1 bytes
  uint8_t begincol;    // first column of the line inside the block; 0 outside
  uint8_t endcol;      // last column of the line inside the block; 0 outside
  int16_t BuffLen;     // usable columns: always 16k - 1, at most 255
};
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
void EditDestxtdes(Plinedesc& p);             // free buffer and record; neither unlinks nor clears p
// Scans columns 1..len of buffer (byte 0 is the end mark): first and last non-blank column
// and last - first + 1; 0, 0, 0 for an all-blank buffer. Only ' ' is blank.
int TextLenn(const uint8_t* buffer, int len, int& first, int& last);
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
// Records and buffers are small and many (a large file has millions), and every size they come
// in is a multiple of 16 up to 256. The pool keeps them in slabs of equal slots, one slab list per
// size, without the allocator's header and rounding on each. Slabs come from the memory budget
// whole, and only while a slab still leaves a line's reserve besides it; otherwise, and for the
// first few objects of a size (a small text does not pin a slab of each size), an object is
// allocated alone, exactly as big as asked. A failure therefore stays where the reserve checks
// of EditMaktxtdes and EditSizeline put it. A slab whose last object is freed goes back at once.
// Built with AddressSanitizer every object is allocated alone, so that use after free and
// overflows are still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool LinepoolSlabs = false;
#else
constexpr bool LinepoolSlabs = true;
#endif
constexpr size_t LinepoolSlabBytes = 65536;
constexpr size_t LinepoolSlotStep = 16;
constexpr int LinepoolSizes = 16;        // slots of 16, 32, ..., 256 bytes
constexpr size_t LinepoolLooseBytes = 8192;  // per size, allocated alone before slabs are taken

// Slabs are cut from regions of pages taken straight from the system and aligned to their
// size, so that a large text sits on huge pages: reading one then costs a fraction of the page
// faults. The budget is charged by the slab, as if each were allocated alone; a region goes back
// to the system with its last slab. The first region of the pool stays on small pages, so that a
// small text does not hold a huge page.
constexpr size_t LinepoolRegionBytes = size_t(2) << 20;
constexpr int LinepoolSlabsPerRegion = int(LinepoolRegionBytes / LinepoolSlabBytes);
struct LinepoolRegion {
  uint8_t* base;
  uint32_t used;  // bit i: the slab at base + i * LinepoolSlabBytes is handed out
};
static_assert(LinepoolSlabsPerRegion <= 32);
extern std::vector<LinepoolRegion> LinepoolRegions;  // by address

struct LinepoolSlab;
struct LinepoolSize {
  LinepoolSlab* partial = nullptr;          // slabs with a free slot, most recently freed first
  std::vector<LinepoolSlab*> slabs;         // every slab, by address: finds an object's slab
  size_t loose = 0;                         // live objects allocated alone
  size_t live = 0;                          // live objects in slabs
};
extern LinepoolSize Linepool[LinepoolSizes];

// bytes: a multiple of 16 up to 256 comes from the pool; any other size is allocated alone.
// Never fails: the callers have checked the budget.
void* LinepoolAlloc(size_t bytes);
void LinepoolFree(void* p, size_t bytes);  // bytes as allocated
// Gives back every slab that holds nothing and forgets the counts of sizes that hold nothing.
// Objects still live elsewhere keep their slab.
void ResetLinepool();

// ---- Line primitives -----------------------------------------------------------------------
// Every primitive keeps the list well linked, each window's Topline and Curline valid, and the
// block ends and markers off freed lines. Callers run EditRealign after changing the text.

// Opens n columns at col of p: the text from col moves right by n (columns col..col + n - 1
// keep their old contents for the caller to fill); beyond the text only the buffer grows.
// False, with p unchanged and no message, when memory is short or the line would pass 255.
bool InsertRoom(Plinedesc p, int col, int n);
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
// The scheduler's idle step: page of the cursor line (a form-feed line in column 1 ends its
// page; one on the first line of the text starts none) and the line within it, into pagenumber
// and Curwin->Clineno; the status line is redrawn when either changed. Gives way to a waiting key.
// The result is the count of lines before the cursor line, which the walk passes anyway; -1
// when it gave way first.
int64_t EditGenlineno();
