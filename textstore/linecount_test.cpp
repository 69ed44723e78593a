// Counted texts: random linking, unlinking and page-break changes against a plain model of the
// text, two texts side by side, plain link writes, texts that were never counted, and the
// record's fields read as plain fields.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "screen/screen.h"
#include "settings/settings.h"
#include "textstore/linechunks.h"
#include "textstore/linecount.h"
#include "textstore/textstore.h"

namespace {
using Text = std::vector<Plinedesc>;

class LinecountTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetTextstore();
    ResetScreen();
    ResetSettings();
    MemSetLimit(MemDefaultLimit());
    EditMakeWindowPool();
    Window1 = Curwin = EditCrewindow(2, 24, "NONAME", 1, 1);
    Curwin->Fwdlink = Curwin->Backlink = Curwin;
  }
  void TearDown() override { ResetTextstore(); }

  static Plinedesc Line(bool pagebreak) {
    Plinedesc p = EditMaktxtdes(20);
    std::memcpy(p->Txt + 1, pagebreak ? "\f" : "text", pagebreak ? 1 : 4);
    return p;
  }
  // A detached chain of n lines, every `breakEvery`-th a page break (0: none).
  static std::pair<Plinedesc, Plinedesc> Chain(size_t n, Text& into, std::mt19937* rng = nullptr) {
    Plinedesc first = nullptr, last = nullptr;
    for (size_t i = 0; i < n; ++i) {
      Plinedesc p = Line(rng && (*rng)() % 16 == 0);
      if (last) {
        last->Fwdlink = p;
        p->Backlink = last;
      } else {
        first = p;
      }
      last = p;
      into.push_back(p);
    }
    return {first, last};
  }
  // Replaces the window's text by a counted one of n lines.
  Text NewText(size_t n, std::mt19937* rng = nullptr) {
    EditDestxtdes(Curwin->Curline);
    Text t;
    Plinedesc first = Chain(n, t, rng).first;
    EditNewText(first);
    Curwin->Topline = Curwin->Curline = first;
    return t;
  }
  // The page and line in the page of t[i], as the status line's recount walks them.
  static std::pair<int64_t, int64_t> ModelPage(const Text& t, size_t i) {
    auto ff = [&t](size_t k) { return t[k]->Txt[1] == 12; };
    size_t l = i;
    int64_t line = 1;
    while (l > 0 && !ff(l - 1)) --l, ++line;
    if (l > 0) --l;
    int64_t page = 1;
    for (; l > 0; --l)
      if (ff(l)) ++page;
    return {page, line};
  }
  // The kept counts against the walk, and the queries against the model at a few places.
  static void Agree(const Text& t, std::mt19937& rng, const std::string& what) {
    Curwin->Topline = Curwin->Curline = t[rng() % t.size()];
    ASSERT_EQ(EditCheckCounts(), "") << what;
    ASSERT_EQ(EditLineCount(t[0]), int64_t(t.size())) << what;
    ASSERT_EQ(EditFirstLine(t[t.size() / 2]), t.front()) << what;
    ASSERT_EQ(EditLastLine(t[t.size() / 2]), t.back()) << what;
    for (int k = 0; k < 4; ++k) {
      size_t i = rng() % t.size();
      ASSERT_EQ(EditLineNumber(t[i]), int64_t(i + 1)) << what;
      ASSERT_EQ(EditLineAt(t.back(), int64_t(i + 1)), t[i]) << what;
      int64_t page, line;
      EditPageOf(t[i], page, line);
      ASSERT_EQ(std::make_pair(page, line), ModelPage(t, i)) << what << ", line " << i + 1;
    }
    ASSERT_EQ(EditLineAt(t[0], int64_t(t.size()) + 5), t.back()) << what;
  }
};

