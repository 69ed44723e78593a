// Case conversion of ASCII letters and the count of print-code markers in a line.
#include "screen/textroutines.h"

#include <algorithm>
#include <cstdio>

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

std::string RightAligned(int64_t n, int width) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%*lld", width, static_cast<long long>(n));
  return std::string(buf).substr(0, size_t(std::max(width, 0)));
}

int CountCtrlChars(const uint8_t* S, int N) {
  int count = 0;
  for (int i = 0; i < N; ++i)
    if (S[i] <= LastCtrlCode) ++count;
  return count;
}
