// Pop-up boxes, the prompts, the numbered messages and the support-file search.
#include "screen/popup.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "commandloop/input.h"
#include "commandloop/spine.h"
#include "files/files.h"
#include "platform/platform.h"
#include "screen/cursor.h"
#include "screen/menustate.h"
#include "screen/screen.h"
#include "screen/status.h"
#include "screen/testkit/screenfixture.h"
#include "screen/testkit/screenshot.h"

namespace {
// Each test queues keystrokes on a scripted console, calls a prompt, box or message routine, and
// compares the cells left in video memory with small text pictures. Keys must be queued before the
// call, since the routines block until they get an answer; where a test has to see the screen in
// the middle of a prompt, AtFirstWait takes the look at the first wait and only then types. The
// three parameterised suites run one body over a table of cases and share this fixture. The
// support-file tests build on ScreenFixture directly and work on a real directory tree with a
// changed PATH and current directory, which they put back.
class PopupTest : public ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    OpenWindow(2, 25, {""});
    // GetString ignores any character outside CharFilter, so without this line the typing cases
    // would leave their texts unchanged.
    CharFilter = PrintingCharFilter;
  }

  // Fills rows 1..25 of video memory with a pattern whose every cell differs from its
  // neighbours, so that anything restored to the wrong place shows.
  void FillPattern() {
    // The letter moves on by 1 for each column and by 7 for each row: row 1, column 1 gives (7 +
    // 1) % 26 = 8, an 'i'; column 2 gives a 'j', and row 2, column 1 a 'p'.
    for (int r = 1; r <= 25; ++r)
      for (int k = 1; k <= 80; ++k) VideoCell(r, k) = Character{uint8_t('a' + (r * 7 + k) % 26), 0x07};
  }

  // When the code under test first waits for a key: run `look` (the screen is as the user sees
  // it then), then type `keys`.
  void AtFirstWait(std::function<void()> look, std::string keys) {
    // The handler keeps its own `done` flag, so each call of AtFirstWait starts afresh. `look` is
    // copied in, but what it captures by reference is not: those locals must live until the
    // routine under test returns.
    console.onStarved = [this, look, keys, done = false]() mutable {
      // A second wait means the routine wanted more keys than the test typed; the exception ends
      // the test there instead of letting it wait for ever.
      if (done) throw KeyWaitStarved();
      done = true;
      look();
      Keys(keys);
    };
  }
};

// ---- Boxes ----------------------------------------------------------------------------------

TEST_F(PopupTest, BoxIsFramedAndItsRectangleComesBack) {
  FillPattern();
  std::vector<std::string> before = VideoText(1, 25);
  size_t allocated = MemAllocated();
  // Two different colours let the attribute picture tell frame from inside: the high byte is the
  // attribute, so 0x0B00 shows as B and 0x0200 as 2.
  WFrameColor = 0x0B00;
  WNormColor = 0x0200;

  MakeWindow(10, 5, 6, 4);

  EXPECT_TRUE(RowsMatch(VideoText(5, 8, 10, 15), {"┌────┐", "│    │", "│    │", "└────┘"}));
  EXPECT_TRUE(RowsMatch(VideoAttrs(5, 8, 10, 15), {"BBBBBB", "B2222B", "B2222B", "BBBBBB"}));
  // before[4] is row 5, as the vector starts at row 1, and index 8 is column 9, the cell just left
  // of the box.
  EXPECT_EQ(VideoText(5, 5, 9, 9)[0], before[4].substr(8, 1)) << "nothing outside the box";
  EXPECT_EQ(MenuColor, WFrameColor);
  EXPECT_EQ(SavedWindowIndex, 1);
  EXPECT_EQ(SavedArraySize[1], 6 * 4 * 2);

  RestoreWindow(10, 5, 6, 4);
  EXPECT_TRUE(RowsMatch(VideoText(1, 25), before));
  EXPECT_EQ(SavedWindowIndex, 0);
  EXPECT_EQ(MemAllocated(), allocated);

  RestoreWindow(10, 5, 6, 4);  // nothing saved: no effect
  EXPECT_TRUE(RowsMatch(VideoText(1, 25), before));
}

