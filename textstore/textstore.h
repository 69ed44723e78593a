// Line and window records, the global anchors that point at them, line buffer sizing and the
// line primitives that split, join, insert into and delete lines.
#pragma once
#include <cstdint>
#include <string>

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
// window record reachable from the ring, the free list and the undo list. For tests.
void ResetTextstore();

// ---- Records and buffers -------------------------------------------------------------------
// Line storage never takes the last 4 KB of the memory budget (4096 + 32 for a new line).
Plinedesc EditMaktxtdes(int n);               // new line, blank buffer of >= n columns, links unset
bool EditSizeline(Plinedesc p, int n);        // grow or shrink to hold n columns; mark becomes hard
void EditDestxtdes(Plinedesc& p);             // free buffer and record; neither unlinks nor clears p
int TextLenn(const uint8_t* buffer, int len, int& first, int& last);  // last - first + 1, or 0
int EditNewstream();
Pwindesc EditCrewindow(int firstRow, int rows, const std::string& name, int line, int column);
uint16_t SetHiByte(uint16_t x, uint8_t b);
uint16_t SetLoByte(uint16_t x, uint8_t b);
// Four window descriptors onto Winstack (start-up).
void EditMakeWindowPool();

// ---- Line primitives -----------------------------------------------------------------------
bool InsertRoom(Plinedesc p, int col, int n);  // open n columns at col
bool EditInsbuf(int n);                        // empty line after the cursor line, made current
void EditNewLine();                            // Return: split (insert) or move down (typeover)
void EditAutoIndentLine();                     // indent the line just split off like the one above
bool EditJoinline();                           // join the next line onto this one at Colno
void EditDelline(Plinedesc p);                 // dispose of an unlinked line (onto the undo list)
void EditRealign();                            // re-derive every window's Lineno and Topline
void EditGenlineno();                          // idle recount of pagenumber and Clineno
