// The pools under line records and buffers: the packed record, reuse of freed slots, every
// size class, the budget at its end, and the reset.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "commandloop/testkit/harness.h"
#include "files/files.h"
#include "files/testkit/filefixture.h"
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
    size_t n = LinepoolRecords.presentSlabs;
    for (const LinepoolClass& c : LinepoolBuffers) n += c.presentSlabs;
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

// More lines of one size than two slabs hold.
constexpr size_t Many = 3 * LinepoolSlabSlots;

// The packed fields never reach into each other, at their largest values and at zero.
TEST_F(LinepoolTest, EveryPackedFieldKeepsItsOwnBits) {
  using namespace linerec;
  struct Field {
    const char* name;
    void (*set)(Linedesc&, bool full);
    bool (*holds)(const Linedesc&, bool full);
  };
  const Field fields[] = {
      {"Fwdlink", [](Linedesc& r, bool f) { SetLinkIn(r.fieldBits, FwdAt, f ? SlotMask : 0); },
       [](const Linedesc& r, bool f) { return LinkIn(r.fieldBits, FwdAt) == (f ? SlotMask : 0); }},
      {"Backlink", [](Linedesc& r, bool f) { SetLinkIn(r.fieldBits, BackAt, f ? SlotMask - 1 : 0); },
       [](const Linedesc& r, bool f) { return LinkIn(r.fieldBits, BackAt) == (f ? SlotMask - 1 : 0); }},
      {"Txt", [](Linedesc& r, bool f) { SetTxtIn(r.fieldBits, f ? 15 : 0, f ? SlotMask : 0); },
       [](const Linedesc& r, bool f) {
         return ClassIn(r.fieldBits) == (f ? 15u : 0u) && TxtIn(r.fieldBits) == (f ? SlotMask : 0);
       }},
      {"flags", [](Linedesc& r, bool f) {
         for (uint32_t bit : {LinkedBit, HeadBit, PagebreakBit}) SetFlagIn(r.fieldBits, bit, f);
       },
       [](const Linedesc& r, bool f) {
         for (uint32_t bit : {LinkedBit, HeadBit, PagebreakBit})
           if (FlagIn(r.fieldBits, bit) != f) return false;
         return true;
       }},
      {"begincol", [](Linedesc& r, bool f) { r.begincol = f ? 255 : 0; },
       [](const Linedesc& r, bool f) { return r.begincol == (f ? 255 : 0); }},
      {"endcol", [](Linedesc& r, bool f) { r.endcol = f ? 254 : 0; },
       [](const Linedesc& r, bool f) { return r.endcol == (f ? 254 : 0); }},
  };
  alignas(8) uint8_t store[sizeof(Linedesc)] = {};
  auto& rec = *reinterpret_cast<Linedesc*>(store);
  for (bool full : {true, false}) {
    for (const Field& f : fields) f.set(rec, full);
    for (const Field& changed : fields) {
      changed.set(rec, !full);
      for (const Field& f : fields)
        EXPECT_EQ(f.holds(rec, &f == &changed ? !full : full), true)
            << f.name << " after setting " << changed.name << (full ? " empty" : " full");
      changed.set(rec, full);
    }
  }
  EXPECT_EQ(rec.BuffLen, 15) << "class 0 of the last round: 16 bytes";
}

TEST_F(LinepoolTest, EverySizeHoldsItsObjectsApartChargesThemExactlyAndGivesItsSlabsBack) {
  for (int buffLen = 15; buffLen <= 255; buffLen += 16) {
    size_t count = Many;
    for (size_t i = 0; i < count; ++i) {
      Plinedesc p = Make(buffLen);
      ASSERT_EQ(p->BuffLen, buffLen);
      Stamp(p, i);
    }
    EXPECT_EQ(MemAllocated() - base, count * (sizeof(Linedesc) + buffLen + 1))
        << "the budget counts what the lines take, no more";
    // Every other line freed and made again: the new ones take the freed slots.
    size_t slabs = Slabs();
    for (size_t i = 0; i < count; i += 2) {
      EditDestxtdes(made[i]);
      made[i] = EditMaktxtdes(buffLen);
      Stamp(made[i], i);
    }
    EXPECT_EQ(Slabs(), slabs) << buffLen;
    for (size_t i = 0; i < count; ++i) ASSERT_TRUE(Stamped(made[i], i)) << buffLen << " line " << i;
    FreeAll();
    EXPECT_EQ(MemAllocated(), base) << buffLen;
    EXPECT_LE(Slabs(), 2u) << buffLen << ": no more than a spare slab each of records and buffers";
    ResetLinepool();
    EXPECT_EQ(Slabs(), 0u) << buffLen;
  }
}

