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

// A paragraph is a run of lines that hold text; a blank line, a page-break line (form feed in
// column 1) or the end of the text ends it.
//
// Refills the paragraph at P between Curwin's margins, or with ToEnd every paragraph from P to
// the end of the text, the cursor following the start of each. On P's own line the text left of
// column Start stays as it is when Start lies right of the left margin. Runs of blanks become
// one blank (two after '.', '?', '!'), lines are indented to the left margin, broken before the
// word that passes the right margin (print codes take no width) and filled from the line below;
// lines emptied on the way go to the undo list. Finished lines are justified when justifyflag
// and end soft; the paragraph's last line ends hard. A word wider than the margins stays on its
// own over-long line and ends the paragraph. Reformatting to the end asks "Stop Reformat (Y/N):"
// when a key is pressed (looked at between paragraphs only); Y stops it and gives false.
// One paragraph leaves the cursor on the next paragraph. Realigns and repaints once at the end.
// True when text follows.
bool EditReformat(Plinedesc P, int Start, bool ToEnd);
// From P (nil: nothing), the cursor goes to the first line at or after P that starts a paragraph
// (lines whose first non-blank is a form feed are passed over like blank ones), at its first
// non-blank column, or to the last line at the left margin; P becomes that line. On the last
// line of the text P becomes nil and the cursor stays. The caller realigns.
void GoToNextNonBlankLine(Plinedesc& P);
// Past the lines that hold anything (page-break lines included) to the next paragraph, the
// cursor going there; nil, the cursor staying, when the text ends first.
Plinedesc GoToNextParagraph(Plinedesc P);
