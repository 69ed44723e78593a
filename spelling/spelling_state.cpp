// The spelling check's globals and fixed texts, and the reset of the whole subsystem.
#include <string>

#include "spelling/dictionary.h"
#include "spelling/spellcheck.h"

namespace {
constexpr char Line = '\xC4';  // the horizontal box line of code page 437
constexpr char Up = '\x18', Down = '\x19';

std::string Lines(int n) { return std::string(size_t(n), Line); }

// The counter is an int because a signed char could not reach 167; these codes are the range
// IsLightChar accepts besides letters and the apostrophe.
std::string Accented() {
  std::string s;
  for (int c = 128; c <= 167; ++c) s += char(c);
  return s;
}
}  // namespace

const std::string s_LightChars = "ABCDEFGHIJKLMNOPQRSTUVWXYZ'" + Accented();

std::string s_BadWord;
// Upper-case copy of s_BadWord, against which PickLikelyWord scores each candidate it expands into
// s_CheckWord.
std::string s_OurWord;
std::string s_CheckWord;
uint16_t i_SaveCursor = 0;
uint8_t c_ScanState = ' ';
int i_BadWordColumns = 0;

const char* const s_Initializing = " Initializing dictionary...";
const char* const s_InProgress = " Spelling check in progress";
const char* const s_UpdatingAux = " Updating Auxiliary dictionary...";
const char* const s_AbortQuestion = "Abort spelling check (Y/N)? ";
const char* const s_EnterCorrect = "Enter correct spelling: ";
const char* const s_Working = "  Working...";
const char* const s_NotFound = "No alternatives found";
const std::string s_FixMenuTitle = Lines(5) + " Word not recognized " + Lines(5);
const char* const s_FixMenuItems[5] = {" S: Skip once", " I: Ignore for this Spellcheck",
                                       " L: List sound-alike words", " E: Edit from keyboard",
                                       " A: Add to dictionary"};
// Each of the four hints is 31 columns wide (here 3 + 11 + 1 + 1 + 1 + 10 + 4), so DrawList can
// write one over another and leave nothing behind; rewording one means recounting its lines.
const std::string s_HintBoth = Lines(3) + " PgUp,PgDn," + Up + "," + Down + " for more " + Lines(4);
const std::string s_HintAbove = Lines(5) + " PgUp or " + Up + " for more " + Lines(6);
const std::string s_HintBelow = Lines(5) + " PgDn or " + Down + " for more " + Lines(6);
const std::string s_HintNone = Lines(31);

// The values set here repeat the initialisers above, so a changed starting value has to be changed
// in both places.
void ResetSpelling() {
  ResetDictionaries();
  s_BadWord.clear();
  s_OurWord.clear();
  s_CheckWord.clear();
  i_SaveCursor = 0;
  c_ScanState = ' ';
  i_BadWordColumns = 0;
}
