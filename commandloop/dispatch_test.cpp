#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commandloop/input.h"
#include "commandloop/spine.h"
#include "commandloop/testkit/harness.h"
#include "screen/screen.h"
#include "textstore/textstore.h"

namespace {
using Lines = std::vector<std::string>;
}  // namespace

TEST(Dispatch, ASecondKeyWithoutABindingIsConsumedAndDoesNothing) {
  StartEditor();
  Type("{^K}zq{^O}xr{^Q}{Shift-F1}s");
  EXPECT_EQ(TextLines(), Lines{"qrs"});
  EXPECT_FALSE(Rundown);
}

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
    EXPECT_EQ(pagenumber, c.page) << c.script;
    EXPECT_EQ(Curwin->Curline->Backlink->Txt[1], '\f') << c.script;
    EXPECT_EQ(Curwin->Clineno, 1) << c.script;
  }
  // Text after the cursor starts the new page.
  StartEditor();
  SetText({"one two"});
  Curwin->Colno = 5;
  Type("{^J}");
  EXPECT_EQ(TextLines(), (Lines{"one", "\f", "two"}));
  EXPECT_EQ(VideoRowBytes(1).substr(58, 22), "Pg   2 Ln    1 Col   1");
}

TEST(Dispatch, PageBreakRowShowsDashes) {
  StartEditor();
  Type("abc{^J}x");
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
