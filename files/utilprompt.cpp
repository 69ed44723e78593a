// Texts in boxes, name prompts and Y/N answers for the file utilities.
#include "files/utilprompt.h"

#include "commandloop/input.h"
#include "files/utiltexts.h"
#include "platform/cp437.h"
#include "platform/dosfile.h"
#include "platform/platform.h"
#include "screen/popup.h"
#include "screen/screen.h"
#include "screen/textroutines.h"

namespace {
constexpr uint8_t Esc = 27;
}

void BoxText(const std::string& text, int row, int col, int width) {
  std::string s = text;
  // Padding only lengthens: a text longer than width is written whole, and the default width of 0
  // adds nothing.
  if (int(s.size()) < width) s.resize(size_t(width), ' ');
  EdFastWrite(s, row, col, WNormColor >> 8);
}

bool AskName(int col, int row, int max, const std::string& offered, std::string& answer) {
  std::string a = AskNameText(col, row, max, offered, FileCharFilter);
  // Esc and an empty answer leave the caller's answer untouched.
  if (a.empty() || a == std::string(1, char(Esc))) return false;
  answer = a;
  return true;
}

std::string AskNameText(int col, int row, int max, const std::string& offered,
                        const CharSet& filter) {
  CharFilter = filter;
  MenuColor = WNormColor;
  std::string proposed = ProposedName(offered, size_t(max));
  std::string a = GetString(col, row, max, NameToScreen(proposed), false);
  // Esc goes back unconverted, because AskName compares the result with exactly this one
  // character.
  if (a == std::string(1, char(Esc))) return a;
  return NameFromScreen(a, proposed);
}

char AskYesNo() {
  for (;;) {
    int c = UpperCase(ReadChar());
    if (c == 'Y' || c == 'N' || c == Esc) return char(c);
  }
}

bool MayReplace(const std::string& path, int row) {
  if (!DosPathExists(path)) return true;
  EdFastWrite(utiltext::ReplaceQuestion, row, 3, WLowColor >> 8);
  // Esc counts as a refusal, just like N.
  return AskYesNo() == 'Y';
}

std::string KeepEnd(const std::string& name, size_t width) {
  if (name.size() <= width) return name;
  // With width 10, a 14-character name becomes "..." and its last 7 characters. A width under 3
  // would wrap the unsigned subtraction.
  return "..." + name.substr(name.size() - (width - 3));
}

std::string ProposedName(const std::string& name, size_t max) {
  // The length is measured in the screen's form, which is what the prompt edits, but the name is
  // returned unconverted.
  if (NameToScreen(name).size() <= max) return name;
  std::string home = DosGetEnv("HOME");
  while (!home.empty() && home.back() == '/') home.pop_back();
  // Matching the slash too keeps a home of /home/u from claiming /home/u2/a.txt.
  if (!home.empty() && name.compare(0, home.size() + 1, home + "/") == 0) {
    std::string tilde = "~" + name.substr(home.size());
    if (NameToScreen(tilde).size() <= max) return tilde;
  }
  return "";
}
