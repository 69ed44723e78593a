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
extern uint16_t scrollbarcode;         // 0: no bar; else low byte elevator - 1, high byte attr
extern bool zoom;                      // display zoomed to the current window

enum IntrflagType : uint8_t { Nointrpt = 0, Intrpt = 1 };
extern IntrflagType Intrflag;          // painting (and idle work) happens only while Intrpt

// Module initial values of every global of this subsystem (as at program load). For tests.
void ResetScreen();

// ---- Writers --------------------------------------------------------------------------------
void SetMemAddress(int X, int Y);                          // X column, Y row
void WriteChar(uint8_t Ch);
void WriteString(const std::string& S);
void EdFastWrite(const std::string& S, int Row, int Col, int Attr);
void MoveToVideo(const Character* Src, int videoByteOffset, int Bytes);
void MoveFromVideo(int videoByteOffset, Character* Dst, int Bytes);
// The row writer: Count characters of Src into the Screen cells starting at column Col + 1 of
// row `row`, writing to video memory only the cells that change.
void PutRowCells(const uint8_t* Src, int row, uint8_t Attr, uint8_t CtrlAttr, int Count, int Col,
                 int Flg);

// ---- Painting -------------------------------------------------------------------------------
void EditUpdwindow(Pwindesc W);
void EditElevator(Pwindesc W);
void PaintWindowRows(Plinedesc Top, int Left, int First, int Last, bool Graph, uint16_t Colors,
                     uint16_t Bar);
void editupdline(Plinedesc L);
void EditBackground();
void EditHscroll();
void EditMarkblock();
void editoffblock();
bool EditEdistat();
// Puts the hardware cursor where Curwin's cursor is.
void EditPlaceCursor();
