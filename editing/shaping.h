// The smaller shaping commands: centring a line, changing case, the Tab key; the prompts and
// setters for the margins, the tab width and the printed page layout; the mode toggles.
#pragma once

// Centres the cursor line between Curwin's margins, print-code markers (codes 0..26) counted
// as taking no width; a line wider than the margins stays. The cursor goes to the line's end.
// A page-break line is left alone, cursor and all. Block marks move with the text.
void EditCenterLine();
// Flips the case of the character under the cursor, or of a shown block on one line (all of it
// to the opposite case of its first character: lower case when that is 'Z' or below). A block
// over several lines only beeps.
void ChangeCase();
// The Tab key with width n (Tabdef): n > 0 goes to the next fixed stop (columns 1, n + 1, ...),
// n = 0 to the start of the next word of the line above (its indentation when none follows,
// column 1 under a blank line or on the first line). Insert mode opens blanks up to the stop
// when it lies right of the cursor; typeover mode only moves. Nothing beyond column 255:
// "Line too long" when text would be pushed past it.
void EditTab(int n);

// Prompts. Each asks in its own box; Esc changes nothing; Enter hands the number to the setter.
void LeftMargin();       // accepted: also the default Lmargindef; the cursor kept inside it
void RightMargin();      // accepted: also the default Rmargindef
void settabsize();       // Tabdef (0 = smart tab); the ruler follows
void settopmargin();
void setbottommargin();
void setpagelength();

// Setters, also for start-up and the parameter file. A value they refuse gets message 31 (the
// invalid-margin message) and the setting keeps its value; the result says whether it was
// taken. The margins are Curwin's (1 <= Lmargin < Rmargin <= 255), and the ruler is redrawn
// either way; the page layout keeps topmargin + bottommargin < pagelength, none negative.
bool EditSetLeftMargin(int n);
bool EditSetRightMargin(int n);
bool EditSetTopMargin(int n);
bool EditSetBottomMargin(int n);
bool EditSetPagelength(int n);


// Toggles. Each ends with getflags, so the defaults for new windows follow the current one.
void ToggleGraphics();        // characters 128..255 shown as they are, or with bit 7 cleared
void togglejustify();         // justifyon and the working justifyflag together
void ToggleWS();              // WordStar format when writing files
void EditToggleAutoindent();  // Curwin's AI alone
void ToggleAutoIndent();
void EditToggleWordwrap();    // Curwin's WW alone
void ToggleWordwrap();        // and the status line's word-wrap indicator
