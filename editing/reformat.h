// Paragraph reformatting and justification.
#pragma once
#include "textstore/textstore.h"

extern bool justifyon;          // the justification setting
extern bool justifyflag;        // the working flag handed to justify
extern bool leftside;           // next justification hands blanks out from the left end
extern bool b_ReformatOptions;  // ^B asks with the choice prompt

void ResetReformat();

// Widens L so that its text ends at column Curwin->Rmargin + Ctrl (at most 255), by adding
// blanks to its word gaps one at a time: from the first gap onwards when leftside, from the last
// backwards otherwise, starting again at that end after the other. Block columns move with the
// text. Then leftside flips, also for a single-word line (which is left as it is). Nothing
// happens, and leftside stays, when On is false, the line is blank or already that long, or
// memory is short.
void justify(Plinedesc L, bool On, int Ctrl);
