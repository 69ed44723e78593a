// Justification of a line between the margins.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "commandloop/input.h"
#include "commandloop/testkit/harness.h"
#include "editing/reformat.h"
#include "files/files.h"
#include "files/testkit/filefixture.h"
#include "platform/platform.h"
#include "screen/screen.h"
#include "settings/settings.h"
#include "textstore/textstore.h"

namespace {

// Runs justify on one hand-built window with a single line, without starting the whole editor.
// Line refills that same line for each case, so a case must set its own margin and leftside: both
// outlive the case before it.
class JustifyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetTextstore();
    ResetScreen();
    ResetSettings();
    ResetReformat();
    // The memory test lowers this limit, so it is put back both before and after each test.
    MemSetLimit(MemDefaultLimit());
    Logscrcols = 80;
    EditMakeWindowPool();
    Curwin = EditCrewindow(2, 24, "NONAME", 1, 1);
    // The only window is linked to itself in both directions, so the window list is a ring of one.
    Curwin->Fwdlink = Curwin->Backlink = Curwin;
    Window1 = Curwin;
  }
  void TearDown() override {
    ResetTextstore();
    MemSetLimit(MemDefaultLimit());
  }
  // Puts s into the window's only line.
  static Plinedesc Line(const std::string& s) {
    // Columns count from 1 because Txt[0] holds the line end, soft or hard. The buffer may be
    // longer than s, so all BuffLen columns are blanked first; otherwise the tail of a longer
    // earlier case would still count as text.
    Plinedesc p = Curwin->Curline;
    EXPECT_TRUE(EditSizeline(p, int(s.size())));
    std::memset(p->Txt + 1, ' ', p->BuffLen);
    std::memcpy(p->Txt + 1, s.data(), s.size());
    return p;
  }
  static std::string Str(Plinedesc p) {
    int first, last;
    // The string starts at column 1 and not at the first non-blank, so leading blanks take part in
    // the comparison while trailing ones do not. A blank line has last 0 and gives an empty
    // string.
    TextLenn(p->Txt, p->BuffLen, first, last);
    return std::string(reinterpret_cast<char*>(p->Txt + 1), last);
  }
};

TEST_F(JustifyTest, ModuleValues) {
  // Each value is set to the opposite of its reset value, so a value that ResetReformat forgets
  // shows up.
  justifyon = justifyflag = true;
  leftside = b_ReformatOptions = false;
  ResetReformat();
  EXPECT_FALSE(justifyon);
  EXPECT_FALSE(justifyflag);
  EXPECT_TRUE(leftside);
  EXPECT_TRUE(b_ReformatOptions);
}

TEST_F(JustifyTest, SpreadsBlanksFromTheSideThatLeftsideNamesAndAlternates) {
  // For "aa bb cc" the text ends at column 8 and the target is 11, so three blanks go to the gaps
  // at columns 3 and 6. From the left they go first, second, first, which gives runs of 3 and 2;
  // from the right they go second, first, second, which gives 2 and 3. A run of two blanks after
  // "End." is one gap, not two.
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
  // 250 + 10 would be 260, so the target is capped at 255 and the 8 columns of text receive 247
  // blanks. Nothing is cut off; the buffer grows to exactly the cap.
  Curwin->Rmargin = 250;
  Plinedesc p = Line("aa bb cc");
  justify(p, true, 10);
  EXPECT_EQ(p->BuffLen, 255);
  EXPECT_EQ(Str(p).size(), 255u);
}