// The boxes start at (2, 3), (4, 4) and so on to (10, 7), each 10 x 4, so they overlap. Each one
// has saved part of the box below it, which is why they must be closed from the fifth down to the
// first. Rows are compared from 2 on because the message is shown on row 1.
TEST_F(PopupTest, SixthBoxIsRefusedAndItsCloseLeavesTheFifthOpen) {
  FillPattern();
  std::vector<std::string> before = VideoText(2, 25);
  for (int i = 1; i <= 5; ++i) MakeWindow(2 * i, 2 + i, 10, 4);
  std::vector<std::string> withFive = VideoText(2, 25);
  // The refusal shows its message inside MakeWindow and waits there for Esc, so the key has to be
  // queued first.
  Keys("{Esc}");

  MakeWindow(40, 18, 10, 4);

  EXPECT_EQ(SavedWindowIndex, 5);
  EXPECT_EQ(console.beeps, 1) << "message 35 was shown";
  EXPECT_TRUE(RowsMatch(VideoText(2, 25), withFive)) << "nothing drawn";
  RestoreWindow(40, 18, 10, 4);
  EXPECT_EQ(SavedWindowIndex, 5) << "the failed box's close does not take the fifth";
  EXPECT_TRUE(RowsMatch(VideoText(2, 25), withFive));
  for (int i = 5; i >= 1; --i) RestoreWindow(2 * i, 2 + i, 10, 4);
  EXPECT_TRUE(RowsMatch(VideoText(2, 25), before));
}

// What a box covers is kept apart from the text's memory: with none of it left, boxes still
// open and close. A box larger than the screen is refused, and closing it leaves the one below
// it open.
TEST_F(PopupTest, BoxesOpenHoweverFullTheMemoryIs) {
  FillPattern();
  std::vector<std::string> before = VideoText(2, 25);
  // With the limit at what is already in use, any box storage taken from the text's memory would
  // fail.
  MemSetLimit(MemAllocated());
  MakeWindow(5, 5, 10, 5);  // A
  EXPECT_EQ(SavedWindowIndex, 1);
  EXPECT_EQ(console.beeps, 0) << "no message";
  EXPECT_EQ(VideoText(5, 5, 5, 14)[0], "┌────────┐");
  std::vector<std::string> withA = VideoText(2, 25);

  Keys("{Esc}");
  // 80 x 51 is 4080 cells, more than VideoCells. The refusal is counted against depth 1, where
  // only A is open. C then opens at depth 2, where no refusal is counted, so closing C restores
  // it; back at depth 1 the next close uses up B's count, and the one after that closes A.
  MakeWindow(1, 1, 80, 51);  // B: refused
  EXPECT_EQ(SavedWindowIndex, 1);
  EXPECT_EQ(console.beeps, 1) << "message 35";
  EXPECT_TRUE(RowsMatch(VideoText(2, 25), withA));

  MakeWindow(50, 15, 6, 3);  // C: opened on top of the failed B
  EXPECT_EQ(SavedWindowIndex, 2);
  MemSetLimit(size_t(64) << 20);

  RestoreWindow(50, 15, 6, 3);  // C
  EXPECT_TRUE(RowsMatch(VideoText(2, 25), withA));
  RestoreWindow(1, 1, 80, 51);  // B: nothing to put back
  EXPECT_EQ(SavedWindowIndex, 1);
  EXPECT_TRUE(RowsMatch(VideoText(2, 25), withA));
  RestoreWindow(5, 5, 10, 5);  // A
  EXPECT_TRUE(RowsMatch(VideoText(2, 25), before));
}

// The repaint draws over the box but does not close it, so its slot stays taken. As the text has
// not changed meanwhile, the saved cells still equal what Screen holds, and putting them back does
// no harm.
TEST_F(PopupTest, RepaintErasesAnOpenBoxAndClosingItStillRestoresTheWindow) {
  EditBackground();
  MakeWindow(10, 5, 20, 5);
  EditUpdwindow(Curwin);
  EXPECT_TRUE(VideoMatchesScreen(1, 25));
  RestoreWindow(10, 5, 20, 5);
  EXPECT_TRUE(VideoMatchesScreen(1, 25));
}

