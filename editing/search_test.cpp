/*
 * These tests exercise the editor's find and replace at two levels: the line scanners are called
 * directly with a start position, and whole commands are typed as key scripts through the harness.
 * A test loads its text with Start, may then place the cursor or preset the search globals, and
 * runs the keys. It judges the result by shared editor state such as Curwin, Searchstr, Optstr,
 * Replast and IOSave, and by the text itself. Where a prompt or message has to be seen on screen,
 * Keys and RunUntilWait stop the editor while it is still waiting for input.
 */
#include "editing/search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commandloop/input.h"
#include "commandloop/testkit/harness.h"
#include "editing/editstate.h"
#include "platform/platform.h"
#include "screen/popup.h"
#include "screen/screen.h"
#include "screen/testkit/screenshot.h"
#include "textstore/textstore.h"

namespace {
using Lines = std::vector<std::string>;

// Walks back from the cursor's line, so it gives the head of the text wherever the window is
// scrolled or the cursor stands.
Plinedesc FirstLine() {
  Plinedesc p = Curwin->Curline;
  while (p->Backlink) p = p->Backlink;
  return p;
}

// Lines count from 1, and an n below 1 also gives the first line. The walk has no check for the
// end of the text, so n must not exceed the number of lines.
Plinedesc LineNo(int n) {
  Plinedesc p = FirstLine();
  while (--n > 0) p = p->Fwdlink;
  return p;
}

// The inverse of LineNo. It compares pointers, not contents, so lines with equal text are told
// apart; l must belong to the text now loaded.
int NumberOf(Plinedesc l) {
  int n = 1;
  for (Plinedesc p = FirstLine(); p != l; p = p->Fwdlink) ++n;
  return n;
}

int CursorLine() { return NumberOf(Curwin->Curline); }

// IOSave is cleared last, so a non-zero value seen later comes from the keys a test typed and not
// from loading. Loading replaces the text, so line pointers taken earlier must be fetched again.
void Start(const Lines& text) {
  StartEditor();
  SetText(text);
  IOSave = 0;
}

// Sets line and column directly, with no keys typed, so col may lie far beyond the text.
// EditRealign then brings the window's view into line with the new position.
void CursorTo(int line, int col) {
  Curwin->Curline = LineNo(line);
  Curwin->Colno = col;
  EditRealign();
}
}  // namespace

// ---- Scanners -------------------------------------------------------------------------------

struct ScanCase {
  const char* name;
  Lines text;
  std::string pattern;
  int line, col;  // where the scan starts
  // ign matches letters regardless of case; whole accepts an occurrence only when no word
  // character touches it on either side.
  bool ign, whole;
  int foundLine, foundCol;  // 0, 0: nothing found
};

