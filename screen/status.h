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

void DispFileName();
void Userstatusline(Pwindesc W);
void rulerline(int Tab);
