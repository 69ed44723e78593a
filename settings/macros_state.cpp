/*
 * Holds the ten macros with the recording and macro-file state, and resets them together.
 */
#include "settings/macros.h"

macrorecord macro[10];
macrorecord tempmac;
bool recording = false;
int newmacro = 1;
std::string Macrofile = "TAM.MAC";
int MenuRecordMark = -1;
bool StartMacro = false;

void ResetMacro(int i) {
  macro[i].name.clear();
  macro[i].code = std::string(1, char('0' + i));
}

// A reset macro's code is just its digit, so "3" counts as undefined and "3a" as defined.
bool MacroDefined(int i) { return i >= 0 && i <= 9 && macro[i].code.size() >= 2; }

void ResetMacros() {
  for (int i = 0; i < 10; ++i) ResetMacro(i);
  tempmac = {};
  recording = false;
  newmacro = 1;
  Macrofile = "TAM.MAC";
  MenuRecordMark = -1;
  StartMacro = false;
}