// The start column is inclusive and bounds where an occurrence begins: in "ababab" a scan from
// column 2 finds column 3, and so does one from column 3. What is left of the line is tried first,
// then the following lines from column 1.
TEST(SearchScan, Forward) {
  // Columns count from 1. In "cats concat cat," the whole word is at 13, because "cats" goes on
  // after the t and "concat" has letters before the c. In ":cat @cat [cat" the hit is at 12: ':'
  // and '@' count as word characters, '[' does not. "b " is found in "ab" because the line's
  // buffer is padded with blanks.
  const ScanCase cases[] = {
      {"overlap after start", {"ababab"}, "ab", 1, 2, false, false, 1, 3},
      {"at start column", {"ababab"}, "ab", 1, 3, false, false, 1, 3},
      {"next line from column 1", {"xx", "ab"}, "ab", 1, 2, false, false, 2, 1},
      {"start past buffer", {"ab", "ab"}, "ab", 1, 200, false, false, 2, 1},
      {"never across lines", {"ab", "cd"}, "abcd", 1, 1, false, false, 0, 0},
      {"longer than any buffer", {"ab"}, std::string(40, 'a'), 1, 1, false, false, 0, 0},
      {"false starts", {"aab aaab"}, "aaab", 1, 1, false, false, 1, 5},
      {"case kept", {"Hello hello"}, "hello", 1, 1, false, false, 1, 7},
      {"case folded", {"xHeLLo"}, "hello", 1, 1, true, false, 1, 2},
      {"fold both ways", {"HELLO"}, "hElLo", 1, 1, true, false, 1, 1},
      {"no fold of [ and {", {"{"}, "[", 1, 1, true, false, 0, 0},
      {"no fold of @ and `", {"`"}, "@", 1, 1, true, false, 0, 0},
      {"no fold of [ and { after @", {"@{"}, "@[", 1, 1, true, false, 0, 0},
      {"no fold of @ and ` after [", {"[`"}, "[@", 1, 1, true, false, 0, 0},
      {"no fold of accents", {"caf\x82"}, "CAF\x90", 1, 1, true, false, 0, 0},
      {"accents exact", {"CAF\x90"}, "caf\x90", 1, 1, true, false, 1, 1},
      {"word: skips cats, concat", {"cats concat cat,"}, "cat", 1, 1, false, true, 1, 13},
      {"word: full stop ends it", {"cat."}, "cat", 1, 1, false, true, 1, 1},
      {"word: ? is a word char", {"cat? cat1 cat"}, "cat", 1, 1, false, true, 1, 11},
      {"word: punctuation 58-64", {":cat @cat [cat"}, "cat", 1, 1, false, true, 1, 12},
      {"word: _ and { are not", {"_cat_"}, "cat", 1, 1, false, true, 1, 2},
      {"word: buffer end", {std::string(12, ' ') + "cat"}, "cat", 1, 1, false, true, 1, 13},
      {"word and case", {"Cats CAT"}, "cat", 1, 1, true, true, 1, 6},
      {"blanks of the padding", {"ab"}, "b ", 1, 1, false, false, 1, 2},
      {"rare letter inside, before start", {"xzxxz"}, "xz", 1, 2, false, false, 1, 4},
      {"rare letter inside, at buffer end", {std::string(13, 'a') + "qz"}, "aqz", 1, 1, false,
       false, 1, 13},
      {"rare letter folded", {"aQZq qZ"}, "qz", 1, 1, true, false, 1, 2},
  };
  for (const ScanCase& c : cases) {
    Start(c.text);
    Plinedesc line = LineNo(c.line);
    // The scanner takes line and column as in-out arguments and overwrites them on success, so it
    // gets copies and the table row keeps the start values.
    int col = c.col;
    Plinedesc found = EditScanfwdd(line, c.pattern, col, c.ign, c.whole);
    // A failed scan must leave both arguments at the start position, so that a caller can go on
    // using them as its cursor.
    if (c.foundLine == 0) {
      EXPECT_EQ(found, nullptr) << c.name;
      EXPECT_EQ(line, LineNo(c.line)) << c.name;
      EXPECT_EQ(col, c.col) << c.name;
    } else {
      // An ASSERT because the checks below need a real line. It ends the whole test, so the rows
      // after a failing one are not run.
      ASSERT_NE(found, nullptr) << c.name;
      EXPECT_EQ(NumberOf(found), c.foundLine) << c.name;
      EXPECT_EQ(line, found) << c.name;
      EXPECT_EQ(col, c.foundCol) << c.name;
    }
  }
}

// Here the column bounds where an occurrence ends: in "ababab" a scan from 6 finds 5, while from 5
// it finds 3, since the pair at 5 would reach column 6. Column 0 leaves nothing of the line to
// search, so the scan goes on at the end of the line above.
TEST(SearchScan, Backward) {
  const ScanCase cases[] = {
      {"ends at start column", {"ababab"}, "ab", 1, 6, false, false, 1, 5},
      {"overlapping start not found", {"ababab"}, "ab", 1, 5, false, false, 1, 3},
      {"column 0 goes to line above", {"ab", "ab"}, "ab", 2, 0, false, false, 1, 1},
      {"from the buffer's end", {"ab", "xx"}, "ab", 2, 1, false, false, 1, 1},
      {"past the buffer", {"xab"}, "ab", 1, 300, false, false, 1, 2},
      {"must start at column 1 or later", {"b"}, "ab", 1, 1, false, false, 0, 0},
      {"false starts", {"abbb ab"}, "ab", 1, 6, false, false, 1, 1},
      {"case folded", {"Cat cAT x"}, "CAT", 1, 9, true, false, 1, 5},
      {"word", {"cat cats concat"}, "cat", 1, 15, false, true, 1, 1},
      {"word at buffer end", {std::string(12, ' ') + "cat"}, "cat", 1, 15, false, true, 1, 13},
      {"rare letter inside, past the end", {"xzxz"}, "xz", 1, 3, false, false, 1, 1},
      {"rare letter inside, at column 1", {"zx", "qq"}, "zx", 2, 2, false, false, 1, 1},
      {"rare letter folded", {"qZ aQZq"}, "QZ", 1, 6, true, false, 1, 5},
  };
  for (const ScanCase& c : cases) {
    Start(c.text);
    Plinedesc line = LineNo(c.line);
    int col = c.col;
    Plinedesc found = EditScanbkwd(line, c.pattern, col, c.ign, c.whole);
    if (c.foundLine == 0) {
      EXPECT_EQ(found, nullptr) << c.name;
    } else {
      ASSERT_NE(found, nullptr) << c.name;
      EXPECT_EQ(NumberOf(found), c.foundLine) << c.name;
      EXPECT_EQ(col, c.foundCol) << c.name;
    }
  }
}

