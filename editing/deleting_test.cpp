/*
 * Plays keystrokes into a freshly started editor and compares the text, the two delete buffers,
 * the undo list, the block marks and the cursor with what is expected. Start loads the lines and
 * places the cursor, Type plays the keys, and Line, Text and UndoTexts read the result straight
 * from the line records. The state is global, so a test sets margins, marks and the memory limit
 * after Start and before the keys. Where a command is refused with a message, one run stops at the
 * open prompt to read it from the screen, and a second run with Esc in the keys shows what was
 * left unchanged.
 */
#include "editing/deleting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commandloop/testkit/harness.h"
#include "editing/editstate.h"
#include "platform/platform.h"
#include "screen/menustate.h"
#include "screen/screen.h"
#include "screen/testkit/screenshot.h"
#include "settings/settings.h"
#include "textstore/textstore.h"

namespace {
using Lines = std::vector<std::string>;

// Line `line` (1-based) becomes the cursor line, shown from the top of the text where it fits.
void CursorAt(int line, int col) {
  Plinedesc p = Curwin->Topline;
  while (p->Backlink) p = p->Backlink;
  // Topline goes back to the first line before the cursor is placed, so the view a test gets does
  // not depend on where the window stood before; EditRealign then works from the new Topline and
  // Curline.
  Curwin->Topline = p;
  for (int i = 1; i < line; ++i) p = p->Fwdlink;
  Curwin->Curline = p;
  // The column is taken as it is, so a test can put the cursor far beyond the text, as the cases
  // at columns 40, 200 and 256 do.
  Curwin->Colno = col;
  EditRealign();
}

// Walks back from the cursor line to the first line and then n - 1 links forward, so it follows
// the links as they are now and returns the record itself. Tests compare these pointers to tell a
// line that was moved from one that was copied. n must not exceed the number of lines, as the
// links are not checked on the way.
Plinedesc Line(int n) {
  Plinedesc p = Curwin->Curline;
  while (p->Backlink) p = p->Backlink;
  for (int i = 1; i < n; ++i) p = p->Fwdlink;
  return p;
}

// The editor over these lines, word wrap off so that long replays stay on their line.
void Start(const Lines& text, int line = 1, int col = 1) {
  StartEditor();
  Curwin->WW = false;
  SetText(text);
  CursorAt(line, col);
  // Cleared last, so that a test which finds the flag set knows that its keys set it and not the
  // preparation above.
  EditChangeFlag = false;
}

std::string Repeat(const std::string& keys, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += keys;
  return s;
}

// 255 columns that differ from their neighbours, so that lost or doubled characters show.
std::string Distinct(int n) {
  std::string s;
  // Runs from '!' (33) to 'z' (122) and starts again at index 90. A blank (32) does not occur, so
  // no character of the string can be lost as a trailing blank when lines are compared.
  for (int i = 0; i < n; ++i) s += char('!' + i % 90);
  return s;
}

// Only what line storage keeps back is left: every buffer growth and new line is refused.
void StarveMemory() { MemSetLimit(MemAllocated() + 4096); }

// Reads a line record wherever it hangs, in the text or on the undo list. Column 1 is Txt[1],
// because Txt[0] holds the line end mark, and the string stops at the last column TextLenn
// reports, so trailing blanks are not part of it.
std::string Text(Plinedesc p) {
  int first, last;
  TextLenn(p->Txt, p->BuffLen, first, last);
  return std::string(reinterpret_cast<const char*>(p->Txt + 1), size_t(last));
}

// Lists the undo entries newest first, the order in which Esc gives them back.
std::vector<std::string> UndoTexts() {
  std::vector<std::string> out;
  for (Plinedesc p = Undostack; p; p = p->Fwdlink) out.push_back(Text(p));
  return out;
}
}  // namespace

