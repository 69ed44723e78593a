// Making the dictionaries from a word list: the main dictionary ZORMAIN.DIC with every word, and
// the RAM dictionary ZORRAM.DIC of frequent words and of the words the main dictionary cannot
// hold. Used by the tam-mkdict tool (and the build, which runs it on Debian's wamerican list).
//
// A list is read with the check's own word rules, so that every word stored is one the check
// can ask for: each line may hold several words (split at characters that are not word
// characters), leading apostrophes are skipped, a trailing 's (on a word of more than two) and
// a trailing apostrophe are left off, words are raised to upper case and cut to 32 characters.
// One-letter words are always known and are not stored. A line in UTF-8 is read as code page
// 437; a line with a character beyond ASCII that code page 437 lacks, or that is no letter of
// a word, is left out whole.
#pragma once
#include <string>
#include <vector>

struct WordListStats {
  int lines = 0;         // lines read
  int words = 0;         // distinct words kept
  int repeated = 0;      // words met again (after raising to upper case and the rules above)
  int oneLetter = 0;     // one-letter words left out
  int unconvertible = 0; // lines left out for a character beyond ASCII a word cannot hold
};

// The distinct words of a list, in the order they first appear.
std::vector<std::string> ReadWordList(const std::string& bytes, WordListStats& stats);

struct MainDictStats {
  int words = 0;           // words in blocks
  int noBlock = 0;         // words whose first letter is not A-Z: they have no block
  int blocks = 0;          // blocks holding words
  int largestBlock = 0;    // bytes
  std::string largestKey;  // the three key characters of the largest block
};

// The main dictionary's bytes for these words, each block in the words' order. False, with
// error naming the sound key and nothing in out, when the words of one key need more than a
// block holds (8,189 bytes).
bool BuildMainDict(const std::vector<std::string>& words, std::string& out, std::string& error,
                   MainDictStats& stats);

// The regular forms (-s, -ed, -ing, -er, -ly ...) of the built-in common words of four letters
// or more that the list holds and the built-in list does not, in the built-in list's order:
// the forms of the most frequent words, frequent themselves.
std::vector<std::string> CommonForms(const std::vector<std::string>& words);

struct RamDictStats {
  int words = 0;        // entries written
  int noBlockLeft = 0;  // words without a block that did not fit
  int bytes = 0;
};

// The RAM dictionary: first every word without a main-dictionary block (the RAM dictionary is
// the only place for them), then the frequent words while they fit in 30,720 bytes.
std::string BuildRamDict(const std::vector<std::string>& words, const std::vector<std::string>& frequent,
                         RamDictStats& stats);
