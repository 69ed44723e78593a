// The character chart: both pages as golden screens, its keys, and the chart from inside a
// prompt.
#include "screen/asciichart.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commandloop/testkit/harness.h"
#include "editing/editstate.h"
#include "screen/screen.h"
#include "screen/testkit/screenshot.h"
#include "textstore/textstore.h"

namespace {
// Rows 2..21 of each page, from column 2 to the box's right edge.
const std::vector<std::string> Page1 = {
    R"g(┌───────────────────────────────────────────────────────────────────────────┐)g",
    R"g(│Ctl Dec Hx│Ctl Dec Hx│C Dec Hx│C Dec Hx│C Dec Hx│C Dec Hx│C Dec Hx│C Dec Hx│)g",
    R"g(│NUL   0  0│^P   16 10│   32 20│0  48 30│@  64 40│P  80 50│`  96 60│p 112 70│)g",
    R"g(│^A    1  1│^Q   17 11│!  33 21│1  49 31│A  65 41│Q  81 51│a  97 61│q 113 71│)g",
    R"g(│^B    2  2│^R   18 12│"  34 22│2  50 32│B  66 42│R  82 52│b  98 62│r 114 72│)g",
    R"g(│^C    3  3│^S   19 13│#  35 23│3  51 33│C  67 43│S  83 53│c  99 63│s 115 73│)g",
    R"g(│^D    4  4│^T   20 14│$  36 24│4  52 34│D  68 44│T  84 54│d 100 64│t 116 74│)g",
    R"g(│^E    5  5│^U   21 15│%  37 25│5  53 35│E  69 45│U  85 55│e 101 65│u 117 75│)g",
    R"g(│^F    6  6│^V   22 16│&  38 26│6  54 36│F  70 46│V  86 56│f 102 66│v 118 76│)g",
    R"g(│^G    7  7│^W   23 17│'  39 27│7  55 37│G  71 47│W  87 57│g 103 67│w 119 77│)g",
    R"g(│^H    8  8│^X   24 18│(  40 28│8  56 38│H  72 48│X  88 58│h 104 68│x 120 78│)g",
    R"g(│^I    9  9│^Y   25 19│)  41 29│9  57 39│I  73 49│Y  89 59│i 105 69│y 121 79│)g",
    R"g(│^J   10  A│^Z   26 1A│*  42 2A│:  58 3A│J  74 4A│Z  90 5A│j 106 6A│z 122 7A│)g",
    R"g(│^K   11  B│ESC  27 1B│+  43 2B│;  59 3B│K  75 4B│[  91 5B│k 107 6B│{ 123 7B│)g",
    R"g(│^L   12  C│^\   28 1C│,  44 2C│<  60 3C│L  76 4C│\  92 5C│l 108 6C│| 124 7C│)g",
    R"g(│^M   13  D│^]   29 1D│-  45 2D│=  61 3D│M  77 4D│]  93 5D│m 109 6D│} 125 7D│)g",
    R"g(│^N   14  E│^^   30 1E│.  46 2E│>  62 3E│N  78 4E│^  94 5E│n 110 6E│~ 126 7E│)g",
    R"g(│^O   15  F│^_   31 1F│/  47 2F│?  63 3F│O  79 4F│_  95 5F│o 111 6F│⌂ 127 7F│)g",
    R"g(│               Press PAGE DOWN to see more, ESC to cancel.                 │)g",
    R"g(└───────────────────────────────────────────────────────────────────────────┘)g",
};
// Entry 0 is screen row 2, so the codes begin at entry 2 (row 4), and each cell to the right adds
// 16: 128, 144, 160 and on to 240. The width of 73 is the left edge plus eight cells of 9, the
// last bar standing in for the right edge. Code 255 has a blank glyph, so its cell starts with an
// empty place.
const std::vector<std::string> Page2 = {
    R"g(┌───────────────────────────────────────────────────────────────────────┐)g",
    R"g(│C Dec Hx│C Dec Hx│C Dec Hx│C Dec Hx│C Dec Hx│C Dec Hx│C Dec Hx│C Dec Hx│)g",
    R"g(│Ç 128 80│É 144 90│á 160 A0│░ 176 B0│└ 192 C0│╨ 208 D0│α 224 E0│≡ 240 F0│)g",
    R"g(│ü 129 81│æ 145 91│í 161 A1│▒ 177 B1│┴ 193 C1│╤ 209 D1│ß 225 E1│± 241 F1│)g",
    R"g(│é 130 82│Æ 146 92│ó 162 A2│▓ 178 B2│┬ 194 C2│╥ 210 D2│Γ 226 E2│≥ 242 F2│)g",
    R"g(│â 131 83│ô 147 93│ú 163 A3││ 179 B3│├ 195 C3│╙ 211 D3│π 227 E3│≤ 243 F3│)g",
    R"g(│ä 132 84│ö 148 94│ñ 164 A4│┤ 180 B4│─ 196 C4│╘ 212 D4│Σ 228 E4│⌠ 244 F4│)g",
    R"g(│à 133 85│ò 149 95│Ñ 165 A5│╡ 181 B5│┼ 197 C5│╒ 213 D5│σ 229 E5│⌡ 245 F5│)g",
    R"g(│å 134 86│û 150 96│ª 166 A6│╢ 182 B6│╞ 198 C6│╓ 214 D6│µ 230 E6│÷ 246 F6│)g",
    R"g(│ç 135 87│ù 151 97│º 167 A7│╖ 183 B7│╟ 199 C7│╫ 215 D7│τ 231 E7│≈ 247 F7│)g",
    R"g(│ê 136 88│ÿ 152 98│¿ 168 A8│╕ 184 B8│╚ 200 C8│╪ 216 D8│Φ 232 E8│° 248 F8│)g",
    R"g(│ë 137 89│Ö 153 99│⌐ 169 A9│╣ 185 B9│╔ 201 C9│┘ 217 D9│Θ 233 E9│∙ 249 F9│)g",
    R"g(│è 138 8A│Ü 154 9A│¬ 170 AA│║ 186 BA│╩ 202 CA│┌ 218 DA│Ω 234 EA│· 250 FA│)g",
    R"g(│ï 139 8B│¢ 155 9B│½ 171 AB│╗ 187 BB│╦ 203 CB│█ 219 DB│δ 235 EB│√ 251 FB│)g",
    R"g(│î 140 8C│£ 156 9C│¼ 172 AC│╝ 188 BC│╠ 204 CC│▄ 220 DC│∞ 236 EC│ⁿ 252 FC│)g",
    R"g(│ì 141 8D│¥ 157 9D│¡ 173 AD│╜ 189 BD│═ 205 CD│▌ 221 DD│φ 237 ED│² 253 FD│)g",
    R"g(│Ä 142 8E│₧ 158 9E│« 174 AE│╛ 190 BE│╬ 206 CE│▐ 222 DE│ε 238 EE│■ 254 FE│)g",
    R"g(│Å 143 8F│ƒ 159 9F│» 175 AF│┐ 191 BF│╧ 207 CF│▀ 223 DF│∩ 239 EF│  255 FF│)g",
    R"g(│               Press PAGE DOWN to see more, ESC to cancel.             │)g",
    R"g(└───────────────────────────────────────────────────────────────────────┘)g",
};