TEST_F(JustifyTest, LinesThatNeedNothingAreLeftAlone) {
  // Only the single word flips leftside: it is shorter than the target but has no gap, since
  // WordGaps starts after the first non-blank. The other cases return before the flip. "aaaa
  // bbbbb" ends on column 10, the margin itself, and already counts as long enough.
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

// -1: the buffer end.
TEST_F(JustifyTest, BlockMarksMoveWithTheText) {
  // With "bb" marked at 4..5 and blanks dealt from the left, the two inserted at column 3 move the
  // marks to 6..7, while the one in the second gap lies behind them. From the right the first gap
  // gets one blank, so they end at 5..6. A mark on the buffer end does not move with the text; it
  // follows the buffer when that grows.
  struct Case {
    bool left;
    int begin, end, newBegin, newEnd;
    int rmargin = 11;
  } cases[] = {
      {true, 4, 5, 6, 7},     // "bb" marked
      {false, 4, 5, 5, 6},
      {true, 1, 8, 1, 11},    // the whole text
      {true, 7, -1, 10, -1},  // "cc" to the end of the buffer
      {true, 7, -1, 19, -1, 20},  // the same, the buffer grown to take the blanks
  };
  for (const Case& c : cases) {
    Curwin->Rmargin = c.rmargin;
    Plinedesc p = Line("aa bb cc");
    p->begincol = uint8_t(c.begin);
    p->endcol = uint8_t(c.end < 0 ? p->BuffLen : c.end);
    leftside = c.left;
    justify(p, true, 0);
    EXPECT_EQ(p->begincol, c.newBegin) << c.begin << ".." << c.end;
    EXPECT_EQ(p->endcol, c.newEnd < 0 ? p->BuffLen : c.newEnd) << c.begin << ".." << c.end;
  }
}

TEST_F(JustifyTest, GrowsTheLineOrLeavesItAndLeftsideAloneWithoutMemory) {
  Curwin->Rmargin = 20;
  Plinedesc p = Line("aa bb cc");
  // The two limits differ by one: the first just refuses the growth from 15 columns to 20, the
  // second just allows it. After the refusal justify returns before touching the text or leftside,
  // so the same line can be tried again. Then 12 blanks go to two gaps, six each, making runs of
  // seven.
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

// ---- Reformatting, through the whole editor ------------------------------------------------

namespace {
using Lines = std::vector<std::string>;

struct Margins {
  int left = 1, right = 20;
};

// The text, margins and cursor set, then EditReformat on the cursor line.
void ReformatText(const Lines& text, Margins m, int col = 1, bool toEnd = false) {
  StartEditor();
  SetText(text);
  Curwin->Lmargin = m.left;
  Curwin->Rmargin = m.right;
  // col is used both as the cursor column and as Start. At the default of 1 it never lies right of
  // the left margin, so the first line is squeezed and indented as a whole.
  Curwin->Colno = col;
  EditReformat(Curwin->Curline, col, toEnd);
}

// Walks back from the cursor line, because a reformat leaves the cursor further down. The first
// line itself stays in place: new lines are linked in below the line being filled, and emptied
// ones are taken out from below it.
Plinedesc FirstLine() {
  Plinedesc p = Curwin->Curline;
  while (p->Backlink) p = p->Backlink;
  return p;
}

// One character per line: 's' for a soft end, 'h' for a hard one.
std::string Ends() {
  std::string s;
  for (Plinedesc p = FirstLine(); p; p = p->Fwdlink) s += p->Txt[0] == 0 ? 's' : 'h';
  return s;
}

// Counts from 1. A target that is not in the text gives one more than the number of lines.
int LineNumber(Plinedesc target) {
  int n = 1;
  for (Plinedesc p = FirstLine(); p && p != target; p = p->Fwdlink) ++n;
  return n;
}

TEST(Reformat, OneParagraph) {
  const std::string word90(90, 'w');
  // 245 columns, ten of them print codes. With the margin at 250 the limit would be 260 but stops
  // at 255, which leaves 255 - 245 - 1 = 9 columns: room for "bbbb cccc" and no more.
  const std::string codes245 = std::string(10, '\x02') + std::string(235, 'a');
  std::string wide;  // 249 columns of text that cannot begin at column 20
  // 125 pairs less the last blank make 249 columns. Beginning at column 20 they would end at 268,
  // past 255, so IndentStep refuses and the paragraph ends above this line.
  for (int i = 0; i < 125; ++i) wide += "w ";
  wide.pop_back();
  // Where a line follows an over-long word, it is squeezed although it is never joined:
  // PrepareLine works on the next line before BreakStep finds that the word cannot be broken. That
  // is why "tail  of  it" is expected as "tail of it".
  struct Case {
    const char* what;
    Lines text;
    Margins m;
    Lines expect;
  } cases[] = {
      {"short lines are filled", {"one two", "three", "four five"}, {1, 20},
       {"one two three four", "five"}},
      {"a long line is broken before the word that passes the margin",
       {"aaaa bbbb cccc dddd eeee ffff"}, {1, 12}, {"aaaa bbbb", "cccc dddd", "eeee ffff"}},
      {"a word ending on the margin stays", {"aaaa bbbb cc dd"}, {1, 12},
       {"aaaa bbbb cc", "dd"}},
      {"blanks at the margin are no word", {"aaaa bbbb cc    dd"}, {1, 12},
       {"aaaa bbbb cc", "dd"}},
      {"runs of blanks shrink, to two after a full stop, a question or exclamation mark",
       {"End.   Next  a   b", "Why?    Yes!     No.  x"}, {1, 60},
       {"End.  Next a b Why?  Yes!  No.  x"}},
      {"a single blank after a full stop stays single", {"End. Next"}, {1, 60}, {"End. Next"}},
      {"lines move to the left margin", {"   indented", "      more"}, {5, 30},
       {"    indented more"}},
      {"three print codes let a line reach three columns past the margin",
       {"\x02" "aaa\x02 bbb\x13 ccc", "dd ee"}, {1, 12}, {"\x02" "aaa\x02 bbb\x13 ccc", "dd ee"}},
      {"print codes are counted only up to the margin",
       {"aaaa bbbb cc\x02\x02\x02 dd"}, {1, 10}, {"aaaa bbbb", "cc\x02\x02\x02 dd"}},
      {"a word wider than the margins stays on its own line and ends the paragraph",
       {"short", word90, "tail  of  it"}, {1, 75}, {"short", word90, "tail of it"}},
      {"an over-long word that starts a line's second word is carried down first",
       {"aa " + word90}, {1, 75}, {"aa", word90}},
      {"the last line exactly full ends the paragraph", {"aaaa bbbb", "cc"}, {1, 12},
       {"aaaa bbbb cc"}},
      {"a page-break line is joined to neither side", {"aaa bbb", "\f", "ccc ddd"}, {1, 40},
       {"aaa bbb", "\f", "ccc ddd"}},
      {"a blank line ends the paragraph", {"aaa", "bbb", "", "ccc"}, {1, 40},
       {"aaa bbb", "", "ccc"}},
      {"print codes never let a line pass column 255", {codes245, "bbbb cccc dddd"}, {1, 250},
       {codes245 + " bbbb cccc", "dddd"}},
      {"a line too wide to begin at the left margin ends the paragraph as it is", {"aaa", wide},
       {20, 255}, {std::string(19, ' ') + "aaa", wide}},
      {"text after a run of blanks at the end of a line is kept",
       {"aaa", "bbb" + std::string(200, ' ') + "ccc"}, {1, 40}, {"aaa bbb ccc"}},
  };
  for (const Case& c : cases) {
    ReformatText(c.text, c.m);
    EXPECT_EQ(TextLines(), c.expect) << c.what;
  }
}

TEST(Reformat, AParagraphWrappedWhileTypingIsLeftAsItIs) {
  StartEditor();
  // With this off, ^B reformats without opening its choice prompt.
  b_ReformatOptions = false;
  // The first line ends on the margin exactly.
  std::string words = std::string(70, 'x') + " abcd";
  // Word lengths run from 1 to 9 and the letters change, so a single word moved to another line
  // makes the comparison fail.
  for (int i = 0; i < 60; ++i) words += ' ' + std::string(1 + i % 9, char('a' + i % 26));
  Type(words);
  Lines typed = TextLines();
  ASSERT_GT(typed.size(), 3u);
  // Makes sure that typing really wrapped at column 75 with a line exactly full, the case that
  // FullStep handles; without it the comparison below could pass without testing that.
  ASSERT_EQ(typed[0].size(), 75u);
  Type("{^W}{^B}");
  EXPECT_EQ(TextLines(), typed);
}

TEST(Reformat, TheEmptiedLineGoesToTheUndoListAndTheCursorToTheNextParagraph) {
  ReformatText({"one two", "three", "four five", "", "next"}, {1, 20});
  EXPECT_EQ(TextLines(), (Lines{"one two three four", "five", "", "next"}));
  // Only "three" is emptied on the way. "four five" gives up its first word and lives on as the
  // line holding "five".
  EXPECT_EQ(Undocount, 1);
  ASSERT_NE(Undostack, nullptr);
  int first, last;
  // The line on the undo list is blank because its words were moved up, not copied.
  EXPECT_EQ(TextLenn(Undostack->Txt, Undostack->BuffLen, first, last), 0);
  EXPECT_EQ(LineNumber(Curwin->Curline), 4);
  EXPECT_EQ(Curwin->Colno, 1);
  // CursorDown changes only Curline, so a correct Lineno depends on the realign at the end of
  // EditReformat.
  EXPECT_EQ(Curwin->Lineno, 4);
  EXPECT_TRUE(EditChangeFlag);
}

TEST(Reformat, TheCursorColumnKeepsTheTextLeftOfItOnTheFirstLine) {
  // With Start at 10, squeezing begins at the second blank after "Some", so both blanks there
  // stay, while the run before "here" shrinks to one. "here" then ends at column 19, past the
  // margin of 15, and is carried down in front of "and more".
  struct Case {
    int col;
    Lines expect;
  } cases[] = {
      {1, {"Some text here", "and more"}},
      {10, {"    Some  text", "here and more"}},  // columns 1..9 as they were
  };
  for (const Case& c : cases) {
    ReformatText({"    Some  text   here", "  and   more"}, {1, 15}, c.col);
    EXPECT_EQ(TextLines(), c.expect) << "cursor at column " << c.col;
  }
}

TEST(Reformat, EveryLineButTheLastEndsSoft) {
  ReformatText({"aaaa bbbb cccc dddd eeee ffff gggg"}, {1, 12});
  EXPECT_EQ(Ends(), "sssh");
  // Lines that ended soft before (an earlier, narrower reformat) end hard when they become the
  // last; a line exactly full at the end of its paragraph does too.
  struct Case {
    Lines text;
    int right;
    std::string ends;
  } cases[] = {
      {{"aaaa", "bbbb", "cccc"}, 40, "h"},
      {{"aaaa bbbb cc", "", "x"}, 12, "hsh"},  // the blank line is no paragraph's
      {{"aaaa bbbb cc"}, 12, "h"},
  };
  for (const Case& c : cases) {
    StartEditor();
    SetText(c.text);
    Curwin->Rmargin = c.right;
    // Every line is made soft first, so an 'h' on a paragraph's end must come from the reformat.
    // The text's last line is set hard again below, and the blank line keeps its 's' because no
    // paragraph owns it.
    for (Plinedesc p = FirstLine(); p; p = p->Fwdlink) p->Txt[0] = 0;
    Plinedesc last = FirstLine();
    while (last->Fwdlink) last = last->Fwdlink;
    last->Txt[0] = 1;
    EditReformat(Curwin->Curline, 1, false);
    EXPECT_EQ(Ends(), c.ends) << c.text[0];
  }
}

TEST(Reformat, InWordStarFormatEveryLineButTheLastEndsWithTheSoftReturn) {
  for (bool justified : {false, true}) {
    StartEditor();
    justifyon = justifyflag = justified;
    wsfile = true;
    SetText({"aaaa bbbb cccc dddd", "eeee", "", "ffff"});
    Curwin->Rmargin = 12;
    EditReformat(Curwin->Curline, 1, false);
    ScratchDir dir;
    ASSERT_TRUE(EditBlockWrite(FirstLine(), dir / "WS.TXT"));
    // "cccc dddd" is 9 columns and the margin 12, so its only gap grows from one blank to four.
    // The soft return is written as 8D, a carriage return with the high bit set; "eeee" ends its
    // paragraph and gets a plain one.
    std::string middle = justified ? "cccc    dddd" : "cccc dddd";
    EXPECT_EQ(ReadBytes(dir / "WS.TXT"),
              (justified ? "aaaa    bbbb" : "aaaa bbbb") + std::string("\x8d\n") + middle +
                  "\x8d\neeee\r\n\r\nffff\r\n")
        << (justified ? "justified" : "ragged");
  }
}

TEST(Reformat, JustifiedLinesAlternateAndTheLastAndSingleWordsAreNotWidened) {
  justifyon = justifyflag = true;
  StartEditor();
  justifyon = justifyflag = true;
  SetText({"aa bb cc dd ee ff gg hh ii"});
  Curwin->Rmargin = 9;
  EditReformat(Curwin->Curline, 1, false);
  // The first two lines are 8 columns wide and need one blank each: the first takes it in its left
  // gap, the second in its right gap. The last line is just as short but is never handed to
  // justify.
  EXPECT_EQ(TextLines(), (Lines{"aa  bb cc", "dd ee  ff", "gg hh ii"}));
  EXPECT_TRUE(leftside) << "two lines justified";
  // A single word that fills no line is left as it is, and the direction still turns.
  SetText({"abcdefg hijklmnop q"});
  Curwin->Rmargin = 9;
  leftside = true;
  EditReformat(Curwin->Curline, 1, false);
  EXPECT_EQ(TextLines(), (Lines{"abcdefg", "hijklmnop", "q"}));
  // "abcdefg" is short of the margin and flips leftside once. "hijklmnop" fills all 9 columns, so
  // justify returns before the flip; a second flip would have brought true back.
  EXPECT_FALSE(leftside) << "turned by the single word, not by the full line";
}

TEST(Reformat, ABlockInTheParagraphIsRemoved) {
  StartEditor();
  SetText({"aaa", "bbb ccc", "ddd"});
  Plinedesc second = FirstLine()->Fwdlink;
  beginlineno = endlineno = second;
  // The block covers "ccc" on a line that needs neither squeezing nor indenting, so those two
  // steps leave it alone. It has to go when the line's words move up and the line is taken out.
  second->begincol = 5;
  second->endcol = 7;
  EditReformat(Curwin->Curline, 1, false);
  EXPECT_EQ(TextLines(), (Lines{"aaa bbb ccc ddd"}));
  EXPECT_EQ(beginlineno, nullptr);
  EXPECT_EQ(endlineno, nullptr);
  for (Plinedesc p = FirstLine(); p; p = p->Fwdlink) EXPECT_EQ(p->begincol + p->endcol, 0);
}

TEST(Reformat, ShortOfMemoryTheParagraphEndsWithNothingHalfMoved) {
  // The first line must grow to take the next one's words, and cannot.
  StartEditor();
  SetText({"aaaa bbbb cccc", "dddd eeee ffff gggg"});
  Curwin->Rmargin = 40;
  // Too little for the first line's buffer to grow. FillStep asks for the room before it copies or
  // blanks anything, so a refusal leaves both lines whole.
  MemSetLimit(MemAllocated() + 1024);
  Keys("{Esc}");
  EditReformat(Curwin->Curline, 1, false);
  // The limit is raised again before the checks, so that they and later tests do not run short.
  MemSetLimit(size_t(64) << 20);
  EXPECT_EQ(TextLines(), (Lines{"aaaa bbbb cccc", "dddd eeee ffff gggg"}));
  EXPECT_GT(TestConsole().beeps, 0) << "message 35";
  EXPECT_TRUE(TestConsole().script.empty()) << "the message waited for Esc";
}

TEST(Reformat, ToTheEndOfTheText) {
  ReformatText({"one", "two", "", "", "three   four", "five", "\f", "six", "seven", "", "eight"},
               {1, 20}, 1, true);
  EXPECT_EQ(TextLines(),
            (Lines{"one two", "", "", "three four five", "\f", "six seven", "", "eight"}));
  EXPECT_EQ(LineNumber(Curwin->Curline), 8) << "the cursor follows to the last paragraph";
}

TEST(Reformat, ReformatToTheEndReportsThatNoTextFollows) {
  StartEditor();
  SetText({"aaa", "bbb", "", "ccc"});
  EXPECT_FALSE(EditReformat(Curwin->Curline, 1, true));
  SetText({"aaa", "bbb", "", "ccc"});
  EXPECT_TRUE(EditReformat(Curwin->Curline, 1, false));
  // Relies on the call before it having left the cursor on "ccc", the last paragraph.
  EXPECT_FALSE(EditReformat(Curwin->Curline, 1, false)) << "the last paragraph";
}

TEST(Reformat, AKeyPressedDuringAReformatToTheEndAsksWhetherToStop) {
  const Lines text = {"aaa", "bbb", "", "ccc", "ddd", "", "eee", "fff"};
  // The keys before the pause raise the question and are thrown away; the one after it is the
  // answer. The first paragraph is joined in both cases, since keys are looked at only between
  // paragraphs. Both calls return false, one for being stopped and one for reaching the end, so
  // the text is what tells them apart.
  struct Case {
    const char* keys;
    Lines expect;
    bool result;
  } cases[] = {
      {"xz{Pause}y", {"aaa bbb", "", "ccc", "ddd", "", "eee", "fff"}, false},
      {"x{Pause}n", {"aaa bbb", "", "ccc ddd", "", "eee fff"}, false},
  };
  for (const Case& c : cases) {
    StartEditor();
    SetText(text);
    Keys(c.keys);
    EXPECT_EQ(EditReformat(Curwin->Curline, 1, true), c.result) << c.keys;
    EXPECT_EQ(TextLines(), c.expect) << c.keys;
    EXPECT_TRUE(TestConsole().script.empty()) << c.keys << ": the typed keys are dropped";
    EXPECT_EQ(QueueContents(), "") << c.keys;
  }
}

TEST(Reformat, ParagraphNavigation) {
  StartEditor();
  SetText({"aaa", "bbb", "", "  ", "  ccc", "", "\f", "ddd", "", ""});
  // A margin other than 1 separates the two columns: the search sets Colno to 1 on each line it
  // passes and uses the left margin only when it runs out of text.
  Curwin->Lmargin = 3;
  Plinedesc p = GoToNextParagraph(FirstLine());
  EXPECT_EQ(LineNumber(p), 5);
  EXPECT_EQ(Curwin->Curline, p);
  EXPECT_EQ(Curwin->Colno, 3);
  // A page-break line counts as part of the paragraph it follows.
  p = FirstLine();
  for (int i = 1; i < 7; ++i) p = p->Fwdlink;
  Plinedesc q = p;
  GoToNextNonBlankLine(q);
  EXPECT_EQ(LineNumber(q), 8) << "a page-break line is passed over like a blank one";
  Plinedesc nine = q->Fwdlink;
  q = nine;
  GoToNextNonBlankLine(q);
  EXPECT_EQ(LineNumber(q), 10) << "blank to the end: the last line";
  EXPECT_EQ(Curwin->Colno, 3) << "at the left margin";
  Plinedesc last = q;
  Plinedesc before = Curwin->Curline;
  GoToNextNonBlankLine(last);
  EXPECT_EQ(last, nullptr) << "no line after the last";
  EXPECT_EQ(Curwin->Curline, before);
  EXPECT_EQ(GoToNextParagraph(q->Backlink->Backlink), q) << "blank lines follow the last one";
  SetText({"aaa", "", "bbb", "ccc"});
  before = FirstLine()->Fwdlink->Fwdlink;
  Curwin->Curline = before;
  EXPECT_EQ(GoToNextParagraph(before), nullptr) << "the paragraph runs to the end";
  EXPECT_EQ(Curwin->Curline, before);
  EXPECT_EQ(GoToNextParagraph(nullptr), nullptr);
}
}  // namespace
