// The help screens: each opens its framed box over whatever is on the screen, waits for Enter
// or Esc (keys come through ReadChar, so a macro can close it; a mouse click counts as Enter),
// and closes the box again, putting back what it covered. The cursor is hidden meanwhile.
#pragma once

#include "screen/helptexts.h"

void ShowHelpScreen(HelpId id);

void dispQuick();        // Quick commands
void dispWS();           // Wordstar (control-key) commands
void dispfunction();     // Function keys
void dispPrint();        // Printing files
void dispblock();        // Block commands and spelling
void dispsearch();       // Search commands
void dispgoto();         // Go to commands and markers
void disppreferences();  // Defaults
void dispwindow();       // Window commands
void dispfilemenu();     // File menu
void dispMacro();        // Macro commands