// The text in WLowColor ('B'), the frame in WFrameColor ('F'), the rest of the inside in
// WNormColor ('2'). The cell bars of the last column fall on the frame's right edge.
std::vector<std::string> PageAttrs(int width) {
  std::string frame(size_t(width), 'F');
  std::string text = "F" + std::string(size_t(width - 1), 'B');
  std::vector<std::string> rows = {frame};
  // Rows 3..19 are the header and the sixteen code rows; with the hint row and two frame rows they
  // make up the 20 rows of the box.
  for (int r = 3; r <= 19; ++r) rows.push_back(text);
  // The hint is 45 characters from screen column 17 on, which leaves 14 blanks after the edge at
  // column 2. The 61 is 1 + 14 + 45 + 1 with both edges counted, so 16 blanks follow the hint at
  // width 77 and 12 at width 73.
  rows.push_back("F" + std::string(14, '2') + std::string(45, 'B') +
                 std::string(size_t(width - 61), '2') + "F");
  rows.push_back(frame);
  return rows;
}

// Gives each test the same two-line text and three colours that differ, so that text, frame and
// empty inside can be told apart in the attribute rows.
class AsciiChart : public ::testing::Test {
 protected:
  void SetUp() override {
    StartEditor();
    SetText({"some text", "more text"});
    // The attribute is the high byte: DrawPage shifts 0x0B00 right by 8 and writes with 0x0B.
    WLowColor = 0x0B00;
    WFrameColor = 0x0F00;
    WNormColor = 0x0200;
    // Taken last, as the screen the chart will cover. A test that sets another text afterwards
    // cannot compare with it.
    before = VideoText(1, 25);
  }
  std::vector<std::string> before;
};

