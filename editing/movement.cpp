// Cursor movement commands and the insert/typeover switch.
#include "editing/movement.h"

#include "screen/cursor.h"
#include "screen/menustate.h"
#include "screen/screen.h"
#include "screen/status.h"
#include "textstore/textstore.h"

void EditBeginningLine() {
  Curwin->Colno = Curwin->Colno == Curwin->Lmargin ? 1 : Curwin->Lmargin;
  Curwin->Leftedge = 1;
  EditBackground();
}

void EditToggleInsert() { Curwin->Insertflag = Curwin->Insertflag == Insert ? Typeover : Insert; }

void ToggleInsert() {
  EditToggleInsert();
  getflags();
  // While the pull-down menu toggles the mode it sets the cursor shape itself when it closes.
  if (!updateinsert) SetCursorForInsertflag();
  Userstatusline(Curwin);
}
