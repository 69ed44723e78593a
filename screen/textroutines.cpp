// Case conversion of ASCII letters and the count of print-code markers in a line.
#include "screen/textroutines.h"

namespace {
// Print-code markers are the codes up to ^Z.
constexpr uint8_t LastCtrlCode = 26;
}  // namespace

// Only a-z and A-Z change: code page 437 letters above 127 keep their case, as DOS did.
void EdUpcase(std::string& S) {
  for (char& c : S)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
}

void EdLocase(std::string& S) {
  for (char& c : S)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
}

int CountCtrlChars(const uint8_t* S, int N) {
  int count = 0;
  for (int i = 0; i < N; ++i)
    if (S[i] <= LastCtrlCode) ++count;
  return count;
}
