// Repagination (Ctrl-F9) through its keys: breaks where pages fill, moved by the arrows,
// existing breaks taken out when the page grows over them, and the settings kept.
#include <gtest/gtest.h>

#include "commandloop/testkit/harness.h"
#include "printing/testkit/printfixture.h"
#include "settings/settings.h"
#include "textstore/textstore.h"

namespace {
const std::string FF = "\x0c";

// The text's lines with each page break as "FF".
std::vector<std::string> Shown() {
  std::vector<std::string> v = TextLines();
  for (std::string& l : v)
    if (l == FF) l = "FF";
  return v;
}

std::vector<std::string> Numbered(int from, int to) {
  std::vector<std::string> v;
  for (int i = from; i <= to; ++i) v.push_back("line " + std::to_string(i));
  return v;
}

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> v;
  for (const auto& p : parts) v.insert(v.end(), p.begin(), p.end());
  return v;
}
}  // namespace

// A body of 60 lines (66 less a bottom margin of 6): Enter sets each break where the page is
// full. Keys typed ahead of a break are dropped when it is set, so the tests wait for each.
TEST(Repaginate, BreaksWherePagesFill) {
  StartForPrinting(NumberedLines(130), {66, 0, 6});
  Type("{Ctrl-F9}{Enter}{Pause}{Enter}");
  EXPECT_EQ(Shown(), Join({Numbered(1, 60), {"FF"}, Numbered(61, 120), {"FF"}, Numbered(121, 130)}));
  EXPECT_TRUE(EditChangeFlag);
}

TEST(Repaginate, UpMovesTheBreakEarlierAndEscStops) {
  StartForPrinting(NumberedLines(30), {12, 1, 1});
  Type("{Ctrl-F9}{Up}{Up}{Enter}{Pause}{Esc}");
  EXPECT_EQ(Shown(), Join({Numbered(1, 8), {"FF"}, Numbered(9, 30)}));
}

// An early break can be moved down to where the page is full; the break passed on the way is
// deleted.
TEST(Repaginate, DownPastAnEarlyBreakDeletesIt) {
  StartForPrinting(Join({Numbered(1, 3), {FF}, Numbered(4, 20)}), {10, 0, 0});
  Type("{Ctrl-F9}{Down}{Down}{Down}{Down}{Enter}{Pause}{Esc}");
  EXPECT_EQ(Shown(), Join({Numbered(1, 7), {"FF"}, Numbered(8, 20)}));
  // Down stops at the lowest line the page allows.
  Type("{^W}{Ctrl-F9}{Down}{Down}{Down}{Down}{Down}{Enter}");
  EXPECT_EQ(Shown(), Join({Numbered(1, 10), {"FF"}, Numbered(11, 20)}));
}

// Double-spaced lines count twice; header and footer lines count nothing.
TEST(Repaginate, CountsAsThePrintEngineDoes) {
  std::vector<std::string> text = {"\x08header", "\x04" "a"};
  for (const std::string& l : Numbered(1, 10)) text.push_back(l);
  StartForPrinting(text, {8, 0, 0});
  Type("{Ctrl-F9}{Enter}{Pause}{Esc}");
  std::vector<std::string> expected = {"\x08header", "\x04" "a"};
  for (const std::string& l : Numbered(1, 3)) expected.push_back(l);
  expected.push_back("FF");
  for (const std::string& l : Numbered(4, 10)) expected.push_back(l);
  EXPECT_EQ(Shown(), expected);
}

TEST(Repaginate, KeepsTheWindowSettingsAndDoubleSpacing) {
  StartForPrinting(Join({{"\x04" "a"}, Numbered(1, 20)}), {10, 0, 0});
  Type("{Ins}{^Q}i{Alt-L}5{Enter}");
  ASSERT_EQ(Curwin->Lmargin, 5);
  Type("{Ctrl-F9}{Enter}{Pause}{Esc}");
  EXPECT_EQ(Curwin->Lmargin, 5);
  EXPECT_EQ(Curwin->Insertflag, Typeover);
  EXPECT_FALSE(Curwin->AI);
  EXPECT_FALSE(doublespace);
}
