// What each menu item runs, and how the menu behaves around it. The whole binding is one table
// (screen/menubind.cpp): a subsystem binds its items there, one line each.
#pragma once
#include <cstdint>

enum MenuMode : uint8_t {
  LeaveFirst,  // the menu is left first, then the command runs
  StayInList,  // the command runs over the open menu, and the list stays open
  ThenLeave,   // the command runs over the open menu, then the menu is left
};

struct MenuCommand {
  void (*run)();         // nullptr: the item's command is not built yet
  MenuMode mode;
  const char* waitsFor = nullptr;  // for an item not bound yet: the subsystem it waits for
};

// The command of item `item` of bar entry `menu` (both 1-based). An item not in the table is
// unbound.
const MenuCommand& MenuItemCommand(int menu, int item);
