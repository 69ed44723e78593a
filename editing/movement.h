// Cursor movement and scrolling in the current window, go-to line and column, the nine line
// markers, and the insert/typeover switch. None of it changes the text.
//
// A move that stays inside the visible part of the window only places the hardware cursor and
// redraws the status line; every other move repaints the window (EditBackground). Page and line
// in page are tracked step by step by the line moves; the others leave them to the idle
// recount (updstatline).
#pragma once

// One line up or down; the view scrolls by one line at the window's top or bottom row. The
// column stays. Nothing happens on the first or last line of the text.
void EditUpLine();
void EditDownLine();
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

void EditToggleInsert();
void ToggleInsert();
