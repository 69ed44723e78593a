// The pull-down menus: a bar of entries on rows 2-4, each dropping a framed list of items below
// it. Items are chosen with the arrows and Enter or with their hot letter (the first capital of
// the text); choosing one runs its command (screen/menubind.h). Everything is drawn straight
// into video memory over the editor's screen and put back when the menu is left.
//
// Keys, on the bar: Left/Right (wrapping), Home/End, a hot letter (that entry's list opens),
// Enter or Down (the current entry's list opens), Esc (the menu is left).
// In a list: Up/Down (wrapping), Home/End, a hot letter or Enter (the item is chosen),
// Left/Right (the neighbour's list opens), Esc (back to the bar).
// The mouse gives these same keys (MenuMouseKey): pressing on the bar drops an entry's list,
// the highlight follows a held button, a release on an item chooses it and one outside the
// menu leaves it.
#pragma once
#include <string>

// F10: runs the whole menu interaction; returns once the menu has been left. With helpmenu set
// (F1) the Help list is open at once. clickColumn, when not 0, is the column of the press on
// the top rows that opened the menu: the list of the entry there opens, held or let go.
void pulldownmenu(int clickColumn = 0);

// Sets pulldown, keeps the cursor shape in PdSaveCursor and hides the cursor, opens the bar's
// box and draws the entries, the first highlighted. False when the box could not be had
// (message 35 was shown); nothing is drawn then.
bool InitMainMenu();
// Draws the list of bar entry Menu under the bar with its items at column Pos (moved left so
// that it ends at the bar's right border), keeping what it covers; item 1 highlighted. Returns
// the list's width.
int InitSubmenu(int& Pos, int Menu);
// A bar entry at MemAdr: Mode 1 highlights its text (its leading blanks stay in MenuColor);
// otherwise all of it in MenuColor. MenuColor is left at PNormColor after Mode 1.
void WriteMain(const std::string& Entry, int Mode);
// Item on row No + 4 at Column, padded with blanks to Width: highlighted when Mode is 1.
void WriteSelection(const std::string& Item, int No, int Width, int Column, int Mode);
// Puts back what the open list covered (its items at Column, Width wide); no list open after.
void ClearSubMenu(int Column, int Width);
// Column where the text of bar entry `menu` begins (its list's items go there).
int EntryTextColumn(int menu);
// Bar entry `menu`, lit or not.
void DrawEntry(int menu, bool highlighted);
// The whole bar with entry `current` lit, and its frame.
void DrawBar(int current);
// The open list at SubMenuPos, ListWidth wide, CurrSelection lit; its top corners join the
// bar's bottom border.
void DrawList();
// The cells a command painted over the bar or the open list become what lies beneath them, so
// that the painting shows once the menu is gone. Then DrawBar and DrawList show the menu again.
void TakeOverPaintedCells();
// Leaves the menu: cursor, rows 2-4 and the hint's place on row 1 put back, the window
// repainted.
void ExitPulldown();
void ExitFromSubmenu(int Width);
// The next key for the menu, waiting for one: a control code, a character, or MenuHome /
// MenuEnd. Keys with no meaning in a menu (an extended key's NUL prefix and code, 255) are
// passed over.
constexpr int MenuHome = 256, MenuEnd = 257;
int Getinput(int Width);
// The menu key the mouse gives at this poll, or -1 for none. Rows and columns are the screen's.
//   No list open: a button held on rows 1-3 over an entry other than the current one (or the
//   first time) gives that entry's hot letter, and so does a click that opened the menu or
//   closed a list over another entry; a release on the bar's row (3) is Enter, one below row 4
//   Esc.
//   A list open (Width wide at SubMenuPos, items on rows 5..): a release on the bar over
//   another entry is Esc, one on an item chooses it (the highlight going there first, one item a
//   poll), one anywhere else below row 4 is Esc and leaves the menu (exitsignal); a button held
//   over another entry is Esc, one held on an item the highlight follows, Down or Up one item a
//   poll; a wheel notch is Down or Up. A click over before it was seen counts as held first.
// Beyond these, nothing (rows 1, 2 and 4 on their own mean nothing).
int MenuMouseKey(int Width);
// The bar entry whose columns hold column x (1..NoSubmenus): each reaches from the blank before
// its text to two columns short of the next entry's text (the first from column 1, the last to
// column 80).
int MenuEntryAt(int x);
