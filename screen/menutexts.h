// The fixed texts of the pull-down menus: the bar entries and every list's items as they read
// when the editor starts (the items that show a setting are rewritten as it changes).
#pragma once
#include "screen/menustate.h"

constexpr int MenuEntries = 9;
// MenuBarText[m] for m = 1 .. MenuEntries; the entries follow each other from column 2.
extern const char* const MenuBarText[MaxSubmenu + 1];
// DefaultMenuItems[m][k] for k = 1 ..; a nullptr ends the list.
extern const char* const DefaultMenuItems[MaxSubmenu + 1][MaxSelection + 2];