TEST(SearchScan, CtrlUStopsALongScan) {
  // The text has to be long enough for the scan to poll the keyboard before it runs out of lines;
  // with a few lines the search could end before ^U was noticed.
  Lines text(10000, "nothing to see");
  Start(text);
  // ^U waits in the keyboard until the scan polls; the abort message then waits for Esc.
  Type("{^Q}fzebra{Enter}{Enter}{^U}{Pause}{Esc}");
  // An aborted scan sets Notfound as well, so only the message number tells the two apart: 37
  // after an abort, 38 after a search that found nothing.
  EXPECT_EQ(IOSave, 37) << "Command aborted, and no Not found after it";
  EXPECT_TRUE(Notfound);
  EXPECT_EQ(CursorLine(), 1);
}

// ---- Find -----------------------------------------------------------------------------------

TEST(Find, FromTheCursorAndRepeated) {
  // A find starts after the cursor, so from column 1 the first hit is 3 and the one at 1 is passed
  // by. The repeat then gives 5.
  Start({"ababab"});
  Type("{^Q}fab{Enter}{Enter}");
  EXPECT_EQ(Curwin->Colno, 3);
  Type("{^L}");
  EXPECT_EQ(Curwin->Colno, 5);
  EXPECT_FALSE(Replast);
  // The message waits for Esc. {Pause} holds that key back until the editor waits, so it answers
  // the message instead of arriving during the search.
  Type("{^L}{Pause}{Esc}");
  EXPECT_EQ(Curwin->Colno, 5) << "the cursor stays when nothing more is found";
  EXPECT_TRUE(Notfound);
  EXPECT_EQ(IOSave, 38);
}

TEST(Find, CountStopsOnTheLastOccurrenceFound) {
  Start({"one cat", "two", "cat three"});
  Type("{F5}cat{Enter}3{Enter}{Pause}{Esc}");
  EXPECT_EQ(CursorLine(), 3);
  EXPECT_EQ(Curwin->Colno, 1);
  EXPECT_EQ(IOSave, 38);
  Start({"cat cat cat cat"});
  Type("{F5}cat{Enter}2{Enter}");
  EXPECT_EQ(Curwin->Colno, 9);
  EXPECT_EQ(IOSave, 0);
}

TEST(Find, NotFoundShowsTheMessage) {
  Start({"abc"});
  // Stopping at the wait keeps the message on screen; a typed Esc would dismiss it before the row
  // could be read.
  Keys("{^Q}fxyz{Enter}{Enter}");
  ASSERT_TRUE(RunUntilWait());
  EXPECT_EQ(VideoLine(1).substr(0, 21), "Not found - Press ESC");
}

TEST(Find, GlobalSearchesTheWholeTextFromItsStart) {
  struct Case {
    const char* name;
    Lines text;
    int line, col;  // the cursor before the find
    std::string options;
    int foundLine, foundCol;
  } cases[] = {
      {"the first column of the text", {"cat one", "cat two"}, 2, 5, "G", 1, 1},
      {"the only occurrence", {"cat", "dog"}, 2, 2, "G", 1, 1},
      {"left of the left margin", {"cat"}, 1, 1, "G", 1, 1},
      {"a count from the start", {"cat x cat", "cat"}, 2, 1, "G2", 1, 7},
      {"backwards from the end", {"cat one", "cat two", "none"}, 1, 1, "GB", 2, 1},
      {"backwards, ending the text", {"x", "one cat"}, 1, 1, "GB", 2, 5},
  };
  for (const Case& c : cases) {
    Start(c.text);
    // A left margin of 3 shows that a global search starts at column 1 of the text and not at the
    // margin, which would miss a "cat" in column 1.
    Curwin->Lmargin = 3;
    CursorTo(c.line, c.col);
    // Both prompts offer these remembered values, so the two Enters typed below accept them
    // unchanged.
    Searchstr = "cat";
    Optstr = c.options;
    Type("{F5}{Enter}{Enter}");
    EXPECT_EQ(CursorLine(), c.foundLine) << c.name;
    EXPECT_EQ(Curwin->Colno, c.foundCol) << c.name;
    EXPECT_EQ(IOSave, 0) << c.name << ": no \"Not found\"";
  }
  // Replace throughout starts there too.
  Start({"cat cat"});
  // The second "cat" starts at column 5, so a replace that began at the margin would leave "cat
  // dog".
  Curwin->Lmargin = 5;
  Type("{F6}cat{Enter}dog{Enter}gn{Enter}");
  EXPECT_EQ(TextLines(), Lines{"dog dog"});
}

