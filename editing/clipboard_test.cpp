// ^K E: the block's text as the clipboard gets it, and the refusals.
#include "editing/clipboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commandloop/testkit/harness.h"
#include "editing/blocks.h"
#include "screen/testkit/screenshot.h"
#include "textstore/textstore.h"

namespace {
using Lines = std::vector<std::string>;

// Counts from 1 at the top of the window's text, wherever the cursor is; null when the text has
// fewer than n lines.
Plinedesc LineOf(Pwindesc w, int n) {
  Plinedesc p = w->Curline;
  while (p->Backlink) p = p->Backlink;
  for (int i = 1; i < n && p; ++i) p = p->Fwdlink;
  return p;
}

// Columns c1 of line l1 to c2 of line l2 (inclusive), as the block commands mark them.
void Mark(int l1, int c1, int l2, int c2) {
  EditBlockBegin(LineOf(Curwin, l1), c1);
  // The end is given as the column after the last one marked, so c2 = 0 passes column 1 and the
  // block ends before the line's first character.
  EditBlockEnd(LineOf(Curwin, l2), c2 + 1);
}

TEST(Clipboard, TheBlocksTextAsOtherProgramsTakeIt) {
  struct Case {
    const char* what;
    Lines text;
    int l1, c1, l2, c2;
    std::string clipboard;
  } cases[] = {
      {"within a line", {"one two three"}, 1, 5, 1, 7, "two"},
      {"over lines", {"one two", "three", "four five"}, 1, 5, 3, 4, "two\nthree\nfour"},
      {"to the end of a line", {"one", "two"}, 1, 1, 1, 3, "one"},
      {"ending before column 1", {"one", "two"}, 1, 1, 2, 0, "one\n"},
      {"blanks after the text left out", {"ab   ", "cd"}, 1, 1, 2, 2, "ab\ncd"},
      {"blanks inside kept", {"a  b"}, 1, 1, 1, 4, "a  b"},
      {"letters past ASCII as UTF-8", {"caf\x82 \xC4\xB3"}, 1, 1, 1, 7, "caf\xC3\xA9 \xE2\x94\x80\xE2\x94\x82"},
      {"tabs and page breaks kept, print codes left out", {"a\tb\x02" "c\x02", "\f"}, 1, 1, 2, 1,
       "a\tbc\n\f"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts the editor afresh, so that exactly one copy is expected every time.
    StartEditor();
    SetText(c.text);
    Mark(c.l1, c.c1, c.l2, c.c2);
    ASSERT_TRUE(EditBlockDefined());
    Type("{^K}e");
    EXPECT_EQ(TestConsole().clipboard, c.clipboard);
    EXPECT_EQ(TestConsole().clipboardCopies, 1);
    Lines stays = c.text;
    // The expected lines lose their trailing blanks before the comparison. For a line of blanks
    // alone, npos + 1 wraps to 0 and the whole line is erased.
    for (std::string& l : stays) l.erase(l.find_last_not_of(' ') + 1);
    EXPECT_EQ(TextLines(), stays) << "the text stays";
    EXPECT_TRUE(EditBlockDefined()) << "and so does the block";
  }
}

TEST(Clipboard, TheBlockInTheOtherWindowToo) {
  StartEditor();
  SetText({"first window"});
  Mark(1, 7, 1, 12);
  Type("{^O}o{Esc}");
  // Makes sure that the cursor has left the window where the block was marked; otherwise the copy
  // would prove nothing about other windows.
  ASSERT_NE(Curwin, Window1);
  Type("{^K}E");
  EXPECT_EQ(TestConsole().clipboard, "window");
}

TEST(Clipboard, NoBlockOrOneTooLargeIsRefusedAndNothingIsCopied) {
  StartEditor();
  SetText({"some text"});
  std::string message;
  // The message is read in a step before Esc is typed, while it is still on the screen.
  RunWithSteps("{^K}e", {{[&] { message = VideoLine(1); }, "{Esc}"}});
  EXPECT_EQ(message.substr(0, 19), "No block is defined");

  // The block comes to 3000 * 200 characters and 2999 line feeds, 602,999 bytes against a limit of
  // 524,288.
  Lines big(3000, std::string(200, 'x'));
  SetText(big);
  Mark(1, 1, 3000, 200);
  RunWithSteps("{^K}e", {{[&] { message = VideoLine(1); }, "{Esc}"}});
  EXPECT_EQ(message.substr(0, 33), "Block too large for the clipboard");
  // The editor was started once for both refusals, so this zero covers the missing block as well
  // as the large one.
  EXPECT_EQ(TestConsole().clipboardCopies, 0);
}
}  // namespace
