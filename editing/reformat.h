// Paragraph reformatting and justification.
#pragma once
#include "textstore/textstore.h"

extern bool justifyon;          // the justification setting
extern bool justifyflag;        // the working flag handed to justify
extern bool leftside;           // next justification hands blanks out from the left end
extern bool b_ReformatOptions;  // ^B asks with the choice prompt

void ResetReformat();

// Widens L to reach column Rmargin + Ctrl by adding blanks to its word gaps (when On).
void justify(Plinedesc L, bool On, int Ctrl);
