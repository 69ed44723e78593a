#include "spelling/spellcheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commandloop/testkit/harness.h"
#include "files/testkit/filefixture.h"
#include "files/files.h"
#include "files/windows.h"
#include "platform/platform.h"
#include "screen/popup.h"
#include "screen/screen.h"
#include "spelling/testkit/dictfixture.h"
#include "textstore/textstore.h"

namespace {
using Lines = std::vector<std::string>;

const Lines WordList = {"the", "tea", "cat", "sat", "mat", "receive", "received", "receiver",
                        "believe", "letter", "fine", "twas", "john", "thee",
                        "pneumonoultramicroscopicsilicov"  // the first 32 letters of a longer word
                        "o"};

class SpellCheck : public ::testing::Test {
 protected:
  SpellPlace place;

  void SetUp() override { place.MakeDictionaries(WordList); }
  void Start(const Lines& text) {
    StartEditor();
    SetText(text);
    IOSave = 0;
  }
  // ^K L and then the answers, each given when the editor waits for it.
  void Check(const std::string& answers) { Type("{^K}l" + answers); }
  // The same, stopping where the editor waits for the next answer, to look at the screen.
  void CheckUntilWait(const std::string& answers) {
    Keys("{^K}l" + answers);
    ASSERT_TRUE(RunUntilWait());
  }
};

std::string Cells(int row, int col, int n) { return VideoRowBytes(row).substr(size_t(col - 1), size_t(n)); }
uint8_t AttrAt(int row, int col) { return VideoCell(row, col).Color; }
std::string Repeat(char c, int n) { return std::string(size_t(n), c); }
}  // namespace

// The status text covers the file name's half of row 1: no tail of a long name shows after it.
TEST_F(SpellCheck, StatusTextCoversALongFileName) {
  ScratchDir dir;
  WriteBytes(dir / "a-file-with-a-long-name.txt", "Recieve the letter\n");
  StartEditor({.args = {dir / "a-file-with-a-long-name.txt"}, .startKeys = ""});
  ASSERT_GT(VideoRowBytes(1).find("long-name.txt"), 27u) << "the name reaches past the text";
  CheckUntilWait("");
  EXPECT_EQ(Cells(1, 1, 40), " Spelling check in progress" + Repeat(' ', 13));
  EXPECT_EQ(AttrAt(1, 40), PLowColor >> 8);
}

// The misspelt word lit in place, the fix menu away from it, the status text on row 1.
TEST_F(SpellCheck, FixMenuScreen) {
  Start({"Recieve the letter"});
  CheckUntilWait("");
  EXPECT_EQ(Cells(1, 1, 27), " Spelling check in progress");
  EXPECT_EQ(Cells(3, 1, 7), "Recieve");
  EXPECT_EQ(AttrAt(3, 1), PLowColor >> 8);
  EXPECT_EQ(AttrAt(3, 9), Txtcolor >> 8);
  // The cursor is in the upper left: the box goes to the bottom right.
  EXPECT_EQ(Cells(19, 47, 34), "\xDA" + Repeat('\xC4', 5) + " Word not recognized " + Repeat('\xC4', 6) + "\xBF");
  const char* items[] = {" S: Skip once", " I: Ignore for this Spellcheck",
                         " L: List sound-alike words", " E: Edit from keyboard",
                         " A: Add to dictionary"};
  for (int i = 0; i < 5; ++i) {
    std::string item = items[i];
    item.resize(31, ' ');
    EXPECT_EQ(Cells(20 + i, 48, 31), item);
    EXPECT_EQ(AttrAt(20 + i, 48), (i == 0 ? PLowColor : PNormColor) >> 8) << i;
  }
  EXPECT_EQ(Cells(25, 47, 1), "\xC0");
}

TEST_F(SpellCheck, SuggestionScreen) {
  Start({"Recieve the letter"});
  CheckUntilWait("{Pause}l");
  // Four columns towards the middle and four rows up; the hint on the top border.
  EXPECT_EQ(Cells(14, 43, 1), "\xDA");
  EXPECT_EQ(Cells(14, 44, 31), Repeat('\xC4', 31));  // three words: nothing to scroll to
  EXPECT_EQ(Cells(15, 44, 32), "RECEIVE" + Repeat(' ', 25));
  EXPECT_EQ(AttrAt(15, 44), PLowColor >> 8);
  EXPECT_EQ(Cells(16, 44, 8), "RECEIVED");  // as good as RECEIVER, and before it in the block
  EXPECT_EQ(Cells(17, 44, 8), "RECEIVER");
  EXPECT_EQ(Cells(18, 44, 32), Repeat(' ', 32));
  EXPECT_EQ(AttrAt(16, 44), PNormColor >> 8);
}

