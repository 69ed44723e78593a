// The help screens: a golden screen, the control-key table's layout, and what every screen does
// with its box, its keys and the cursor.
#include "screen/helpscreens.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "screen/screen.h"
#include "screen/testkit/screenfixture.h"
#include "screen/testkit/screenshot.h"

namespace {
// Puts a known pattern on the whole screen before each test, so that whatever a help box fails to
// put back shows up against the picture in `before`.
class HelpScreens : public ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    OpenWindow(2, 25, {""});
    // The letters move on by one a column and by seven a row, so neighbouring cells differ and the
    // 25 rows all start differently. A box restored a row or a column off would not compare equal.
    for (int r = 1; r <= 25; ++r)
      for (int k = 1; k <= 80; ++k) VideoCell(r, k) = Character{uint8_t('a' + (r * 7 + k) % 26), 0x07};
    before = VideoText(1, 25);
  }

  // Runs `show`; when it first waits for a key, `look` runs and `keys` are typed.
  void ShowAndLook(const std::function<void()>& show, const std::function<void()>& look,
                   const std::string& keys) {
    bool looked = false;
    // The console calls this when the typed keys run out. The first call looks at the open screen
    // and supplies the keys; a second one means they did not close it, and the exception ends the
    // wait instead of letting it hang.
    console.onStarved = [&] {
      if (looked) throw KeyWaitStarved();
      looked = true;
      look();
      Keys(keys);
    };
    show();
    // The handler refers to locals of this call, so it is replaced before they go.
    console.onStarved = [] { throw KeyWaitStarved(); };
    // Fails for a screen that closes without having waited for a key.
    EXPECT_TRUE(looked);
  }

  std::vector<std::string> before;
};

TEST_F(HelpScreens, FunctionKeysAsAGoldenScreen) {
  WFrameColor = 0x0B00;
  WNormColor = 0x0200;
  std::vector<std::string> text, attrs;
  ShowAndLook(dispfunction, [&] {
    // Box rows 4 to 20 and columns 1 to 50 are the position and size given for HelpFunction, so
    // moving that box means changing these numbers too.
    text = VideoText(4, 20, 1, 50);
    attrs = VideoAttrs(4, 20, 1, 50);
  }, "{Esc}");
  EXPECT_TRUE(RowsMatch(text, {
      "┌────────────────────────────────────────────────┐",
      "│                FUNCTION KEYS                   │",
      "│                                                │",
      "│  F1:  Help              F2:  Save File         │",
      "│  F3:  Open New File     F4:  Disk Directory    │",
      "│  F5:  Find Text         F6:  Find and Replace  │",
      "│  F7:  Mark Block Begin  F8:  Mark Block End    │",
      "│  F9:  Print a File     F10:  Activate Menus    │",
      "│                                                │",
      "│  Alt-F1..Alt-F8: User defined print codes      │",
      "│  Alt-F9: Undelete     Alt-F10: Unbackspace     │",
      "│                                                │",
      "│  Ctrl-F2: Save As     Ctrl-F5: Find Next       │",
      "│  Ctrl-F7: Block copy  Ctrl-F8: Block move      │",
      "│  Ctrl-F9: Repaginate                           │",
      "│  F1 or F10 taken by the terminal: ^NG, ^NH     │",
      "└────────────────────────────────────────────────┘",
  }));
  // The inner cells are all in the normal colour, also where the text is shorter than the box; the
  // first and last rows are frame from end to end.
  std::vector<std::string> expected(17, "B" + std::string(48, '2') + "B");
  expected.front() = expected.back() = std::string(50, 'B');
  EXPECT_TRUE(RowsMatch(attrs, expected));
}

