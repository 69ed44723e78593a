// Command dispatch. Extended keys reach the same handlers because the keyboard layer turns them
// into these control sequences, so each binding below serves a control key and its function or
// Alt key alike. A second key without a binding does nothing (it is consumed).
//
// Handlers are bound here as the subsystems that own them are built.
#include "commandloop/dispatch.h"

#include "commandloop/input.h"
#include "commandloop/spine.h"
#include "commandloop/textentry.h"
#include "editing/blocks.h"
#include "editing/clipboard.h"
#include "editing/deleting.h"
#include "editing/editstate.h"
#include "editing/movement.h"
#include "editing/reformat.h"
#include "editing/search.h"
#include "editing/shaping.h"
#include "files/dirlist.h"
#include "files/files.h"
#include "files/fileutil.h"
#include "files/windows.h"
#include "printing/printing.h"
#include "screen/dialogs.h"
#include "screen/menu.h"
#include "screen/menustate.h"
#include "screen/popup.h"
#include "screen/screen.h"
#include "screen/status.h"
#include "screen/videomodes.h"
#include "settings/macros.h"
#include "settings/settings.h"
#include "spelling/spellcheck.h"
#include "textstore/textstore.h"

namespace {
constexpr uint8_t FormFeed = 12;
constexpr uint8_t NoOperation = 255;
constexpr uint8_t Esc = 27;
}  // namespace

