// The editor's own image of the text screen, the video writers, and the window painters.
// Pop-ups, prompts and menus write video memory only; painting keeps Screen and the display
// in step.
#pragma once
#include <cstdint>
#include <string>

#include "platform/video.h"
#include "textstore/textstore.h"

// ---- Geometry (rows are 1-based; row 1 is the status line) ---------------------------------
extern int Physcrrows;     // rows in use: 25 (24 on a 24-row terminal), 43 or 50
extern int Physcrcols;     // 80
extern int Logscrrows;     // rows of the first window at start-up (Physcrrows - 1)
extern int Logscrcols;     // width of a window: 80
extern int Logtopscr;      // first row of the first window: 2
// Rows of the text mode itself, as the BIOS keeps them (its byte at 0040:0084 plus one):
// 25, 43 or 50. The full repaint copies this many rows of Screen to video memory.
extern int VideoModeRows;

// The screen image: Screen[r - 1][k - 1] is row r, column k.
extern Character Screen[VideoMaxRows][VideoCols];

// ---- Video access ---------------------------------------------------------------------------
constexpr uint16_t SegB000 = 0xB000;   // monochrome text buffer
constexpr uint16_t SegB800 = 0xB800;   // colour text buffer
extern uint16_t Screenadr;             // which buffer the design writes to (one buffer here)
extern bool Retracemode;               // colour adapter; no snow here, so writers store directly
extern int MemAdr;                     // video byte offset where WriteChar/WriteString write next
extern uint16_t MenuColor;             // attribute for WriteChar/WriteString, in the high byte

// ---- Colours: attribute in the HIGH byte except colorcode, Usercolor, zoomcolor ------------
extern uint16_t Txtcolor, Blockcolor;
extern uint16_t colorcode;             // low byte text attribute, high byte block attribute
extern uint16_t rulercolor, statcolor;
extern uint16_t PNormColor, PLowColor, PFrameColor;
extern uint16_t WNormColor, WLowColor, WFrameColor;
extern uint8_t Usercolor;              // control characters in the row painters
extern uint8_t zoomcolor;              // zoom and macro-recording indicators
extern uint8_t Bordcolor;

// ---- Display options and scroll-bar state ---------------------------------------------------
extern bool Graphics;                  // show 128..255 as they are; off: clear bit 7
extern int Flags;                      // bit 0 mirrors Graphics for the row writer
extern bool scrollbar;                 // scroll bar in column 80
extern uint8_t elevator;               // screen row of the elevator
extern uint16_t scale;                 // text lines per scroll-bar row, >= 1
extern int64_t widescale;              // the same held wide (scale stops at 65535)
extern uint16_t scrollbarcode;         // 0: no bar; else low byte elevator - 1, high byte attr
extern bool zoom;                      // display zoomed to the current window

enum IntrflagType : uint8_t { Nointrpt = 0, Intrpt = 1 };
extern IntrflagType Intrflag;          // painting (and idle work) happens only while Intrpt

// Module initial values of every global of this subsystem (as at program load). For tests.
void ResetScreen();

// ---- Writers --------------------------------------------------------------------------------
// All of them write video memory only (never Screen), except PutRowCells, which keeps both.
// Video memory is linear: text that runs past column 80 goes on at column 1 of the next row.
// Cells that would fall outside video memory are dropped. Nothing is flushed: the console
// shows video memory when the editor next waits for a key.
void SetMemAddress(int X, int Y);                          // X column, Y row; sets MemAdr
// One cell (Ch, MenuColor's high byte) at MemAdr; MemAdr += 2.
void WriteChar(uint8_t Ch);
// Length(S) cells in MenuColor's high byte at MemAdr; MemAdr += 2 * Length(S).
void WriteString(const std::string& S);
// S at (Row, Col) in attribute Attr: the attribute byte itself, so pass a colour word's high
// byte (PLowColor >> 8). Characters go out unchanged: no control translation, no clipping to
// the row.
void EdFastWrite(const std::string& S, int Row, int Col, int Attr);
// Byte copies between memory and video memory (Bytes even; offset as MemAdr).
void MoveToVideo(const Character* Src, int videoByteOffset, int Bytes);
void MoveFromVideo(int videoByteOffset, Character* Dst, int Bytes);
// The row writer: Count characters of Src into the Screen cells starting at column Col + 1 of
// row `row`, writing to video memory only the cells that change.
//   1. When bit 0 of Flg is clear, bit 7 of each character is cleared first.
//   2. A character below 32 becomes the cell (c + 64, CtrlAttr) (^A shows as 'A'); any other
//      the cell (c, Attr).
//   3. A cell equal to the Screen cell is skipped; otherwise Screen and video memory get it.
// Col is 0-based; cells beyond column 80 are not written.
void PutRowCells(const uint8_t* Src, int row, uint8_t Attr, uint8_t CtrlAttr, int Count, int Col,
                 int Flg);

// ---- Painting -------------------------------------------------------------------------------
// Repaints W's text rows and scroll bar into Screen and copies the whole image to video memory
// (so any open pop-up disappears from the display). Nothing happens while Intrflag is
// Nointrpt: the command that switched painting off repaints at its end.
// `above`, when not -1, is the count of lines before W's cursor line, just taken by a caller
// that has not changed the text since.
void EditUpdwindow(Pwindesc W, int64_t above = -1);
// Recomputes elevator and scale for W's cursor line from its text's counts (line number and
// line count). A waiting key keeps the old values (it polls EditKeypressed). The elevator
// always lies strictly between the two arrow rows. `above` as for EditUpdwindow.
void EditElevator(Pwindesc W, int64_t above = -1);
// Fills Screen rows First + 1 .. Last + 1 with the text from line Top on, starting at column
// Left: a form-feed line is a row of '-' in attribute 7; control characters show in reverse
// video; the block segment (begincol..endcol) in Colors' high byte, the rest in its low byte.
// Bar non-zero draws the scroll bar in column 80 (elevator row = low byte + 1, attribute = high
// byte). Then VideoModeRows rows of Screen are copied to video memory.
void PaintWindowRows(Plinedesc Top, int Left, int First, int Last, bool Graph, uint16_t Colors,
                     uint16_t Bar);
// Repaints Curwin's cursor row from L (its Curline) through PutRowCells: typing repaints only
// the cells that changed. A form feed shows as a character here, and blanks after endcol are
// never highlighted.
void editupdline(Plinedesc L);
// Full refresh: line counters (EditGenlineno), horizontal scroll, ruler (Tabdef), status line,
// the current window, then the hardware cursor.
void EditBackground();
// Moves Curwin's Leftedge so that Colno is on screen: right of column 80 the cursor column
// becomes the rightmost; left of Leftedge it becomes the leftmost.
void EditHscroll();
// Lines strictly between beginlineno and endlineno get the whole-line range 1..BuffLen; the
// block commands set the end lines themselves.
void EditMarkblock();
// Removes the block: the marks of its lines cleared (the ends as they stand, and the lines
// between them when both are set in one text, which between commands are the only marked
// lines), both ends nil, and the visible window(s) repainted. A command that has set the ends
// aside points them at the lines still marked before calling this.
void editoffblock();
// True when painting is on and a key is waiting; polls only while painting is on.
bool EditEdistat();
// Puts the hardware cursor where Curwin's cursor is: row Firstlineno + Lineno, column
// Colno - Leftedge + 1.
void EditPlaceCursor();