TEST(Deleting, BuffersAndReplays) {
  struct Case {
    const char* what;
    Lines text;
    int line, col;
    std::string keys;
    Lines expect;
    std::string del, back;  // buffers afterwards
    int expectLine, expectCol;
  } cases[] = {
      {"^G removes under the cursor, which stays", {"abc"}, 1, 2, "{^G}", {"ac"}, "b", "", 1, 2},
      {"Del at the end of the text removes a blank and never joins", {"abc", "def"}, 1, 4, "{Del}",
       {"abc", "def"}, " ", "", 1, 4},
      {"Del at column 256 records a blank", {"abc"}, 1, 256, "{Del}", {"abc"}, " ", "", 1, 256},
      {"three Del then three Alt-F9 give the word back in its order", {"abc"}, 1, 1,
       "{Del}{Del}{Del}{Alt-F9}{Alt-F9}{Alt-F9}", {"abc"}, "", "", 1, 4},
      {"one Alt-F9 re-enters one character", {"abc"}, 1, 1, "{Del}{Del}{Del}{Alt-F9}", {"a"},
       "bc", "", 1, 2},
      {"three Backspaces then three Alt-F10 give the word back in its order", {"abc"}, 1, 4,
       "{Backspace}{Backspace}{Backspace}{Alt-F10}{Alt-F10}{Alt-F10}", {"abc"}, "", "", 1, 4},
      {"^H is Backspace", {"abc"}, 1, 3, "{^H}", {"ac"}, "", "b", 1, 2},
      {"^N B and ^N A replay too", {"abcd"}, 1, 2, "{Backspace}{Del}{^N}b{^N}a", {"abcd"}, "", "",
       1, 3},
      {"Backspace at column 1 joins and records the join", {"ab", "cd"}, 2, 1, "{Backspace}",
       {"abcd"}, "", "\xff", 1, 3},
      {"Alt-F10 after a join splits the line at the same place", {"ab", "cd"}, 2, 1,
       "{Backspace}{Alt-F10}", {"ab", "cd"}, "", "", 2, 1},
      {"Backspaces over a join come back in the order they stood", {"ab", "cd"}, 2, 2,
       "{Backspace}{Backspace}{Backspace}{Alt-F10}{Alt-F10}{Alt-F10}", {"ab", "cd"}, "", "", 2, 2},
      {"Backspace beyond the buffer only moves the cursor", {"ab"}, 1, 40, "{Backspace}", {"ab"},
       "", "", 1, 39},
      {"Backspace just past the buffer removes the blank at its end", {"ab"}, 1, 16, "{Backspace}",
       {"ab"}, "", " ", 1, 15},
      {"^T records the word and one blank; Alt-F9 puts them back", {"hello world"}, 1, 1,
       "{^T}{Alt-F9}{Alt-F9}{Alt-F9}{Alt-F9}{Alt-F9}{Alt-F9}", {"hello world"}, "", "", 1, 7},
      {"empty buffers: Alt-F9 and Alt-F10 change nothing", {"abc"}, 1, 2, "{Alt-F9}{Alt-F10}",
       {"abc"}, "", "", 1, 2},
      {"undelete replays in typeover mode over the text", {"abcd"}, 1, 1,
       "{Del}{Del}{Ins}{Alt-F9}", {"ad"}, "b", "", 1, 2},
  };
  for (const Case& c : cases) {
    Start(c.text, c.line, c.col);
    Type(c.keys);
    EXPECT_EQ(TextLines(), c.expect) << c.what;
    EXPECT_EQ(deletebuffer, c.del) << c.what;
    EXPECT_EQ(backspacebuffer, c.back) << c.what;
    // Compares records, not texts, so the cursor must be on the very line that now stands at that
    // place.
    EXPECT_EQ(Curwin->Curline, Line(c.expectLine)) << c.what;
    EXPECT_EQ(Curwin->Colno, c.expectCol) << c.what;
  }
}

TEST(Deleting, BuffersKeepTheNewest255Characters) {
  const std::string s = Distinct(255);
  Start({s});
  // 255 Dels empty the line and the 256th takes a blank from it. That makes 256 characters for a
  // buffer of 255, so s[0], the oldest, drops off the front and 254 characters and the blank
  // remain.
  Type(Repeat("{Del}", 256));
  EXPECT_EQ(TextLines(), Lines{""});
  EXPECT_EQ(deletebuffer, s.substr(1) + " ") << "the first character deleted is gone";
  // The 255th replayed character is the blank, which ends the line and so does not show in the
  // compared text.
  Type(Repeat("{Alt-F9}", 255));
  EXPECT_EQ(TextLines(), Lines{s.substr(1)});
  EXPECT_EQ(deletebuffer, "");

  Start({"x", s}, 2, 256);
  Type(Repeat("{Backspace}", 256));  // the last one joins the emptied line onto "x"
  EXPECT_EQ(TextLines(), Lines{"x"});
  // The newest character stands first here, so the overflow falls off the back: s[254], removed
  // first, is lost, while the join, recorded last, is at the front.
  EXPECT_EQ(backspacebuffer, "\xff" + s.substr(0, 254)) << "the first character removed is gone";
  // The first Alt-F10 replays the join and splits the line after "x"; the other 254 type their
  // characters on the new line.
  Type(Repeat("{Alt-F10}", 255));
  EXPECT_EQ(TextLines(), (Lines{"x", s.substr(0, 254)}));
}