TEST(Find, RepeatAfterAGlobalFindGoesOnFromTheCursor) {
  Start({"cat a cat", "x", "cat"});
  CursorTo(2, 1);
  Type("{F5}cat{Enter}g{Enter}");
  EXPECT_EQ(CursorLine(), 1);
  EXPECT_EQ(Curwin->Colno, 1);
  // Optstr still holds G here. If the repeat obeyed it, the search would start at the top again
  // and stay on column 1 instead of reaching 7.
  Type("{^L}");
  EXPECT_EQ(Curwin->Colno, 7);
  Type("{^L}");
  EXPECT_EQ(CursorLine(), 3);
  Type("{^L}{Pause}{Esc}");
  EXPECT_EQ(CursorLine(), 3) << "at the last occurrence the repeat finds no more";
  EXPECT_EQ(IOSave, 38);
  EXPECT_EQ(Optstr, "G") << "the next find asked for starts at the top again";
  // Backwards the same: the repeat goes on towards the start.
  Start({"cat", "cat b cat"});
  Type("{F5}cat{Enter}gb{Enter}");
  EXPECT_EQ(CursorLine(), 2);
  EXPECT_EQ(Curwin->Colno, 7);
  Type("{^L}");
  EXPECT_EQ(Curwin->Colno, 1);
  Type("{^L}");
  EXPECT_EQ(CursorLine(), 1);
}

TEST(Find, FromPastTheEndOfALine) {
  // All of the next line lies after such a cursor, its first column too.
  Start({"ab", "ab"});
  // Column 40 lies well past the two characters of the line, so the rest of this line holds
  // nothing to find and the search has to carry on into the next.
  CursorTo(1, 40);
  Type("{^Q}fab{Enter}{Enter}");
  EXPECT_EQ(CursorLine(), 2);
  EXPECT_EQ(Curwin->Colno, 1);
  // Backwards, all of the line lies before it.
  Start({"xab"});
  CursorTo(1, 40);
  Type("{^Q}fab{Enter}b{Enter}");
  EXPECT_EQ(Curwin->Colno, 2);
  // On the last line nothing follows: the cursor stays.
  Start({"ab"});
  CursorTo(1, 40);
  Type("{^Q}fab{Enter}{Enter}{Pause}{Esc}");
  EXPECT_EQ(IOSave, 38);
  // A failed find does not pull the cursor back to the end of the text.
  EXPECT_EQ(Curwin->Colno, 40);
}

TEST(Find, LowerCaseOptionsAreTakenAsUpperCase) {
  Start({"Cat x CAT y"});
  CursorTo(1, 11);
  Type("{^Q}fcat{Enter}bxu-{Enter}");
  EXPECT_EQ(Optstr, "BU") << "only digits and B G N U W are taken";
  // The hit at 7 shows both options at work: B because it lies left of the cursor at 11, U because
  // the text there is in capitals.
  EXPECT_EQ(Curwin->Colno, 7);
  // A remembered lower-case option works too.
  Optstr = "bu";
  Type("{^L}");
  EXPECT_EQ(Curwin->Colno, 1);
}

TEST(Find, ControlCharactersCanBeSearchedFor) {
  // The literals are split because a hex escape takes in all hex digits that follow, and 'b' is
  // one. The occurrences are at columns 1 and 5, and the find from column 1 goes to the second.
  Start({"a\x01" "b a\x01" "b"});
  Type("{^Q}fa{^A}b{Enter}{Enter}");
  EXPECT_EQ(Searchstr, "a\x01" "b");
  EXPECT_EQ(Curwin->Colno, 5);
}

TEST(Find, WholeWord) {
  Start({"cats concat cat? cat."});
  Type("{^Q}fcat{Enter}w{Enter}");
  // "cats", "concat" and "cat?" are all refused, '?' being a word character; the full stop after
  // the last "cat" ends the word, which starts at column 18.
  EXPECT_EQ(Curwin->Colno, 18);
}

