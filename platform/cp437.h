// Code page 437: the character set of the screen and of the text.
#pragma once
#include <cstdint>

// The glyph of every code, control codes included (0x01 is the smiley, 0x7F the house).
extern const char32_t Cp437ToUnicode[256];
// The code of a Unicode character, or -1 when code page 437 has none.
int UnicodeToCp437(char32_t cp);
// A plain ASCII look-alike for terminals that cannot show UTF-8 (box drawing becomes + - |).
char Cp437ToAscii(uint8_t code);
// Appends the UTF-8 bytes of cp to out; returns the number of bytes (1..4).
int EncodeUtf8(char32_t cp, char* out);