TEST(Deleting, UndeleteIsTypingAtTheCursor) {
  // Auto-indent is off during the replay: the split line goes back to column 1.
  Start({"    ab", "cd"}, 2, 1);
  Curwin->AI = true;
  Type("{Backspace}");
  ASSERT_EQ(TextLines(), Lines{"    abcd"});
  Type("{Alt-F10}");
  EXPECT_EQ(TextLines(), (Lines{"    ab", "cd"}));
  EXPECT_TRUE(Curwin->AI) << "auto-indent is back on afterwards";

  // Word wrap applies to re-entered characters as to typed ones.
  Start({"aaaa bbbb"}, 1, 10);
  Curwin->WW = true;
  // "aaaa bbbb" fills columns 1 to 9, so the "c" typed at column 10 is the first character past
  // the margin and takes "bbbb" with it to a new line.
  Curwin->Rmargin = 9;
  backspacebuffer = "c";
  Type("{Alt-F10}");
  EXPECT_EQ(TextLines(), (Lines{"aaaa", "bbbbc"}));
}

TEST(Deleting, ARefusedReplayKeepsTheCharacter) {
  Start({std::string(255, 'x')}, 1, 10);
  deletebuffer = "ab";
  // Keys with RunUntilWait stops while the message still waits for Esc, so it can be read from the
  // screen. The second run answers it and looks at the buffer and the text.
  Keys("{Alt-F9}");
  ASSERT_TRUE(RunUntilWait());
  EXPECT_EQ(VideoLine(1).substr(0, 26), "Line too long - Press ESC ");

  Start({std::string(255, 'x')}, 1, 10);
  deletebuffer = "ab";
  Type("{Alt-F9}{Pause}{Esc}");
  EXPECT_EQ(deletebuffer, "ab");
  EXPECT_EQ(TextLines(), Lines{std::string(255, 'x')});
}

// The last two rows mark the limits: an empty line may be joined onto one of 255 columns, and two
// lines with text may reach 254 together (200 + 54). ARefusedJoinChangesNothing tries one column
// more.
TEST(Deleting, BackspaceJoins) {
  struct Case {
    const char* what;
    Lines text;
    Lines expect;
    int expectCol;
  } cases[] = {
      {"plain join", {"abc", "def"}, {"abcdef"}, 4},
      {"a form feed ending the line above goes", {"abc\f", "def"}, {"abcdef"}, 4},
      {"a page-break line goes", {"\f", "def"}, {"def"}, 1},
      {"a form feed starting the lower line becomes a blank", {"abc", "\fdef"}, {"abc def"}, 4},
      {"onto an empty line", {"", "def"}, {"def"}, 1},
      {"an empty line onto a full one", {std::string(255, 'a'), ""}, {std::string(255, 'a')}, 256},
      {"up to column 254", {std::string(200, 'a'), std::string(54, 'b')},
       {std::string(200, 'a') + std::string(54, 'b')}, 201},
  };
  for (const Case& c : cases) {
    Start(c.text, 2, 1);
    // Fetched before the join, because afterwards the record is no longer in the text and Line
    // cannot reach it.
    Plinedesc lower = Line(2);
    Type("{Backspace}");
    EXPECT_EQ(TextLines(), c.expect) << c.what;
    EXPECT_EQ(Curwin->Colno, c.expectCol) << c.what;
    EXPECT_EQ(backspacebuffer, "\xff") << c.what;
    EXPECT_EQ(Undostack, lower) << c.what << ": the joined line is on the undo list";
    EXPECT_TRUE(EditChangeFlag) << c.what;
  }
}

