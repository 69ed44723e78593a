// Small text routines shared by typing, reformatting and centring.
#pragma once
#include <cstdint>
#include <string>

void EdUpcase(std::string& S);
void EdLocase(std::string& S);
// Characters among the first N of S (columns 1..N of a line buffer) whose code is 26 or less:
// print-code markers, which take no width on paper.
int CountCtrlChars(const uint8_t* S, int N);
