// State of the pull-down menus: the bar and the open list, the flags other subsystems read, and
// the item texts. Several items show a setting in their own text (ON/OFF, a number), so those
// texts are the display of the user's settings; code that changes a setting rewrites its item
// (SetOnOff, SetTimedSaveMenuItem, GetInteger, getflags), and the parameter file keeps the texts
// as shown.
#pragma once
#include <cstdint>
#include <string>

#include "platform/video.h"

// ---- Sizes and the bar entries --------------------------------------------------------------
constexpr int MaxSubmenu = 10;    // bar entries at most
constexpr int MaxSelection = 20;  // items of one list at most
constexpr int MaxSave = 21;       // rows saved under a list: row 4 .. its bottom border
constexpr int MaxListWidth = 29;

// The bar entries, by number (1-based, as CurrSubmenu counts them).
enum MenuNumber : int {
  FileMenu = 1, PrintMenu, WindowsMenu, DefaultsMenu, SearchMenu, GotoMenu, BlockMenu,
  MacrosMenu, HelpMenu
};

struct MenuDataRec {
  uint8_t MenuChar;       // hot letter
  int Position;           // column where the entry string starts
  const char* MenuAddr;   // the entry string
  std::string* SubStart;  // first item string of its list; nullptr: no list
};
struct SelectionRec {
  uint8_t SubChar;        // hot letter
  std::string* SubAddr;   // the item string
};

extern MenuDataRec MenuData[MaxSubmenu + 1];        // 1 .. NoSubmenus
extern int NoSubmenus;
extern SelectionRec SelectionData[MaxSelection + 1];  // 1 .. NoSelection
extern int NoSelection;    // items in the open list; 0 when none is open
extern int CurrSubmenu;    // current bar entry, 1 .. NoSubmenus
extern int CurrSelection;  // highlighted item of the open list, 0 .. NoSelection
extern int SubMenuPos;     // column of the open list's items
extern int EndPosition;    // column of the bar's right border
extern int MenuStatus;     // passes of the bar loop still to run without reading a key
// What the open list covers: row 4 (index 0) down to its bottom border, from its left border.
extern Character SaveSubmenu[MaxSave + 1][MaxListWidth + 2];
extern int ListWidth;      // width of the open list
extern int BarBoxSlot;     // the bar box's slot on the saved-region stack; 0 without one
// The bar (rows 2-4) and the open list as last drawn, to tell what a command painted over them.
constexpr int BarWidth = 80, BarHeight = 3;
extern Character BarShown[BarHeight][BarWidth];
extern Character ListShown[MaxSave + 1][MaxListWidth + 2];

extern bool pulldown;      // a pull-down menu is open: prompts hide the cursor, no ruler
extern bool updateinsert;  // the Insert item was used: the insert toggle runs twice on leaving
extern bool helpmenu;      // open the bar on its Help list
extern bool exitsignal;    // a mouse click outside the menu asked to leave it
extern bool firsttime;     // no mouse press on the bar handled yet
// A mouse release on an item the highlight had not reached yet: the highlight goes there first
// (MenuReleaseItem), then the release chooses it. Wheel notches not yet turned into Up or Down.
extern int MenuReleaseItem;  // 0: none
// A release on the bar over another entry closed the open list: the bar opens that entry's.
extern int MenuClickEntry;   // 0: none
extern int MenuWheel;
extern int XPosition, YPosition;  // top-left corner of the bar's frame (rows YPosition+1..+3)
// The cursor shape to put back when the menu is left; the insert toggle keeps it current.
extern uint16_t PdSaveCursor;

// ---- Item texts -----------------------------------------------------------------------------
// MenuItems[menu][1..n] are a list's items, all as wide as the list; MenuItems[menu][n + 1] is
// empty and ends the list.
extern std::string MenuItems[MaxSubmenu + 1][MaxSelection + 2];
// The items that show a setting, by the names the parameter file knows them by.
extern std::string& st19a;  // "auto saVe         OFF "
extern std::string& st25;   // "priNter pause            OFF "
extern std::string& st26a;  // "fInal form feed          OFF "
extern std::string& st27;   // "Top margin                 0 "
extern std::string& st28;   // "Bottom margin              0 "
extern std::string& st29;   // "paGe length               66 "
extern std::string& st2a;   // "lEft margin      Alt-L     1 "
extern std::string& st2b;   // "Right margin     Alt-R    75 "
extern std::string& st41;   // "Insert           Ins      ON "
extern std::string& st42;   // "Word wrap        ^OW      ON "
extern std::string& st43;   // "Auto indent      ^QI      ON "
extern std::string& st44;   // "Graphics       Alt-G      ON "
extern std::string& st45;   // "EGA-VGA 43/50  Alt-E     OFF "
extern std::string& st46;   // "Justify text   Alt-J     OFF "
extern std::string& st47;   // "Format wordstar          OFF "
extern std::string& st48;   // "Scroll bar                ON "
extern std::string& st4k;   // "Make backup files         ON "
extern std::string& st49;   // "Tab size                   8 "
extern std::string& st4a;   // "Undo limit                20 "
extern std::string& st4m;   // "refOrmat options          ON "
// Macro i's entry (i = 0 .. 9): "i     (Not defined)        " or i, a blank and its name.
std::string& MacroMenuItem(int i);

// Every global above back to its value at program load.
void ResetMenuState();

// Characters 26-28 of a 29-character item := " ON" or "OFF".
void SetOnOff(std::string& Item, bool On);
// Characters 19-21 of "auto saVe" := " ON" or "OFF" from b_TimedSaves, character 22 a blank.
void SetTimedSaveMenuItem();
// The five characters before the item's last one := n, right-aligned (what GetInteger writes
// when a number is accepted): for a setting changed without its prompt.
void SetNumberItem(std::string& Item, int n);
// Takes the current window's insert, word-wrap and auto-indent modes as the defaults for new
// windows, then brings every ON/OFF item up to the settings. Called after each toggle, after
// window changes, after the parameter file is read, and at start-up.
void getflags();