// Every primitive at random places of a text that spans many chunks: single lines and runs of
// lines in and out, before the first line, at the end, page breaks coming and going.
TEST_F(LinecountTest, RandomEditsKeepTheCountsOfAModelText) {
  std::mt19937 rng(11);
  Text t = NewText(1000, &rng);
  Agree(t, rng, "the new text");
  for (int step = 0; step < 2500; ++step) {
    size_t at = rng() % t.size();
    std::string what;
    switch (rng() % 8) {
      case 0: {  // one line after a line
        what = "a line after line " + std::to_string(at + 1);
        Text one;
        auto [f, l] = Chain(1, one, &rng);
        EditLinkLines(t[at], f, l);
        t.insert(t.begin() + long(at) + 1, f);
        break;
      }
      case 1: {  // a run of lines after a line, or before one
        size_t n = 1 + rng() % 400;
        bool before = rng() % 3 == 0;
        what = std::to_string(n) + " lines " + (before ? "before" : "after") + " line " + std::to_string(at + 1);
        Text run;
        auto [f, l] = Chain(n, run, &rng);
        if (before) EditLinkLinesBefore(t[at], f, l);
        else EditLinkLines(t[at], f, l);
        t.insert(t.begin() + long(at) + (before ? 0 : 1), run.begin(), run.end());
        break;
      }
      case 2:
      case 3: {  // one line out, or a run of lines; freed
        size_t n = rng() % 2 ? 1 : 1 + rng() % 300;
        n = std::min(n, t.size() - at);
        if (n >= t.size()) n = t.size() - 1;
        if (n == 0) continue;
        what = std::to_string(n) + " lines out from line " + std::to_string(at + 1);
        EditUnlinkLines(t[at], t[at + n - 1]);
        for (size_t k = at; k < at + n; ++k) {
          t[k]->Fwdlink = t[k]->Backlink = nullptr;
          EditDestxtdes(t[k]);
        }
        t.erase(t.begin() + long(at), t.begin() + long(at + n));
        break;
      }
      case 4: {  // lines taken out one after another, as a block delete does
        size_t n = std::min<size_t>(1 + rng() % 150, t.size() - 1 - at);
        if (n == 0) continue;
        what = std::to_string(n) + " lines out one by one after line " + std::to_string(at + 1);
        for (size_t k = 0; k < n; ++k) {
          Plinedesc p = t[at + 1];
          EditUnlinkLines(p, p);
          p->Fwdlink = p->Backlink = nullptr;
          EditDestxtdes(p);
          t.erase(t.begin() + long(at) + 1);
        }
        break;
      }
      case 5: {  // lines added one after another, as the file reader does
        size_t n = 1 + rng() % 300;
        what = std::to_string(n) + " lines read in after line " + std::to_string(at + 1);
        Plinedesc p = t[at];
        for (size_t k = 0; k < n; ++k) {
          Plinedesc q = Line(rng() % 16 == 0);
          EditLinkLines(p, q, q);
          t.insert(t.begin() + long(at + k) + 1, q);
          p = q;
        }
        break;
      }
      default: {  // a page break typed into column 1 or taken out of it
        what = "column 1 of line " + std::to_string(at + 1);
        Plinedesc p = t[at];
        p->Txt[1] = p->Txt[1] == 12 ? 'x' : 12;
        EditColumn1Changed(p);
        break;
      }
    }
    Agree(t, rng, "step " + std::to_string(step) + ", " + what);
  }
  EXPECT_EQ(TextRecounts, 0);
  EXPECT_GT(ChunksInUse(), 8u) << "the text spans many chunks";
}

// A run of lines moves from one text to another, as a block move between windows does.
TEST_F(LinecountTest, TwoTextsKeepTheirOwnCounts) {
  std::mt19937 rng(5);
  Text a = NewText(700, &rng);
  Pwindesc other = EditCrewindow(14, 12, "NONAME", 1, 1);
  Window1->Fwdlink = Window1->Backlink = other;
  other->Fwdlink = other->Backlink = Window1;
  Text b{other->Curline};
  EXPECT_FALSE(EditSameText(a[3], b[0]));
  EXPECT_TRUE(EditSameText(a[3], a[650]));
  EditUnlinkLines(a[100], a[399]);
  a[100]->Backlink = nullptr;
  a[399]->Fwdlink = nullptr;
  EditLinkLines(b[0], a[100], a[399]);
  b.insert(b.end(), a.begin() + 100, a.begin() + 400);
  a.erase(a.begin() + 100, a.begin() + 400);
  EXPECT_TRUE(EditSameText(b[0], b[200]));
  EXPECT_FALSE(EditSameText(a[100], b[200]));
  other->Topline = other->Curline = b[150];
  Agree(a, rng, "the text left");
  Curwin = other;
  Agree(b, rng, "the text that took the lines");
  EXPECT_EQ(TextRecounts, 0);
}

