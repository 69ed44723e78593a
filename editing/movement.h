// Cursor movement and scrolling in the current window, go-to line and column, the nine line
// markers, and the insert/typeover switch. None of it changes the text.
//
// A move that stays inside the visible part of the window only places the hardware cursor and
// redraws the status line; every other move repaints the window (EditBackground). Page and line
// in page are tracked step by step by the line moves; the others leave them to the idle
// recount (updstatline).
#pragma once

// One column left; from column 1 to the end of the previous line's text.
void EditLeftChar();
// One column right, up to column 256; never onto the next line.
void EditRightChar();
// Word characters are the printable ASCII codes 33..126. Word-left goes to the start of the
// current or previous word on the line (column 1 when there is none), and from column 1 to the
// end of the previous line's text.
void EditLeftWord();
// Word-right tells blanks, word characters and the other codes (control, line-drawing,
// accented) apart, a change of class ending a word: it goes to the next word on the line, to
// the end of the line's text after its last word, and from there to column 1 of the next line.
void EditRightWord();
// One line up or down; the view scrolls by one line at the window's top or bottom row. The
// column stays. Nothing happens on the first or last line of the text.
void EditUpLine();
void EditDownLine();
// One window height less one line back or forward, the cursor keeping its row; page up with
// the first line on screen puts the cursor on it. Page down may go on until the last line of
// the text is the top line.
void EditUpPage();
void EditDownPage();
// The view one line back or forward, the cursor staying on its line while it is on screen.
void EditScrollUp();
void EditScrollDown();
// Column 1 or the left margin (whichever the cursor is not at); view back to column 1.
void EditBeginningLine();
// One past the last non-blank character, or the left margin on an all-blank line.
void EditEndLine();
// First line of the text, at the left margin, on the window's first row.
void EditWindowTopFile();
// End of the last line's text, as low in the window as the text above allows.
void EditWindowBottomFile();
// Scrolls so that the cursor line is on the last text row, or as low as the lines above it
// allow; repaints.
void EditAlignLast();

// The window's first or last text row (the last line on a short text), at the left margin.
void edittopscreen();
void editbottomscreen();

// Line n of the text (the last for n past the end) becomes the top line and the cursor line.
void EditGotoLine(int n);
// Colno := c for 1 <= c <= 256; no repaint.
void EditGotoColumn(int c);
// The prompts "Which line: ", "Which column: ", "Which marker: " and "Select marker: ", each
// remembering its last answer as the next default, then the move. Esc changes nothing.
void GotoLine();
void GotoColumn();
void GotoMarker();
void SetMarker();
// Marker m (1..9) := the cursor line. Message 28 for any other number.
void EditSetMarker(int m);
// The marked line, in whichever window shows its text, becomes the top and cursor line; the
// column stays. Messages 28 (bad number), 29 (not set), 30 (in no window's text).
void EditJumpMarker(int m);

void EditToggleInsert();
void ToggleInsert();
