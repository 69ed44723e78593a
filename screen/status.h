// The status line (row 1) and the ruler on each window's header row.
#pragma once
#include <string>

#include "textstore/textstore.h"

extern std::string statusline;   // the right half of row 1, exactly 40 characters
extern const char* const Stfile; // "File:"
extern const char* const Stww;   // "WW "
extern bool updstatline;         // the status line needs redrawing
extern bool ruler;               // show margins and tab stops on the ruler

void ResetStatus();

// Columns 1-40 of row 1: "File: " and WorkFilename (" <None>" without one; cut to 37 and
// "..." when longer than 40), or the macro-recording notice in zoomcolor while recording.
void DispFileName();
// The whole status line for W (callers pass Curwin): the file half, then the head ("F10:MENU",
// or the zoom indicator with CurrWindow), Caps Lock, word wrap, Num Lock, and W's page, line in
// page and column, each cut to its field. Only cells that changed reach the display.
void Userstatusline(Pwindesc W);
// Row 1 again after something was written over it straight to the display (a message, the
// menu's hint): the display's row is first put back from Screen, since the row writer leaves
// alone the cells Screen says are there already, then the status line for Curwin.
void RedrawStatusLine();
// Curwin's header row: a line with 'L' and 'R' at the margins and tab stops every Tab columns,
// as seen from Leftedge; a plain line with the ruler option off; nothing while the menu is
// open. Other windows' header rows keep what was last drawn there.
void rulerline(int Tab);
