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
