// The slab pool under line records and buffers: reuse, every slot size, the budget at its end,
// and the reset.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "platform/platform.h"
#include "screen/screen.h"
#include "settings/settings.h"
#include "textstore/textstore.h"

namespace {

class LinepoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetTextstore();
    ResetScreen();
    ResetSettings();
    MemSetLimit(MemDefaultLimit());
    base = MemAllocated();
  }
  void TearDown() override {
    FreeAll();
    ResetTextstore();
    MemSetLimit(MemDefaultLimit());
  }
  Plinedesc Make(int n) {
    Plinedesc p = EditMaktxtdes(n);
    if (p) made.push_back(p);
    return p;
  }
  void FreeAll() {
    for (Plinedesc p : made) EditDestxtdes(p);
    made.clear();
  }
  static size_t Slabs() {
    size_t n = 0;
    for (const LinepoolSize& c : Linepool) n += c.slabs.size();
    return n;
  }
  // Every column and the end mark of line i hold a byte that names the line.
  static void Stamp(Plinedesc p, size_t i) { std::memset(p->Txt, int(i * 7 + 1) & 0xFF, p->BuffLen + 1); }
  static bool Stamped(Plinedesc p, size_t i) {
    for (int c = 0; c <= p->BuffLen; ++c)
      if (p->Txt[c] != uint8_t((i * 7 + 1) & 0xFF)) return false;
    return true;
  }

  size_t base = 0;
  std::vector<Plinedesc> made;
};

// Enough lines of one size to fill more than two slabs of its buffers and of the records.
constexpr size_t Many = 3 * LinepoolSlabBytes / 16;

TEST_F(LinepoolTest, EverySlotSizeHoldsItsObjectsApartAndGivesItsSlabsBack) {
  for (int buffLen = 15; buffLen <= 255; buffLen += 16) {
    size_t count = std::max(Many * 16 / size_t(buffLen + 1), 3 * LinepoolSlabBytes / 32);
    for (size_t i = 0; i < count; ++i) {
      Plinedesc p = Make(buffLen);
      ASSERT_EQ(p->BuffLen, buffLen);
      Stamp(p, i);
    }
    EXPECT_GE(MemAllocated() - base, count * (sizeof(Linedesc) + buffLen + 1))
        << "the budget counts at least what the lines use";
    EXPECT_LE(MemAllocated() - base, count * (sizeof(Linedesc) + buffLen + 1) + 4 * LinepoolSlabBytes)
        << buffLen;
    if (LinepoolSlabs) {
      EXPECT_GT(Slabs(), 0u) << buffLen;
    }
    // Every other line freed and made again: the new ones take the freed slots (the first
    // lines of a size, allocated alone, go back to the budget).
    size_t allocated = MemAllocated(), slabs = Slabs();
    for (size_t i = 0; i < count; i += 2) {
      EditDestxtdes(made[i]);
      made[i] = EditMaktxtdes(buffLen);
      Stamp(made[i], i);
    }
    EXPECT_LE(MemAllocated(), allocated) << buffLen;
    EXPECT_EQ(Slabs(), slabs) << buffLen;
    for (size_t i = 0; i < count; ++i) ASSERT_TRUE(Stamped(made[i], i)) << buffLen << " line " << i;
    FreeAll();
    EXPECT_EQ(MemAllocated(), base) << buffLen;
    EXPECT_EQ(Slabs(), 0u) << buffLen;
  }
}

TEST_F(LinepoolTest, AFreedLineIsMadeAgainInItsOwnSlots) {
  if (!LinepoolSlabs) GTEST_SKIP() << "every object is allocated alone";
  for (size_t i = 0; i < Many; ++i) Make(40);
  Plinedesc p = made[Many / 2];
  Plinedesc record = p;
  Ptextline buffer = p->Txt;
  size_t allocated = MemAllocated();
  EditDestxtdes(p);
  EXPECT_EQ(MemAllocated(), allocated) << "the slots stay in their slabs";
  Plinedesc q = EditMaktxtdes(40);
  EXPECT_EQ(q, record);
  EXPECT_EQ(q->Txt, buffer);
  EXPECT_EQ(q->Txt[0], ' ');
  EXPECT_EQ(std::string(reinterpret_cast<char*>(q->Txt + 1), q->BuffLen), std::string(47, ' '))
      << "a reused buffer is blank, not the old line's text";
  made[Many / 2] = q;
  EXPECT_EQ(MemAllocated(), allocated);
}