TEST(Find, TheMatchIsShownBelowTheTopRow) {
  Lines text(60, "line");
  text[39] = "here";
  text[2] = "near";
  Start(text);
  Type("{^Q}fhere{Enter}{Enter}");
  // 23 text rows: half is 11, less 3 in a window that large.
  EXPECT_EQ(CursorLine(), 40);
  // Half of 23 rows is 11, less 3 gives 8 rows above the match, so it stands on row 9 and the top
  // line is 40 - 8 = 32.
  EXPECT_EQ(Curwin->Lineno, 9);
  EXPECT_EQ(NumberOf(Curwin->Topline), 32);
  // Two screen rows lie above the text, so window row 9 is screen row 11.
  EXPECT_EQ(VideoLine(2 + 9).substr(0, 4), "here");
  // Near the top the view moves back only as far as the text goes.
  Type("{^Q}fnear{Enter}gb{Enter}");
  EXPECT_EQ(CursorLine(), 3);
  EXPECT_EQ(Curwin->Lineno, 3);
  EXPECT_EQ(Curwin->Topline, FirstLine());
}

// A row inside the 75-wide box: the frame, then the text from column 3.
std::string BoxRow(const std::string& inside) {
  // resize counts bytes, so the text inside must be single-byte characters. The frame characters
  // take several bytes in UTF-8 and are therefore added after the padding; 73 is the box width
  // less the two frame columns.
  std::string s = inside;
  s.resize(73, ' ');
  return "│" + s + "│";
}

TEST(Find, PromptScreenAndRememberedAnswers) {
  Start({"text"});
  Searchstr = "old";
  Optstr = "U";
  Keys("{^Q}f");
  ASSERT_TRUE(RunUntilWait());
  std::string rule;
  for (int i = 0; i < 73; ++i) rule += "─";
  EXPECT_TRUE(RowsMatch(VideoText(10, 14, 2, 76), {"┌" + rule + "┐", BoxRow(" Find: old"),
                                                   BoxRow(""), BoxRow(""), "└" + rule + "┘"}));
  // The first character typed replaces the offered text; an editing key keeps it.
  Start({"oldnew new"});
  Searchstr = "xx";
  Optstr = "U";
  // "new" is typed straight over the offered "xx", whereas {End} comes first in the options field,
  // so the g is appended to U and gives "UG".
  Type("{^Q}fnew{Enter}{End}g{Enter}");
  EXPECT_EQ(Searchstr, "new");
  EXPECT_EQ(Optstr, "UG");
  EXPECT_EQ(Curwin->Colno, 4);
  Keys("{^Q}fnew{Enter}");
  ASSERT_TRUE(RunUntilWait());
  EXPECT_TRUE(RowsMatch(
      VideoText(11, 13, 2, 76),
      {BoxRow(" Find: new"), BoxRow(" Options: UG"),
       BoxRow(" G: Global  B: Backwards  U: Ignore Case  W: Whole Word  N: No Confirm")}));
}

TEST(Replace, PromptScreen) {
  Start({"text"});
  Keys("{^Q}aold{Enter}new{Enter}");
  ASSERT_TRUE(RunUntilWait());
  EXPECT_TRUE(RowsMatch(
      VideoText(11, 14, 2, 76),
      {BoxRow(" Find: old"), BoxRow(" Replace with: new"), BoxRow(" Options:"),
       BoxRow(" G: Global  B: For wards  U: Ignore Case  W: Whole Word  N: No Confirm")}));
  // The replace box has one field more than the find box, so its bottom edge is on row 15 instead
  // of 14.
  EXPECT_EQ(VideoText(15, 15, 2, 2)[0], "└");
}