// A line whose text was cut short keeps its roomy buffer and may carry a block end far past its
// text. Joining a short line onto it must not cut the buffer below that mark, or a later copy of
// the block reads past the line's buffer.
TEST(Deleting, BackspaceJoinKeepsTheBlockInsideTheBuffer) {
  // The second line has 40 characters. ^T at column 4 removes the 37 x's and leaves "bb" in a
  // buffer still long enough for a mark at column 36.
  Start({"first line", "bb " + std::string(37, 'x'), "cc", "zz"}, 2, 4);
  Type("{^T}");
  ASSERT_EQ(Text(Line(2)), "bb");
  CursorAt(1, 1);
  Type("{^K}b");
  CursorAt(2, 37);
  Type("{^K}k");
  // ^K K at column 37 ends the block at column 36, the one before the cursor. The joined text
  // "bbcc" needs only 4 columns, so a buffer sized by the text alone would end before this mark.
  ASSERT_EQ(Line(2)->endcol, 36);
  CursorAt(3, 1);
  Type("{Backspace}");
  ASSERT_EQ(TextLines(), (Lines{"first line", "bbcc", "zz"}));
  EXPECT_EQ(endlineno, Line(2));
  EXPECT_LE(Line(2)->endcol, Line(2)->BuffLen);

  CursorAt(3, 3);
  Type("{^K}c");
  EXPECT_EQ(TextLines(), (Lines{"first line", "bbcc", "zzfirst line", "bbcc"}));
}

TEST(Deleting, ARefusedJoinChangesNothing) {
  // Without the form feed the joined line would have 200 + 55 = 255 columns, one more than the
  // longest join of two lines with text that BackspaceJoins accepts.
  const Lines tooLong{std::string(200, 'a') + "\f", std::string(55, 'b')};
  Start(tooLong, 2, 1);
  Keys("{Backspace}");
  ASSERT_TRUE(RunUntilWait());
  EXPECT_EQ(VideoLine(1).substr(0, 26), "Line too long - Press ESC ");

  Start(tooLong, 2, 1);
  Type("{Backspace}{Pause}{Esc}");
  EXPECT_EQ(TextLines(), tooLong) << "the form feed is kept";
  EXPECT_EQ(Curwin->Curline, Line(2));
  EXPECT_EQ(Curwin->Colno, 1);
  EXPECT_EQ(backspacebuffer, "");

  Start({"ab"}, 1, 1);
  Type("{Backspace}");
  EXPECT_EQ(TextLines(), Lines{"ab"}) << "on the first line of the text";
  EXPECT_EQ(backspacebuffer, "");
}

TEST(Deleting, BackspaceScrollsWithTheCursor) {
  Lines text;
  for (int i = 1; i <= 60; ++i) text.push_back("line " + std::to_string(i));
  Start(text, 30, 1);
  Curwin->Topline = Line(30);  // line 30 on the first text row
  EditRealign();
  Type("{Backspace}");
  EXPECT_EQ(Curwin->Topline, Line(29));
  EXPECT_EQ(Curwin->Lineno, 1);
  EXPECT_EQ(VideoRowBytes(3).substr(0, 16), "line 29line 30  ");

  Start({std::string(100, 'x')}, 1, 81);
  // Column 81 is both the cursor column and the first one shown, so a single step to the left
  // would put the cursor outside the view.
  Curwin->Leftedge = 81;
  Type("{Backspace}");
  EXPECT_EQ(Curwin->Leftedge, 80) << "the view follows the cursor to the left";
}

// The recorded blank is added whether or not the text has one: on "hello, world" the first ^T
// records "hello " although a comma follows. The second records ", " and removes the real blank
// after the comma without recording it, so the buffer ends as "hello , ".
TEST(Deleting, DeleteWordClasses) {
  struct Case {
    const char* what;
    std::string line;
    int col;
    std::string keys;
    std::string expect;
    std::string del;
  } cases[] = {
      {"a word and the blank after it", "hello, world", 1, "{^T}", ", world", "hello "},
      {"then the comma, another class, and the blank", "hello, world", 1, "{^T}{^T}", "world",
       "hello , "},
      {"the apostrophe and digits belong to the word", "don't 42x stop", 1, "{^T}{^T}", "stop",
       "don't 42x "},
      {"underscore is not a word character", "a1_b", 1, "{^T}", "_b", "a1 "},
      {"nor is a letter outside A-Z", "\x82\x82x y", 1, "{^T}", "x y", "\x82\x82 "},
      {"blanks alone go unrecorded", "ab   cd", 3, "{^T}", "abcd", ""},
      {"inside a word only its rest goes", "abcdef gh", 3, "{^T}", "abgh", "cdef "},
      {"only blanks after the cursor: nothing", "abc   ", 4, "{^T}", "abc", ""},
      {"past the buffer: nothing", "abc", 20, "{^T}", "abc", ""},
  };
  for (const Case& c : cases) {
    Start({c.line}, 1, c.col);
    Type(c.keys);
    EXPECT_EQ(TextLines(), Lines{c.expect}) << c.what;
    EXPECT_EQ(deletebuffer, c.del) << c.what;
    // Everything removed lies at or right of the cursor and the rest closes up, so the column
    // stays.
    EXPECT_EQ(Curwin->Colno, c.col) << c.what;
    EXPECT_TRUE(EditChangeFlag) << c.what << ": set even when nothing changed";
  }
}

