// Keystroke macros: the ten records, the recording target and its switches.
#pragma once
#include <string>

struct macrorecord {
  std::string name;  // up to 25 characters
  std::string code;  // up to 255: the macro's digit, then the recorded codes (Enter as 254)
};

extern macrorecord macro[10];
extern macrorecord tempmac;   // what is being recorded
extern bool recording;
extern int newmacro;          // number offered when a recording ends
extern std::string Macrofile; // "TAM.MAC" until found

void ResetMacros();
// The undefined state of macro i: no name, code = its own digit.
void ResetMacro(int i);
