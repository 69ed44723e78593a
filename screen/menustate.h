// State of the pull-down menu engine that other subsystems read.
#pragma once
#include <cstdint>
#include <string>

extern bool pulldown;      // a pull-down menu is open
extern bool updateinsert;  // the menu toggles insert mode and sets the cursor shape itself
extern int NoSelection;    // items in the open list
extern int CurrSubmenu;    // current bar entry
extern bool helpmenu;      // open the bar on its help menu
extern int XPosition, YPosition;  // top-left corner of the bar's frame
// The cursor shape to put back when the menu is left; the insert toggle keeps it current.
extern uint16_t PdSaveCursor;
// Option-menu item texts that show a setting; the prompts that change it rewrite the number.
extern std::string st4a;   // "Undo limit                20 "

// Takes the current window's insert, word-wrap and auto-indent modes as the defaults for new
// windows. The menus' ON/OFF item texts are refreshed here too once the menus exist.
void getflags();

void ResetMenuState();