TEST(Deleting, DeleteToEndOfLine) {
  Start({std::string(100, 'a'), "next"}, 1, 11);
  Plinedesc p = Line(1);
  beginlineno = endlineno = p;
  p->begincol = 5;
  // A block that runs on past the end of a line has its endcol at the buffer length, so this mark
  // has to follow when the buffer shrinks.
  p->endcol = uint8_t(p->BuffLen);
  Type("{^Q}y");
  EXPECT_EQ(TextLines(), (Lines{std::string(10, 'a'), "next"}));
  EXPECT_EQ(p->BuffLen, 15) << "the spare buffer is given up";
  EXPECT_EQ(p->endcol, 15);
  EXPECT_EQ(deletebuffer, "");
  EXPECT_EQ(Undocount, 0);

  // A block that began in the blanked part begins at the new buffer end.
  Start({std::string(100, 'a'), "next"}, 1, 11);
  p = Line(1);
  beginlineno = endlineno = p;
  // Only columns 1 to 10 keep their text and the buffer shrinks to 15, so 50 and 60 would both lie
  // outside it and both become 15.
  p->begincol = 50;
  p->endcol = 60;
  Type("{^Q}y");
  EXPECT_EQ(p->begincol, 15);
  EXPECT_EQ(p->endcol, 15);

  // Column 200 lies beyond the text, so there is nothing to blank. The second key is held with
  // Ctrl here to show that ^Q ^Y works like ^Q Y.
  Start({"abc"}, 1, 200);
  Type("{^Q}{^Y}");
  EXPECT_EQ(TextLines(), Lines{"abc"});
  EXPECT_TRUE(EditChangeFlag);
}

// Marks are columns counted from 1. ^T at column 1 of "hello world" takes 6 columns, so a mark on
// 7 to 11 moves to 1 to 5. ^T at column 3 takes columns 3 to 6: a mark on 4 to 11 loses its start,
// which falls back to the cursor column 3, and its end moves to 7.
TEST(Deleting, BlockMarksFollowTheText) {
  struct Case {
    const char* what;
    int col;
    std::string keys;
    int begincol, endcol;        // before
    int expectBegin, expectEnd;  // after; -1: the buffer end
  } cases[] = {
      {"Del left of the mark moves it", 1, "{Del}", 2, 4, 1, 3},
      {"Del on a mark starting at column 1 keeps its start", 1, "{Del}", 1, 4, 1, 3},
      {"Del inside the mark shortens it", 3, "{Del}", 2, 4, 2, 3},
      {"Del at the buffer end keeps a mark that runs to the end", 15, "{Del}", 1, -1, 1, -1},
      {"Del at column 256 grows the buffer; a mark that runs to the end follows", 256, "{Del}", 1, -1,
       1, -1},
      {"Backspace left of the mark moves it", 2, "{Backspace}", 3, 5, 2, 4},
      {"Backspace keeps a mark that runs to the buffer end", 3, "{Backspace}", 1, -1, 1, -1},
      {"^T before the mark moves it", 1, "{^T}", 7, 11, 1, 5},
      {"^T over the mark's start", 3, "{^T}", 4, 11, 3, 7},
      {"^T keeps a mark that runs to the buffer end", 7, "{^T}", 1, -1, 1, -1},
  };
  for (const Case& c : cases) {
    Start({"hello world"}, 1, c.col);
    Plinedesc p = Line(1);
    beginlineno = endlineno = p;
    p->begincol = uint8_t(c.begincol);
    p->endcol = uint8_t(c.endcol < 0 ? p->BuffLen : c.endcol);
    Type(c.keys);
    EXPECT_EQ(p->begincol, c.expectBegin) << c.what;
    // Reads BuffLen again after the keys, because a command may have grown the buffer and a mark
    // that runs to the end must then be at the new end.
    EXPECT_EQ(p->endcol, c.expectEnd < 0 ? p->BuffLen : c.expectEnd) << c.what;
  }
}

