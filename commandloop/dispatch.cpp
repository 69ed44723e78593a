// Command dispatch. Extended keys reach the same handlers because the keyboard layer turns them
// into these control sequences, so each binding below serves a control key and its function or
// Alt key alike. A second key without a binding does nothing (it is consumed).
//
// Handlers are bound here as the subsystems that own them are built.
#include "commandloop/dispatch.h"

#include "commandloop/input.h"
#include "commandloop/spine.h"
#include "commandloop/textentry.h"
#include "editing/deleting.h"
#include "editing/movement.h"
#include "editing/shaping.h"
#include "files/files.h"
#include "files/windows.h"
#include "screen/status.h"
#include "settings/settings.h"
#include "textstore/textstore.h"

namespace {
constexpr uint8_t FormFeed = 12;
constexpr uint8_t NoOperation = 255;
}  // namespace

void EditPrccmd(uint8_t code) {
  switch (code) {
    case 5: EditUpLine(); break;           // ^E, Up
    case 7: EditDeleteRightChar(); break;  // ^G
    case 8: EditDeleteLeftChar(); break;   // ^H, Backspace
    case 9: EditTab(Tabdef); break;        // ^I, Tab
    case 10: EditPagebreak(); break;       // ^J, Ctrl-Enter
    case 11: EditK(); break;               // ^K prefix
    case 13: EditNewLine(); break;         // ^M, Enter
    case 14: EditN(); break;               // ^N prefix
    case 15: EditO(); break;               // ^O prefix
    case 16: EditInsertCtrlChar(); break;  // ^P
    case 17: EditQ(); break;               // ^Q prefix
    case 20: EditDeleteRightWord(); break; // ^T
    case 22: ToggleInsert(); break;        // ^V, Ins
    case 23: EditWindowTopFile(); break;   // ^W, Ctrl-PgUp
    case 24: EditDownLine(); break;        // ^X, Down
    case 25: EditDeleteLine(); break;      // ^Y
    case 26: EditWindowBottomFile(); break;  // ^Z, Ctrl-PgDn
    case 27: EditUndo(); break;            // Escape
    case 127: EditDeleteRightChar(); break;  // Del
    default: break;                        // 0, 28..31 and codes not bound yet
  }
}

void EditK() {
  switch (SecondChar("^K")) {
    case 4: Savefile(); break;          // D, F2
    case 17: EditAbandonOpen(); break;  // Q, F3
    case 18: ReadBlock(); break;        // R
    case 19: Savefile(); break;         // S
    case 23: WriteFile(true); break;    // W
    case 24: exitfile(); break;         // X, Alt-X
    default: break;
  }
}

void EditO() {
  switch (SecondChar("^O")) {
    case 3: EditCenterLine(); break;  // C, Alt-C
    case 7:                           // G, Alt-G
      ToggleGraphics();
      RepaintBothWindows();
      break;
    case 8: togglewindow(); break;     // H, Alt-W
    case 11: ChangeCase(); break;      // K
    case 12: LeftMargin(); break;      // L, Alt-L
    case 15: OpenWindow(); break;      // O
    case 18: RightMargin(); break;     // R, Alt-R
    case 19: setundolimit(); break;    // S
    case 23: ToggleWordwrap(); break;  // W
    case 25: CloseWindow(); break;     // Y
    default: break;
  }
}

void EditQ() {
  switch (SecondChar("^Q")) {
    case 3: EditWindowBottomFile(); break;  // C
    case 4: EditEndLine(); break;           // D, End
    case 9: ToggleAutoIndent(); break;      // I
    case 18: EditWindowTopFile(); break;    // R
    case 19: EditBeginningLine(); break;    // S, Home
    case 23: ConvertWordStarText(); break;  // W
    case 25: EditDeleteTextRight(); break;  // Y
    default: break;
  }
}

void EditN() {
  switch (SecondChar("^N")) {
    case 1: undelete(); break;         // A, Alt-F9
    case 2: unbackspace(); break;      // B, Alt-F10
    case 10: togglejustify(); break;   // J, Alt-J
    case 12: WriteFile(false); break;  // L, Ctrl-F2
    default: break;
  }
}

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