TEST(Find, EscapeInAFieldEmptiesItAndEnds) {
  Start({"abc abc"});
  Searchstr = "abc";
  Optstr = "G";
  Type("{^Q}f{Esc}");
  // Esc in the first field ends the command before the options are asked for, which is why Optstr
  // keeps its G. In the options field, further down, it is Optstr that is emptied while the search
  // text just entered stays.
  EXPECT_EQ(Searchstr, "");
  EXPECT_EQ(Optstr, "G");
  EXPECT_EQ(Curwin->Colno, 1);
  Type("{^Q}fabc{Enter}{Esc}");
  EXPECT_EQ(Searchstr, "abc");
  EXPECT_EQ(Optstr, "");
  EXPECT_EQ(Curwin->Colno, 1);
  // Leaving a prompt early must still undo what the prompt set up: no saved window may remain, and
  // the character filter must be the ordinary one again.
  EXPECT_EQ(SavedWindowIndex, 0);
  EXPECT_EQ(CharFilter, PrintingCharFilter);
  Replacestr = "xyz";
  Type("{^Q}a{Enter}{Esc}");
  EXPECT_EQ(Replacestr, "");
  EXPECT_EQ(TextLines(), Lines{"abc abc"});
  EXPECT_FALSE(Replast) << "a replace that never ran leaves the repeat as it was";
  // An empty search text finds nothing and says nothing.
  Type("{^Q}f{Backspace}{Backspace}{Backspace}{Enter}{Enter}");
  EXPECT_EQ(Curwin->Colno, 1);
  EXPECT_EQ(IOSave, 0);
}

TEST(Find, AOneLineBlockIsTheSearchText) {
  Start({"find " + std::string(70, 'q') + " here", "x", "and find " + std::string(70, 'q')});
  Plinedesc l = FirstLine();
  beginlineno = endlineno = l;
  l->begincol = 1;
  l->endcol = 75;
  Keys("{^Q}f");
  ASSERT_TRUE(RunUntilWait());
  // The block covers columns 1 to 75, but the search text holds 60 characters: the 5 of "find "
  // and 55 of the 70 q's.
  EXPECT_EQ(Searchstr, "find " + std::string(55, 'q'));
  Start({"find " + std::string(70, 'q') + " here", "x", "and find " + std::string(70, 'q')});
  // Start has loaded a new text, so the first line is fetched again before it is marked.
  l = FirstLine();
  beginlineno = endlineno = l;
  l->begincol = 1;
  l->endcol = 4;
  Type("{^Q}f{Enter}{Enter}");
  EXPECT_EQ(CursorLine(), 3);
  EXPECT_EQ(Curwin->Colno, 5);
  // The repeat takes the block too; a block over two lines is not taken.
  Searchstr = "x";
  Type("{^L}{Pause}{Esc}");
  EXPECT_EQ(Searchstr, "find");
  endlineno = LineNo(2);
  Searchstr = "x";
  Type("{^L}{Pause}{Esc}");
  EXPECT_EQ(Searchstr, "x");
}

// ---- Replace --------------------------------------------------------------------------------

TEST(Replace, ThroughoutWithoutAsking) {
  struct Case {
    const char* name;
    Lines text;
    std::string find, with, options;
    Lines result;
    bool notFound;
  } cases[] = {
      {"grows, not again", {"a b a", "aa"}, "a", "aa", "GN", {"aa b aa", "aaaa"}, false},
      {"shrinks", {"hello world hello", "hello"}, "hello", "hi", "GN", {"hi world hi", "hi"}, false},
      {"same length", {"abcabc"}, "bc", "XY", "NG", {"aXYaXY"}, false},
      {"deletes", {"a-b-c"}, "-", "", "GN", {"abc"}, false},
      {"deletes blanks, padding too", {"a b c", "d e"}, " ", "", "GN", {"abc", "de"}, false},
      {"first column with G", {"cat cat"}, "cat", "dog", "GN", {"dog dog"}, false},
      {"ignore case", {"Cat cAT CAT"}, "cat", "dog", "GNU", {"dog dog dog"}, false},
      {"whole word", {"cat cats concat cat."}, "cat", "dog", "GNW", {"dog cats concat dog."}, false},
      {"count", {"x x x x"}, "x", "y", "N2", {"y y x x"}, false},
      {"count 0 is 1", {"x x"}, "x", "y", "N0", {"y x"}, false},
      {"backwards ignored", {"x x x"}, "x", "y", "NB3", {"y y y"}, false},
      {"none", {"abc"}, "x", "y", "GN", {"abc"}, true},
      {"replacement holds the text", {"ab ab"}, "ab", "abab", "GN", {"abab abab"}, false},
  };
  // The prompts are bypassed: with Replast set, ^L runs a replace straight from Searchstr,
  // Replacestr and Optstr. In the first row "a b a" becomes "aa b aa" because the search resumes
  // after the inserted text; resuming inside it would find the new a's again without end.
  for (const Case& c : cases) {
    Start(c.text);
    Searchstr = c.find;
    Replacestr = c.with;
    Optstr = c.options;
    Replast = true;
    Type("{^L}{Pause}{Esc}");
    EXPECT_EQ(TextLines(), c.result) << c.name;
    EXPECT_EQ(Notfound, c.notFound) << c.name;
    EXPECT_EQ(IOSave, c.notFound ? 38 : 0) << c.name;
    // The text counts as changed only if something was replaced, so a search without a hit must
    // leave the flag clear.
    EXPECT_EQ(EditChangeFlag, !c.notFound) << c.name;
  }
}