// ---- GetString ------------------------------------------------------------------------------

struct StringCase {
  const char* name;
  std::string initial;
  int max;
  const char* keys;
  std::string result;
  // Defaulted so that only the case that tests capitals has to give it.
  bool upcase = false;
};

class GetStringTest : public PopupTest, public ::testing::WithParamInterface<StringCase> {};

TEST_P(GetStringTest, EditsTheText) {
  const StringCase& c = GetParam();
  Keys(c.keys);
  EXPECT_EQ(GetString(5, 10, c.max, c.initial, c.upcase), c.result);
  // An empty script shows that the prompt read every key, so it did not end before the final Enter
  // or Esc.
  EXPECT_TRUE(console.script.empty());
}

// In leftKeepsAndTypesOver the cursor starts at 8, one past the seven characters; Left moves it to
// 7 and x replaces the last T. In insertToggledBack, a is inserted before OLD, then b types over
// the O, giving abLD. A full text refuses even typing over in its middle, unless the character is
// the first key, which clears the text. The last argument names each test after its case, so names
// must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, GetStringTest,
    ::testing::Values(
        StringCase{"firstLetterReplaces", "OLD.TXT", 20, "x{Enter}", "x"},
        StringCase{"endKeeps", "OLD.TXT", 20, "{End}x{Enter}", "OLD.TXTx"},
        StringCase{"leftKeepsAndTypesOver", "OLD.TXT", 20, "{Left}x{Enter}", "OLD.TXx"},
        StringCase{"backspaceKeeps", "OLD.TXT", 20, "{Backspace}{Enter}", "OLD.TX"},
        StringCase{"homeDel", "OLD.TXT", 20, "{Home}{Del}{Enter}", "LD.TXT"},
        StringCase{"insertMode", "OLD", 20, "{Home}{Ins}ab{Enter}", "abOLD"},
        StringCase{"insertToggledBack", "OLD", 20, "{Home}{Ins}a{Ins}b{Enter}", "abLD"},
        StringCase{"fullRefusesAppend", "ABC", 3, "{End}d{Enter}", "ABC"},
        StringCase{"fullRefusesTypeover", "ABC", 3, "{Home}{Right}x{Enter}", "ABC"},
        StringCase{"fullRefusesInsert", "ABC", 3, "{Home}{Ins}x{Enter}", "ABC"},
        StringCase{"fullBackspaceThenType", "ABC", 3, "{Backspace}d{Enter}", "ABd"},
        StringCase{"fullDelThenType", "ABC", 3, "{Home}{Del}{Ins}z{Enter}", "zBC"},
        StringCase{"firstKeyReplacesFullText", "ABC", 3, "zz{Enter}", "zz"},
        StringCase{"rightStopsAtEnd", "x", 10, "{End}{Right}{Right}y{Enter}", "xy"},
        StringCase{"escape", "abc", 10, "de{Esc}", "\x1b"},
        StringCase{"emptyEnter", "", 10, "{Enter}", ""},
        StringCase{"upcase", "", 10, "ab{Enter}", "AB", true},
        StringCase{"filterIgnoresControls", "", 10, "a{^A}{Up}{F7}b{Enter}", "ab"},
        StringCase{"initialCutTo80", std::string(100, 'q'), 80, "{Enter}", std::string(80, 'q')}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PopupTest, GetStringDrawsPaddedTextAndPutsTheCursorBack) {
  MenuColor = 0x0E00;
  console.cursorRow = 20;
  console.cursorCol = 30;
  // Insert mode has another cursor shape than the prompt's typeover, so the check afterwards can
  // tell a shape put back from one left alone.
  Curwin->Insertflag = Insert;
  std::vector<std::string> shown;
  int row = 0, col = 0;
  uint16_t shape = 0;
  bool mouse = false;
  AtFirstWait(
      [&] {
        // Six columns are read for a field of five: the sixth shows that the padding stops at Max.
        shown = VideoText(10, 10, 5, 10);
        shown.push_back(VideoAttrs(10, 10, 5, 9)[0]);
        row = console.cursorRow;
        col = console.cursorCol;
        shape = console.cursorShape;
        mouse = mouseenabled;
      },
      "{Enter}");
  EXPECT_EQ(GetString(5, 10, 5, "ab", false), "ab");
  EXPECT_TRUE(RowsMatch(shown, {"ab   " + VideoText(10, 10, 10, 10)[0], "EEEEE"}));
  EXPECT_EQ(row, 10);
  // The text "ab" puts the 1-based cursor index at 3, so the column is 5 + 3 - 1 = 7.
  EXPECT_EQ(col, 7);
  EXPECT_EQ(shape, 0x0607) << "typeover shape while editing";
  EXPECT_TRUE(mouse);
  EXPECT_EQ(console.cursorShape, 0x0007) << "the window's insert shape afterwards";
  EXPECT_EQ(console.cursorRow, 20);
  EXPECT_EQ(console.cursorCol, 30);
  EXPECT_FALSE(mouseenabled);
}