TEST(Deleting, DeleteLineAndUndo) {
  Start({"one", "two", "three", "four"});
  Plinedesc two = Line(2);
  two->Txt[0] = 0;  // a soft line end
  Curwin->Lmargin = 3;
  CursorAt(2, 7);
  Type("{^Y}");
  EXPECT_EQ(TextLines(), (Lines{"one", "three", "four"}));
  EXPECT_EQ(Curwin->Curline, Line(2)) << "the next line takes the cursor";
  EXPECT_EQ(Curwin->Colno, 3) << "at the left margin";
  EXPECT_EQ(Undostack, two);

  CursorAt(3, 2);
  Type("{^Y}");
  EXPECT_EQ(TextLines(), (Lines{"one", "three"}));
  EXPECT_EQ(Curwin->Curline, Line(2)) << "after the last line the previous one takes the cursor";

  CursorAt(2, 2);
  Type("{Esc}");
  EXPECT_EQ(TextLines(), (Lines{"one", "four", "three"})) << "back above the cursor line";
  EXPECT_EQ(Curwin->Curline, Line(2)) << "the restored line takes the cursor";
  EXPECT_EQ(Curwin->Colno, 2) << "in the same column";
  Type("{Esc}");
  EXPECT_EQ(TextLines(), (Lines{"one", "two", "four", "three"}));
  EXPECT_EQ(Line(2), two) << "the very record that was removed";
  EXPECT_EQ(two->Txt[0], 0) << "with its line end";
  EXPECT_EQ(Undocount, 0);
  // Both ends of the undo list must be cleared together when the last entry leaves it.
  EXPECT_EQ(Undostack, nullptr);
  EXPECT_EQ(Undoend, nullptr);
  EditChangeFlag = false;
  Type("{Esc}");
  EXPECT_EQ(TextLines(), (Lines{"one", "two", "four", "three"}));
  EXPECT_FALSE(EditChangeFlag) << "an empty undo list changes nothing";
}

// A line put back inside a block belongs to the block, as every line between its ends does:
// highlighted, and a cursor on it is inside the block, so moving the block there changes
// nothing (moving it into itself would tie the text into a ring).
TEST(Deleting, UndoInsideABlockJoinsTheBlock) {
  struct Case {
    const char* what;
    int line;  // where the line comes back, above this one
    bool inside;
  } cases[] = {
      {"above the end line", 4, true},
      {"above a middle line", 3, true},
      {"above the begin line", 2, false},
      {"below the block", 5, false},
  };
  for (const Case& c : cases) {
    Start({"gone", "begin", "middle", "end", "after"});
    Type("{^Y}");  // "gone" waits on the undo list
    CursorAt(1, 2);
    Type("{^K}b");
    CursorAt(3, 3);
    Type("{^K}k");
    // The table counts lines with "gone" still on top, so "begin" is 2 and "end" is 4. With "gone"
    // removed each stands one line higher, hence the - 1.
    CursorAt(c.line - 1, 2);
    Type("{Esc}");
    Plinedesc back = Curwin->Curline;
    ASSERT_EQ(Text(back), "gone") << c.what;
    if (c.inside) {
      // A line between the block's ends is marked over its whole buffer, from column 1 to BuffLen;
      // a line outside the block has 0 in both.
      EXPECT_EQ(back->begincol, 1) << c.what;
      EXPECT_EQ(back->endcol, back->BuffLen) << c.what;
      Lines before = TextLines();
      Type("{^K}v");
      EXPECT_EQ(TextLines(), before) << c.what;
    } else {
      EXPECT_EQ(back->begincol, 0) << c.what;
      EXPECT_EQ(back->endcol, 0) << c.what;
    }
  }
}

TEST(Deleting, DeleteLineOnTheTopRow) {
  Lines text;
  for (int i = 1; i <= 60; ++i) text.push_back("line " + std::to_string(i));
  Start(text, 30, 1);
  Curwin->Topline = Line(30);
  EditRealign();
  Type("{^Y}");
  // The removed record was Topline, so the window has to move on to the line that follows, which
  // is now the 30th.
  EXPECT_EQ(Curwin->Topline, Line(30));
  EXPECT_EQ(Text(Curwin->Topline), "line 31");
  EXPECT_EQ(Curwin->Curline, Curwin->Topline);
  Type("{Esc}");
  EXPECT_EQ(Text(Curwin->Topline), "line 30") << "a line restored on the top row shows there";
  EXPECT_EQ(VideoRowBytes(3).substr(0, 9), "line 30  ");
  EXPECT_EQ(VideoRowBytes(4).substr(0, 9), "line 31  ");
}

