// Opening a file into a window, abandoning and clearing a text, and the second window: splitting
// the screen, closing it again, switching between the two, and finding which window shows a line.
//
// The facts about a text that live outside its window record are held as pairs, always
// (current window, other window): WorkFilename/OldFileName, pagenumber/savepagenum and
// EditChangeFlag/SaveChangeFlag. Everything that changes Curwin here swaps them.
#pragma once
#include <cstdint>
#include <string>

#include "textstore/textstore.h"

// Loads a file into the current window: asks for its name when ask is set, else opens
// WorkFilename. A name with * or ? is a directory mask: the directory list opens on it. A name
// that does not exist asks whether to create it. The prompt, the probe's errors and the
// questions all leave the text as it was. A file read becomes the text with its FileForm; what a
// save would change is named in one message (or that UTF-8 is shown as bytes). A file read only
// in part leaves the text unnamed.
// Without repaint a file read in is left for the caller to paint.
void OpenFile(bool ask, bool repaint = true);
// Opens a file chosen from the directory list, as OpenFile without asking: the name is taken as
// it is ('*' and '?' are part of it).
void OpenListedFile(const std::string& name);
// True when the text is unchanged or the user answers Y to "Abandon changes (Y/N)? ".
bool OKtoAbandon();
// Empties the current text (a name of its own only while Closing); unnamed and unchanged after.
void ClearFile();
// OKtoAbandon, then ClearFile; false (nothing changed) when the user keeps the changes.
bool AbandonFile();
// ^K Q, F3: abandon the text, then ask which file to open in its place.
void EditAbandonOpen();

// A new window over an empty text takes the bottom `rows` rows of the n-th window of the ring
// (1 = Window1); it is linked after it and does not become current. Messages 22 and 35.
bool EditWindowCreate(int rows, int n);
// Removes the n-th window; its neighbour takes its rows. The window's text is freed unless
// another window shows it. Message 23 for the only window.
void EditWindowDelete(int n);
// The n-th window of the ring becomes current and is repainted with its status line.
void EditWindowGoto(int n);
// ^O O: splits the screen and asks which file to open in the new bottom window (current).
void OpenWindow();
// The same window on the named file, without asking for a name (a second file named on the
// command line); a name that does not exist asks whether to create it, as a first file does.
void OpenWindowOn(const std::string& name);
// ^O Y: closes the current window after OKtoAbandon (a zoomed display is unzoomed first); with
// one window it is ^K X.
void CloseWindow();
// ^O H, Alt-W: the other window becomes current; with one window it is ^O O.
void togglewindow();
// The window whose text holds p, looking at the current window first; nullptr if none.
Pwindesc FindWindow(Plinedesc p);
// A corner for a width x height pop-up away from the cursor: the left edge when the cursor,
// less half of wordLength (the word the pop-up is about), is in the right half of the screen;
// the window's header row when the cursor is in the lower half.
void SetWindowPos(int& x, int& y, int width, int height, int wordLength);
// Frees every line of the current window's text and leaves one empty line; other windows on
// the same text get empty texts of their own. Sets EditChangeFlag.
void EditWindowDeleteText();

// Repaints every window, the current one last (with ruler, status line and cursor).
void EditRepaintAll();
