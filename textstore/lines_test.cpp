// The line primitives on a real window: split, join, new lines, disposal, realignment and the
// page and line count.
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "commandloop/input.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "screen/screen.h"
#include "screen/status.h"
#include "settings/settings.h"
#include "textstore/textstore.h"

namespace {

// Runs each test on freshly reset state with one window and a scripted console. TearDown then
// checks the line counts, so every test also checks that the primitives it called kept the
// bookkeeping in step with the links.
class LinesTest : public ::testing::Test {
 protected:
  HeadlessConsole console;

  void SetUp() override {
    ResetTextstore();
    ResetScreen();
    ResetSettings();
    ResetInput();
    MemSetLimit(MemDefaultLimit());
    // Throwing here turns a wait for a key that no test scripted into a failed test instead of a
    // run that hangs.
    console.onStarved = [] { throw std::runtime_error("the editor waits for a key"); };
    PlatformSetConsole(&console);
    Physcrrows = 25;
    Logscrcols = 80;
    EditMakeWindowPool();
    Curwin = EditCrewindow(2, 24, "NONAME", 1, 1);
    // The windows form a ring, and the walks in lines.cpp go on until they are back at Window1. A
    // single window therefore links to itself.
    Curwin->Fwdlink = Curwin->Backlink = Curwin;
    Window1 = Curwin;
    Curwin->Insertflag = Insert;
    Curwin->AI = Curwin->WW = false;
    Undolimit = 20;
  }
  void TearDown() override {
    // Both checks come before the reset, while the text the test worked on is still linked.
    EXPECT_EQ(EditCheckCounts(), "") << "what the primitives left";
    EXPECT_EQ(TextRecounts, 0) << "no link was written outside the primitives";
    ResetTextstore();
    MemSetLimit(MemDefaultLimit());
    PlatformSetConsole(nullptr);
  }