TEST(Deleting, DeleteTheOnlyLine) {
  Start({"abc"}, 1, 3);
  Plinedesc p = Curwin->Curline;
  // A line end unlike that of a fresh line, to show that clearing resets it on the line while the
  // undo copy keeps it for Esc.
  p->Txt[0] = 0;
  beginlineno = endlineno = p;
  p->begincol = 1;
  p->endcol = 2;
  Type("{^Y}");
  EXPECT_EQ(TextLines(), Lines{""});
  EXPECT_EQ(Curwin->Curline, p) << "the line itself stays";
  EXPECT_EQ(p->Txt[0], ' ') << "its line end is as on a fresh line";
  EXPECT_EQ(beginlineno, nullptr) << "the block went with the text";
  EXPECT_EQ(p->begincol + p->endcol, 0);
  EXPECT_EQ(UndoTexts(), std::vector<std::string>{"abc"});
  Type("{Esc}");
  EXPECT_EQ(TextLines(), Lines{"abc"}) << "the text comes back into the line, not as a new line";
  EXPECT_EQ(Curwin->Curline, p);
  EXPECT_EQ(p->Txt[0], 0);
  EXPECT_EQ(Undocount, 0);

  // Into a one-line text that is not blank, undo adds a line.
  Start({"abc"});
  // The "x" makes the remaining line no longer blank, so "abc" comes back as a line of its own
  // above it.
  Type("{^Y}x{Esc}");
  EXPECT_EQ(TextLines(), (Lines{"abc", "x"}));

  Start({"abc"});
  // Set directly, because EditSetUndoLimit ignores 0.
  Undolimit = 0;
  Type("{^Y}{Esc}");
  EXPECT_EQ(TextLines(), Lines{""});
  EXPECT_EQ(Undocount, 0) << "undo off: no copy";
}

TEST(Deleting, UndoLimit) {
  Start({"one", "two", "three", "four"});
  EditSetUndoLimit(2);
  // Removes "one", "two" and "three" in turn. The third exceeds the limit of 2 and pushes out
  // "one", the oldest, so the third Esc below finds the list empty.
  Type("{^Y}{^Y}{^Y}");
  EXPECT_EQ(UndoTexts(), (std::vector<std::string>{"three", "two"}));
  Type("{Esc}{Esc}{Esc}");
  EXPECT_EQ(TextLines(), (Lines{"two", "three", "four"}));

  // Lowering the limit keeps the entries until the next line goes.
  Start({"1", "2", "3", "4", "5", "6"});
  Type("{^Y}{^Y}{^Y}{^Y}");
  EditSetUndoLimit(2);
  EXPECT_EQ(Undocount, 4);
  // Adds "5" to the four entries and then cuts the list to the new limit, so three entries go at
  // once; Undoend must end up on the last one kept.
  Type("{^Y}");
  EXPECT_EQ(UndoTexts(), (std::vector<std::string>{"5", "4"}));
  EXPECT_EQ(Undoend->Fwdlink, nullptr);
}

TEST(Deleting, SetUndoLimitRange) {
  StartEditor();
  EXPECT_EQ(Undolimit, 20) << "from the default at start-up";
  // Both bounds are excluded, so 1 and 32766 below are the smallest and largest limits taken. The
  // prompt accepts a narrower range, up to 255.
  for (int n : {0, -1, 32767, 40000}) {
    EditSetUndoLimit(n);
    EXPECT_EQ(Undolimit, 20) << n << " is ignored";
  }
  EditSetUndoLimit(1);
  EXPECT_EQ(Undolimit, 1);
  EditSetUndoLimit(32766);
  EXPECT_EQ(Undolimit, 32766);
}

