#include "screen/menustate.h"

#include "settings/settings.h"
#include "textstore/textstore.h"

bool pulldown = false;
bool updateinsert = false;
int NoSelection = 0;
int CurrSubmenu = 1;
bool helpmenu = false;
int XPosition = 1, YPosition = 1;
uint16_t PdSaveCursor = 0x0607;
std::string st4a = "Undo limit                20 ";

void ResetMenuState() {
  pulldown = false;
  updateinsert = false;
  NoSelection = 0;
  CurrSubmenu = 1;
  helpmenu = false;
  XPosition = YPosition = 1;
  PdSaveCursor = 0x0607;
  st4a = "Undo limit                20 ";
}

void getflags() {
  if (Curwin == nullptr) return;
  Insertdef = Curwin->Insertflag == Insert;
  Wordwpdef = Curwin->WW;
  Autoindef = Curwin->AI;
}