// The list shows six at a time: six words need no hint, seven show the one below.
TEST_F(SpellCheck, SuggestionPages) {
  const struct {
    int words;
    std::string hint;
  } cases[] = {
      {6, Repeat('\xC4', 31)},
      {7, Repeat('\xC4', 5) + " PgDn or \x19 for more " + Repeat('\xC4', 6)},
  };
  for (const auto& c : cases) {
    Lines list;
    for (int i = 0; i < c.words; ++i) list.push_back(std::string("tad") + std::string(size_t(i + 1), 'a'));
    place.MakeDictionaries(list);
    Start({"tado"});
    CheckUntilWait("{Pause}l");
    EXPECT_EQ(Cells(14, 44, 31), c.hint) << c.words;
  }
  // Down past the sixth scrolls by one; both hints then; PgUp goes back to the first page.
  Lines list;
  for (int i = 0; i < 14; ++i) list.push_back(std::string("tad") + std::string(size_t(i + 1), 'a'));
  place.MakeDictionaries(list);
  Start({"tado"});
  CheckUntilWait("{Pause}l{Pause}{Down}{Down}{Down}{Down}{Down}{Down}");
  EXPECT_EQ(Cells(14, 44, 31), Repeat('\xC4', 3) + " PgUp,PgDn,\x18,\x19 for more " + Repeat('\xC4', 4));
  EXPECT_EQ(AttrAt(20, 44), PLowColor >> 8);
  Start({"tado"});
  CheckUntilWait("{Pause}l{Pause}{PgDn}{PgDn}");
  EXPECT_EQ(Cells(14, 44, 31), Repeat('\xC4', 5) + " PgUp or \x18 for more " + Repeat('\xC4', 6));
  EXPECT_EQ(Cells(15, 44, 17), "TAD" + Repeat('A', 13) + " ");  // the third page: 13th and 14th
  EXPECT_EQ(Cells(17, 44, 32), Repeat(' ', 32));
}

// A chosen word takes the case pattern of the misspelt one.
TEST_F(SpellCheck, ChosenSuggestionKeepsCase) {
  const struct {
    const char* text;
    const char* result;
  } cases[] = {
      {"Teh cat", "The cat"},
      {"TEH cat", "THE cat"},
      {"teh cat", "the cat"},
      {"tEH cat", "The cat"},
      {"Recieve it", "Receive it"},
  };
  for (const auto& c : cases) {
    Start({c.text});
    Check("{Pause}l{Pause}{Enter}");
    EXPECT_EQ(TextLines(), Lines{c.result}) << c.text;
    EXPECT_TRUE(EditChangeFlag);
  }
}

// A click takes the word clicked (not the one lit), from the menu's Spell check as from ^K L;
// a click beside the list means nothing.
TEST_F(SpellCheck, AClickTakesTheSuggestionClicked) {
  for (const char* start : {"{^K}l", "{F10}bs"}) {
    SCOPED_TRACE(start);
    Start({"Recieve the letter"});
    Type(std::string(start) + "{Pause}l{Click 10 5}{Click 46 17}");  // RECEIVER, the third
    EXPECT_EQ(TextLines(), Lines{"Receiver the letter"});
  }
}

TEST_F(SpellCheck, SkipIgnoreAndAdd) {
  Start({"zorp and zorp"});
  Check("{Pause}s{Pause}s");  // asked twice
  EXPECT_EQ(TextLines(), Lines{"zorp and zorp"});
  EXPECT_FALSE(EditChangeFlag);

  Curwin->Colno = 1;
  Check("{Pause}i");  // ignored: asked once
  Curwin->Colno = 1;
  Check("{Pause}i");  // and only for that check

  Curwin->Colno = 1;
  Check("{Pause}a");  // added: asked once, and saved
  EXPECT_EQ(ReadBytes(place.ConfigDir() + "/ZORAUX.DIC"), " ZORP \r\n");
  Curwin->Colno = 1;
  Check("");  // known from now on
  EXPECT_EQ(TextLines(), Lines{"zorp and zorp"});
}

TEST_F(SpellCheck, TypedCorrection) {
  Start({"teh cat"});
  Check("{Pause}e{Pause}tea{Enter}");
  EXPECT_EQ(TextLines(), Lines{"tea cat"});  // looked up again: known

  // Esc in the prompt brings the menu back with the word unchanged.
  Start({"teh cat"});
  Check("{Pause}e{Pause}{Esc}{Pause}s");
  EXPECT_EQ(TextLines(), Lines{"teh cat"});

  // A correction that is itself unknown is asked about in its turn.
  Start({"teh cat"});
  Check("{Pause}e{Pause}thw{Enter}{Pause}s");
  EXPECT_EQ(TextLines(), Lines{"thw cat"});
}

