// Find, find-and-replace and the repeat of the last one, with the two line scanners they use.
#pragma once
#include <string>

#include "textstore/textstore.h"

// One search command. Ask: show the find (or replace) prompt first; without it the remembered
// Searchstr, Replacestr and Optstr are used as they stand (the repeat command). A one-line block,
// when defined, becomes the search text first (cut to 60 characters). Option G searches from the
// text's first column (its end, backwards); a repeated find ignores it and goes on from the
// cursor, while a repeated replace with G again replaces throughout.
void FindRep(bool Replace, bool Ask);

// Word characters for whole-word matching: codes 48..90 and 97..122.
bool IsWordChar(uint8_t c);

// Forward scan: the first occurrence of Pattern lying wholly inside one line's buffer, starting
// at column Col of Line and going on at column 1 of each following line. Only a-z and A-Z are
// folded with IgnCase; with WholeWord the characters just before and after the occurrence must
// not be word characters (outside the buffer counts as none). Found: Line and the result name
// the line, Col the occurrence's first column. Not found, an empty pattern, or the user's abort
// (^U, seen by polling the keyboard now and then): nullptr, Line and Col unchanged.
Plinedesc EditScanfwdd(Plinedesc& Line, const std::string& Pattern, int& Col, bool IgnCase,
                       bool WholeWord);
// Backward scan, the mirror image: the occurrence must end at or before column Col of Line (Col
// above the buffer means its last column), then anywhere in each preceding line, nearest first.
// Col becomes the occurrence's first column.
Plinedesc EditScanbkwd(Plinedesc& Line, const std::string& Pattern, int& Col, bool IgnCase,
                       bool WholeWord);
