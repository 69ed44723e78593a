// Line records, buffer sizing against the memory reserve, stream numbers and new windows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/platform.h"
#include "screen/screen.h"
#include "settings/settings.h"
#include "textstore/textstore.h"

namespace {

// Checks line records, their resizing, stream numbers and new windows by calling the text store
// directly and comparing buffer contents, results and the bytes charged to the memory budget. The
// store is global state, so the fixture resets it and the budget around a test. Lines go into a
// list that is destroyed at the end, while a test that needs a refusal shrinks the budget to a
// chosen number of free bytes. Boundary tests therefore depend on the exact sizes and reserves the
// store uses.
class RecordsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetTextstore();
    ResetScreen();
    ResetSettings();
    MemSetLimit(MemDefaultLimit());
  }
  void TearDown() override {
    // Listed lines are not linked to a window, so they are destroyed here one by one. A line the
    // store would also free must not be in the list.
    for (Plinedesc p : made) EditDestxtdes(p);
    ResetTextstore();
    MemSetLimit(MemDefaultLimit());
  }
  // A line the test owns; freed at the end.
  Plinedesc Make(int n) {
    Plinedesc p = EditMaktxtdes(n);
    if (p) made.push_back(p);
    return p;
  }
  Plinedesc MakeText(const std::string& s) {
    // The pointer is used unchecked, so call this before LeaveFree tightens the budget, and with
    // at most 255 characters.
    Plinedesc p = Make(int(s.size()));
    std::memcpy(p->Txt + 1, s.data(), s.size());
    return p;
  }
  // Leaves exactly `bytes` of the memory budget free.
  static void LeaveFree(size_t bytes) { MemSetLimit(MemAllocated() + bytes); }

  std::vector<Plinedesc> made;
};

// Skips Txt[0], which holds the end mark and not a column.
std::string Columns(Plinedesc p) { return std::string(reinterpret_cast<char*>(p->Txt + 1), p->BuffLen); }

TEST_F(RecordsTest, NewLineSizesAreSixteenStepsAndFreshBuffersAreBlank) {
  // The buffer takes (n / 16 + 1) * 16 bytes, one of them for the mark: 15 gives 16 bytes and 15
  // columns, 16 gives 32 and 31. Both 300 and -1 are replaced by 255.
  struct Case { int n, buffLen; } cases[] = {{0, 15}, {15, 15}, {16, 31}, {31, 31}, {240, 255},
                                            {255, 255}, {300, 255}, {-1, 255}};
  for (auto c : cases) {
    Plinedesc p = Make(c.n);
    ASSERT_NE(p, nullptr) << c.n;
    EXPECT_EQ(p->BuffLen, c.buffLen) << c.n;
    EXPECT_EQ(p->Txt[0], ' ') << "a fresh line ends hard";
    EXPECT_EQ(Columns(p), std::string(c.buffLen, ' '));
    EXPECT_EQ(p->begincol, 0);
    EXPECT_EQ(p->endcol, 0);
  }
}

TEST_F(RecordsTest, ANewLineMadeWithItsTextHoldsItBlankPadded) {
  std::string text(255, 'x');
  // The characters run from '!' to 'z' and never include a blank, so text and padding cannot be
  // confused.
  for (int i = 0; i < 255; ++i) text[size_t(i)] = char('!' + i % 90);
  for (int n : {0, 1, 15, 16, 100, 255}) {
    Plinedesc p = EditMaktxtline(reinterpret_cast<const uint8_t*>(text.data()), n);
    ASSERT_NE(p, nullptr) << n;
    made.push_back(p);
    EXPECT_EQ(p->BuffLen, std::min((n / 16 + 1) * 16 - 1, 255)) << n;
    EXPECT_EQ(p->Txt[0], ' ') << n;
    EXPECT_EQ(Columns(p), text.substr(0, size_t(n)) + std::string(size_t(p->BuffLen - n), ' ')) << n;
  }
  LeaveFree(16 + 4128);
  EXPECT_EQ(EditMaktxtline(reinterpret_cast<const uint8_t*>(text.data()), 16), nullptr)
      << "the same reserve as any new line";
}

TEST_F(RecordsTest, NewLineKeepsTheReserveAndAllocatesNothingWhenShort) {
  // A new line is refused when the free memory is less than or equal to the length plus 4128, so
  // exactly 16 + 4128 fails and one byte more succeeds.
  LeaveFree(16 + 4128);
  size_t before = MemAllocated();
  EXPECT_EQ(Make(16), nullptr);
  EXPECT_EQ(MemAllocated(), before);
  LeaveFree(16 + 4129);
  EXPECT_NE(Make(16), nullptr);
  // The limit is worked out again from what is allocated now, because the line just made has used
  // part of the budget.
  LeaveFree(255 + 4128);
  EXPECT_EQ(Make(300), nullptr) << "an oversized request is measured as 255";
}