// Resizing moves a buffer between slot sizes and keeps its text.
TEST_F(LinepoolTest, ResizingWalksEverySizeAndKeepsTheText) {
  for (size_t i = 0; i < Many; ++i) Make(0);
  Plinedesc p = made[Many / 3];
  std::memcpy(p->Txt + 1, "keep", 4);
  for (int n = 16; n <= 255; n += 16) {
    ASSERT_TRUE(EditSizeline(p, n));
    ASSERT_EQ(p->BuffLen, n + 15);
    EXPECT_EQ(std::memcmp(p->Txt + 1, "keep", 4), 0) << n;
  }
  for (int n = 239; n >= 0; n -= 16) ASSERT_TRUE(EditSizeline(p, n - 15 > 4 ? n - 15 : 4));
  EXPECT_EQ(p->BuffLen, 15);
  EXPECT_EQ(std::memcmp(p->Txt + 1, "keep", 4), 0);
  FreeAll();
  EXPECT_EQ(MemAllocated(), base);
}

// Lines made until the budget refuses: the pool never takes the reserve, and the refusal
// changes nothing.
TEST_F(LinepoolTest, TheBudgetEndsWithTheReserveKeptAndNothingTakenByTheRefusal) {
  std::mt19937 rng(7);
  MemSetLimit(base + (size_t(3) << 20));
  for (;;) {
    int n = int(rng() % 256);
    size_t allocated = MemAllocated();
    std::vector<size_t> slabs;
    for (const LinepoolSize& c : Linepool) slabs.push_back(c.slabs.size());
    Plinedesc p = Make(n);
    if (!p) {
      EXPECT_EQ(MemAllocated(), allocated);
      for (int i = 0; i < LinepoolSizes; ++i) EXPECT_EQ(Linepool[i].slabs.size(), slabs[i]) << i;
      break;
    }
    ASSERT_GE(MemMaxAvail(), size_t(4096)) << "after " << made.size() << " lines";
  }
  EXPECT_GT(made.size(), size_t(15000));
  // Growing a line at the end of the budget: refused or within the reserve, never beyond.
  for (Plinedesc p : made) {
    size_t allocated = MemAllocated();
    int len = p->BuffLen;
    if (!EditSizeline(p, 255)) {
      EXPECT_EQ(MemAllocated(), allocated);
      EXPECT_EQ(p->BuffLen, len);
      break;
    }
    ASSERT_GE(MemMaxAvail(), size_t(4096) - 256);
  }
}

// With too little budget for a slab, a line the reserve allows is still made, alone and at
// its own size: a slab never turns a line the reserve allows into a refusal.
TEST_F(LinepoolTest, ANewLineWithoutRoomForASlabIsMadeAlone) {
  if (!LinepoolSlabs) GTEST_SKIP() << "every object is allocated alone";
  // Records and 32-byte buffers share one slot size: fill its slabs to the last slot.
  while (Linepool[1].slabs.empty() || Linepool[1].partial) Make(16);
  size_t slabs = Slabs();
  MemSetLimit(MemAllocated() + LinepoolSlabBytes);
  size_t allocated = MemAllocated();
  Plinedesc p = Make(16);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(MemAllocated(), allocated + sizeof(Linedesc) + 32);
  EXPECT_EQ(Slabs(), slabs);
  EditDestxtdes(p);
  made.pop_back();
  EXPECT_EQ(MemAllocated(), allocated);
}

TEST_F(LinepoolTest, ResetGivesBackTheTextsTheUndoListAndEverySlab) {
  EditMakeWindowPool();
  Pwindesc w = EditCrewindow(2, 24, "NONAME", 1, 1);
  ASSERT_NE(w, nullptr);
  Window1 = Curwin = w->Fwdlink = w->Backlink = w;
  Plinedesc last = w->Topline;
  for (size_t i = 0; i < Many; ++i) {
    Plinedesc p = EditMaktxtdes(int(i % 256));
    p->Backlink = last;
    p->Fwdlink = nullptr;
    last->Fwdlink = p;
    last = p;
  }
  for (size_t i = 0; i < 300; ++i) {
    Plinedesc p = EditMaktxtdes(20);
    p->Backlink = nullptr;
    p->Fwdlink = Undostack;
    if (Undostack) Undostack->Backlink = p;
    else Undoend = p;
    Undostack = p;
    ++Undocount;
  }
  if (LinepoolSlabs) {
    EXPECT_GT(Slabs(), 0u);
  }
  ResetTextstore();
  EXPECT_EQ(MemAllocated(), base);
  EXPECT_TRUE(LinepoolRegions.empty()) << "the pages go back to the system";
  for (const LinepoolSize& c : Linepool) {
    EXPECT_TRUE(c.slabs.empty());
    EXPECT_EQ(c.partial, nullptr);
    EXPECT_EQ(c.live, 0u);
    EXPECT_EQ(c.loose, 0u);
  }
}

}  // namespace
