// Video modes and zoom. The screen has 25 rows, or 43 or 50 when the terminal is tall enough
// for them (the "EGA" and "VGA" modes); every change of mode re-divides the screen between the
// windows. Zoom gives one of two windows the whole screen below the status line.
//
// Geometry rule, for a change of D2 screen rows (negative when shrinking): the first window of
// two gains D1 = D2 / 2 rows at its bottom, the second moves down by D1 and keeps the rest, down
// to the last row. A 25 <-> 50 toggle is therefore D1 = 12, D2 = 25, and 25 <-> 43 is 9 and 18;
// the same rule run backwards restores the layout, so toggling twice changes nothing.
#pragma once

// The two-window layout saved while zoomed: Firstlineno and Lastlineno of Window1 and of the
// second window.
extern int oldfirst1, oldsecond1, oldfirst2, oldsecond2;

void ResetVideoModes();

// Screen rows a mode gets on this terminal: 25-line mode gives 24 rows on a 24-row terminal,
// the rest as they are.
int ModeScreenRows(int modeRows);
// True when the terminal has at least 43 rows, so a 43-line mode exists; sets VGAinstalled when
// it has at least 50 (the tall mode is then 50 rows).
bool EgaInstalled();
// The screen is in its 43- or 50-line mode.
bool EgaIn43LineMode();
// Switches the terminal's screen into (On) or out of the tall mode; nothing when it is already
// in the mode asked for. The windows are not touched: Toggle43lines re-divides them.
void Ega43LineMode(bool On);
// Alt-E: between 25 rows and 43/50 rows.
//   1. Into the tall mode needs a terminal of 43 rows or more: otherwise message 219 and
//      nothing changes. Back to 25 rows always works.
//   2. The windows are re-divided (see above); while zoomed, the saved layout is re-divided
//      and both windows cover the whole screen. On a smaller screen each window of two scrolls
//      until its cursor is on a visible row; a single window keeps its view and its cursor moves
//      up to the last row instead.
//   3. Everything is repainted, the cursor shape follows the current window's mode, the menu
//      marks are refreshed (getflags). Returns the new row count (25, 43 or 50), which is also
//      left in Defnorows.
int Toggle43lines();
// After a resize: when the current mode no longer fits the terminal, the largest that fits
// (43, else 25), with the windows re-divided as Toggle43lines does; in 25-line mode the screen
// follows the terminal between 24 and 25 rows, every window scrolling to keep its cursor line.
// The screen never grows into a taller mode by itself. True when the screen changed (it has
// then been repainted).
bool FitVideoModeToTerminal();
// Alt-Z, ^O Z: with two windows, zooms the current one to rows 2 .. last (the other is then
// behind it: switching windows shows it in the same place), or puts the saved layout back.
// Nothing with one window.
void zoomwindow();
// The ruler of the window that is not current, when both windows are shown (not zoomed):
// rulerline draws only the current one's, and settings that change every ruler (the tab size)
// may be changed while the menu keeps rulers from being drawn.
void DrawOtherRuler();