TEST_F(RecordsTest, DestxtdesGivesBackEverything) {
  size_t before = MemAllocated();
  Plinedesc p = EditMaktxtdes(100);
  // The resize swaps a 112-byte buffer for one of 208, so the final balance holds only if the
  // destroy uncharges the current size and not the first one.
  ASSERT_TRUE(EditSizeline(p, 200));
  EditDestxtdes(p);
  EXPECT_EQ(MemAllocated(), before);
}

TEST_F(RecordsTest, SizelineSteps) {
  // A buffer is kept while n lies from BuffLen - 15 to BuffLen. From 31, 16 stays but 15 shrinks
  // to 15 columns; from 255, 239 gives 240 bytes and so 239 columns. A request of 256 is capped at
  // 255 columns, and -3 counts as 0.
  struct Case { int from, n, buffLen; } cases[] = {
      {15, 20, 31}, {31, 10, 15}, {31, 16, 31}, {31, 31, 31}, {31, 15, 15}, {31, 32, 47},
      {255, 256, 255}, {255, 240, 255}, {255, 239, 239}, {15, -3, 15}};
  for (auto c : cases) {
    Plinedesc p = Make(c.from);
    ASSERT_EQ(p->BuffLen, c.from);
    EXPECT_TRUE(EditSizeline(p, c.n)) << c.from << " to " << c.n;
    EXPECT_EQ(p->BuffLen, c.buffLen) << c.from << " to " << c.n;
  }
}

TEST_F(RecordsTest, SizelineKeepsTheTextAndMakesTheEndHard) {
  Plinedesc p = MakeText("soft line");
  p->Txt[0] = 0;
  ASSERT_TRUE(EditSizeline(p, 15));
  EXPECT_EQ(p->Txt[0], 0) << "an unchanged buffer keeps its mark";
  // Growing to 48 bytes builds a new buffer whose mark is a blank, and the copy starts at column
  // 1, so the old 0 mark is not carried over.
  ASSERT_TRUE(EditSizeline(p, 40));
  EXPECT_EQ(p->BuffLen, 47);
  EXPECT_EQ(p->Txt[0], ' ');
  EXPECT_EQ(Columns(p), "soft line" + std::string(38, ' '));
  ASSERT_TRUE(EditSizeline(p, 3));
  EXPECT_EQ(Columns(p), "soft line      ") << "a shrink keeps the first 15 columns";
}

TEST_F(RecordsTest, SizelineShortOfMemoryLeavesTheLineAsItWas) {
  Plinedesc p = MakeText("keep me");
  p->Txt[0] = 0;
  Ptextline old = p->Txt;
  // Asking for 40 needs a 48-byte buffer plus 4096 in reserve. Unlike a new line, exactly that
  // much is enough. The old buffer does not count towards it, since it is released after the new
  // one exists.
  LeaveFree(48 + 4095);
  EXPECT_FALSE(EditSizeline(p, 40));
  EXPECT_EQ(p->Txt, old);
  EXPECT_EQ(p->BuffLen, 15);
  EXPECT_EQ(p->Txt[0], 0);
  EXPECT_EQ(Columns(p), "keep me        ");
  LeaveFree(48 + 4096);
  EXPECT_TRUE(EditSizeline(p, 40));
  EXPECT_FALSE(EditSizeline(nullptr, 10));
}

TEST_F(RecordsTest, TextLennFindsFirstAndLastNonBlank) {
  struct Case { const char* text; int len, first, last, result; } cases[] = {
      {"  ab           ", 15, 3, 4, 2},
      {"               ", 15, 0, 0, 0},
      {"x              ", 15, 1, 1, 1},
      {"  \t            ", 15, 3, 3, 1},   // tabs are text
      {"  a b   c      ", 6, 3, 5, 3},    // only columns 1..len are looked at
      {"a             z", 15, 1, 15, 15},
  };
  for (auto c : cases) {
    ASSERT_EQ(std::strlen(c.text), 15u);
    uint8_t buf[16];
    buf[0] = 0;
    std::memcpy(buf + 1, c.text, 15);
    // Starting at -1 shows that a blank line really sets both results to 0.
    int first = -1, last = -1;
    EXPECT_EQ(TextLenn(buf, c.len, first, last), c.result) << c.text;
    EXPECT_EQ(first, c.first) << c.text;
    EXPECT_EQ(last, c.last) << c.text;
  }
}

TEST_F(RecordsTest, StreamNumbersWrapAt32767) {
  EXPECT_EQ(EditNewstream(), 0);
  EXPECT_EQ(EditNewstream(), 1);
  // The counter is taken modulo 32767, so 32766 is the highest number given out and 0 follows it.
  Nextstream = 32766;
  EXPECT_EQ(EditNewstream(), 32766);
  EXPECT_EQ(EditNewstream(), 0);
}

TEST_F(RecordsTest, HighAndLowBytes) {
  EXPECT_EQ(SetHiByte(0x1234, 0xAB), 0xAB34);
  EXPECT_EQ(SetLoByte(0x1234, 0xAB), 0x12AB);
}

