// The spelling check (^K L): walks the current window's text word by word, from the word at
// the cursor to the end of the text, or over the block when one is marked and shown (switching
// to the window that shows it). Each word no dictionary knows is lit in place and a menu offers
// five ways out: skip it, ignore it for the rest of this check, pick one of the sound-alike
// words of its dictionary block, type a correction, or add it to the user dictionary.
// Replacements take the case pattern of the misspelt word. A key pressed during the scan asks
// whether to stop.
#pragma once
#include <cstdint>
#include <string>

#include "spelling/dictionary.h"
#include "textstore/textstore.h"

// The characters a word is made of: A-Z, the apostrophe and the accented letters 128..167,
// compared after a-z are raised (67 characters).
extern const std::string s_LightChars;

enum SplActionType : uint8_t {
  SplIgnore = 0,     // skip once
  SplAddLocal = 1,   // ignore for this check
  SplChkLikely = 2,  // list sound-alike words
  SplEdit = 3,       // edit from keyboard
  SplAddauxi = 4,    // add to the user dictionary
  SplQuit = 5,       // stop the check
};

// What one check works over: the line it ends on (nullptr: the end of the text), the table of
// common and ignored words, and the last choice of the fix menu.
struct SpellRange {
  Plinedesc EndLine;
  RamDictTable iRamDictTable;
  SplActionType Action;
};

extern std::string s_BadWord;    // the word being handled, as the text has it (at most 32)
extern std::string s_OurWord;    // its upper-case copy, which the candidates are scored against
extern std::string s_CheckWord;  // the candidate being scored
extern uint16_t i_SaveCursor;    // the cursor shape to put back at the end
extern uint8_t c_ScanState;      // the character before the scan position
// Columns the word being handled takes in the text: it may be longer than the 32 characters
// looked up, and a replacement takes its place whole.
extern int i_BadWordColumns;

// Fixed texts of the check, in one table.
extern const char* const s_Initializing;
extern const char* const s_InProgress;
extern const char* const s_UpdatingAux;
extern const char* const s_AbortQuestion;
extern const char* const s_EnterCorrect;
extern const char* const s_Working;
extern const char* const s_NotFound;
extern const std::string s_FixMenuTitle;
extern const char* const s_FixMenuItems[5];
extern const std::string s_HintBoth, s_HintAbove, s_HintBelow, s_HintNone;

// The dictionaries' globals and the check's back to their start values (anything loaded freed).
void ResetSpelling();

// ^K L.
//   1. The cursor is hidden and " Initializing dictionary..." shown on row 1.
//   2. The common-word table, the main, user and RAM dictionaries are loaded (each may fail
//      with its message; the check goes on with the rest).
//   3. The range is set (InitEndPoints) and its words checked (CheckWords).
//   4. Words added to the user dictionary are saved (" Updating Auxiliary dictionary...").
//   5. Everything is released; a failed close of the main file shows message 231.
//   6. The cursor shape comes back and the screen is repainted.
void SpellingCheck();
// With a block marked and shown in a window's text: EndLine := its end line, that window
// becomes current, the cursor goes to the block's first character. Otherwise EndLine := nullptr.
// Then the cursor moves back to the first letter of the word it stands in (from a non-word
// character: one column right).
void InitEndPoints(SpellRange& range);
// The word loop over the range; ends at the range's end, on Y to the stop question, or on Esc
// in the fix menu (Abortcmd then set).
void CheckWords(SpellRange& range);
// The next word from the cursor on, with the cursor left just after it; lines are walked over
// their whole buffers. A word starts at a word character other than the apostrophe that follows
// a non-word character or an apostrophe; it is cut to 32 characters; a trailing 's (on a word of
// more than two) and then a trailing apostrophe are left off, the cursor moving back over them.
// On the range's end line no word starts after the block's last column. atEnd when the range is
// used up.
void NextWord(Plinedesc endLine, std::string& word, bool& atEnd);
// The fix menu: "S", "I", "L", "E", "A" choose at once, Up and Down (^E, ^X) move the light
// (wrapping), Enter takes the lit entry, Esc gives SplQuit and sets Abortcmd.
SplActionType GetFixAction();
// The sound-alike list of the misspelt word's block, six at a time, best first; Enter gives the
// lit word, Esc or no candidates give "". "No alternatives found" when the block has none.
std::string PickLikelyWord();
// "Enter correct spelling: " with the misspelt word to edit. Esc sets Abortcmd; Esc or an
// empty answer give the old word unchanged.
void EditBadWord(std::string& newWord, const std::string& oldWord);
// The word of oldColumns columns left of the cursor gives way to newWord, cased after s_BadWord
// (upper and lower letters: capitalised; upper only: as given; otherwise lower case). The cursor
// ends on its first letter, block marks follow the text, the old letters go to the backspace
// buffer. False, with the text unchanged, when the line would pass 255 columns ("Line too
// long") or cannot grow ("No more memory available").
bool ReplaceBadWord(int oldColumns, const std::string& newWord);
// How alike two words are, 0..100: twice the characters of their longest common run, and so on
// recursively in the parts before and after it, over the sum of their lengths.
int Simil(const std::string& candidate, const std::string& word);
// The next word of block[0..length) (compressed, space separated), restarting at its start when
// restart is set; "" past the last.
bool GetNextLikelyWord(std::string& word, const uint8_t* block, int length, bool restart);
// A pop-up for w x h away from the misspelt word (the word's length in s_BadWord).
void SpellWindowPos(int& x, int& y, int w, int h);
void DisplayNotFound();
// " Spelling check in progress" over row 1.
void WriteInProgress();
