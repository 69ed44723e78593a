// Justification of a line between the margins.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "editing/reformat.h"
#include "platform/platform.h"
#include "screen/screen.h"
#include "settings/settings.h"
#include "textstore/textstore.h"

namespace {

class JustifyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetTextstore();
    ResetScreen();
    ResetSettings();
    ResetReformat();
    MemSetLimit(MemDefaultLimit());
    Logscrcols = 80;
    EditMakeWindowPool();
    Curwin = EditCrewindow(2, 24, "NONAME", 1, 1);
    Curwin->Fwdlink = Curwin->Backlink = Curwin;
    Window1 = Curwin;
  }
  void TearDown() override {
    ResetTextstore();
    MemSetLimit(MemDefaultLimit());
  }
  // Puts s into the window's only line.
  static Plinedesc Line(const std::string& s) {
    Plinedesc p = Curwin->Curline;
    EXPECT_TRUE(EditSizeline(p, int(s.size())));
    std::memset(p->Txt + 1, ' ', p->BuffLen);
    std::memcpy(p->Txt + 1, s.data(), s.size());
    return p;
  }
  static std::string Str(Plinedesc p) {
    int first, last;
    TextLenn(p->Txt, p->BuffLen, first, last);
    return std::string(reinterpret_cast<char*>(p->Txt + 1), last);
  }
};

TEST_F(JustifyTest, ModuleValues) {
  justifyon = justifyflag = true;
  leftside = b_ReformatOptions = false;
  ResetReformat();
  EXPECT_FALSE(justifyon);
  EXPECT_FALSE(justifyflag);
  EXPECT_TRUE(leftside);
  EXPECT_TRUE(b_ReformatOptions);
}

TEST_F(JustifyTest, SpreadsBlanksFromTheSideThatLeftsideNamesAndAlternates) {
  struct Case {
    const char* text;
    int rmargin, ctrl;
    bool left;
    const char* result;
  } cases[] = {
      {"aa bb cc", 11, 0, true, "aa   bb  cc"},
      {"aa bb cc", 11, 0, false, "aa  bb   cc"},
      {"aa bb cc", 8, 3, true, "aa   bb  cc"},  // print codes widen the target
      {"a b c d", 12, 0, true, "a   b   c  d"},
      {"a b c d", 12, 0, false, "a  b   c   d"},
      {"  aa bb", 10, 0, true, "  aa    bb"},  // leading blanks are no gap
      {"End.  Next go", 16, 0, true, "End.    Next  go"},
  };
  for (const Case& c : cases) {
    Curwin->Rmargin = c.rmargin;
    Plinedesc p = Line(c.text);
    leftside = c.left;
    justify(p, true, c.ctrl);
    EXPECT_EQ(Str(p), c.result) << c.text << (c.left ? " from the left" : " from the right");
    EXPECT_EQ(leftside, !c.left) << c.text;
  }
}

TEST_F(JustifyTest, AnOverlongLineIsCutToColumn255) {
  Curwin->Rmargin = 250;
  Plinedesc p = Line("aa bb cc");
  justify(p, true, 10);
  EXPECT_EQ(p->BuffLen, 255);
  EXPECT_EQ(Str(p).size(), 255u);
}

TEST_F(JustifyTest, LinesThatNeedNothingAreLeftAlone) {
  struct Case {
    const char* what;
    const char* text;
    bool on, flips;
  } cases[] = {
      {"justification off", "aa bb", false, false},
      {"blank line", "", true, false},
      {"already at the margin", "aaaa bbbbb", true, false},
      {"past the margin", "aaaa bbbbbbbb", true, false},
      {"a single word", "  word", true, true},
  };
  Curwin->Rmargin = 10;
  for (const Case& c : cases) {
    Plinedesc p = Line(c.text);
    leftside = true;
    justify(p, c.on, 0);
    EXPECT_EQ(Str(p), c.text) << c.what;
    EXPECT_EQ(leftside, !c.flips) << c.what;
  }
}

TEST_F(JustifyTest, BlockMarksMoveWithTheText) {
  Curwin->Rmargin = 11;
  struct Case {
    bool left;
    int begin, end, newBegin, newEnd;
  } cases[] = {
      {true, 4, 5, 6, 7},     // "bb" marked
      {false, 4, 5, 5, 6},
      {true, 1, 8, 1, 11},    // the whole text
      {true, 7, 15, 10, 15},  // "cc" to the end of the buffer
  };
  for (const Case& c : cases) {
    Plinedesc p = Line("aa bb cc");
    p->begincol = uint8_t(c.begin);
    p->endcol = uint8_t(c.end);
    leftside = c.left;
    justify(p, true, 0);
    EXPECT_EQ(p->begincol, c.newBegin) << c.begin << ".." << c.end;
    EXPECT_EQ(p->endcol, c.newEnd) << c.begin << ".." << c.end;
  }
}

TEST_F(JustifyTest, GrowsTheLineOrLeavesItAndLeftsideAloneWithoutMemory) {
  Curwin->Rmargin = 20;
  Plinedesc p = Line("aa bb cc");
  MemSetLimit(MemAllocated() + 32 + 4095);
  justify(p, true, 0);
  EXPECT_EQ(Str(p), "aa bb cc");
  EXPECT_EQ(p->BuffLen, 15);
  EXPECT_TRUE(leftside);
  MemSetLimit(MemAllocated() + 32 + 4096);
  justify(p, true, 0);
  EXPECT_EQ(Str(p), "aa       bb       cc");
  EXPECT_EQ(Str(p).size(), 20u);
  EXPECT_FALSE(leftside);
}

}  // namespace
