// The item -> command table of the pull-down menus. An item whose command belongs to a
// subsystem not built yet has no command: its entry names what it waits for, and choosing it
// only beeps. Binding it later is a matter of its one line here.
#include "screen/menubind.h"

#include "commandloop/spine.h"
#include "editing/blocks.h"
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
#include "screen/asciichart.h"
#include "screen/dialogs.h"
#include "screen/helpscreens.h"
#include "screen/menustate.h"
#include "screen/screen.h"
#include "screen/videomodes.h"
#include "settings/macros.h"
#include "settings/paramfile.h"
#include "settings/settings.h"
#include "spelling/spellcheck.h"

namespace {
// ---- The menus' own commands ----------------------------------------------------------------

void FlipTimedSaves() {
  b_TimedSaves = !b_TimedSaves;
  SetTimedSaveMenuItem();
}

void FlipFinalFormFeed() {
  b_FinalFormFeed = !b_FinalFormFeed;
  getflags();
}

// The insert toggle with the menu up leaves the cursor shape to the menu's exit.
void MenuToggleInsert() {
  updateinsert = true;
  ToggleInsert();
}

// The windows show the change at once, behind the menu.
void MenuToggleGraphics() {
  ToggleGraphics();
  EditRepaintAll();
}

void FlipScrollBar() {
  scrollbar = !scrollbar;
  getflags();
  EditRepaintAll();
}

void FlipBackups() {
  b_DoBackups = !b_DoBackups;
  getflags();
}

void FlipReformatOptions() {
  b_ReformatOptions = !b_ReformatOptions;
  getflags();
}

// As Alt-E: the row count the screen ends with becomes the default.
void ToggleVideoMode() {
  Defnorows = Toggle43lines();
  getflags();
}

void SetLoggedDirectory() { SetLoggedDrive(false); }
void SetDataDirectory() { SetLoggedDrive(true); }
void Copy() { CopyFile(true, CopySource, CopyTarget); }
void Shell() { dosexit(""); }

void Save() { Savefile(); }
void SaveAs() { WriteFile(false); }
void WriteBlock() { WriteFile(true); }
void Find() { FindRep(false, true); }
void Replace() { FindRep(true, true); }
void FindNext() { FindRep(Replast, false); }

void CopyBlock() {
  EditBlockCopy();
  EditBackground();
}

void MoveBlock() {
  EditBlockMove();
  EditBackground();
}

void ReadFileIn() {
  ReadBlock();
  EditBackground();
}

void DeleteBlock() {
  EditBlockDelete();
  EditBackground();
}

template <int n>
void PlayMacroItem() {
  playmacro(n);
}
void ReadMacros() { readmacro(true); }
void SaveParamFile() { SaveDefault(true, false); }
void ReadParamFile() { readparams(true); }

// ---- The table ------------------------------------------------------------------------------
constexpr MenuMode L = LeaveFirst, S = StayInList, T = ThenLeave;

const MenuCommand Unbound{nullptr, S, nullptr};

const MenuCommand Commands[MaxSubmenu + 1][MaxSelection + 1] = {
    {},
    {
        // File
        {},
        {EditAbandonOpen, L},      // Open
        {EditAbandonOpen, L},      // Close: the same as Open
        {Save, T},                 // Save
        {SaveAs, T},               // save As
        {getdirectory, L},         // Directory
        {SetLoggedDirectory, S},   // set Logged directory
        {Copy, S},                 // copY
        {RenameFile, S},           // reName
        {DeleteFile, S},           // Erase
        {FlipTimedSaves, T},       // auto saVe
        {exitfile, L},             // Quit
        {dispfilemenu, S},         // Help
    },
    {
        // Print
        {},
        {PrintFile, S},            // Print file
        {togglepause, S},          // priNter pause
        {FlipFinalFormFeed, S},    // fInal form feed
        {settopmargin, S},         // Top margin
        {setbottommargin, S},      // Bottom margin
        {setpagelength, S},        // paGe length
        {LeftMargin, S},           // lEft margin
        {RightMargin, S},          // Right margin
        {repaginate, L},           // repAginate
        {SetPrinterCodes, S},      // set printer Codes...
        {setoutputdevice, S},      // Set printer...
        {MailMerge, L},            // Mail merge...
        {SaveParamFile, T},        // saVe settings
        {dispPrint, S},            // Help
    },
    {
        // Windows
        {},
        {togglewindow, T},         // Open
        {togglewindow, T},         // Switch
        {CloseWindow, L},          // Close
        {zoomwindow, L},           // Zoom
        {ShowAsciiTable, T},       // Ascii chart
        {Shell, L},                // Dos
        {runprogram, L},           // Run a program
        {dispwindow, S},           // Help
    },
    {
        // Defaults
        {},
        {MenuToggleInsert, S},     // Insert
        {ToggleWordwrap, S},       // Word wrap
        {ToggleAutoIndent, S},     // Auto indent
        {MenuToggleGraphics, S},   // Graphics
        {ToggleVideoMode, L},      // EGA-VGA 43/50
        {togglejustify, S},        // Justify text
        {ToggleWS, S},             // Format wordstar
        {FlipScrollBar, S},        // Scroll bar
        {FlipBackups, S},          // Make backup files
        {settabsize, S},           // Tab size
        {setundolimit, S},         // Undo limit
        {GetColorOptions, S},      // Colors...
        {TimeStampOptions, S},     // time stamP options...
        {FlipReformatOptions, S},  // refOrmat options
        {SetDataDirectory, S},     // Default data directory
        {SaveParamFile, T},        // saVe parameter file
        {ReadParamFile, L},        // Read parameter file
        {disppreferences, S},      // Help
    },
    {
        // Search
        {},
        {Find, L},                 // Find
        {Replace, L},              // find/Replace
        {FindNext, L},             // Next
        {dispsearch, S},           // Help
    },
    {
        // Go to
        {},
        {EditWindowTopFile, T},    // Top of file
        {EditWindowBottomFile, T}, // End of file
        {EditTopBlock, T},         // Begin block
        {EditBottomBlock, T},      // end blocK
        {GotoLine, T},             // Line
        {GotoMarker, T},           // Go marker
        {SetMarker, T},            // Set marker
        {dispgoto, S},             // Help
    },
    {
        // Block
        {},
        {EditBlockBeginCommand, T},  // Begin
        {EditBlockEndCommand, T},  // End
        {CopyBlock, L},            // Copy
        {MoveBlock, L},            // Move
        {ReadFileIn, L},           // Read
        {WriteBlock, T},           // Write
        {DeleteBlock, L},          // Delete
        {EditBlockHide, T},        // Hide
        {SpellingCheck, L},        // Spell check
        {CountWords, T},           // word couNt
        {dispblock, S},            // Help
    },
    {
        // Macros: entries 1-10 play macros 0-9
        {},
        {PlayMacroItem<0>, L}, {PlayMacroItem<1>, L}, {PlayMacroItem<2>, L},
        {PlayMacroItem<3>, L}, {PlayMacroItem<4>, L}, {PlayMacroItem<5>, L},
        {PlayMacroItem<6>, L}, {PlayMacroItem<7>, L}, {PlayMacroItem<8>, L},
        {PlayMacroItem<9>, L},
        {DefineMacroFromMenu, L},  // Define a macro
        {savemacro, T},            // Save macros
        {ReadMacros, T},           // Read macros
        {dispMacro, S},            // Help
    },
    {
        // Help: one help screen each
        {},
        {dispQuick, S},            // Quick commands
        {dispWS, S},               // Wordstar commands
        {dispfunction, S},         // Function keys
        {dispPrint, S},            // Printing files
        {dispblock, S},            // Block commands
        {dispsearch, S},           // Search commands
        {dispgoto, S},             // Go to commands
        {disppreferences, S},      // Defaults
        {dispwindow, S},           // wIndow commands
        {dispfilemenu, S},         // fiLe commands
        {dispMacro, S},            // Macro commands
    },
};
}  // namespace

const MenuCommand& MenuItemCommand(int menu, int item) {
  if (menu < 1 || menu > MaxSubmenu || item < 1 || item > MaxSelection) return Unbound;
  return Commands[menu][item];
}