TEST_F(RecordsTest, CrewindowMakesAWindowOverOneEmptyLine) {
  Logscrcols = 80;
  Insertdef = false;
  Wordwpdef = true;
  Autoindef = false;
  Nextstream = 7;
  EditMakeWindowPool();
  // Read before the call, because taking the descriptor off the pool clears its Fwdlink.
  Pwindesc spare = Winstack->Fwdlink;
  Pwindesc w = EditCrewindow(2, 24, "NONAME", 3, 5);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Winstack, spare);
  EXPECT_EQ(w->Fwdlink, nullptr);
  EXPECT_EQ(w->Backlink, nullptr);
  EXPECT_EQ(w->Filename, "NONAME");
  EXPECT_EQ(w->Insertflag, Insert);
  EXPECT_TRUE(w->WW);
  EXPECT_FALSE(w->AI);
  EXPECT_EQ(w->Firstlineno, 2);
  EXPECT_EQ(w->Lastlineno, 25);
  EXPECT_EQ(w->Lmargin, 1);
  EXPECT_EQ(w->Rmargin, 80);
  EXPECT_EQ(w->Lineno, 3);
  EXPECT_EQ(w->Colno, 5);
  EXPECT_EQ(w->Clineno, 0);
  EXPECT_EQ(w->Leftedge, 1);
  EXPECT_EQ(w->Stream, 7);
  ASSERT_NE(w->Curline, nullptr);
  EXPECT_EQ(w->Topline, w->Curline);
  EXPECT_EQ(w->Curline->BuffLen, 31);
  EXPECT_EQ(w->Curline->Fwdlink, nullptr);
  EXPECT_EQ(w->Curline->Backlink, nullptr);
  // The window was never linked into the ring, so the test frees the line and the descriptor
  // itself. Topline is the same line and must not be listed a second time.
  made.push_back(w->Curline);
  delete w;
}

TEST_F(RecordsTest, CrewindowTakesTheModeFromTheDefaultsByteAndCutsTheName) {
  EditMakeWindowPool();
  // True is stored as byte 1, which reads as Typeover.
  Insertdef = true;  // the start-up code corrects this to Insert afterwards
  Pwindesc w = EditCrewindow(2, 10, std::string(90, 'n'), 1, 1);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->Insertflag, Typeover);
  EXPECT_EQ(w->Filename, std::string(80, 'n'));
  made.push_back(w->Curline);
  delete w;
}

TEST_F(RecordsTest, CrewindowFailsWithoutADescriptorOrMemory) {
  EXPECT_EQ(EditCrewindow(2, 24, "NONAME", 1, 1), nullptr) << "no pool yet";
  EditMakeWindowPool();
  Pwindesc top = Winstack;
  // The pool has a descriptor, but the window's first line of 16 is refused at this limit.
  LeaveFree(16 + 4128);
  EXPECT_EQ(EditCrewindow(2, 24, "NONAME", 1, 1), nullptr);
  EXPECT_EQ(Winstack, top) << "the descriptor goes back on the pool";
  // The number is drawn after the line has been made, so a failure leaves the counter alone.
  EXPECT_EQ(Nextstream, 0) << "no stream number is used up";
}

TEST_F(RecordsTest, ResetFreesTheRingTheirTextsThePoolAndTheUndoList) {
  size_t before = MemAllocated();
  EditMakeWindowPool();
  Pwindesc a = EditCrewindow(2, 12, "A", 1, 1);
  Pwindesc b = EditCrewindow(14, 12, "B", 1, 1);
  ASSERT_TRUE(a && b);
  // b shows a's text, as a second window on the same file would.
  EditDestxtdes(b->Curline);
  // The shared stream number goes with the shared lines: both windows now reach the same two
  // records, which the reset must uncharge once for the total to match.
  b->Stream = a->Stream;
  Plinedesc second = EditMaktxtdes(40);
  second->Backlink = a->Curline;
  a->Curline->Fwdlink = second;
  b->Topline = a->Topline;
  b->Curline = second;
  // In a ring of two, each window is both the next and the previous one of the other.
  a->Fwdlink = a->Backlink = b;
  b->Fwdlink = b->Backlink = a;
  Window1 = Curwin = a;
  Undostack = Undoend = EditMaktxtdes(10);
  Undocount = 1;
  Undolimit = 20;
  // These point into the text about to be freed, so they must be cleared along with it.
  Marker[3] = second;
  beginlineno = second;
  Blockhide = false;
  EditChangeFlag = true;
  pagenumber = 9;
  Nextstream = 5;
  ResetTextstore();
  EXPECT_EQ(MemAllocated(), before);
  EXPECT_EQ(Window1, nullptr);
  EXPECT_EQ(Curwin, nullptr);
  EXPECT_EQ(Winstack, nullptr);
  EXPECT_EQ(Undostack, nullptr);
  EXPECT_EQ(Undoend, nullptr);
  EXPECT_EQ(Undocount, 0);
  EXPECT_EQ(Undolimit, 0);
  EXPECT_EQ(Marker[3], nullptr);
  EXPECT_EQ(beginlineno, nullptr);
  EXPECT_TRUE(Blockhide);
  EXPECT_FALSE(EditChangeFlag);
  EXPECT_EQ(pagenumber, 1);
  EXPECT_EQ(Nextstream, 0);
}

}  // namespace
