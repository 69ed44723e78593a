// The word count: what a word is, the box and its result, keys during the count.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commandloop/testkit/harness.h"
#include "files/fileutil.h"
#include "screen/menustate.h"
#include "screen/popup.h"
#include "screen/testkit/screenshot.h"
#include "settings/settings.h"
#include "textstore/textstore.h"

namespace {
using Lines = std::vector<std::string>;

int64_t Words(const std::string& s) {
  return CountLineWords(reinterpret_cast<const uint8_t*>(s.data()), int(s.size()));
}

TEST(WordCount, WordsAreRunsOfLettersAndApostrophes) {
  struct Case {
    const char* line;
    int64_t words;
  } cases[] = {
      {"don't", 1},
      {"a - b", 2},
      {"", 0},
      {"   ", 0},
      {"one two  three", 3},
      {"a,b.c;d", 4},
      {"route 66 and 7th", 3},           // digits part words, as blanks do
      {"l'\x82t\x82 \x80\x87", 2},       // accented letters of code page 437 (128..167)
      {"\xa7x\xa8y", 2},                  // 167 is a letter, 168 (the inverted '?') is not
      {"''", 1},
      {"\x02" "bold\x02 text", 2},        // print codes between words part them
  };
  for (const Case& c : cases) EXPECT_EQ(Words(c.line), c.words) << c.line;
}

// The box shows the count at column 24 of row 11 and waits for Esc.
TEST(WordCount, CountsTheWholeTextAndShowsTheTotalUntilEsc) {
  StartEditor();
  Lines text;
  for (int i = 0; i < 250; ++i) text.push_back("four words on line");
  text.push_back(std::string(254, ' ') + "x");  // a word in the last column counts
  SetText(text);
  Type("{PgDn}{PgDn}");  // from anywhere, the whole text is counted
  Lines box;
  RunWithSteps("{^K}n", {{[&] { box = VideoText(10, 13, 10, 31); }, "q{Esc}"}});
  EXPECT_TRUE(RowsMatch(box, {"┌────────────────────┐",
                              "│ Word Count:    1001│",
                              "│ Press ESC to exit. │",
                              "└────────────────────┘"}));
  EXPECT_EQ(SavedWindowIndex, 0);
  EXPECT_TRUE(VideoMatchesScreen(1, 25));
  EXPECT_EQ(TextLines().size(), 251u) << "the 'q' was read by the box, not typed";
}

TEST(WordCount, EscDuringTheCountEndsItAndLaterKeysAreTheEditors) {
  StartEditor();
  SetText(Lines(2000, "five words on this line"));
  // Keys typed while counting are read by the count: the Esc ends it at once, without the
  // wait for another Esc, and what follows it is typed into the text as usual.
  Type("{^K}nabc{Esc}xyz");
  EXPECT_EQ(TextLines()[0], "xyzfive words on this line");
  EXPECT_EQ(SavedWindowIndex, 0);
}

TEST(PrinterPause, TogglesAndTheMenuMarkFollows) {
  StartEditor();
  EXPECT_FALSE(printpause);
  togglepause();
  EXPECT_TRUE(printpause);
  EXPECT_EQ(st25.substr(st25.size() - 4), " ON ");
  togglepause();
  EXPECT_FALSE(printpause);
  EXPECT_EQ(st25.substr(st25.size() - 4), "OFF ");
}
}  // namespace