  // The line comes back unlinked. Its text starts at Txt + 1 because byte 0 holds the line-end
  // mark rather than a column.
  static Plinedesc MakeLine(const std::string& s) {
    Plinedesc p = EditMaktxtdes(int(s.size()));
    std::memcpy(p->Txt + 1, s.data(), s.size());
    return p;
  }
  // Replaces the window's text; the cursor goes to the first line, column 1.
  static void Fill(const std::vector<std::string>& lines) {
    Plinedesc old = First();
    while (old) {
      // The next line is read first, since the record may not be used once it has been freed.
      Plinedesc next = old->Fwdlink;
      EditDestxtdes(old);
      old = next;
    }
    Plinedesc prev = nullptr, first = nullptr;
    for (const std::string& s : lines) {
      Plinedesc p = MakeLine(s);
      // Links may be written as plain fields here because these records belong to no text yet. The
      // same write on a record with its Linked bit set would mark the counts stale and fail the
      // recount check in TearDown. EditNewText takes the finished list over.
      p->Backlink = prev;
      if (prev) prev->Fwdlink = p;
      else first = p;
      prev = p;
    }
    EditNewText(first);
    Curwin->Topline = Curwin->Curline = first;
    Curwin->Lineno = Curwin->Colno = 1;
    Curwin->Clineno = 1;
  }
  // Starts from the window's cursor line, so Curline must be a line of the text. A command that
  // moves the cursor off a removed line keeps this working.
  static Plinedesc First() {
    Plinedesc p = Curwin->Curline;
    while (p && p->Backlink) p = p->Backlink;
    return p;
  }
  // i counts from 0. An i equal to the number of lines gives nullptr, and a larger one would
  // follow a null line.
  static Plinedesc Line(int i) {
    Plinedesc p = First();
    while (i-- > 0) p = p->Fwdlink;
    return p;
  }
  // The string ends at the last column that holds text, so the blanks that pad the buffer drop out
  // of comparisons while leading blanks stay.
  static std::string Str(Plinedesc p) {
    int first, last;
    TextLenn(p->Txt, p->BuffLen, first, last);
    return std::string(reinterpret_cast<char*>(p->Txt + 1), last);
  }
  // The text, line by line, and a check that the list is well linked.
  static std::vector<std::string> Text() {
    std::vector<std::string> out;
    for (Plinedesc p = First(); p; p = p->Fwdlink) {
      if (p->Fwdlink) {
        EXPECT_EQ(p->Fwdlink->Backlink, p);
      }
      out.push_back(Str(p));
    }
    return out;
  }
  // Cursor on line i (the top line stays), column col.
  static void Cursor(int i, int col) {
    // EditRealign derives Lineno from the distance to Topline. Clineno is not touched and keeps
    // the 1 that Fill gave it, whatever line the cursor is put on.
    Curwin->Curline = Line(i);
    Curwin->Colno = col;
    EditRealign();
  }
  // The limit is set relative to what is allocated now, so call this after Fill and just before
  // the step that is to run short.
  void LeaveFree(size_t bytes) { MemSetLimit(MemAllocated() + bytes); }
  // EditErrormsg waits for Escape; a test that expects a message scripts one.
  void ExpectMessage() { HeadlessType(console, "{Esc}"); }
  // The only scripted key is the Escape, so an empty script means that something waited for it.
  // Which message was shown is not checked.
  bool MessageShown() { return console.script.empty(); }
};

using Lines = std::vector<std::string>;

// ---- InsertRoom --------------------------------------------------------------------------

TEST_F(LinesTest, InsertRoomOpensColumnsInsideOrBeyondTheText) {
  Fill({"abcdef"});
  // The text ends at column 6, so "cdef" moves from column 3 to column 5 and the last used column
  // becomes 8. That still fits the 15-column buffer. Columns 3 and 4 keep their old bytes until
  // the caller fills them.
  ASSERT_TRUE(InsertRoom(First(), 3, 2));
  std::memcpy(First()->Txt + 3, "XY", 2);
  EXPECT_EQ(Str(First()), "abXYcdef");
  ASSERT_TRUE(InsertRoom(First(), 20, 3));
  EXPECT_GE(First()->BuffLen, 23);
  EXPECT_EQ(Str(First()), "abXYcdef") << "beyond the text only the buffer grows";
  // A roomy buffer, as a line cut short keeps it, with a block mark far past the text.
  ASSERT_TRUE(EditSizeline(First(), 200));
  // The need is 8 + 2 + 1 = 11 columns, far below 207, so EditSizeline is not called. Calling it
  // regardless could shrink the buffer and cut off a block mark beyond the text.
  ASSERT_TRUE(InsertRoom(First(), 3, 2));
  EXPECT_EQ(First()->BuffLen, 207) << "room is opened, never taken away";
}

TEST_F(LinesTest, InsertRoomRefusesWhatWouldPassColumn255OrFindsNoMemory) {
  Fill({std::string(250, 'a')});
  // The moved text would end at 250 + 6 = 256. With 5 columns it ends at exactly 255, yet the need
  // comes to 256, so EditSizeline is asked for one column more than a line can have and must still
  // succeed.
  EXPECT_FALSE(InsertRoom(First(), 10, 6));
  EXPECT_TRUE(InsertRoom(First(), 10, 5));
  EXPECT_EQ(Str(First()).size(), 255u);
  Fill({"short"});
  // Beyond the text it is the opened columns that must fit: 254 + 3 - 1 and 256 + 1 - 1 both give
  // 256, although the text itself is short.
  EXPECT_FALSE(InsertRoom(First(), 254, 3));
  EXPECT_FALSE(InsertRoom(First(), 256, 1));
  LeaveFree(100);
  // The need is 5 + 20 + 1 = 26 columns against a buffer of 15, so the buffer has to grow first.
  // The failure comes before the memmove, which is why text and buffer stay as they were.
  EXPECT_FALSE(InsertRoom(First(), 2, 20));
  EXPECT_EQ(Str(First()), "short");
  EXPECT_EQ(First()->BuffLen, 15);
}

// ---- EditInsbuf --------------------------------------------------------------------------

TEST_F(LinesTest, InsbufAddsALineAfterTheCursorAndScrollsOnTheLastRow) {
  Fill({"one", "two"});
  Curwin->Leftedge = 5;
  ASSERT_TRUE(EditInsbuf(100));
  EXPECT_EQ(Text(), (Lines{"one", "", "two"}));
  EXPECT_EQ(Curwin->Curline, Line(1));
  // Buffers come in sizes of 16k - 1 columns, and 111 is the smallest that holds 100.
  EXPECT_EQ(Curwin->Curline->BuffLen, 111);
  EXPECT_EQ(Curwin->Lineno, 2);
  EXPECT_EQ(Curwin->Clineno, 2);
  EXPECT_EQ(Curwin->Leftedge, 1);

  Fill(Lines(24, "x"));  // the window has 23 text rows
  Cursor(22, 1);
  ASSERT_EQ(Curwin->Lineno, 23);
  ASSERT_TRUE(EditInsbuf(0));
  EXPECT_EQ(Curwin->Topline, Line(1));
  EXPECT_EQ(Curwin->Lineno, 23);

  LeaveFree(4000);
  // The new line is allocated before anything is linked, so a failure leaves the text at the 25
  // lines it had after the previous insert.
  EXPECT_FALSE(EditInsbuf(0));
  EXPECT_EQ(Text().size(), 25u);
}

// ---- EditNewLine -------------------------------------------------------------------------

TEST_F(LinesTest, ReturnInInsertModeSplitsAtTheCursor) {
  // colno is the cursor column expected afterwards. In the case with margin 3 and auto-indent,
  // "there" (columns 14 to 18) is first put at column 3. EditAutoIndentLine then moves it to
  // column 11, where "hi" starts in the line above, and the cursor goes with it.
  struct Case {
    Lines before;
    int line, col, lmargin;
    bool ai;
    Lines after;
    int colno;
  } cases[] = {
      {{"hello world"}, 0, 7, 1, false, {"hello", "world"}, 1},
      {{"hello world"}, 0, 1, 1, false, {"", "hello world"}, 1},
      {{"hello"}, 0, 6, 5, false, {"hello", ""}, 5},
      {{"hello"}, 0, 40, 1, false, {"hello", ""}, 1},  // beyond the buffer
      {{"hello world"}, 0, 7, 5, false, {"hello", "    world"}, 5},
      {{"hello  world"}, 0, 6, 1, false, {"hello", "  world"}, 1},
      {{"    hello world"}, 0, 11, 1, true, {"    hello", "    world"}, 5},
      {{"    hello"}, 0, 10, 1, true, {"    hello", ""}, 5},
      {{"          hi there"}, 0, 14, 3, true, {"          hi", "          there"}, 11},
      {{"", "x"}, 0, 1, 3, true, {"", "", "x"}, 3},  // under a blank line: the margin
      {{"ab", "cd"}, 1, 2, 1, false, {"ab", "c", "d"}, 1},
  };
  for (const Case& c : cases) {
    Fill(c.before);
    Curwin->Lmargin = c.lmargin;
    Curwin->AI = c.ai;
    Cursor(c.line, c.col);
    EditChangeFlag = false;
    EditNewLine();
    EXPECT_EQ(Text(), c.after) << c.before[0] << " at " << c.col;
    EXPECT_EQ(Curwin->Colno, c.colno) << c.before[0] << " at " << c.col;
    EXPECT_EQ(Curwin->Curline, Line(c.line + 1));
    EXPECT_EQ(Curwin->Lineno, c.line + 2);
    EXPECT_NE(Curwin->Curline->Txt[0], 0) << "the new line ends hard";
    EXPECT_TRUE(EditChangeFlag);
  }
}

TEST_F(LinesTest, ReturnKeepsTheSplitLinesMarkUnlessItsBufferShrinks) {
  Fill({"short words", std::string(40, 'x') + " tail"});
  First()->Txt[0] = 0;
  Line(1)->Txt[0] = 0;
  Cursor(0, 7);
  EditNewLine();
  EXPECT_EQ(First()->Txt[0], 0) << "a 15-column line is not resized";
  // The first Return pushed the long line down to index 2. Splitting it at column 10 asks
  // EditSizeline for 9 columns, so its buffer shrinks from 47 to 15 and byte 0 comes back as a
  // blank. Any nonzero mark there counts as a hard end.
  Cursor(2, 10);
  EditNewLine();
  EXPECT_EQ(Line(2)->Txt[0], ' ') << "the shrunk buffer ends hard";
}

TEST_F(LinesTest, ReturnOnTheLastRowScrolls) {
  Fill(Lines(30, "line"));
  Cursor(22, 5);
  ASSERT_EQ(Curwin->Lineno, 23);
  EditNewLine();
  EXPECT_EQ(Curwin->Topline, Line(1));
  EXPECT_EQ(Curwin->Lineno, 23);
  EXPECT_EQ(Curwin->Curline, Line(23));
}

TEST_F(LinesTest, ReturnWithAWideMarginKeepsTheWholeTail) {
  std::string text = "a" + std::string(199, 'b');
  Fill({text});
  // The tail has 199 columns, and starting at margin 100 it would run past column 255. TailStart
  // takes min(100, 255 - 199 + 1) = 57, so the tail fills columns 57 to 255.
  Curwin->Lmargin = 100;
  Cursor(0, 2);
  EditNewLine();
  ASSERT_EQ(Text().size(), 2u);
  int first, last;
  TextLenn(Line(1)->Txt, Line(1)->BuffLen, first, last);
  EXPECT_EQ(first, 57) << "the tail starts as far right as it can";
  EXPECT_EQ(last, 255);
  EXPECT_EQ(Curwin->Colno, 57);
  // The lower line opens with 56 blanks. Skipping them must leave the two halves of the original
  // text with nothing lost between them.
  EXPECT_EQ(Str(First()) + Str(Line(1)).substr(56), text);
}

TEST_F(LinesTest, ReturnInTypeoverModeMovesDownOrAddsALastLine) {
  Fill({"first", "  second"});
  First()->Txt[0] = 0;
  // In typeover mode the spare line is allocated before it is known to be needed. Here a line
  // follows, so NewLineTypeover frees it again. At the end of the text, below, it is linked in as
  // the new last line.
  Curwin->Insertflag = Typeover;
  Cursor(0, 3);
  EditNewLine();
  EXPECT_EQ(Text(), (Lines{"first", "  second"})) << "no text moves";
  EXPECT_EQ(Curwin->Curline, Line(1));
  EXPECT_EQ(First()->Txt[0], 1) << "the line left now ends hard";
  EXPECT_EQ(Curwin->Colno, 1);
  EXPECT_EQ(Curwin->Clineno, 2);

  Curwin->AI = true;
  EditNewLine();
  EXPECT_EQ(Text(), (Lines{"first", "  second", ""}));
  EXPECT_EQ(Curwin->Curline, Line(2));
  EXPECT_EQ(Curwin->Colno, 3) << "under the indentation of the line left";
}

TEST_F(LinesTest, ReturnWithoutMemoryReports) {
  Fill({"hello world"});
  Cursor(0, 7);
  LeaveFree(16 + 4128);
  ExpectMessage();
  EditNewLine();
  EXPECT_TRUE(MessageShown());
  EXPECT_EQ(Text(), (Lines{"hello world"}));
  EXPECT_EQ(Curwin->Curline, First());

  // The new line is there but cannot take the tail: it stays, empty, with the cursor on it.
  MemSetLimit(MemDefaultLimit());
  Fill({"a" + std::string(199, 'b')});
  Cursor(0, 2);
  // EditMaktxtdes(16) gives a buffer of 31 columns plus byte 0, hence the 32. The line is linked
  // and the cursor moved before SplitTail asks for 200 columns. When that fails nothing has been
  // copied, so the upper line keeps its whole text.
  LeaveFree(sizeof(Linedesc) + 32 + 4145);  // room for the new line, not for the tail
  ExpectMessage();
  EditNewLine();
  EXPECT_TRUE(MessageShown());
  EXPECT_EQ(Text(), (Lines{"a" + std::string(199, 'b'), ""}));
  EXPECT_EQ(Curwin->Curline, Line(1));
}

// Block columns follow the split. Text "abcdefghij", "klm", "nop"; the cursor splits line 0 at
// column 5 ("abcd" | "efghij") with left margin 1, unless a case says otherwise. -1 stands for
// the buffer length.
TEST_F(LinesTest, ReturnCarriesTheBlockColumns) {
  // In the first case the end column 8 becomes 8 - 5 + 1 = 4 on the new line, which is marked from
  // column 1, and the upper line is marked to its buffer end. With margin 3 the tail lands two
  // columns further right, so begin 6 and end 8 become 4 and 6.
  struct Case {
    const char* what;
    int beginLine, begin, endLine, end;  // the block before
    int pBegin, pEnd, qBegin, qEnd;       // columns of the split line and the new line after
    int newBeginLine, newEndLine;         // index of beginlineno and endlineno after (-1 nil)
    int margin = 1, splitLine = 0, splitCol = 5;
  } cases[] = {
      {"one line across the split", 0, 3, 0, 8, 3, -1, 1, 4, 0, 1},
      {"one line after the split", 0, 6, 0, 8, 0, 0, 2, 4, 1, 1},
      {"one line before the split", 0, 1, 0, 3, 1, 3, 0, 0, 0, 0},
      {"one line ending at the split", 0, 3, 0, 5, 3, -1, 1, 1, 0, 1},
      {"runs on below", 0, 3, 1, 2, 3, -1, 1, -1, 0, 2},
      {"after the split, left margin 3", 0, 6, 0, 8, 0, 0, 4, 6, 1, 1, 3},
      {"a line inside the block, at column 1, margin 3", 0, 3, 2, 2, 1, -1, 1, -1, 0, 3, 3, 1, 1},
      {"the end line, at column 1, margin 3", 0, 3, 1, 2, 1, -1, 1, 4, 0, 2, 3, 1, 1},
      {"the end line, the block ending before column 1", 0, 3, 1, 0, 1, 0, 0, 0, 0, 1, 3, 1, 1},
      {"an empty block, its end left of its begin, split between", 0, 6, 0, 5, 0, 0, 1, 0, 1, 1, 1, 0,
       6},
      {"an end without a begin", -1, 0, 0, 8, 0, 0, 0, 4, -1, 1},
  };
  for (const Case& c : cases) {
    Fill({"abcdefghij", "klm", "nop"});
    Plinedesc e = Line(c.endLine);
    endlineno = e;
    e->endcol = uint8_t(c.end);
    if (c.beginLine >= 0) {
      Plinedesc b = Line(c.beginLine);
      beginlineno = b;
      b->begincol = uint8_t(c.begin);
      b->endcol = uint8_t(b == e ? c.end : b->BuffLen);
      // The test b != e matters for a block on one line: the walk starts below b, would not meet e
      // and would run off the end of the text.
      for (Plinedesc m = b->Fwdlink; b != e && m != e; m = m->Fwdlink) {
        m->begincol = 1;
        m->endcol = uint8_t(m->BuffLen);
      }
      if (b != e) e->begincol = 1;
    }
    Curwin->Lmargin = c.margin;
    Cursor(c.splitLine, c.splitCol);
    EditNewLine();
    Plinedesc p = Line(c.splitLine), q = Line(c.splitLine + 1);
    // Each -1 is resolved against the line it belongs to, since the two halves of a split can have
    // buffers of different sizes.
    auto col = [](Plinedesc l, int v) { return v < 0 ? l->BuffLen : v; };
    EXPECT_EQ(p->begincol, c.pBegin) << c.what;
    EXPECT_EQ(p->endcol, col(p, c.pEnd)) << c.what;
    EXPECT_EQ(q->begincol, c.qBegin) << c.what;
    EXPECT_EQ(q->endcol, col(q, c.qEnd)) << c.what;
    EXPECT_EQ(beginlineno, c.newBeginLine < 0 ? nullptr : Line(c.newBeginLine)) << c.what;
    EXPECT_EQ(endlineno, c.newEndLine < 0 ? nullptr : Line(c.newEndLine)) << c.what;
    // The marks and both block ends are cleared before the next Fill frees these lines. Otherwise
    // beginlineno and endlineno would still point at freed records.
    for (Plinedesc l = First(); l; l = l->Fwdlink) l->begincol = l->endcol = 0;
    beginlineno = endlineno = nullptr;
  }
}

TEST_F(LinesTest, AutoIndentMovesTheBlockColumnsWithTheText) {
  Fill({"    xx yy"});
  beginlineno = endlineno = First();
  First()->begincol = 8;
  First()->endcol = 9;
  Curwin->AI = true;
  Cursor(0, 8);
  EditNewLine();
  EXPECT_EQ(Text(), (Lines{"    xx", "    yy"}));
  EXPECT_EQ(beginlineno, Line(1));
  EXPECT_EQ(endlineno, Line(1));
  // The split at column 8 first puts "yy" at column 1 with marks 1 and 2. Auto-indent then shifts
  // text and marks by 4, which gives 5 and 6.
  EXPECT_EQ(Line(1)->begincol, 5);
  EXPECT_EQ(Line(1)->endcol, 6);

  // A begin without an end moves with the indentation; its line gets no end column.
  Fill({"    xx yy"});
  beginlineno = First();
  endlineno = nullptr;
  First()->begincol = 8;
  Cursor(0, 8);
  EditNewLine();
  EXPECT_EQ(Text(), (Lines{"    xx", "    yy"}));
  EXPECT_EQ(beginlineno, Line(1));
  EXPECT_EQ(Line(1)->begincol, 5);
  EXPECT_EQ(Line(1)->endcol, 0);

  // An empty block (the end set where the begin is) stays empty when its text moves left or
  // stays: its end column 0 does not come to mark the first character.
  for (int margin : {1, 3}) {
    Fill({"xx yy"});
    // With margin 3 the split gives begin 3 and end 2, and auto-indent then moves the text 2
    // columns left. The end may go down to 0 because it was left of its begin. A lower bound of 1
    // would make the block cover the first character.
    beginlineno = endlineno = First();
    First()->begincol = 4;
    First()->endcol = 3;
    Curwin->Lmargin = margin;
    Cursor(0, 4);
    EditNewLine();
    EXPECT_EQ(Text(), (Lines{"xx", "yy"})) << margin;
    EXPECT_EQ(beginlineno, Line(1));
    EXPECT_EQ(endlineno, Line(1));
    EXPECT_EQ(Line(1)->begincol, 1) << margin;
    EXPECT_EQ(Line(1)->endcol, 0) << margin;
    EXPECT_EQ(First()->begincol + First()->endcol, 0) << margin;
  }
}

// ---- EditJoinline ------------------------------------------------------------------------

TEST_F(LinesTest, JoinCopiesTheNextLineInAtTheCursor) {
  Fill({"abc", "  def", "ghi"});
  Cursor(0, 4);
  updstatline = false;
  ASSERT_TRUE(EditJoinline());
  EXPECT_EQ(Text(), (Lines{"abc  def", "ghi"}));
  EXPECT_TRUE(updstatline);
  ASSERT_EQ(Undocount, 1);
  // The record is unlinked and pushed onto the undo list rather than freed, so its text can still
  // be read here.
  EXPECT_EQ(Str(Undostack), "  def") << "the joined record goes onto the undo list";

  Fill({"abc", "\fdef"});
  Cursor(0, 4);
  // The form feed is replaced by a blank in the lower line before the copy, so the record kept for
  // undo holds the blank as well.
  ASSERT_TRUE(EditJoinline());
  EXPECT_EQ(Text(), (Lines{"abc def"})) << "the page break does not survive";
  EXPECT_FALSE(EditJoinline()) << "nothing follows";
}

TEST_F(LinesTest, JoinKeepsTextUpToColumn254AndRefusesToDropAnyOfIt) {
  // The need is 54 + 201 = 255, the largest that is accepted, and the text then ends at column
  // 254. One more character makes it 256, and the join is refused before anything is changed.
  Fill({std::string(200, 'a'), std::string(54, 'b')});
  Cursor(0, 201);
  ASSERT_TRUE(EditJoinline());
  EXPECT_EQ(Text(), (Lines{std::string(200, 'a') + std::string(54, 'b')}));
  EXPECT_EQ(First()->BuffLen, 255);

  Fill({std::string(200, 'a'), std::string(55, 'b')});
  Cursor(0, 201);
  int kept = Undocount;
  ExpectMessage();
  EXPECT_FALSE(EditJoinline());
  EXPECT_TRUE(MessageShown()) << "Line too long";
  EXPECT_EQ(Text(), (Lines{std::string(200, 'a'), std::string(55, 'b')}));
  EXPECT_EQ(Undocount, kept);
}

TEST_F(LinesTest, JoinWithoutMemoryReportsAndChangesNothing) {
  Fill({"abc", std::string(40, 'd')});
  Cursor(0, 4);
  // The join needs 40 + 4 = 44 columns and the upper line has 15. The buffer is grown before the
  // lower line is altered or unlinked, so a failure leaves both lines whole.
  LeaveFree(100);
  ExpectMessage();
  EXPECT_FALSE(EditJoinline());
  EXPECT_TRUE(MessageShown());
  EXPECT_EQ(Text(), (Lines{"abc", std::string(40, 'd')}));
  EXPECT_EQ(Undocount, 0);
}

// The lower line of a join ("def" joined at column 4 of "abc") as a part of the block.
TEST_F(LinesTest, JoinCarriesTheBlockColumns) {
  // Every block begins at column 2 of its first line and ends at column 2 of its last. A mark on
  // the lower line moves to 2 + 4 - 1 = 5 when that line is joined at column 4.
  struct Case {
    const char* what;
    int beginLine, endLine;  // 0 "abc", 1 "def", 2 "ghi"
    int curBegin, curEnd;    // line 0's columns after; -1 the buffer length
    bool beginOnCur, endOnCur;
  } cases[] = {
      {"lower line ends the block", 0, 1, 2, 5, true, true},
      {"lower line begins the block", 1, 2, 5, -1, true, false},
      {"lower line inside the block", 0, 2, 2, -1, true, false},
      {"lower line is the whole block", 1, 1, 5, 5, true, true},
  };
  for (const Case& c : cases) {
    Fill({"abc", "def", "ghi"});
    beginlineno = Line(c.beginLine);
    endlineno = Line(c.endLine);
    for (int i = c.beginLine; i <= c.endLine; ++i) {
      Line(i)->begincol = uint8_t(i == c.beginLine ? 2 : 1);
      Line(i)->endcol = uint8_t(i == c.endLine ? 2 : Line(i)->BuffLen);
    }
    Cursor(0, 4);
    ASSERT_TRUE(EditJoinline()) << c.what;
    Plinedesc cur = First();
    EXPECT_EQ(cur->begincol, c.curBegin) << c.what;
    EXPECT_EQ(cur->endcol, c.curEnd < 0 ? cur->BuffLen : c.curEnd) << c.what;
    EXPECT_EQ(beginlineno == cur, c.beginOnCur) << c.what;
    EXPECT_EQ(endlineno == cur, c.endOnCur) << c.what;
    // EditJoinline moves the block ends to the upper line before it calls EditDelline. In the
    // other order, a block lying wholly on the lower line would be switched off.
    EXPECT_TRUE(beginlineno && endlineno) << c.what << ": the block survives";
    beginlineno = endlineno = nullptr;
  }
}

// A block that ends before the first column of the lower line still ends before its text once
// that text is joined onto an empty line.
TEST_F(LinesTest, JoinOntoAnEmptyLineKeepsTheBlockEndingBeforeTheJoinedText) {
  Fill({"abc", "", "def"});
  beginlineno = Line(0);
  endlineno = Line(2);
  Line(0)->begincol = 2;
  Line(0)->endcol = uint8_t(Line(0)->BuffLen);
  Line(1)->begincol = 1;
  Line(1)->endcol = uint8_t(Line(1)->BuffLen);
  Line(2)->begincol = 1;
  Line(2)->endcol = 0;
  Cursor(1, 1);
  // The end column becomes 0 + 1 - 1 = 0 and has to stay there. Raising it to 1 would bring the
  // "d" into the block.
  ASSERT_TRUE(EditJoinline());
  EXPECT_EQ(Text(), (Lines{"abc", "def"}));
  EXPECT_EQ(endlineno, Line(1));
  EXPECT_EQ(Line(1)->begincol, 1);
  EXPECT_EQ(Line(1)->endcol, 0);
}

// ---- EditDelline -------------------------------------------------------------------------

// What a command does before EditDelline: take p out of the text, keeping its own links.
void Unlink(Plinedesc p) { EditUnlinkLines(p, p); }

TEST_F(LinesTest, DeletingABlockLineMovesTheBlockEnds) {
  struct Case {
    const char* what;
    int beginLine, endLine, deleted;  // lines 0..3 "aaaa" .. "dddd"; -1 = that end not set
    int newBegin, newEnd;             // index in the text after the deletion; -1 nil
  } cases[] = {
      {"the block's only line", 1, 1, 1, -1, -1},
      {"first line of the block", 1, 3, 1, 1, 2},
      {"last line of the block", 0, 2, 2, 0, 1},
      {"begin without an end", 1, -1, 1, -1, -1},
      {"end without a begin", -1, 2, 2, -1, -1},
  };
  for (const Case& c : cases) {
    Fill({"aaaa", "bbbb", "cccc", "dddd"});
    beginlineno = c.beginLine < 0 ? nullptr : Line(c.beginLine);
    endlineno = c.endLine < 0 ? nullptr : Line(c.endLine);
    for (int i = std::max(c.beginLine, 0); i <= c.endLine; ++i) {
      Line(i)->begincol = uint8_t(i == c.beginLine ? 3 : 1);
      Line(i)->endcol = uint8_t(i == c.endLine ? 2 : Line(i)->BuffLen);
    }
    Cursor(0, 1);
    Plinedesc p = Line(c.deleted);
    // EditDelline finds the neighbours through p's own links, so p must be out of the text but
    // still point at the lines around it.
    Unlink(p);
    EditDelline(p);
    EXPECT_EQ(beginlineno, c.newBegin < 0 ? nullptr : Line(c.newBegin)) << c.what;
    EXPECT_EQ(endlineno, c.newEnd < 0 ? nullptr : Line(c.newEnd)) << c.what;
    if (c.newBegin >= 0 && c.beginLine == c.deleted) {
      EXPECT_EQ(beginlineno->begincol, 1) << c.what;
      EXPECT_EQ(beginlineno->endcol, beginlineno->BuffLen) << c.what;
    }
    if (c.newEnd >= 0 && c.endLine == c.deleted) {
      EXPECT_EQ(endlineno->begincol, 1) << c.what;
      EXPECT_EQ(endlineno->endcol, endlineno->BuffLen) << c.what;
    }
    if (!beginlineno && !endlineno && c.beginLine >= 0 && c.endLine >= 0) {
      for (Plinedesc l = First(); l; l = l->Fwdlink) EXPECT_EQ(l->endcol, 0) << c.what;
    }
    beginlineno = endlineno = nullptr;
  }
}

TEST_F(LinesTest, DeletingTheFirstBlockLineKeepsTheEndColumnOfTheLastOne) {
  Fill({"aaaa", "bbbbbb"});
  beginlineno = Line(0);
  endlineno = Line(1);
  Line(0)->begincol = 3;
  Line(0)->endcol = uint8_t(Line(0)->BuffLen);
  Line(1)->begincol = 1;
  Line(1)->endcol = 4;
  Cursor(1, 1);
  Plinedesc p = Line(0);
  Unlink(p);
  EditDelline(p);
  EXPECT_EQ(beginlineno, First());
  EXPECT_EQ(endlineno, First());
  // The new first line is also the end line, so MoveBlockEndsOff sets its begin column and leaves
  // the end column 4 alone. Marking it to the buffer end would enlarge the block.
  EXPECT_EQ(First()->begincol, 1);
  EXPECT_EQ(First()->endcol, 4) << "the block does not grow past where it ended";
}

TEST_F(LinesTest, DeletingALineMovesEveryWindowOffIt) {
  // A second window over the same text, as "Open second window" makes it.
  Fill({"l0", "l1", "l2", "l3", "l4"});
  Curwin->Lastlineno = 13;
  Pwindesc other = EditCrewindow(14, 12, "NONAME", 1, 1);
  // The new window comes with a line of its own. It is freed because Fill gives this window lines
  // of the shared text instead.
  Plinedesc spare = other->Curline;
  EditDestxtdes(spare);
  other->Stream = Curwin->Stream;
  Curwin->Fwdlink = Curwin->Backlink = other;
  other->Fwdlink = other->Backlink = Curwin;
  // When the first line goes while it is on top and the cursor is two lines below, Lineno drops
  // from 3 to 2. When a middle cursor line goes, the line below takes its place, so both index and
  // row stay the same.
  struct Case {
    const char* what;
    int top, cur, deleted;
    int newTop, newCur, lineno;  // indexes in the text after the deletion
  } cases[] = {
      {"first line, top and cursor", 0, 0, 0, 0, 0, 1},
      {"first line on top, cursor below", 0, 2, 0, 0, 1, 2},
      {"top line with a line above, cursor on it", 1, 1, 1, 0, 0, 1},
      {"last line under the cursor", 2, 4, 4, 2, 3, 2},
      {"cursor line in the middle", 0, 2, 2, 0, 2, 3},
  };
  for (const Case& c : cases) {
    Fill({"l0", "l1", "l2", "l3", "l4"});
    other->Topline = Line(c.top);
    other->Curline = Line(c.cur);
    other->Lineno = c.cur - c.top + 1;
    // This window is parked on the last line so that First and Line have a valid start. In the
    // case that deletes that line, MoveWindowsOff moves this window off it too.
    Curwin->Curline = Curwin->Topline = Line(4);
    Curwin->Lineno = 1;
    Plinedesc p = Line(c.deleted);
    Unlink(p);
    EditDelline(p);
    EXPECT_EQ(other->Topline, Line(c.newTop)) << c.what;
    EXPECT_EQ(other->Curline, Line(c.newCur)) << c.what;
    EXPECT_EQ(other->Lineno, c.lineno) << c.what;
  }
}

TEST_F(LinesTest, DeletingALineClearsItsMarkers) {
  Fill({"a", "b", "c"});
  Marker[1] = Marker[9] = Line(1);
  Marker[2] = Line(2);
  Plinedesc p = Line(1);
  Unlink(p);
  EditDelline(p);
  EXPECT_EQ(Marker[1], nullptr);
  EXPECT_EQ(Marker[9], nullptr);
  EXPECT_EQ(Marker[2], Line(1));
}

TEST_F(LinesTest, TheUndoListKeepsTheNewestUpToTheLimit) {
  Lines text;
  for (int i = 0; i < 22; ++i) text.push_back("line " + std::to_string(i));
  Fill(text);
  Cursor(21, 1);
  for (int i = 0; i < 21; ++i) {
    Plinedesc p = First();
    Unlink(p);
    EditDelline(p);
  }
  EXPECT_EQ(Undocount, 20);
  EXPECT_EQ(Str(Undostack), "line 20");
  EXPECT_EQ(Str(Undoend), "line 1") << "the oldest kept line went first";
  EXPECT_EQ(Undostack->Backlink, nullptr);
  EXPECT_EQ(Undoend->Fwdlink, nullptr);
  int n = 0;
  for (Plinedesc p = Undostack; p; p = p->Fwdlink, ++n) {
    if (p->Fwdlink) {
      EXPECT_EQ(p->Fwdlink->Backlink, p);
    }
  }
  EXPECT_EQ(n, 20);

  Undolimit = 0;
  Fill({"x", "y"});
  Cursor(1, 1);
  Plinedesc p = First();
  // The size is taken while the record still exists: the record itself plus BuffLen columns and
  // byte 0.
  size_t size = sizeof(Linedesc) + p->BuffLen + 1;
  size_t before = MemAllocated();
  Unlink(p);
  EditDelline(p);
  EXPECT_EQ(MemAllocated(), before - size) << "with undo off the line is freed at once";
  // A limit of 0 skips the trimming loop, so the lines already on the list stay there.
  EXPECT_EQ(Undocount, 20);
}

// ---- EditRealign -------------------------------------------------------------------------

TEST_F(LinesTest, RealignBringsTheCursorIntoEveryWindow) {
  Fill(Lines(40, "x"));
  Curwin->Lastlineno = 11;  // 9 text rows
  Curwin->Curline = Line(15);
  EditRealign();
  EXPECT_EQ(Curwin->Lineno, 9);
  EXPECT_EQ(Curwin->Topline, Line(7));
  Curwin->Topline = Line(5);
  EditRealign();
  EXPECT_EQ(Curwin->Lineno, 9);
  EXPECT_EQ(Curwin->Topline, Line(7));
  Curwin->Topline = Line(10);
  EditRealign();
  EXPECT_EQ(Curwin->Lineno, 6);
  EXPECT_EQ(Curwin->Topline, Line(10));
}

// ---- EditGenlineno -----------------------------------------------------------------------

TEST_F(LinesTest, PageAndLineCountFollowFormFeeds) {
  struct Case {
    const char* what;
    Lines text;
    int cursor;
    int64_t page, line;
  } cases[] = {
      {"no page break", {"a", "b", "c"}, 2, 1, 3},
      {"line after a page break", {"a", "b", "\f", "c"}, 3, 2, 1},
      {"on the page-break line", {"a", "b", "\f", "c"}, 2, 1, 3},
      {"third page", {"a", "\f", "b", "\fx", "c", "d"}, 5, 3, 2},
      {"page break on the first line", {"\f", "a", "b"}, 2, 1, 2},
      {"two page breaks in a row", {"a", "\f", "\f", "b"}, 2, 2, 1},
      {"form feed not in column 1", {"a", " \f", "b"}, 2, 1, 3},
  };
  for (const Case& c : cases) {
    Fill(c.text);
    Curwin->Curline = Line(c.cursor);
    // No case expects a 0 for page or line, so EditGenlineno is sure to find a difference and take
    // the branch that stores both and clears updstatline.
    Curwin->Clineno = 0;
    pagenumber = 0;
    updstatline = true;
    EXPECT_EQ(EditGenlineno(), c.cursor) << c.what << ": the lines before the cursor line";
    EXPECT_EQ(pagenumber, c.page) << c.what;
    EXPECT_EQ(Curwin->Clineno, c.line) << c.what;
    EXPECT_FALSE(updstatline) << c.what;
  }
}

TEST_F(LinesTest, PageAndLineCountGiveWayToAWaitingKey) {
  Fill({"a", "\f", "b"});
  Curwin->Curline = Line(2);
  Curwin->Clineno = 7;
  pagenumber = 7;
  HeadlessType(console, "x");
  EXPECT_EQ(EditGenlineno(), -1);
  EXPECT_EQ(pagenumber, 7);
  EXPECT_EQ(Curwin->Clineno, 7);
}

}  // namespace