// A link written as a plain field is noticed: the next count walks the texts once, and is right.
TEST_F(LinecountTest, APlainLinkWriteIsCountedAgainAtTheNextQuestion) {
  Text t = NewText(300);
  Plinedesc q = Line(true);
  q->Backlink = t[9];
  q->Fwdlink = t[10];
  t[9]->Fwdlink = q;
  t[10]->Backlink = q;
  t.insert(t.begin() + 10, q);
  EXPECT_EQ(TextRecounts, 0);
  EXPECT_EQ(EditLineNumber(t[200]), 201);
  EXPECT_EQ(TextRecounts, 1);
  std::mt19937 rng(1);
  Agree(t, rng, "after the recount");
  EXPECT_EQ(TextRecounts, 1);
}

// A text built by plain writes only, never made a counted text, is walked as before.
TEST_F(LinecountTest, ATextThatWasNeverCountedIsWalked) {
  Text t;
  Plinedesc first = Chain(50, t).first;
  t[20]->Txt[1] = 12;
  EXPECT_EQ(EditLineNumber(t[30]), 31);
  EXPECT_EQ(EditLineCount(t[3]), 50);
  EXPECT_EQ(EditFirstLine(t[30]), first);
  EXPECT_EQ(EditLastLine(t[3]), t[49]);
  EXPECT_EQ(EditLineAt(t[49], 7), t[6]);
  EXPECT_TRUE(EditSameText(t[1], t[40]));
  EXPECT_FALSE(EditSameText(t[1], Curwin->Curline));
  int64_t page, line;
  EditPageOf(t[30], page, line);
  EXPECT_EQ(page, 2);
  EXPECT_EQ(line, 10);
  EXPECT_EQ(TextRecounts, 0);
  for (Plinedesc p : t) EditDestxtdes(p);
}

// Freed from its first line on, as a text is when it is abandoned: every chunk goes with it and
// nothing is counted again.
TEST_F(LinecountTest, ATextFreedFromItsFirstLineLeavesNoChunks) {
  Text t = NewText(2000);
  size_t before = ChunksInUse();
  EXPECT_GE(before, 2000 / MaxChunkLines);
  Plinedesc keep = EditMaktxtdes(16);
  for (Plinedesc p = t[0]; p;) {
    Plinedesc next = p->Fwdlink;
    EditDestxtdes(p);
    p = next;
  }
  EXPECT_EQ(ChunksInUse(), 0u);
  EditNewText(keep);
  Curwin->Topline = Curwin->Curline = keep;
  EXPECT_EQ(EditCheckCounts(), "");
  EXPECT_EQ(TextRecounts, 0);
}

// The fields read, compare and copy as the plain fields they stand for.
TEST_F(LinecountTest, TheRecordsFieldsBehaveAsPlainFields) {
  Text t = NewText(3);
  Plinedesc a = t[0], b = t[1];
  auto next = a->Fwdlink;  // a copy is a snapshot of the value
  EXPECT_EQ(next, b);
  EXPECT_TRUE(a->Backlink == nullptr);
  EXPECT_FALSE(a->Backlink);
  EXPECT_TRUE(b->Backlink);
  Plinedesc up = a->Backlink ? a->Backlink : nullptr;
  EXPECT_EQ(up, nullptr);
  Plinedesc either = b->Fwdlink ? b->Fwdlink : b->Backlink;
  EXPECT_EQ(either, t[2]);
  EXPECT_EQ(a->Fwdlink->Fwdlink, t[2]);
  std::vector<Plinedesc> v{a->Fwdlink, b->Fwdlink, b->Backlink};
  EXPECT_EQ(v, (std::vector<Plinedesc>{b, t[2], a}));
  ASSERT_TRUE(EditSizeline(b, 200));
  std::memcpy(b->Txt + 1, "long", 4);
  std::swap(a->Txt, b->Txt);
  EXPECT_EQ(a->BuffLen, 207);
  EXPECT_EQ(b->BuffLen, 31);
  EXPECT_EQ(std::memcmp(a->Txt + 1, "long", 4), 0);
  EXPECT_EQ(next, b) << "the snapshot keeps its value";
  a->begincol = 3;
  uint8_t& end = a->endcol;
  end = 9;
  EXPECT_EQ(a->endcol, 9);
  EXPECT_EQ(a->Fwdlink, b) << "the block columns leave the links alone";
}

}  // namespace
