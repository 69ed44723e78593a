// The colour dialog (a golden screen of its chart, every setting it changes), the time-stamp
// dialog and the stamps ^Q T inserts.
#include "screen/dialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commandloop/testkit/harness.h"
#include "editing/editstate.h"
#include "platform/platform.h"
#include "screen/popup.h"
#include "screen/screen.h"
#include "screen/testkit/screenshot.h"
#include "textstore/textstore.h"

namespace {
using Lines = std::vector<std::string>;

// ---- Colours ----------------------------------------------------------------------------------

class ColorDialog : public ::testing::Test {
 protected:
  // The colours go in after StartEditor, which puts the default ones back, as the table in
  // EachItemSetsItsColours relies on. Frame, normal and low text get three different attributes
  // (0x0B, 0x02 and 0x03 in the high byte), so the golden rows can tell them apart as B, 2 and 3.
  void SetUp() override {
    StartEditor();
    WFrameColor = 0x0B00;
    WNormColor = 0x0200;
    WLowColor = 0x0300;
  }
};

// Row b of the chart holds the codes b * 16 .. b * 16 + 15, each in its own attribute: with a
// legend that names each by its foreground, the row reads 0000 1111 ... FFFF.
AttrLegend ChartRowLegend(int b) {
  AttrLegend legend;
  // The attribute byte has the background in its high four bits and the foreground in the low
  // four. For b = 1 and f = 4 the key is 20 (0x14) and the letter is '4'.
  for (int f = 0; f < 16; ++f) legend[uint8_t(b * 16 + f)] = "0123456789ABCDEF"[f];
  return legend;
}

// The Enter queued first opens the number prompt, so list, chart and prompt are all on the screen
// when the step takes its pictures. The step's two Escs then leave the prompt and the list, and
// the pictures are compared after the dialog has returned.
TEST_F(ColorDialog, ChartAndListAsGoldenScreens) {
  Lines chart, list, listAttrs, promptAttrs, chartAttrs;
  std::string hint;
  Keys("{Enter}");  // the first item: the text colour
  CallWithSteps(GetColorOptions, {
      {[&] {
         // The index counts from 0, so the 22 characters of the hint start in column 30, the
         // middle of an 80-column row.
         hint = VideoLine(1).substr(29, 22);
         chart = VideoText(2, 15, 8, 73);
         // The codes 0 to 127 stand on screen rows 5 to 12, sixteen a row. Each row is read by
         // itself because its legend fits its own background alone.
         for (int b = 0; b < 8; ++b)
           chartAttrs.push_back(VideoAttrs(b + 5, b + 5, 8, 73, ChartRowLegend(b))[0]);
         promptAttrs = VideoAttrs(14, 14, 8, 73);
         list = VideoText(16, 22, 8, 39);
         listAttrs = VideoAttrs(16, 22, 8, 39);
       }, "{Esc}{Esc}"},
  });
  EXPECT_EQ(hint, "Press ESC to exit menu");
  EXPECT_TRUE(RowsMatch(chart, {
      "┌────────────────────────────────────────────────────────────────┐",
      "│ COLORS:  Enter a color code from the chart below to set your   │",
      "│          choice for the text, block, and menu colors.          │",
      "│   0   1   2   3   4   5   6   7   8   9  10  11  12  13  14  15│",
      "│  16  17  18  19  20  21  22  23  24  25  26  27  28  29  30  31│",
      "│  32  33  34  35  36  37  38  39  40  41  42  43  44  45  46  47│",
      "│  48  49  50  51  52  53  54  55  56  57  58  59  60  61  62  63│",
      "│  64  65  66  67  68  69  70  71  72  73  74  75  76  77  78  79│",
      "│  80  81  82  83  84  85  86  87  88  89  90  91  92  93  94  95│",
      "│  96  97  98  99 100 101 102 103 104 105 106 107 108 109 110 111│",
      "│ 112 113 114 115 116 117 118 119 120 121 122 123 124 125 126 127│",
      "│                                                                │",
      "│           New text color:     7                                │",
      "└────────────────────────────────────────────────────────────────┘",
  }));
  // A code takes four cells, so the row is 1 + 16 * 4 + 1 = 66 characters, the width of columns 8
  // to 73.
  std::string chartRow = "B";
  for (char f : std::string("0123456789ABCDEF")) chartRow += std::string(4, f);
  chartRow += "B";
  // All eight rows compare equal to one string, since each legend names the foreground and leaves
  // out the background.
  EXPECT_TRUE(RowsMatch(chartAttrs, Lines(8, chartRow)));
  // The label with its blank takes 16 cells in the low colour, and the number stands at the right
  // of the 5 cells after it. With the borders the row adds up to 1 + 11 + 16 + 5 + 32 + 1 = 66.
  EXPECT_EQ(promptAttrs[0], "B" + std::string(11, '2') + std::string(16, '3') +
                                std::string(5, '2') + std::string(32, '2') + "B");
  EXPECT_TRUE(RowsMatch(list, {
      "┌──────────────────────────────┐",
      "│Text color                 7  │",
      "│Block color               14  │",
      "│Hilite menucolor         112  │",
      "│Normal menucolor          15  │",
      "│Frame menucolor           15  │",
      "└──────────────────────────────┘",
  }));
  // The lit bar covers 29 of the 30 inner cells; the last one keeps the window's normal colour, 2.
  EXPECT_TRUE(RowsMatch(listAttrs, {
      std::string(32, 'B'),
      "B" + std::string(29, 'r') + "2B",
      "B" + std::string(29, 'F') + "2B",
      "B" + std::string(29, 'F') + "2B",
      "B" + std::string(29, 'F') + "2B",
      "B" + std::string(29, 'F') + "2B",
      std::string(32, 'B'),
  }));
}

// Each case starts from fresh defaults, picks an item by its first letter, types a number and
// leaves the list. A colour sits in the high byte, so code 30 becomes 0x1E00. Where text and block
// would be equal, the other one moves up by one: B7 meets the text colour 7 and the block becomes
// 0x0800, though the item still shows 7.
TEST(Colors, EachItemSetsItsColours) {
  // In the table colorcode joins the two text colours, block in the high byte and text in the low
  // one: block 14 with text 7 gives 0x0E07. The value of statcolor goes with Blockcolor.
  struct Case {
    const char* keys;
    // One value for three variables: the window colours follow the normal menu colour, so N23
    // makes them 0x1700, while F9 changes PFrameColor and leaves them alone.
    uint16_t Txtcolor, Blockcolor, colorcode, statcolor, PNormColor, PLowColor, PFrameColor,
        WColors;
    const char* item;  // the item's text afterwards
  } cases[] = {
      // The text colour may not equal the block colour: 14 becomes 15, the item shows 14.
      {"T14{Enter}{Esc}", 0x0F00, 0x0E00, 0x0E0F, 0x0E00, 0x0F00, 0x7000, 0x0F00, 0x0F00,
       "Text color                14 "},
      {"B7{Enter}{Esc}", 0x0700, 0x0800, 0x0807, 0x0800, 0x0F00, 0x7000, 0x0F00, 0x0F00,
       "Block color                7 "},
      {"B30{Enter}{Esc}", 0x0700, 0x1E00, 0x1E07, 0x1E00, 0x0F00, 0x7000, 0x0F00, 0x0F00,
       "Block color               30 "},
      {"H31{Enter}{Esc}", 0x0700, 0x0E00, 0x0E07, 0x0E00, 0x0F00, 0x1F00, 0x0F00, 0x0F00,
       "Hilite menucolor          31 "},
      {"N23{Enter}{Esc}", 0x0700, 0x0E00, 0x0E07, 0x0E00, 0x1700, 0x7000, 0x0F00, 0x1700,
       "Normal menucolor          23 "},
      {"F9{Enter}{Esc}", 0x0700, 0x0E00, 0x0E07, 0x0E00, 0x0F00, 0x7000, 0x0900, 0x0F00,
       "Frame menucolor            9 "},
      // Esc in the number prompt, and Esc in the list, change nothing.
      {"T3{Esc}{Esc}", 0x0700, 0x0E00, 0x0E07, 0x0E00, 0x0F00, 0x7000, 0x0F00, 0x0F00,
       "Text color                 7 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    // Without a fresh start the colours of one case would carry over into the next and spoil its
    // expected defaults.
    StartEditor();
    Keys(c.keys);
    GetColorOptions();
    EXPECT_EQ(Txtcolor, c.Txtcolor);
    EXPECT_EQ(Blockcolor, c.Blockcolor);
    EXPECT_EQ(colorcode, c.colorcode);
    EXPECT_EQ(statcolor, c.statcolor);
    // The ruler shares the status colour, so it needs no column in the table.
    EXPECT_EQ(rulercolor, c.statcolor);
    EXPECT_EQ(PNormColor, c.PNormColor);
    EXPECT_EQ(PLowColor, c.PLowColor);
    EXPECT_EQ(PFrameColor, c.PFrameColor);
    EXPECT_EQ(WNormColor, c.WColors);
    EXPECT_EQ(WLowColor, c.WColors);
    EXPECT_EQ(WFrameColor, c.WColors);
    // The first key tells which item string the case is about, by the same letter that picked it
    // in the list.
    std::string item = c.keys[0] == 'T' ? st4bx : c.keys[0] == 'B' ? st4c : c.keys[0] == 'H' ? st4d
                       : c.keys[0] == 'N' ? st4e : st4f;
    EXPECT_EQ(item, c.item);
    EXPECT_EQ(SavedWindowIndex, 0) << "every box closed";
  }
}

// Two refused numbers leave the prompt open, so the same prompt still holds 128 when the first
// step comes. Backspace shortens it to 12, which Enter accepts as 0x0C00.
TEST(Colors, OutOfRangeCodesBeepAndTheListKeepsTheLastChoice) {
  StartEditor();
  std::string lit;
  Keys("B0{Enter}128{Enter}");
  // The second step looks at row 18, column 9, the first cell of the block item, after the prompt
  // has closed.
  CallWithSteps(GetColorOptions, {
      {[&] {}, "{Backspace}{Enter}"},  // 12 is taken
      {[&] { lit = VideoAttrs(18, 18, 9, 9)[0]; }, "{Esc}"},
  });
  EXPECT_EQ(TestConsole().beeps, 2) << "0 and 128 refused";
  EXPECT_EQ(Blockcolor, 0x0C00);
  EXPECT_EQ(lit, "r") << "the block item is lit again";
}

TEST(Colors, NewColoursShowWhenTheScreenIsNextPainted) {
  StartEditor();
  SetText({"text"});
  Keys("T10{Enter}{Esc}");
  GetColorOptions();
  // The dialog sets the variables; this call paints the text with them.
  EditBackground();
  EXPECT_EQ(VideoCell(3, 1).Color, 0x0A);
  // Screen counts from 0 and VideoCell from 1, so this is the same cell as row 3, column 1 above.
  EXPECT_EQ(Screen[2][0].Color, 0x0A);
}

// ---- Time stamps ------------------------------------------------------------------------------

TEST(TimeStamps, FormatsOfDateAndTime) {
  // The fourth number is the weekday, 5 for Friday; hour and minute follow it.
  DosDateTime march{1999, 3, 5, 5, 13, 7, 0, 0};
  struct Case {
    DosDateTime when;
    // The tens digit chooses the date format and the units digit the time format, 0 meaning none.
    // So 32 is date 3 with time 2, and 30 is a date alone. Each part that is present ends in a
    // blank.
    int options;
    const char* stamp;
  } cases[] = {
      {march, 11, "March 5, 1999 1:07PM "},
      {march, 21, "5 March, 1999 1:07PM "},
      {march, 30, "03/05/99 "},
      {march, 40, "05/03/99 "},
      {march, 2, "13:07 "},
      {march, 0, ""},
      {{2005, 12, 31, 6, 9, 5, 0, 0}, 32, "12/31/05 09:05 "},
      {{2026, 9, 30, 3, 23, 59, 0, 0}, 11, "September 30, 2026 11:59PM "},
      // 12-hour time: midnight and noon are 12.
      {{1999, 3, 5, 5, 0, 5, 0, 0}, 1, "12:05AM "},
      {{1999, 3, 5, 5, 12, 30, 0, 0}, 1, "12:30PM "},
      {{1999, 3, 5, 5, 11, 59, 0, 0}, 1, "11:59AM "},
      // Digits without a format give nothing.
      {march, 57, ""},
      {march, 93, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(TimeStampText(c.when, c.options), c.stamp) << c.options;
}

class InsertingStamps : public ::testing::Test {
 protected:
  void SetUp() override {
    StartEditor();
    // A fixed clock makes the stamp known: with options 11, which StartEditor leaves set, it is 21
    // characters long, its last blank included.
    TestClock().now = {1999, 3, 5, 5, 13, 7, 0, 0};
  }
};

TEST_F(InsertingStamps, GoesInAtTheCursorWhichStays) {
  SetText({"abcd", "next"});
  Type("{Right}{Right}{^Q}t");
  EXPECT_EQ(TextLines(), (Lines{"abMarch 5, 1999 1:07PM cd", "next"}));
  // The cursor stays in front of the stamp, in the column where it stood between b and c.
  EXPECT_EQ(Curwin->Colno, 3);
  EXPECT_TRUE(EditChangeFlag);
  EXPECT_EQ(VideoLine(3).substr(0, 25), "abMarch 5, 1999 1:07PM cd");

  Type("{End}{^Q}t");  // past the end of the text
  // The stamp's closing blank is missing here because it would end the line.
  EXPECT_EQ(TextLines()[0], "abMarch 5, 1999 1:07PM cdMarch 5, 1999 1:07PM");
}

TEST_F(InsertingStamps, NothingForAnEmptyStampOrAPageBreak) {
  SetText({"abcd"});
  i_TimeStampOptions = 0;
  Type("{^Q}t");
  EXPECT_EQ(TextLines(), (Lines{"abcd"}));
  EXPECT_FALSE(EditChangeFlag);

  // A stamp that is not empty is set again, so that the page-break line alone can be the reason
  // nothing goes in.
  i_TimeStampOptions = 11;
  SetText({"\x0c", "after"});
  Type("{^Q}t");
  EXPECT_EQ(TextLines(), (Lines{"\x0c", "after"}));
  EXPECT_FALSE(EditChangeFlag);
}

TEST_F(InsertingStamps, BlockColumnsMoveWithTheText) {
  SetText({"abcdef"});
  // The block is marked from the third column on, and the cursor then goes back to the second. The
  // stamp therefore goes in before the block and both its ends must move.
  Type("{Right}{Right}{F7}{Right}{Right}{F8}{Home}{Right}");
  Plinedesc p = Curwin->Curline;
  // The marked text is read through p->Txt at each call, so the second call sees the line as it is
  // after the insertion. Both ends belong to the block, hence the + 1.
  auto marked = [p] {
    return std::string(reinterpret_cast<char*>(p->Txt + p->begincol), size_t(p->endcol - p->begincol + 1));
  };
  // The checks below mean something only if the block really begins on this line.
  ASSERT_NE(p->begincol, 0);
  std::string before = marked();
  int begin = p->begincol, end = p->endcol;
  Type("{^Q}t");
  EXPECT_EQ(p->begincol, begin + 21);
  EXPECT_EQ(p->endcol, end + 21);
  EXPECT_EQ(marked(), before);
}

TEST_F(InsertingStamps, ALineThatWouldPass255ColumnsIsRefused) {
  // 240 characters and the 21 of the stamp make 261, past the limit of 255.
  std::string longLine(240, 'x');
  SetText({longLine});
  // The message waits for Esc, so the keys are run up to that wait and the box is looked at before
  // it is closed.
  Keys("{^Q}t");
  ASSERT_TRUE(RunUntilWait());
  EXPECT_EQ(VideoLine(1).substr(0, 25), "Line too long - Press ESC");
  Type("{Esc}");
  EXPECT_EQ(TextLines(), (Lines{longLine}));
  EXPECT_FALSE(EditChangeFlag);
}

// ---- The time-stamp dialog ---------------------------------------------------------------------

TEST(TimeStampDialog, ChoicesSetTheDigitsAndTheCurrentFormatIsLit) {
  // The digits change one at a time. In the case from 42, Down in the time list goes from format 2
  // round to none, giving 40; then two Ups in the date list go from 4 to 2, giving 20.
  struct Case {
    int before;
    const char* keys;
    int after;
  } cases[] = {
      {11, "{Down}{Enter}{Down}{Down}{Enter}{Esc}", 31},  // date list opens on format 1
      {11, "{Enter}{Up}{Enter}{Esc}", 10},                // time list opens on format 1
      {41, "{Down}{Enter}J{Esc}", 11},                    // J is the January entry's hot key
      {11, "{Enter}2{Esc}{Esc}", 11},                     // a digit is no hot key
      {11, "D{Enter}{Esc}", 11},                          // D: the date list
      {42, "{Enter}{Down}{Enter}{Down}{Enter}{Up}{Up}{Enter}{Esc}", 20},
      {11, "{Esc}", 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    StartEditor();
    // Set after StartEditor, which brings its own value for the options.
    i_TimeStampOptions = c.before;
    Keys(c.keys);
    TimeStampOptions();
    EXPECT_EQ(i_TimeStampOptions, c.after);
    EXPECT_EQ(SavedWindowIndex, 0);
  }

  StartEditor();
  // Date digit 3 must light the fourth entry, on screen row 23, because the entry for no date is
  // number 0 on row 20.
  i_TimeStampOptions = 32;
  Lines list, attrs;
  CallWithSteps(TimeStampOptions, {
      {[] {}, "{Down}{Enter}"},
      {[&] {
         list = VideoText(19, 25, 53, 73);
         // The picture leaves out the frame and the last inner column, 72, which gives rows of 18
         // cells.
         attrs = VideoAttrs(20, 24, 54, 71);
       }, "{Esc}{Esc}"},
  });
  EXPECT_TRUE(RowsMatch(list, {
      "┌───────────────────┐",
      "│   - no date -     │",
      "│ January 31, 1999  │",
      "│ 31 January, 1999  │",
      "│     01/31/99      │",
      "│     31/01/99      │",
      "└───────────────────┘",
  }));
  std::string plain(18, 'F'), lit(18, 'r');
  EXPECT_TRUE(RowsMatch(attrs, {plain, plain, plain, lit, plain}));
}
}  // namespace