// A line made and freed over and over takes its slots again from the same slab, which stays.
TEST_F(LinepoolTest, ALineMadeAndFreedOverAndOverKeepsItsSlab) {
  Plinedesc p = Make(20);
  uint8_t* record = reinterpret_cast<uint8_t*>(p);
  Ptextline buffer = p->Txt;
  for (int i = 0; i < 100; ++i) {
    EditDestxtdes(p);
    p = EditMaktxtdes(20);
    ASSERT_EQ(reinterpret_cast<uint8_t*>(p), record);
    ASSERT_EQ(p->Txt, buffer);
  }
  made[0] = p;
  EXPECT_EQ(Slabs(), 2u);
}

TEST_F(LinepoolTest, AFreedLineIsMadeAgainInItsOwnSlots) {
  for (size_t i = 0; i < Many; ++i) Make(40);
  Plinedesc p = made[Many / 2];
  Plinedesc record = p;
  Ptextline buffer = p->Txt;
  std::memset(p->Txt + 1, 'x', size_t(p->BuffLen));
  EditDestxtdes(p);
  Plinedesc q = EditMaktxtdes(40);
  EXPECT_EQ(q, record);
  EXPECT_EQ(q->Txt, buffer);
  EXPECT_EQ(q->Fwdlink, nullptr);
  EXPECT_EQ(q->Backlink, nullptr);
  EXPECT_EQ(q->Txt[0], ' ');
  EXPECT_EQ(std::string(reinterpret_cast<char*>(q->Txt + 1), q->BuffLen), std::string(47, ' '))
      << "a reused buffer is blank, not the old line's text";
  made[Many / 2] = q;
}

// Resizing moves a buffer between size classes and keeps its text.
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
    size_t allocated = MemAllocated(), slabs = Slabs();
    Plinedesc p = Make(n);
    if (!p) {
      EXPECT_EQ(MemAllocated(), allocated);
      EXPECT_EQ(Slabs(), slabs);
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

TEST_F(LinepoolTest, ResetGivesBackTheTextsTheUndoListAndEverySlab) {
  EditMakeWindowPool();
  Pwindesc w = EditCrewindow(2, 24, "NONAME", 1, 1);
  ASSERT_NE(w, nullptr);
  Window1 = Curwin = w->Fwdlink = w->Backlink = w;
  Plinedesc last = w->Topline;
  for (size_t i = 0; i < Many; ++i) {
    Plinedesc p = EditMaktxtdes(int(i % 256));
    EditLinkLines(last, p, p);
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
  EXPECT_GT(Slabs(), 0u);
  ResetTextstore();
  EXPECT_EQ(MemAllocated(), base);
  EXPECT_EQ(Slabs(), 0u) << "the pages go back to the system";
  EXPECT_EQ(LinepoolRecords.live, 0u);
  for (const LinepoolClass& c : LinepoolBuffers) {
    EXPECT_TRUE(c.slabs.empty());
    EXPECT_EQ(c.live, 0u);
  }
}

// Reading a file, the arenas take huge pages only for 2 MB stretches the text fills: none for a
// short file, and never one past what the text uses (the resident memory stays the text's).
TEST(LinepoolReading, TakesHugePagesOnlyForWhatTheTextFills) {
  ScratchDir dir;
  std::string big, small;
  for (int i = 0; i < 400000; ++i) big += "line " + std::to_string(i) + "\n";
  for (int i = 0; i < 100; ++i) small += "line " + std::to_string(i) + "\n";
  WriteBytes(dir / "big", big);
  WriteBytes(dir / "small", small);
  for (bool large : {false, true}) {
    StartEditor({.args = {}, .memory = size_t(1) << 30, .startKeys = {}});
    EditFileRead(dir / (large ? "big" : "small"));
    const LinepoolClass* classes[LinepoolSizes + 1] = {&LinepoolRecords};
    for (int k = 0; k < LinepoolSizes; ++k) classes[k + 1] = &LinepoolBuffers[k];
    for (const LinepoolClass* c : classes) {
      EXPECT_LE(c->hugeEnd, c->reach) << "a huge page past the text's memory";
      if (!large) {
        EXPECT_EQ(c->hugeEnd, 0u) << "a huge page for a short text";
      }
    }
    if (large) {
      EXPECT_GT(LinepoolRecords.hugeEnd, 0u) << "the records of a 5 MB text fill a stretch";
      EXPECT_GT(LinepoolBuffers[0].hugeEnd, 0u) << "so do its buffers";
    }
  }
  ResetAllSubsystems();
}

}  // namespace
