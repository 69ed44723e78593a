// Command dispatch. Extended keys reach the same handlers because the keyboard layer turns them
// into these control sequences, so each binding below serves a control key and its function or
// Alt key alike. A second key without a binding does nothing (it is consumed).
//
// Handlers are bound here as the subsystems that own them are built.
#include "commandloop/dispatch.h"

#include "commandloop/input.h"
#include "commandloop/spine.h"
#include "commandloop/textentry.h"
#include "editing/editstate.h"
#include "editing/movement.h"
#include "editing/search.h"
#include "screen/status.h"
#include "textstore/textstore.h"

namespace {
constexpr uint8_t FormFeed = 12;
constexpr uint8_t NoOperation = 255;
}  // namespace

void EditPrccmd(uint8_t code) {
  switch (code) {
    case 10: EditPagebreak(); break;       // ^J, Ctrl-Enter
    case 11: EditK(); break;               // ^K prefix
    case 12: FindRep(Replast, false); break;  // ^L, Ctrl-F5: the last find or replace again
    case 13: EditNewLine(); break;         // ^M, Enter
    case 14: EditN(); break;               // ^N prefix
    case 15: EditO(); break;               // ^O prefix
    case 16: EditInsertCtrlChar(); break;  // ^P
    case 17: EditQ(); break;               // ^Q prefix
    case 22: ToggleInsert(); break;        // ^V, Ins
    default: break;                        // 0, 28..31 and codes not bound yet
  }
}

void EditK() {
  switch (SecondChar("^K")) {
    case 24: exitfile(); break;  // X, Alt-X
    default: break;
  }
}

void EditO() { SecondChar("^O"); }

void EditQ() {
  switch (SecondChar("^Q")) {
    case 1: FindRep(true, true); break;   // A, F6
    case 6: FindRep(false, true); break;  // F, F5
    case 19: EditBeginningLine(); break;  // S, Home
    default: break;
  }
}

void EditN() { SecondChar("^N"); }

void EditInsertCtrlChar() {
  uint8_t c = EditCtrlChar();
  if (c != NoOperation) EditPrctxt(c);
}

void EditPagebreak() {
  Pwindesc w = Curwin;
  if (w->Colno != 1) {
    EditNewLine();
    Curwin->Colno = 1;
  }
  EditPrctxt(FormFeed);
  // Split right after the form feed, so that the page-break line holds the form feed alone and
  // whatever followed the cursor starts the next page. (Splitting at the left margin would, with
  // the margin at column 1, push the form feed itself down and leave an empty line behind.)
  Curwin->Colno = 2;
  EditNewLine();
  EditBeginningLine();
  ++pagenumber;
  updstatline = true;
}