TEST_F(AsciiChart, BothPagesAsGoldenScreens) {
  std::vector<std::string> page1, attrs1, page2, attrs2, page1again;
  // Read before the chart opens, because ShowAsciiTable has to put this shape back when it ends.
  uint16_t shape = TestConsole().cursorShape;
  uint16_t shapeMeanwhile = 0;
  // Each step copies the screen while the chart waits for a key, then sends the key that leads to
  // the next step; the copies are compared after the run. The last columns follow from the box
  // widths: 2 + 77 - 1 = 78 for page 1 and 2 + 73 - 1 = 74 for page 2.
  RunWithSteps("{Alt-A}", {
      {[&] {
         page1 = VideoText(2, 21, 2, 78);
         attrs1 = VideoAttrs(2, 21, 2, 78);
         shapeMeanwhile = TestConsole().cursorShape;
       }, "{PgDn}"},
      {[&] {
         page2 = VideoText(2, 21, 2, 74);
         attrs2 = VideoAttrs(2, 21, 2, 74);
       }, "{PgUp}"},
      {[&] { page1again = VideoText(2, 21, 2, 78); }, "{Esc}"},
  });
  EXPECT_TRUE(RowsMatch(page1, Page1));
  EXPECT_TRUE(RowsMatch(attrs1, PageAttrs(77)));
  EXPECT_TRUE(RowsMatch(page2, Page2));
  EXPECT_TRUE(RowsMatch(attrs2, PageAttrs(73)));
  EXPECT_TRUE(RowsMatch(page1again, Page1));
  EXPECT_EQ(shapeMeanwhile, CursorOff);
  EXPECT_EQ(TestConsole().cursorShape, shape);
  EXPECT_TRUE(RowsMatch(VideoText(1, 25), before)) << "what the chart covered is back";
  EXPECT_EQ(TextLines(), (std::vector<std::string>{"some text", "more text"}));
}

// Page 1 reaches column 78 and page 2 ends at column 74, so columns 75..78 must show the old
// screen again while the chart is still open. This holds because ShowAsciiTable restores the first
// box, at its own width, before it opens the second.
TEST_F(AsciiChart, NarrowerSecondPageGivesBackTheColumnsItNoLongerCovers) {
  std::vector<std::string> under = VideoText(2, 21, 75, 80), right;
  RunWithSteps("{Alt-A}{PgDn}", {
      {[&] { right = VideoText(2, 21, 75, 80); }, "{Esc}"},
  });
  EXPECT_TRUE(RowsMatch(right, under));
}

// None of the three keys is Esc, PgUp or PgDn, so each one only makes the inner loop draw page 1
// again.
TEST_F(AsciiChart, OtherKeysRedrawThePageAndReachNeitherTextNorQueue) {
  std::vector<std::string> page;
  RunWithSteps("{Alt-A}x{Enter}{F2}", {
      {[&] { page = VideoText(2, 21, 2, 78); }, "{Esc}"},
  });
  EXPECT_TRUE(RowsMatch(page, Page1));
  EXPECT_EQ(TextLines(), (std::vector<std::string>{"some text", "more text"}));
  // Had x or Enter been left in the queue, the editor would have typed it after Esc and set this
  // flag.
  EXPECT_FALSE(EditChangeFlag);
}

// Esc must end the chart alone: the prompt still holds "ab", takes the "c" typed next and searches
// for "abc".
TEST_F(AsciiChart, OpensFromInsideAPromptAndEditingGoesOn) {
  SetText({"one", "xabcx"});
  std::vector<std::string> page;
  RunWithSteps("{^Q}fab{Alt-A}", {
      {[&] { page = VideoText(2, 21, 2, 78); }, "{Esc}c{Enter}{Enter}"},
  });
  EXPECT_TRUE(RowsMatch(page, Page1));
  EXPECT_EQ(Searchstr, "abc");
  // Columns count from 1, so Txt[1] is the first character: 'x' on the second line, where the
  // first line would give 'o'. The match in "xabcx" starts at column 2.
  EXPECT_EQ(Curwin->Curline->Txt[1], 'x') << "found on the second line";
  EXPECT_EQ(Curwin->Colno, 2);
}
}  // namespace