TEST(Replace, GlobalReachesTheEndOfALargeText) {
  Lines text(400, "");
  for (std::string& l : text)
    for (int i = 0; i < 100; ++i) l += "x ";
  Start(text);
  Searchstr = "x";
  Replacestr = "y";
  Optstr = "GN";
  Replast = true;
  Type("{^L}");
  // All lines start out equal, so a last line that equals the first and holds no x shows that the
  // replace did not give up partway through the text.
  EXPECT_EQ(TextLines().back(), TextLines().front());
  EXPECT_EQ(TextLines().back().find('x'), std::string::npos) << "40,000 occurrences all replaced";
  // The last one is shown as a find shows its match.
  EXPECT_EQ(CursorLine(), 400);
  EXPECT_EQ(Curwin->Lineno, 9);
}

TEST(Replace, FromTheCursorItself) {
  Start({"ab ab ab"});
  // The cursor stands on the second "ab", which is replaced too: a replace includes the cursor's
  // column, while a find starts after it. The "ab" at column 1 lies before the cursor and stays.
  CursorTo(1, 4);
  Type("{F6}ab{Enter}X{Enter}n9{Enter}");
  EXPECT_EQ(TextLines(), Lines{"ab X X"});
  EXPECT_TRUE(Replast);
  // Replace with B still goes forward.
  Start({"ab ab ab"});
  CursorTo(1, 4);
  Type("{F6}ab{Enter}X{Enter}nb{Enter}");
  EXPECT_EQ(TextLines(), Lines{"ab X ab"});
}

TEST(Replace, AskingEachTime) {
  Start({"cat dog cat", "cat"});
  Keys("{^Q}acat{Enter}cow{Enter}g{Enter}");
  ASSERT_TRUE(RunUntilWait());
  EXPECT_NE(VideoLine(15).find("Replace? (Y/N)"), std::string::npos) << VideoLine(15);
  EXPECT_EQ(TestConsole().cursorRow, 3);
  EXPECT_EQ(TestConsole().cursorCol, 1);

  Start({"cat dog cat", "cat"});
  Type("{^Q}acat{Enter}cow{Enter}g{Enter}{Pause}y{Pause}n{Pause}Y");
  EXPECT_EQ(TextLines(), (Lines{"cow dog cat", "cow"}));
  EXPECT_EQ(IOSave, 0);
  EXPECT_EQ(Optstr, "G");
  // Esc ends at once: nothing more replaced and no message.
  Start({"cat dog cat", "cat"});
  Type("{^Q}acat{Enter}cow{Enter}g{Enter}{Pause}n{Pause}{Esc}");
  EXPECT_EQ(TextLines(), (Lines{"cat dog cat", "cat"}));
  EXPECT_EQ(IOSave, 0);
  EXPECT_FALSE(EditChangeFlag);
  // The inserted text is passed over, so each 'a' of the text is asked about once.
  Start({"a a"});
  // After the first y the text is "aa a", and the next question is about column 4, not about the
  // second a just inserted.
  Type("{^Q}aa{Enter}aa{Enter}g{Enter}{Pause}y{Pause}y{Pause}{Esc}");
  EXPECT_EQ(TextLines(), Lines{"aa aa"});
}

TEST(Replace, RepeatRunsTheLastCommand) {
  Start({"x x x"});
  // Without G or a count one command replaces one occurrence, so each repeat moves on by one x.
  Type("{^Q}ax{Enter}y{Enter}n{Enter}");
  EXPECT_EQ(TextLines(), Lines{"y x x"});
  Type("{Ctrl-F5}");
  EXPECT_EQ(TextLines(), Lines{"y y x"});
  // The global find lands on the y at column 1 and ^L goes on to the one at 3. Running a find
  // clears Replast but leaves Replacestr alone.
  Type("{^Q}fy{Enter}g{Enter}{^L}{Pause}{Esc}");
  EXPECT_FALSE(Replast);
  EXPECT_EQ(TextLines(), Lines{"y y x"}) << "the repeat is a find now";
  EXPECT_EQ(Curwin->Colno, 3);
  EXPECT_EQ(Replacestr, "y");
}

