/*
 * Scripted keys are fed to a freshly started editor, then the text, cursor, window fields and
 * screen are compared with what the bindings should have done. Type runs a script through the
 * editor, while Keys just leaves the keys at the keyboard, so a test can step the input functions
 * itself or stop with a prompt still open. The loops over case tables start the editor anew for
 * every case, because the queue and the current window are globals that would carry over.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commandloop/input.h"
#include "commandloop/spine.h"
#include "commandloop/testkit/harness.h"
#include "editing/reformat.h"
#include "screen/popup.h"
#include "screen/screen.h"
#include "screen/testkit/screenshot.h"
#include "textstore/textstore.h"

namespace {
using Lines = std::vector<std::string>;
}  // namespace

// z and x fold to codes 26 and 24, which EditK and EditO leave to their default; Shift-F1 has no
// scan table row and arrives as 255. The q, r and s after them must land in the text, which shows
// that exactly one key was consumed each time.
TEST(Dispatch, ASecondKeyWithoutABindingIsConsumedAndDoesNothing) {
  StartEditor();
  Type("{^K}zq{^O}xr{^Q}{Shift-F1}s");
  EXPECT_EQ(TextLines(), Lines{"qrs"});
  EXPECT_FALSE(Rundown);
}

// EditCtrlChar folds letters with & 0x1F, so U and u (0x55, 0x75) both give 0x15, while the digit
// 7 passes unchanged. Shift-F1 becomes 255, which EditInsertCtrlChar drops. Alt-U is queued as ^P
// and a plain U, because a real ^U would run the abort in Pokechr.
TEST(Dispatch, ControlPrefixEntersTheNextKeyAsACharacter) {
  struct Case {
    const char* script;
    std::string text;
  } cases[] = {
      {"{^P}U", "\x15"},            {"{^P}u", "\x15"},
      {"{^P}{Left}", "\x13"},       {"{^P}{Shift-F1}", ""},
      {"{^P}{Enter}", "\r"},        {"{^P}7", "7"},
      {"{Alt-B}", "\x02"},          {"{Alt-U}", "\x15"},
      {"{Alt-F1}", "\x01"},         {"{Alt-F8}", "\x11"},
      {"{Alt-T}{Alt-V}", "\x14\x16"},
  };
  for (const Case& c : cases) {
    StartEditor();
    Type(c.script);
    EXPECT_EQ(TextLines(), Lines{c.text}) << c.script;
  }
}

TEST(Dispatch, ControlPrefixWithAFunctionKeyTakesOnlyItsFirstCode) {
  StartEditor();
  // Stepped by hand, since a full run would go on to execute the leftover ^D as a cursor move.
  Keys("{^P}{F2}");
  EditKeypressed();  // ^P
  EditKeypressed();  // F2: ^K ^D
  EditClsinp();      // ^P reads ^K and enters it
  EXPECT_EQ(TextLines(), Lines{"\x0B"});
  EXPECT_EQ(QueueContents(), "\x04") << "^D is left for the next command";
}

TEST(Dispatch, PageBreakSplitsTheLineAndCountsThePage) {
  struct Case {
    const char* script;
    Lines text;
    int page;
  } cases[] = {
      {"abc{^J}", {"abc", "\f", ""}, 2},
      {"{^J}", {"\f", ""}, 1},  // a form feed on the first line of the text starts no page
      {"abc{Ctrl-Enter}def", {"abc", "\f", "def"}, 2},
  };
  for (const Case& c : cases) {
    StartEditor();
    Type(c.script);
    EXPECT_EQ(TextLines(), c.text) << c.script;
    // EditPagebreak adds one to pagenumber whatever the line, so the 1 expected for a break on the
    // first line depends on the count being worked out again afterwards.
    EXPECT_EQ(pagenumber, c.page) << c.script;
    // The cursor has moved on to the new page's first line, so the form feed is on the line before
    // it. Txt counts from 1, like Colno.
    EXPECT_EQ(Curwin->Curline->Backlink->Txt[1], '\f') << c.script;
    EXPECT_EQ(Curwin->Clineno, 1) << c.script;
  }
  // Text after the cursor starts the new page.
  StartEditor();
  SetText({"one two"});
  // Column 5 is the t of "two"; the space left at the end of "one" does not survive the split.
  Curwin->Colno = 5;
  Type("{^J}");
  EXPECT_EQ(TextLines(), (Lines{"one", "\f", "two"}));
  EXPECT_EQ(VideoRowBytes(1).substr(58, 22), "Pg   2 Ln    1 Col   1");
}

// Typeover only decides what a typed character does to the one under the cursor: a page break
// splits the line the same way in both modes, and the mode stays as it was.
TEST(Dispatch, PageBreakIsTheSameInTypeoverMode) {
  // Column 1 skips the first split in EditPagebreak, so no empty line comes before the form feed.
  // Column 4 is just past "abc", so nothing follows the cursor and the new page opens with an
  // empty line.
  struct Case {
    Lines text;
    int col;
    Lines expect;
  } cases[] = {
      {{"abc"}, 1, {"\f", "abc"}},
      {{"one two"}, 5, {"one", "\f", "two"}},
      {{"abc", "next"}, 4, {"abc", "\f", "", "next"}},
  };
  for (Insflag mode : {Insert, Typeover}) {
    for (const Case& c : cases) {
      StartEditor();
      SetText(c.text);
      Curwin->Insertflag = mode;
      Curwin->Colno = c.col;
      Type("{^J}");
      SCOPED_TRACE(mode == Insert ? "insert" : "typeover");
      EXPECT_EQ(TextLines(), c.expect) << c.text[0] << " at column " << c.col;
      EXPECT_EQ(Curwin->Insertflag, mode);
      EXPECT_EQ(Curwin->Colno, 1);
    }
  }
}

TEST(Dispatch, PageBreakRowShowsDashes) {
  StartEditor();
  Type("abc{^J}x");
  // The text area starts on screen row 3, so the break, being the second line, shows on row 4.
  EXPECT_EQ(VideoRowBytes(4).substr(0, 79), std::string(79, '-'));
  EXPECT_EQ(VideoCell(4, 1).Color, 0x07);
}

TEST(Dispatch, InsToggleChangesModeAndCursorShape) {
  StartEditor();
  EXPECT_EQ(Curwin->Insertflag, Insert);
  uint16_t insertShape = TestConsole().cursorShape;
  Type("{Ins}");
  EXPECT_EQ(Curwin->Insertflag, Typeover);
  EXPECT_NE(TestConsole().cursorShape, insertShape);
  Type("{^V}");
  EXPECT_EQ(Curwin->Insertflag, Insert);
  EXPECT_EQ(TestConsole().cursorShape, insertShape);
}

// Home arrives as ^Q ^S, the same codes as the second script. The first press goes from column 12
// to the margin at 5, and one made at the margin goes on to column 1.
TEST(Dispatch, HomeGoesToTheLeftMarginThenColumnOne) {
  StartEditor();
  SetText({"          text"});
  Curwin->Lmargin = 5;
  Curwin->Colno = 12;
  Type("{Home}");
  EXPECT_EQ(Curwin->Colno, 5);
  Type("{^Q}s");
  EXPECT_EQ(Curwin->Colno, 1);
}

namespace {
const Lines ThreeParagraphs = {"aaa", "bbb", "", "ccc", "ddd", "", "eee", "fff"};

int CursorLineNumber() {
  int n = 1;
  for (Plinedesc p = Curwin->Curline; p->Backlink; p = p->Backlink) ++n;
  return n;
}
}  // namespace

TEST(Dispatch, ReformatLoopFollowsTheChoices) {
  struct Case {
    const char* keys;
    Lines text;
    int cursorLine;
  } cases[] = {
      // The box reads the keyboard itself: each answer is typed once the box is up.
      {"{^B}{Esc}", ThreeParagraphs, 1},
      {"{^B}p{Pause}{Esc}", {"aaa bbb", "", "ccc", "ddd", "", "eee", "fff"}, 3},
      {"{^B}P{Pause}{^P}{Pause}{Esc}", {"aaa bbb", "", "ccc ddd", "", "eee", "fff"}, 5},
      {"{^B}s{Pause}{Esc}", ThreeParagraphs, 4},
      // The last paragraph done, nothing is asked (Esc would undo).
      {"{^B}S{Pause}{^S}{Pause}p", {"aaa", "bbb", "", "ccc", "ddd", "", "eee fff"}, 7},
      {"{^B}x{^D}", {"aaa bbb", "", "ccc ddd", "", "eee fff"}, 5},  // x is no answer
      {"{^B}s{Pause}D", {"aaa", "bbb", "", "ccc ddd", "", "eee fff"}, 6},
      // Skipping the last paragraph ends at the end of the text, without asking again.
      {"{^B}s{Pause}s{Pause}s", ThreeParagraphs, 8},
  };
  for (const Case& c : cases) {
    StartEditor();
    SetText(ThreeParagraphs);
    Type(c.keys);
    EXPECT_EQ(TextLines(), c.text) << c.keys;
    EXPECT_EQ(CursorLineNumber(), c.cursorLine) << c.keys;
    // An answer left over would mean the loop ended before asking for it.
    EXPECT_TRUE(TestConsole().script.empty()) << c.keys;
  }
  // This looks at the state the last case leaves, so the case that skips past the final paragraph
  // must stay at the end of the table.
  EXPECT_EQ(Curwin->Colno, 4) << "after the last line's text";
}

// With options off the choice starts as 1 and the loop breaks after one pass, leaving the cursor
// on the next paragraph, "ccc".
TEST(Dispatch, ReformatWithoutOptionsDoesOneParagraphWithoutAsking) {
  StartEditor();
  b_ReformatOptions = false;
  SetText(ThreeParagraphs);
  Type("{^B}");
  EXPECT_EQ(TextLines(), (Lines{"aaa bbb", "", "ccc", "ddd", "", "eee", "fff"}));
  EXPECT_EQ(CursorLineNumber(), 3);
}

TEST(Dispatch, ReformatChoiceBoxSitsAwayFromTheCursor) {
  const std::vector<std::string> box = {
      "┌────────────────────────────────────────────────────────────────────┐",
      "│ Press 'P' to reformat to end of Paragraph, 'D' to end of Document. │",
      "│     Press 'S' to Skip this paragraph,  Press 'ESC' to cancel.      │",
      "└────────────────────────────────────────────────────────────────────┘",
  };
  struct Case {
    int cursorLine, boxRow;
  } cases[] = {{1, 14}, {11, 14}, {12, 10}, {20, 10}};
  for (const Case& c : cases) {
    StartEditor();
    SetText(Lines(30, "text"));
    for (int i = 1; i < c.cursorLine; ++i) Curwin->Curline = Curwin->Curline->Fwdlink;
    // Setting Curline directly leaves Lineno behind, and ReformatChoice picks the box row from
    // Lineno.
    EditRealign();
    EditBackground();
    Keys("{^B}");
    // No answer is scripted, so the run stops with the box still on screen.
    ASSERT_TRUE(RunUntilWait());
    EXPECT_TRUE(RowsMatch(VideoText(c.boxRow, c.boxRow + 3, 4, 73), box))
        << "cursor on line " << c.cursorLine;
    EXPECT_EQ(VideoAttrs(c.boxRow + 1, c.boxRow + 1, 6, 6)[0][0], AttrCode(WLowColor >> 8));
  }
  // Answered, the box is gone.
  StartEditor();
  SetText(Lines(30, "text"));
  Type("{^B}{Esc}");
  EXPECT_EQ(VideoLine(15).substr(0, 5), "text ");
  EXPECT_EQ(SavedWindowIndex, 0);
}

TEST(Dispatch, ReformatLoopBringsACursorOnTheLastRowToTheTop) {
  StartEditor();
  Lines text(23, "line");
  text.insert(text.end(), {"", "aaa", "bbb", "", "ccc"});
  SetText(text);
  Curwin->Curline = Curwin->Topline;
  for (int i = 1; i < 25; ++i) Curwin->Curline = Curwin->Curline->Fwdlink;  // "aaa"
  EditRealign();
  EditBackground();
  Type("{^B}p{Pause}{Esc}");
  EXPECT_EQ(CursorLineNumber(), 27);
  EXPECT_EQ(Curwin->Topline, Curwin->Curline);
  EXPECT_EQ(Curwin->Lineno, 1);
}