TEST_F(SpellCheck, EscInTheMenuStopsTheCheck) {
  Start({"teh zorp", "qwrt"});
  Check("{Pause}{Esc}");  // neither zorp nor qwrt is asked about
  EXPECT_EQ(TextLines(), (Lines{"teh zorp", "qwrt"}));
  EXPECT_EQ(Curwin->Colno, 4);
}

// A key typed while the scan goes on (here right after the answer to the menu) asks first.
TEST_F(SpellCheck, KeyDuringTheScanAsksToStop) {
  Start({"teh zorp qwrt"});
  Check("{Pause}sx{Pause}y");  // teh skipped, then x: stopped before zorp
  EXPECT_EQ(s_BadWord, "teh");

  Start({"teh zorp qwrt"});
  Check("{Pause}sx{Pause}n{Pause}s{Pause}s");  // N goes on: zorp and qwrt are asked about
  EXPECT_EQ(s_BadWord, "qwrt");
}

TEST_F(SpellCheck, StartsAtTheWordUnderTheCursor) {
  Start({"teh cat", "qwrt zorp", "blorb"});
  Curwin->Curline = Curwin->Curline->Fwdlink;
  Curwin->Colno = 8;  // inside zorp
  EditRealign();
  Check("{Pause}s{Pause}s");  // zorp and blorb; not teh or qwrt
  EXPECT_EQ(s_BadWord, "blorb");
}

// Only the block is checked: from its first word to its end column on its last line.
TEST_F(SpellCheck, BlockRange) {
  Start({"teh qwrt  zorp"});
  Curwin->Colno = 5;
  Type("{F7}{Right}{Right}{Right}{Right}{Right}{Right}{F8}");  // columns 5..10: qwrt and two blanks
  Curwin->Colno = 1;
  Check("{Pause}s");  // qwrt only
  EXPECT_EQ(s_BadWord, "qwrt");
}

TEST_F(SpellCheck, BlockInTheOtherWindow) {
  Start({"teh", "qwrt zorp", "blorb"});
  Type("{^O}o{Esc}");  // a second window, no file
  SetText({"frobz"});
  Type("{Alt-W}{Down}{F7}{Right}{Right}{Right}{Right}{F8}{Alt-W}");  // qwrt, in the first window
  ASSERT_EQ(CurrWindow, 2);
  Check("{Pause}s");  // only qwrt, in the first window
  EXPECT_EQ(CurrWindow, 1);
  EXPECT_EQ(s_BadWord, "qwrt");
}

// A replacement in a one-line block moves the block's end with the text after it.
TEST_F(SpellCheck, ReplacementInsideABlock) {
  Start({"teh cat teh"});
  Type("{F7}{End}{F8}");
  Curwin->Colno = 1;
  Check("{Pause}e{Pause}thee{Enter}{Pause}s");  // the second teh is still inside and asked
  EXPECT_EQ(TextLines(), Lines{"thee cat teh"});
  EXPECT_EQ(Curwin->Curline->endcol, 12);
}

TEST_F(SpellCheck, ApostrophesAndLongWords) {
  Start({"'Twas John's, don't 'they'", "pneumonoultramicroscopicsilicovolcanoconiosis"});
  Check("");  // TWAS, JOHN, S, DON'T, THEY and the first 32 letters are all known
  // A long unknown word is replaced whole.
  std::string longWord = "zq" + Repeat('z', 38);
  Start({longWord + " cat"});
  Check("{Pause}e{Pause}fine{Enter}");
  EXPECT_EQ(TextLines(), Lines{"fine cat"});
}

TEST_F(SpellCheck, ReplacementThatWouldPassTheLineIsRefused) {
  std::string line = Repeat('.', 248) + " teh";
  Start({line, "cat"});
  Check("{Pause}e{Pause}" + Repeat('x', 10) + "{Enter}{Pause}{Esc}");
  EXPECT_EQ(IOSave, 41);
  EXPECT_EQ(TextLines(), (Lines{line, "cat"}));
}

TEST_F(SpellCheck, WithoutDictionaries) {
  WriteBytes(place.DataDir() + "/ZORMAIN.DIC", "");  // not a dictionary
  std::remove((place.DataDir() + "/ZORRAM.DIC").c_str());
  Start({"the cat"});
  // 243 and 234, then only built-in and one-letter words are known; no alternatives for cat.
  Check("{Pause}{Esc}{Pause}{Esc}{Pause}l{Pause}x{Pause}s");
  EXPECT_EQ(TextLines(), Lines{"the cat"});
}