// Ins switches to the visible insert cursor first, so the hidden one at the end can only come from
// closing the prompt with pulldown set.
TEST_F(PopupTest, GetStringHidesTheCursorAfterwardsWhileTheMenuIsOpen) {
  pulldown = true;
  Keys("{Ins}{Enter}");
  GetString(5, 10, 5, "", false);
  EXPECT_EQ(console.cursorShape, CursorOff);
}

// ---- GetInteger -----------------------------------------------------------------------------

struct IntegerCase {
  const char* name;
  int value, min, max;
  const char* keys;
  bool accepted;
  // What the caller's variable holds afterwards; after Esc that is the old value.
  int result;
  int beeps;
};

class GetIntegerTest : public PopupTest, public ::testing::WithParamInterface<IntegerCase> {};

TEST_P(GetIntegerTest, TakesANumberWithinLimits) {
  const IntegerCase& c = GetParam();
  int value = c.value;
  // The number field is the five characters before the final bar, here three blanks and 42; the
  // nine characters in front of it must survive.
  std::string item = "Tab size    42|";
  Keys(c.keys);
  EXPECT_EQ(GetInteger(value, c.min, c.max, 10, 8, "Size: ", item), c.accepted);
  EXPECT_EQ(value, c.result);
  EXPECT_EQ(console.beeps, c.beeps);
  EXPECT_TRUE(console.script.empty());
  if (c.accepted) {
    char field[8];
    std::snprintf(field, sizeof field, "%5d", c.result);
    EXPECT_EQ(item, "Tab size " + std::string(field) + "|");
  } else {
    EXPECT_EQ(item, "Tab size    42|");
  }
}