TEST(Deleting, UndoLimitPrompt) {
  StartEditor();
  Keys("{^O}s");
  ASSERT_TRUE(RunUntilWait());
  EXPECT_TRUE(RowsMatch(VideoText(16, 18, 18, 42), {
                                                       "┌───────────────────────┐",
                                                       "│ New undo limit:    20 │",
                                                       "└───────────────────────┘",
                                                   }));

  StartEditor();
  Keys("{^O}s0{Enter}256{Enter}");
  // Neither entry closes the box, so the editor is waiting for a key again once the keys run out.
  EXPECT_TRUE(RunUntilWait()) << "still asking";
  EXPECT_EQ(TestConsole().beeps, 2) << "0 and 256 are refused";
  EXPECT_EQ(Undolimit, 20);

  StartEditor();
  Type("{^O}s5{Enter}");
  EXPECT_EQ(Undolimit, 5);
  // An accepted limit has to reach three places: the limit in force, Undodef and the menu line
  // that shows it.
  EXPECT_EQ(Undodef, 5);
  EXPECT_EQ(st4a, "Undo limit                 5 ");
  EXPECT_EQ(VideoRowBytes(17).substr(0, 79), std::string(79, ' ')) << "the box is gone";

  StartEditor();
  Type("{^O}s7{Esc}");
  EXPECT_EQ(Undolimit, 20) << "Esc keeps the limit";
  EXPECT_EQ(Undodef, 20);
}

TEST(Deleting, ShortOfMemory) {
  // Del at the buffer end needs a longer buffer.
  Start({"abc"}, 1, 15);
  // Comes after Start, since loading the text itself needs memory.
  StarveMemory();
  Keys("{Del}");
  ASSERT_TRUE(RunUntilWait());
  EXPECT_EQ(VideoLine(1).substr(0, 37), "No more memory available - Press ESC ");
  Start({"abc"}, 1, 15);
  StarveMemory();
  Type("{Del}{Pause}{Esc}");
  EXPECT_EQ(TextLines(), Lines{"abc"});
  EXPECT_EQ(Curwin->Curline->BuffLen, 15);
  EXPECT_EQ(deletebuffer, "");

  // So does Backspace just past it.
  Start({"abc"}, 1, 16);
  StarveMemory();
  Type("{Backspace}{Pause}{Esc}");
  EXPECT_EQ(backspacebuffer, "");
  EXPECT_EQ(Curwin->Colno, 16);

  // A join that needs room: text, form feed and cursor stay, nothing is recorded.
  const Lines joined{"abc\f", std::string(20, 'd')};
  // "abc" and 20 d's make 23 columns, more than the 15 the upper line's buffer holds, so this join
  // has to grow it.
  Start(joined, 2, 1);
  StarveMemory();
  Type("{Backspace}{Pause}{Esc}");
  EXPECT_EQ(TextLines(), joined);
  EXPECT_EQ(Curwin->Curline, Line(2));
  EXPECT_EQ(backspacebuffer, "");
  EXPECT_EQ(Undocount, 0);

  // The only line is cleared without an undo copy, silently.
  Start({"abc"});
  StarveMemory();
  // No Esc among the keys: the missing copy brings up no message to answer.
  Type("{^Y}");
  EXPECT_EQ(TextLines(), Lines{""});
  EXPECT_EQ(Undocount, 0);

  // Undo into a blank only line needs no memory.
  Start({"abc"});
  Type("{^Y}");
  // The limit comes only after ^Y, which needs memory for its undo copy; without that copy there
  // would be nothing for Esc to put back.
  StarveMemory();
  Type("{Esc}");
  EXPECT_EQ(TextLines(), Lines{"abc"});

  // A replayed character that the line cannot take stays in the buffer.
  Start({"abc"}, 1, 15);
  deletebuffer = "xy";
  StarveMemory();
  Type("{Alt-F9}{Pause}{Esc}");
  EXPECT_EQ(deletebuffer, "xy");
  EXPECT_EQ(TextLines(), Lines{"abc"});

  // So does a line break that cannot be made.
  Start({"abcd"}, 1, 3);
  backspacebuffer = "\xff";
  StarveMemory();
  Type("{Alt-F10}{Pause}{Esc}");
  EXPECT_EQ(backspacebuffer, "\xff");
  EXPECT_EQ(TextLines(), Lines{"abcd"});

  // Line end blanking happens; only the shrink is refused.
  Start({std::string(40, 'a')}, 1, 5);
  StarveMemory();
  Type("{^Q}y{Pause}{Esc}");
  EXPECT_EQ(TextLines(), Lines{"aaaa"});
  // 40 characters were loaded into a buffer of 47, and it keeps that length although only 4 are
  // left.
  EXPECT_EQ(Curwin->Curline->BuffLen, 47);
}
