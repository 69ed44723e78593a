// Small text routines shared by typing, reformatting, centring, the prompts and the status line.
#pragma once
#include <cstdint>
#include <string>

// Letters a-z to A-Z, or A-Z to a-z, in place; every other byte (128..255 too) stays.
void EdUpcase(std::string& S);
void EdLocase(std::string& S);
// n right-aligned in a field of `width` characters; a longer number keeps only its leading
// digits, so that it never runs into what follows the field.
std::string RightAligned(int64_t n, int width);
// The capital of a-z; every other code (keys past 255 too) as it is.
inline int UpperCase(int c) { return c >= 'a' && c <= 'z' ? c - 32 : c; }
// Characters S[0..N-1] whose code is 26 or less: print-code markers, which take no width on
// paper. For columns 1..N of a line pass Txt + 1. N <= 0 gives 0.
int CountCtrlChars(const uint8_t* S, int N);