// Left turns 42 into 4, and the 7 after it appends to give 47, because any key, even an ignored
// letter, ends the replacing of the old value. 32769 stops at 3276, since a further digit needs a
// value below 3276; 3275 still takes a 9 and becomes 32759. In the out-of-range case 500 beeps
// once, then two Backspaces leave 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, GetIntegerTest,
    ::testing::Values(IntegerCase{"firstDigitReplaces", 42, 1, 100, "7{Enter}", true, 7, 0},
                      IntegerCase{"digitAfterEditAppends", 42, 1, 1000, "{Left}7{Enter}", true, 47, 0},
                      IntegerCase{"backspaceDropsDigit", 42, 0, 100, "{Backspace}{Enter}", true, 4, 0},
                      IntegerCase{"otherKeyEndsFirstKey", 42, 0, 1000, "a5{Enter}", true, 425, 0},
                      IntegerCase{"stopsAt3276", 0, 0, 40000, "32769{Enter}", true, 3276, 0},
                      IntegerCase{"largestTyped", 0, 0, 40000, "32759{Enter}", true, 32759, 0},
                      IntegerCase{"outOfRangeBeepsAndStays", 42, 1, 100,
                                  "500{Enter}{Backspace}{Backspace}{Enter}", true, 5, 1},
                      IntegerCase{"escapeKeepsValue", 42, 1, 100, "7{Esc}", false, 42, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PopupTest, GetIntegerShowsPromptAndNumber) {
  WLowColor = 0x0B00;
  WNormColor = 0x0E00;
  std::vector<std::string> shown;
  int col = 0;
  AtFirstWait(
      [&] {
        shown = {VideoText(8, 8, 10, 20)[0], VideoAttrs(8, 8, 10, 20)[0]};
        col = console.cursorCol;
      },
      "{Esc}");
  int value = 42;
  std::string item = "      |";
  GetInteger(value, 1, 100, 10, 8, "Size: ", item);
  EXPECT_TRUE(RowsMatch(shown, {"Size:    42", "BBBBBBEEEEE"}));
  // The prompt starts at column 10 and has 6 characters, so the number takes columns 16 to 20 and
  // the cursor stands on its last digit.
  EXPECT_EQ(col, 10 + 6 + 4);
}

// ---- ListBox --------------------------------------------------------------------------------

struct ListCase {
  const char* name;
  int initial;
  const char* keys;
  int result;
};

class ListBoxTest : public PopupTest, public ::testing::WithParamInterface<ListCase> {};

// All the same length, because ListBox draws each item as wide as the first.
const std::string Menu[] = {"Save  ", "Load  ", "Quit  "};

TEST_P(ListBoxTest, ChoosesAnItem) {
  const ListCase& c = GetParam();
  Keys(c.keys);
  EXPECT_EQ(ListBox(10, 4, 8, 5, Menu, c.initial, 3), c.result);
  EXPECT_TRUE(console.script.empty());
}

// The hot key case types no Enter: the lower-case l must choose "Load" by itself, and the empty
// script check would catch a key left over.
INSTANTIATE_TEST_SUITE_P(Cases, ListBoxTest,
                         ::testing::Values(ListCase{"enter", 2, "{Enter}", 2},
                                           ListCase{"upFromFirstWraps", 1, "{Up}{Enter}", 3},
                                           ListCase{"downFromLastWraps", 3, "{Down}{Enter}", 1},
                                           ListCase{"hotKeyChoosesAtOnce", 1, "l", 2},
                                           ListCase{"unknownLetterStays", 2, "x{Enter}", 2},
                                           ListCase{"escape", 2, "{Down}{Esc}", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// In the first call both z and @ must be passed over, so Enter takes the initial item 1. In the
// second, y picks the item with the capital Y, not one of the lower-case letters.
TEST_F(PopupTest, ListBoxHotKeysAreCapitalsBetweenZeroAndZ) {
  const std::string items[] = {"a Zoo ", "b Yak ", "@home "};
  Keys("z@{Enter}");
  EXPECT_EQ(ListBox(10, 4, 8, 5, items, 1, 3), 1) << "'Z' is not a hot key; '@' is not searched";
  Keys("y");
  EXPECT_EQ(ListBox(10, 4, 8, 5, items, 1, 3), 2);
}

TEST_F(PopupTest, ListBoxHighlightsTheCurrentItem) {
  std::vector<std::string> shown;
  // The look sees item 1 highlighted. Esc leaves the list as it was last drawn, so the checks
  // after the call find the highlight on item 2.
  AtFirstWait([&] { shown = VideoAttrs(5, 7, 11, 16); }, "{Down}{Esc}");
  ListBox(10, 4, 8, 5, Menu, 1, 3);
  EXPECT_TRUE(RowsMatch(shown, {"rrrrrr", "FFFFFF", "FFFFFF"}));
  EXPECT_TRUE(RowsMatch(VideoAttrs(5, 7, 11, 16), {"FFFFFF", "rrrrrr", "FFFFFF"}));
  EXPECT_TRUE(RowsMatch(VideoText(5, 7, 11, 16), {"Save  ", "Load  ", "Quit  "}));
}

// ---- Boolprompt -----------------------------------------------------------------------------

TEST_F(PopupTest, BoolpromptBoxKeepsClearOfTheCursorRow) {
  struct Case {
    int y, cursorRow, boxRow;
  };
  const std::string msg = "Save (Y/N)?";
  const int x = 40 - int(msg.size()) / 2;
  // The box takes rows y to y + 2. For {10, 11} the cursor is inside, so the box moves to row 12,
  // just below it; for {10, 9} and {10, 13} it stays. For {23, 24} the place below would end at
  // row 27, past the screen, so the box goes to 24 - 3 = 21 and ends on row 23, just above the
  // cursor.
  for (Case c : {Case{10, 11, 12}, Case{10, 10, 11}, Case{10, 12, 13}, Case{10, 9, 10},
                 Case{10, 13, 10}, Case{23, 24, 21}, Case{23, 25, 22}}) {
    console.cursorRow = c.cursorRow;
    int boxRow = 0;
    AtFirstWait(
        [&] {
          // Earlier passes have restored their boxes, so only the current one has its corner in
          // column x. The search goes on to row 50 so that a box placed too low is found as well.
          for (int r = 1; r <= 50; ++r)
            if (VideoCell(r, x).Ch == WUpperleft) boxRow = r;
        },
        "y");
    EXPECT_EQ(Boolprompt(c.y, msg), 'Y');
    EXPECT_EQ(boxRow, c.boxRow) << "asked for row " << c.y << ", cursor on " << c.cursorRow;
  }
}

TEST_F(PopupTest, BoolpromptShowsTheQuestionAndReadsTheKeyboardDirectly) {
  FillPattern();
  std::vector<std::string> before = VideoText(1, 25);
  std::vector<std::string> shown;
  // Row 1 is clear of the box, so it stays at the row asked for. Its width is the 11 characters of
  // the question plus 5, columns 35 to 50.
  console.cursorRow = 1;
  AtFirstWait([&] { shown = VideoText(10, 12, 35, 50); }, "q{Esc}");
  Pokechr('x');  // already in the type-ahead queue: not an answer
  EXPECT_EQ(Boolprompt(10, "Save (Y/N)?"), 27);
  EXPECT_TRUE(RowsMatch(shown, {"┌──────────────┐", "│ Save (Y/N)?  │", "└──────────────┘"}));
  EXPECT_TRUE(RowsMatch(VideoText(1, 25), before));
  // Equal indexes mean an empty queue, so the test stops here rather than read a character that is
  // not there.
  ASSERT_NE(Circin, Circout);
  EXPECT_EQ(EditGetinput(), 'x');

  Keys("n");
  EXPECT_EQ(Boolprompt(10, "Save (Y/N)?"), 'N');
}

// ---- Messages -------------------------------------------------------------------------------

TEST_F(PopupTest, MessageLookup) {
  struct Case {
    int no;
    const char* text;
  };
  // Numbers 7, 36 and 255 have no entry in the table and give the fallback text with the number in
  // it.
  for (Case c : {Case{2, "File not found"}, Case{17, "Cannot rename across drives"},
                 Case{21, "Typeahead buffer overflow"}, Case{35, "No more memory available"},
                 Case{42, "File already exists"}, Case{106, "Invalid numeric format"},
                 Case{162, "Hardware failure"}, Case{212, "Unable to create \".BAK\" file"},
                 Case{239, "Max. Macro size of 253 chars reached"},
                 Case{243, "Not a current Dictionary file"},
                 Case{7, "   Error 7  -  Message not found "},
                 Case{36, "   Error 36  -  Message not found "},
                 Case{223, "Data after ^Z not read"},
                 Case{255, "   Error 255  -  Message not found "}}) {
    std::string text;
    EditMessage(c.no, text);
    EXPECT_EQ(text, c.text);
  }
}

TEST_F(PopupTest, ErrorCheckWithZeroShowsNothingButTurnsPaintingOn) {
  FillPattern();
  std::vector<std::string> before = VideoText(1, 1);
  // Starts from the opposite setting, so the check below shows that ErrorCheck sets the flag even
  // when there is no error.
  Intrflag = Nointrpt;
  EXPECT_FALSE(ErrorCheck(0));
  EXPECT_EQ(Intrflag, Intrpt);
  EXPECT_EQ(console.beeps, 0);
  EXPECT_TRUE(RowsMatch(VideoText(1, 1), before));
}

TEST_F(PopupTest, ErrorShowsOnTopRowWaitsForEscAndRestoresTheStatusLine) {
  // The status line must be painted before the message, to have something to compare the redrawn
  // line with.
  Userstatusline(Curwin);
  std::string status = VideoLine(1);
  std::string shown, attrs;
  AtFirstWait(
      [&] {
        shown = VideoLine(1);
        attrs = VideoAttrs(1, 1, 1, 50)[0];
      },
      "{Esc}x{Esc}");  // an Esc with keys after it does not end the wait
  Pokechr('a');
  Intrflag = Nointrpt;

  EditErrormsg(238);

  // The message has 37 characters and the Esc hint 13, so the 50 together run ten columns into the
  // right half, which the redraw must also clean up.
  EXPECT_EQ(shown.substr(0, 50), "Not enough memory for MAIN dictionary - Press ESC ");
  EXPECT_EQ(attrs, std::string(50, 'r'));
  EXPECT_TRUE(console.script.empty());
  EXPECT_EQ(console.beeps, 1);
  EXPECT_EQ(IOSave, 238);
  EXPECT_EQ(Intrflag, Intrpt);
  EXPECT_EQ(Circin, Circout) << "type-ahead discarded";
  EXPECT_EQ(VideoLine(1), status) << "the message's tail past column 40 is gone too";
  EXPECT_TRUE(VideoMatchesScreen(1, 1));
}

TEST_F(PopupTest, AShortMessageCoversTheWholeFileNameHalf) {
  // Long enough to show any part of the left half that the short message fails to cover.
  WorkFilename = "/home/someone/letters/to-the-council.txt";
  Userstatusline(Curwin);
  std::string status = VideoLine(1);
  std::string shown, attrs;
  AtFirstWait(
      [&] {
        shown = VideoLine(1);
        attrs = VideoAttrs(1, 1, 1, 40)[0];
      },
      "{Esc}");
  EditErrormsg(38);
  // The text up to ESC is 21 characters, so 19 blanks fill it up to column 40.
  EXPECT_EQ(shown.substr(0, 40), "Not found - Press ESC" + std::string(19, ' '));
  EXPECT_EQ(attrs, std::string(40, 'r'));
  EXPECT_EQ(shown.substr(40), status.substr(40)) << "the right half stays";
  EXPECT_EQ(VideoLine(1), status);
}

TEST_F(PopupTest, AbortReportsOnceAndSetsAbortcmd) {
  std::string shown;
  AtFirstWait([&] { shown = VideoText(1, 1, 1, 28)[0]; }, "{Esc}");
  EditAbort();
  EXPECT_EQ(shown, "Command aborted - Press ESC ");
  EXPECT_TRUE(Abortcmd);
  EXPECT_FALSE(Aborting);

  // Cleared by hand so that a second report would show. The handler installed above is already
  // spent, so a second message waiting for Esc would end in KeyWaitStarved.
  Abortcmd = false;
  Aborting = true;  // the message is already up: no second one (no key is waited for)
  EditAbort();
  EXPECT_FALSE(Abortcmd);
}

TEST_F(PopupTest, DispEscWritesTheMenuHint) {
  DispESC();
  EXPECT_EQ(VideoText(1, 1, 30, 51)[0], "Press ESC to exit menu");
  EXPECT_EQ(VideoAttrs(1, 1, 30, 51)[0], std::string(22, 'r'));
}

// ---- Getfile --------------------------------------------------------------------------------

class GetfileTest : public ScreenFixture {
 protected:
  std::string root, oldCwd, oldPath, oldConfig;
  // Tells a variable that was not set from one set to nothing, so that TearDown can unset it
  // again.
  bool hadConfig = false;

  void Make(const std::string& path) {
    std::string dir = path.substr(0, path.find_last_of('/'));
    // Several files share a directory, so a failed DosMkdir is accepted when the directory is
    // already there.
    ASSERT_TRUE(DosMkdir(dir) || access(dir.c_str(), F_OK) == 0) << dir;
    std::ofstream(path) << "x";
  }

  void SetUp() override {
    ScreenFixture::SetUp();
    char tmpl[] = "/tmp/tam-getfile-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    // Getfile returns full paths, and the expected ones are built on root, so root has to be a
    // full path too.
    root = DosFullPath(tmpl);
    // Parents stand before their children, as each directory is made inside one made earlier.
    for (const char* d : {"/cwd", "/cwd/sub", "/pathdir", "/start", "/config", "/config/tam"})
      ASSERT_TRUE(DosMkdir(root + d));
    // BOTH.INI lies in the current and the start directory, to show which of them is searched
    // first.
    for (const char* f : {"/cwd/HERE.INI", "/cwd/sub/NESTED.INI", "/cwd/BOTH.INI",
                          "/pathdir/INPATH.INI", "/start/START.INI", "/start/BOTH.INI",
                          "/config/tam/CONF.INI"})
      Make(root + f);
    oldCwd = DosGetCwd();
    oldPath = DosGetEnv("PATH");
    const char* cfg = getenv("XDG_CONFIG_HOME");
    hadConfig = cfg != nullptr;
    if (cfg) oldConfig = cfg;
    ASSERT_TRUE(DosChdir(root + "/cwd"));
    // The search has to get past a directory that does not exist and an empty entry before it
    // reaches the one that holds INPATH.INI.
    setenv("PATH", ("/nonexistent::" + root + "/pathdir").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
    StartFilePath = root + "/start";
  }

  void TearDown() override {
    // Leaves the temporary tree before it is deleted.
    DosChdir(oldCwd);
    // Must come before the rm below: the shell finds that command through PATH, which still names
    // only the test's directories.
    setenv("PATH", oldPath.c_str(), 1);
    if (hadConfig)
      setenv("XDG_CONFIG_HOME", oldConfig.c_str(), 1);
    else
      unsetenv("XDG_CONFIG_HOME");
    StartFilePath.clear();
    std::system(("rm -rf '" + root + "'").c_str());
    ScreenFixture::TearDown();
  }
};

TEST_F(GetfileTest, SearchesCurrentPathStartAndConfigDirectoriesInOrder) {
  struct Case {
    std::string name, found;  // found relative to root; empty: not found
  };
  // elsewhere/START.INI does not exist as given or along PATH, so its directory is dropped and the
  // bare name is found in the start directory. ./sub/../HERE.INI is found as given, but comes back
  // with the dots resolved.
  for (const Case& c : {
           Case{"HERE.INI", "/cwd/HERE.INI"},
           Case{"sub/NESTED.INI", "/cwd/sub/NESTED.INI"},
           Case{"INPATH.INI", "/pathdir/INPATH.INI"},
           Case{"START.INI", "/start/START.INI"},
           Case{"elsewhere/START.INI", "/start/START.INI"},
           Case{"BOTH.INI", "/cwd/BOTH.INI"},
           Case{"CONF.INI", "/config/tam/CONF.INI"},
           Case{"./sub/../HERE.INI", "/cwd/HERE.INI"},
           Case{"here.ini", ""},  // names keep their case
           Case{"MISSING.INI", ""},
       }) {
    // A copy, since Getfile overwrites its argument on success; on failure it must still equal the
    // name asked for.
    std::string name = c.name;
    bool ok = Getfile(name);
    EXPECT_EQ(ok, !c.found.empty()) << c.name;
    EXPECT_EQ(name, c.found.empty() ? c.name : root + c.found) << c.name;
  }
  std::string absolute = root + "/start/START.INI";
  EXPECT_TRUE(Getfile(absolute));
  EXPECT_EQ(absolute, root + "/start/START.INI");
}
}  // namespace
