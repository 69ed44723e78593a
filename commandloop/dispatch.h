// Command dispatch: single control codes and the ^K, ^O, ^Q and ^N prefix tables.
#pragma once
#include <cstdint>

void EditPrccmd(uint8_t code);
void EditK();
void EditO();
void EditQ();
void EditN();
void EditInsertCtrlChar();  // ^P: the next key goes into the text as a character
void EditPagebreak();       // ^J, Ctrl-Enter
// ^B: reformats paragraph by paragraph as the choice prompt says, or one paragraph without
// asking when reformat options are off.
void EditReformatLoop();
// The ^B choice box, answered straight from the keyboard: 0 cancel (Esc), 1 this paragraph (P),
// 2 to the end of the document (D), 3 skip the paragraph (S); letters in either case or as
// control keys.
int ReformatChoice();