void EditPrccmd(uint8_t code) {
  switch (code) {
    case 1: EditLeftWord(); break;         // ^A, Ctrl-Left
    case 2: EditReformatLoop(); break;     // ^B
    case 3: EditDownPage(); break;         // ^C, PgDn
    case 4: EditRightChar(); break;        // ^D, Right
    case 5: EditUpLine(); break;           // ^E, Up
    case 6: EditRightWord(); break;        // ^F, Ctrl-Right
    case 7: EditDeleteRightChar(); break;  // ^G
    case 8: EditDeleteLeftChar(); break;   // ^H, Backspace
    case 9: EditTab(Tabdef); break;        // ^I, Tab
    case 10: EditPagebreak(); break;       // ^J, Ctrl-Enter
    case 11: EditK(); break;               // ^K prefix
    case 12: FindRep(Replast, false); break;  // ^L, Ctrl-F5: the last find or replace again
    case 13: EditNewLine(); break;         // ^M, Enter
    case 14: EditN(); break;               // ^N prefix
    case 15: EditO(); break;               // ^O prefix
    case 16: EditInsertCtrlChar(); break;  // ^P
    case 17: EditQ(); break;               // ^Q prefix
    case 18: EditUpPage(); break;          // ^R, PgUp
    case 19: EditLeftChar(); break;        // ^S, Left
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
  uint8_t c = SecondChar("^K");
  switch (c) {
    case 2: EditBlockBeginCommand(); break;  // B, F7
    case 3: EditBlockCopy(); break;          // C, Ctrl-F7
    case 4: Savefile(); break;               // D, F2
    case 5: EditBlockClipboard(); break;     // E: the block to the system clipboard
    case 6: dosexit(""); break;              // F, Alt-S: the shell escape
    case 7: runprogram(); break;             // G
    case 8: EditBlockHide(); break;          // H
    case 11: EditBlockEndCommand(); break;   // K, F8
    case 12: SpellingCheck(); break;         // L
    case 13: SetMarker(); break;             // M
    case 14: CountWords(); break;            // N
    case 16: PrintBlock(); break;            // P
    case 17: EditAbandonOpen(); break;       // Q, F3
    case 18: ReadBlock(); break;             // R
    case 19: Savefile(); break;              // S
    case 22: EditBlockMove(); break;         // V, Ctrl-F8
    case 23: WriteFile(true); break;         // W
    case 24: exitfile(); break;              // X, Alt-X
    case 25: EditBlockDelete(); break;       // Y
    case '1': case '2': case '3': case '4': case '5': case '6': case '7': case '8': case '9':
      EditSetMarker(c - '0');
      break;
    default: break;
  }
}

void EditO() {
  switch (SecondChar("^O")) {
    case 3: EditCenterLine(); break;  // C, Alt-C
    case 7:                           // G, Alt-G
      ToggleGraphics();
      EditRepaintAll();
      break;
    case 8: togglewindow(); break;     // H, Alt-W
    case 9: GotoColumn(); break;       // I
    case 11: ChangeCase(); break;      // K
    case 12: LeftMargin(); break;      // L, Alt-L
    case 14: GotoLine(); break;        // N
    case 15: OpenWindow(); break;      // O
    case 18: RightMargin(); break;     // R, Alt-R
    case 19: setundolimit(); break;    // S
    case 23: ToggleWordwrap(); break;  // W
    case 25: CloseWindow(); break;     // Y
    case 26: zoomwindow(); break;      // Z, Alt-Z
    default: break;
  }
}

void EditQ() {
  uint8_t c = SecondChar("^Q");
  switch (c) {
    case 1: FindRep(true, true); break;     // A, F6
    case 2: EditTopBlock(); break;          // B
    case 3: EditWindowBottomFile(); break;  // C
    case 4: EditEndLine(); break;           // D, End
    case 6: FindRep(false, true); break;    // F, F5
    case 9: ToggleAutoIndent(); break;      // I
    case 10: GotoMarker(); break;           // J
    case 11: EditBottomBlock(); break;      // K
    case 13: GotoMarker(); break;           // M, as the Go to list's "Go marker ^QM" says
    case 16: SetPrinterCodes(); break;      // P
    case 18: EditWindowTopFile(); break;    // R
    case 19: EditBeginningLine(); break;    // S, Home
    case 20: InsertTimeStamp(); break;      // T
    case 23: ConvertWordStarText(); break;  // W
    case 25: EditDeleteTextRight(); break;  // Y
    case '1': case '2': case '3': case '4': case '5': case '6': case '7': case '8': case '9':
      EditJumpMarker(c - '0');
      break;
    default: break;
  }
}

void EditN() {
  uint8_t c = SecondChar("^N");
  switch (c) {
    case 1: undelete(); break;          // A, Alt-F9
    case 2: unbackspace(); break;       // B, Alt-F10
    case 3:                             // C, Alt-E
      Defnorows = Toggle43lines();
      getflags();
      break;
    case 4: getdirectory(); break;      // D, F4
    case 5: edittopscreen(); break;     // E, Ctrl-Home
    case 6: editbottomscreen(); break;  // F, Ctrl-End
    case 7:                             // G, F1: the menu with its Help list open
      helpmenu = true;
      pulldownmenu();
      break;
    case 8: pulldownmenu(); break;      // H, F10
    case 9: recordmacro(); break;       // I, Alt-M
    case 10: togglejustify(); break;    // J, Alt-J
    case 11: repaginate(); break;       // K, Ctrl-F9
    case 12: WriteFile(false); break;   // L, Ctrl-F2
    case 16: PrintFile(); break;        // P, F9
    case '0': case '1': case '2': case '3': case '4': case '5': case '6': case '7': case '8':
    case '9':                           // Alt-0 .. Alt-9
      playmacro(c - '0');
      break;
    default: break;
  }
}

void EditInsertCtrlChar() {
  uint8_t c = EditCtrlChar();
  if (c != NoOperation) EditPrctxt(c);
}

void EditPagebreak() {
  Pwindesc w = Curwin;
  // The break splits the line in either mode: in typeover mode the form feed would take the
  // place of the character under the cursor and Return would split nothing.
  Insflag mode = w->Insertflag;
  w->Insertflag = Insert;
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
  Curwin->Insertflag = mode;
  EditBeginningLine();
  ++pagenumber;
  updstatline = true;
}

int ReformatChoice() {
  constexpr int X = 4, W = 70, H = 4;
  int Y = Curwin->Lineno < 12 ? 14 : 10;
  MakeWindow(X, Y, W, H);
  int low = WLowColor >> 8;
  EdFastWrite("Press 'P' to reformat to end of Paragraph, 'D' to end of Document.", Y + 1, 6, low);
  EdFastWrite("Press 'S' to Skip this paragraph,  Press 'ESC' to cancel.", Y + 2, 10, low);
  int choice = -1;
  while (choice < 0) {
    switch (ReadKeyboardDirect()) {
      case 'P': case 'p': case 16: choice = 1; break;
      case 'D': case 'd': case 4: choice = 2; break;
      case 'S': case 's': case 19: choice = 3; break;
      case Esc: choice = 0; break;
      default: break;
    }
  }
  RestoreWindow(X, Y, W, H);
  return choice;
}

void EditReformatLoop() {
  int choice = b_ReformatOptions ? ReformatChoice() : 1;
  bool ok = true;
  while (choice != 0) {
    Pwindesc w = Curwin;
    if (choice == 2) {
      ok = EditReformat(w->Curline, w->Colno, true);
    } else if (choice == 1) {
      ok = EditReformat(w->Curline, w->Colno, false);
    } else if (!GoToNextParagraph(w->Curline)) {
      ok = false;
      EditWindowBottomFile();
    }
    if (!ok || !b_ReformatOptions) break;
    EditRealign();
    EditBackground();
    // A paragraph that starts on the bottom row would be out of sight: show it from the top.
    if (w->Lineno + w->Firstlineno + 1 >= Physcrrows) {
      w->Topline = w->Curline;
      EditRealign();
      EditBackground();
    }
    choice = ReformatChoice();
  }
}