// Lines of 61 characters at column 3: a blank, the key in 5 and the command in 28, then the key
// in 5 and the command in 22.
TEST_F(HelpScreens, ControlKeyTableHasTwoCommandsALine) {
  std::vector<std::string> rows;
  ShowAndLook(dispWS, [&] {
    // Index 2 is column 3, where the text starts, and 61 is the box width of 65 less two columns
    // at each side.
    for (int r = 1; r <= 25; ++r) rows.push_back(VideoRowBytes(r).substr(2, 61));
  }, "{Esc}");
  auto row = [&](int r) { return rows[size_t(r - 1)]; };
  EXPECT_EQ(row(4), " ^B   Reformat  Paragraph         ^I   Tab                   ");
  EXPECT_EQ(row(6), " ^T   Delete Word Right           ^Y   Delete Line           ");
  EXPECT_EQ(row(7), std::string(61, ' ')) << "the groups stand apart";
  EXPECT_EQ(row(12), " ^QJ  Go To Marker (Or ^Q1..9)    ^OW  Toggle Word Wrap      ");
  EXPECT_EQ(row(15), " ^QY  Delete Text To End of Line                             ");
  EXPECT_EQ(row(16), std::string(61, ' '));
  EXPECT_EQ(row(17), " ^KB  Mark Block Begin            ^KP  Print From Memory     ");
  // On the last row the note stands between the two commands: it starts at offset 19 and the right
  // key at 34.
  EXPECT_EQ(row(24), " ^KN  Count Words  (  ^ = Ctrl  ) ^KY  Delete Block          ");
}

// Every screen: inside its box, closed by Enter or Esc and by nothing else, the cursor hidden
// meanwhile, and the screen as it was afterwards.
TEST_F(HelpScreens, EveryScreenOpensInItsBoxAndClosesOnEnterOrEsc) {
  // The order must be that of HelpId, because one index picks both the procedure and the screen it
  // is compared with.
  void (*const procedures[])() = {dispQuick,  dispWS,          dispfunction, dispPrint,
                                  dispblock,  dispsearch,      dispgoto,     disppreferences,
                                  dispwindow, dispfilemenu,    dispMacro};
  for (int id = 0; id < HelpScreenCount; ++id) {
    const HelpScreen& s = HelpScreenOf(HelpId(id));
    SCOPED_TRACE(s.topic);
    EXPECT_LE(s.X + s.W - 1, 80);
    EXPECT_LE(s.Y + s.H - 1, 25);
    EXPECT_FALSE(s.lines.empty());
    // Starting from the row of the top border makes the first line lie below it.
    int previousRow = s.Y;
    for (const HelpLine& line : s.lines) {
      EXPECT_LE(int(line.text.size()), s.W - 4) << line.text;
      EXPECT_GT(line.row, previousRow) << "rows in order, one line each";
      // The highest row allowed is the one just above the bottom border.
      EXPECT_LE(line.row, s.Y + s.H - 2) << line.text;
      previousRow = line.row;
    }
    for (const char* close : {"{Enter}", "{Esc}"}) {
      // A visible shape is set first, so hiding the cursor and bringing it back can both be seen.
      console.cursorShape = 0x0007;
      std::vector<std::string> shown;
      uint16_t shape = 0;
      ShowAndLook(procedures[id], [&] {
        for (int r = 1; r <= 25; ++r) shown.push_back(VideoRowBytes(r));
        shape = console.cursorShape;
      }, std::string("x{Down}{F2}") + close);
      auto at = [&](int row, int col, size_t n) { return shown[size_t(row - 1)].substr(size_t(col - 1), n); };
      // The bytes are code page 437 frame characters: the top left corner with its line, then the
      // right side and the bottom left corner.
      EXPECT_EQ(at(s.Y, s.X, 2), "\xDA\xC4");
      EXPECT_EQ(at(s.Y + 1, s.X + s.W - 1, 1), "\xB3");
      // The check above reports a box that is too low but lets the test go on; this condition
      // keeps the lookup from going past the 25 rows taken.
      if (s.Y + s.H - 1 <= 25) {
        EXPECT_EQ(at(s.Y + s.H - 1, s.X, 2), "\xC0\xC4");
      }
      for (const HelpLine& line : s.lines) EXPECT_EQ(at(line.row, s.X + 2, line.text.size()), line.text);
      EXPECT_EQ(shape, CursorOff);
      EXPECT_TRUE(console.script.empty()) << "keys other than Enter and Esc are passed over";
      EXPECT_TRUE(RowsMatch(VideoText(1, 25), before));
      EXPECT_EQ(console.cursorShape, 0x0007);
    }
  }
}
}  // namespace
