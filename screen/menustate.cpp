// The menus' state and the item texts that show the settings.
#include "screen/menustate.h"


#include "editing/reformat.h"
#include "files/files.h"
#include "printing/printing.h"
#include "screen/menutexts.h"
#include "screen/screen.h"
#include "screen/textroutines.h"
#include "screen/videomodes.h"
#include "settings/settings.h"
#include "textstore/textstore.h"

// Holds the pull-down menus' shared state as plain globals, together with a table of item strings
// that doubles as the display of the settings. The table is filled from the fixed default texts
// during static initialization and again on a reset. After that, the setters overwrite a few
// characters inside an item, and getflags does so for a whole group of toggles. Nothing here
// draws: a changed text shows only once other code paints it.
MenuDataRec MenuData[MaxSubmenu + 1];
int NoSubmenus = 0;
SelectionRec SelectionData[MaxSelection + 1];
int NoSelection = 0;
int CurrSubmenu = 1;
int CurrSelection = 0;
int SubMenuPos = 0;
int EndPosition = 0;
int MenuStatus = 0;
Character SaveSubmenu[MaxSave + 1][MaxListWidth + 2];
int ListWidth = 0;
int BarBoxSlot = 0;
Character BarShown[BarHeight][BarWidth];
Character ListShown[MaxSave + 1][MaxListWidth + 2];

bool pulldown = false;
bool updateinsert = false;
bool helpmenu = false;
bool exitsignal = false;
bool firsttime = false;
int MenuReleaseItem = 0;
int MenuClickEntry = 0;
int MenuWheel = 0;
int XPosition = 1, YPosition = 1;
uint16_t PdSaveCursor = 0x0607;

std::string MenuItems[MaxSubmenu + 1][MaxSelection + 2];
// These names are references into MenuItems, so writing through one changes the list itself. Each
// index must match the item's place in DefaultMenuItems: moving an item there means changing its
// number here.
std::string& st19a = MenuItems[FileMenu][10];
std::string& st25 = MenuItems[PrintMenu][2];
std::string& st26a = MenuItems[PrintMenu][3];
std::string& st27 = MenuItems[PrintMenu][4];
std::string& st28 = MenuItems[PrintMenu][5];
std::string& st29 = MenuItems[PrintMenu][6];
std::string& st2a = MenuItems[PrintMenu][7];
std::string& st2b = MenuItems[PrintMenu][8];
std::string& st41 = MenuItems[DefaultsMenu][1];
std::string& st42 = MenuItems[DefaultsMenu][2];
std::string& st43 = MenuItems[DefaultsMenu][3];
std::string& st44 = MenuItems[DefaultsMenu][4];
std::string& st45 = MenuItems[DefaultsMenu][5];
std::string& st46 = MenuItems[DefaultsMenu][6];
std::string& st47 = MenuItems[DefaultsMenu][7];
std::string& st48 = MenuItems[DefaultsMenu][8];
std::string& st4k = MenuItems[DefaultsMenu][9];
std::string& st49 = MenuItems[DefaultsMenu][10];
std::string& st4a = MenuItems[DefaultsMenu][11];
std::string& st4m = MenuItems[DefaultsMenu][14];

std::string& MacroMenuItem(int i) { return MenuItems[MacrosMenu][i + 1]; }

namespace {
// Slot 0 and the slots without a default become empty strings. Assigning to the strings in place
// keeps the st references valid.
void LoadMenuTexts() {
  for (int m = 0; m <= MaxSubmenu; ++m)
    for (int k = 0; k <= MaxSelection + 1; ++k)
      MenuItems[m][k] = k > 0 && DefaultMenuItems[m][k] ? DefaultMenuItems[m][k] : "";
}

// The texts are there from program load on, as the settings are.
const bool textsLoaded = (LoadMenuTexts(), true);
}  // namespace

void ResetMenuState() {
  (void)textsLoaded;
  // This puts back the default texts but leaves the settings alone, so ON/OFF items may disagree
  // with them until getflags runs.
  LoadMenuTexts();
  for (MenuDataRec& m : MenuData) m = {};
  for (SelectionRec& s : SelectionData) s = {};
  NoSubmenus = NoSelection = 0;
  CurrSubmenu = 1;
  CurrSelection = SubMenuPos = EndPosition = MenuStatus = 0;
  ListWidth = BarBoxSlot = 0;
  // One loop serves both grids because their dimensions are the same; BarShown has another shape.
  for (auto* grid : {&SaveSubmenu, &ListShown})
    for (auto& row : *grid)
      for (Character& c : row) c = {0, 0};
  for (auto& row : BarShown)
    for (Character& c : row) c = {0, 0};
  pulldown = updateinsert = helpmenu = exitsignal = firsttime = false;
  MenuReleaseItem = MenuClickEntry = MenuWheel = 0;
  XPosition = YPosition = 1;
  PdSaveCursor = 0x0607;
}

void SetOnOff(std::string& Item, bool On) {
  // " ON" is padded to three characters so the item keeps its width; a shorter item stays
  // untouched.
  if (Item.size() >= 28) Item.replace(25, 3, On ? " ON" : "OFF");
}

void SetTimedSaveMenuItem() {
  // This item is 22 characters wide, too short for SetOnOff, hence its own offsets.
  if (st19a.size() < 22) return;
  st19a.replace(18, 3, b_TimedSaves ? " ON" : "OFF");
  st19a[21] = ' ';
}

void SetNumberItem(std::string& Item, int n) {
  if (Item.size() < 6) return;
  // In a 29-character item, 66 goes right-aligned into offsets 23 to 27, and the final blank
  // stays.
  Item.replace(Item.size() - 6, 5, RightAligned(n, 5));
}

void getflags() {
  // Without a window the defaults keep their values. The copy comes first because the first three
  // items below show these defaults.
  if (Curwin != nullptr) {
    Insertdef = Curwin->Insertflag == Insert;
    Wordwpdef = Curwin->WW;
    Autoindef = Curwin->AI;
  }
  SetOnOff(st41, Insertdef);
  SetOnOff(st42, Wordwpdef);
  SetOnOff(st43, Autoindef);
  SetOnOff(st44, Graphics);
  SetOnOff(st45, EgaIn43LineMode());
  SetOnOff(st46, justifyon);
  SetOnOff(st47, wsfile);
  SetOnOff(st48, scrollbar);
  SetOnOff(st4k, b_DoBackups);
  SetOnOff(st25, printpause);
  SetOnOff(st26a, b_FinalFormFeed);
  SetOnOff(st4m, b_ReformatOptions);
}