TEST(Replace, ALineTooLongStopsTheRest) {
  // The line is 243 characters long and a replacement adds 7: the first gives 250, which fits, but
  // the second would give 257, past the limit of 255.
  std::string longLine = "a" + std::string(240, 'x') + " a";
  Start({longLine, "a"});
  Searchstr = "a";
  Replacestr = "aaaaaaaa";
  Optstr = "GN";
  Replast = true;
  Keys("{^L}");
  ASSERT_TRUE(RunUntilWait());
  EXPECT_EQ(VideoLine(1).substr(0, 25), "Line too long - Press ESC");
  Start({longLine, "a"});
  Searchstr = "a";
  Replacestr = "aaaaaaaa";
  Optstr = "GN";
  Replast = true;
  Type("{^L}{Pause}{Esc}");
  // The replacement already made is kept, and the "a" on the next line is left alone although it
  // would fit: the error ends the whole command, not just this line.
  EXPECT_EQ(TextLines(), (Lines{"aaaaaaaa" + std::string(240, 'x') + " a", "a"}));
  EXPECT_EQ(IOSave, 41);
}

TEST(Replace, AnOccurrenceReachingIntoThePaddingGrowsTheLineEnough) {
  // The blanks after the text are part of the buffer, so an occurrence can lie in them; the
  // longer replacement must then be measured from the occurrence's end, not the text's.
  Start({"x"});
  // The case rests on this width: the x is in column 1, and the 14 blanks searched for fill the
  // buffer exactly up to column 15.
  ASSERT_EQ(FirstLine()->BuffLen, 15);
  Searchstr = std::string(14, ' ');  // columns 2..15
  Replacestr = std::string(20, '-');
  Optstr = "N";
  Replast = true;
  Type("{^L}");
  EXPECT_EQ(TextLines(), Lines{"x" + std::string(20, '-')});
  // The replacement starts at column 2 and is 20 long, so it ends at 21 and the buffer must reach
  // at least that far.
  EXPECT_GE(FirstLine()->BuffLen, 21);
  // At the end of a full buffer such a replacement is too long for the line.
  Start({std::string(250, 'x')});
  // The five blanks are columns 251 to 255. Six dashes in their place would end at 256, one past
  // the longest line, so the command is refused and the text stays as it was.
  ASSERT_EQ(FirstLine()->BuffLen, 255);
  Searchstr = std::string(5, ' ');
  Replacestr = std::string(6, '-');
  Optstr = "N";
  Replast = true;
  Type("{^L}{Pause}{Esc}");
  EXPECT_EQ(IOSave, 41);
  EXPECT_EQ(TextLines(), Lines{std::string(250, 'x')});
}

TEST(Replace, NoMemoryStopsAfterThePass) {
  Start({"ab ab", "ab"});
  Searchstr = "ab";
  Replacestr = std::string(20, 'z');
  Optstr = "GN";
  Replast = true;
  // The limit is taken from what is allocated at this moment, so it must be set after Start has
  // loaded the text.
  MemSetLimit(MemAllocated() + 4096);
  Type("{^L}{Pause}{Esc}");
  EXPECT_EQ(IOSave, 35);
  // When memory is short the lines keep their old text whole; no half-made replacement is left
  // behind.
  EXPECT_EQ(TextLines(), (Lines{"ab ab", "ab"}));
}

// A longer replacement in a line whose buffer is roomier than its text must not leave the
// line's block mark past the end of its buffer: the first line of a block stays marked to its
// end.
TEST(Replace, TheBlockStaysInsideTheLine) {
  Start({"one " + std::string(50, 'x'), "two"});
  CursorTo(1, 5);
  Type("{^T}");
  // ^T removes the x's but not the room they took. The rest of the test needs this short text in a
  // 63-column buffer.
  ASSERT_EQ(LineNo(1)->BuffLen, 63);
  CursorTo(1, 1);
  Type("{^K}b");
  CursorTo(2, 4);
  Type("{^K}k");
  ASSERT_EQ(LineNo(1)->endcol, 63);
  Searchstr = "one";
  Replacestr = "ones";
  Optstr = "N";
  Replast = true;
  CursorTo(1, 1);
  Type("{^L}");
  ASSERT_EQ(TextLines(), (Lines{"ones", "two"}));
  Plinedesc first = LineNo(1);
  EXPECT_EQ(first->begincol, 1);
  // Compared with the buffer's present length and not with 63, because the replacement may resize
  // the buffer and the mark has to follow.
  EXPECT_EQ(first->endcol, first->BuffLen);
}
