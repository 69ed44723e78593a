// The frame writer, checked by feeding its bytes to a terminal emulator (libvterm) and
// comparing the emulator's screen with video memory cell by cell.
#include "platform/termwriter.h"

#include <gtest/gtest.h>
#include <vterm.h>

#include <algorithm>
#include <random>
#include <string>

#include "platform/cp437.h"
#include "platform/platform.h"

namespace {

// ANSI numbers of the DOS colours 0..7 (blue, green, cyan, red, magenta, brown, grey).
const int ansiOf[8] = {0, 4, 2, 6, 1, 5, 3, 7};
// A second copy, apart from the writer's own table, so that a wrong entry in either one fails the
// truecolor comparison.
const uint8_t vga[16][3] = {
    {0, 0, 0},          {0, 0, 0xAA},       {0, 0xAA, 0},       {0, 0xAA, 0xAA},
    {0xAA, 0, 0},       {0xAA, 0, 0xAA},    {0xAA, 0x55, 0},    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};

// Owns a libvterm terminal and records what cannot be read back from its cells: cursor visibility,
// cursor shape and bells, which arrive only through callbacks. The callbacks hold this object's
// address, so it must stay where it was built, and a copy would free the terminal twice.
struct Emulator {
  VTerm* vt = nullptr;
  VTermScreen* screen = nullptr;
  bool cursorVisible = true;
  int cursorShape = 0;
  int bells = 0;

  Emulator(int rows, int cols) {
    vt = vterm_new(rows, cols);
    vterm_set_utf8(vt, 1);
    screen = vterm_obtain_screen(vt);
    // libvterm keeps the pointer to this table rather than a copy, so the table has to outlive the
    // constructor.
    static const VTermScreenCallbacks callbacks = [] {
      VTermScreenCallbacks cb{};
      cb.settermprop = [](VTermProp prop, VTermValue* val, void* user) {
        Emulator* e = static_cast<Emulator*>(user);
        if (prop == VTERM_PROP_CURSORVISIBLE) e->cursorVisible = val->boolean;
        if (prop == VTERM_PROP_CURSORSHAPE) e->cursorShape = val->number;
        return 1;
      };
      cb.bell = [](void* user) {
        ++static_cast<Emulator*>(user)->bells;
        return 1;
      };
      return cb;
    }();
    vterm_screen_set_callbacks(screen, &callbacks, this);
    // A hard reset readies the screen for use. It comes after the callbacks are set, so the
    // initial cursor properties reach the fields above.
    vterm_screen_reset(screen, 1);
  }
  ~Emulator() { vterm_free(vt); }
  void Write(const std::string& s) { vterm_input_write(vt, s.data(), s.size()); }
  VTermScreenCell Cell(int row, int col) {  // from 0
    VTermScreenCell c;
    vterm_screen_get_cell(screen, VTermPos{row, col}, &c);
    return c;
  }
  VTermPos Cursor() {
    VTermPos p;
    vterm_state_get_cursorpos(vterm_obtain_state(vt), &p);
    return p;
  }
};

bool ColourIs(const VTermColor& c, int dos, bool truecolor) {
  if (truecolor)
    return VTERM_COLOR_IS_RGB(&c) && c.rgb.red == vga[dos][0] && c.rgb.green == vga[dos][1] &&
           c.rgb.blue == vga[dos][2];
  // Bright colours are palette entries 8-15. DOS 9 (bright blue) gives ansiOf[1] + 8 = 12, which
  // is what SGR 94 or 104 selects.
  return VTERM_COLOR_IS_INDEXED(&c) && c.indexed.idx == ansiOf[dos & 7] + (dos & 8);
}

// libvterm reports an erased cell as character 0, which looks the same as a space.
uint32_t Glyph(const VTermScreenCell& c) { return c.chars[0] == 0 ? ' ' : c.chars[0]; }

// The tests fill this by position: utf8 first, then truecolor.
struct Mode {
  bool utf8, truecolor;
};

// Compares the emulator's whole screen with what the frame asked for.
void ExpectShows(Emulator& e, const TermFrame& f, const char* context) {
  int rows = std::min(f.rows, f.termRows), cols = std::min(VideoCols, f.termCols);
  for (int r = 0; r < f.termRows; ++r) {
    for (int c = 0; c < f.termCols; ++c) {
      VTermScreenCell cell = e.Cell(r, c);
      // Cells outside video memory must be blank in the default background. This holds only if the
      // writer resets the colours before it erases, since erasing fills with the background in
      // force.
      if (r >= rows || c >= cols) {
        ASSERT_EQ(Glyph(cell), uint32_t(' ')) << context << " beyond the screen at " << r << "," << c;
        ASSERT_TRUE(VTERM_COLOR_IS_DEFAULT_BG(&cell.bg)) << context << " at " << r << "," << c;
        continue;
      }
      const Character& want = f.cells[r * VideoCols + c];
      uint32_t glyph = f.utf8 ? uint32_t(Cp437ToUnicode[want.Ch]) : uint32_t(Cp437ToAscii(want.Ch));
      ASSERT_EQ(Glyph(cell), glyph) << context << " character at " << r << "," << c;
      ASSERT_TRUE(ColourIs(cell.fg, want.Color & 15, f.truecolor))
          << context << " foreground at " << r << "," << c << " attr " << int(want.Color);
      ASSERT_TRUE(ColourIs(cell.bg, want.Color >> 4, f.truecolor))
          << context << " background at " << r << "," << c << " attr " << int(want.Color);
    }
  }
  bool visible = !(f.cursorShape & CursorOff);
  ASSERT_EQ(e.cursorVisible, visible) << context;
  if (visible) {
    VTermPos p = e.Cursor();
    // The frame may ask for a cursor outside the visible area; the writer clamps it, so the
    // expectation does too. A hidden cursor's position is left unchecked because the writer does
    // not move it.
    EXPECT_EQ(p.row, std::clamp(f.cursorRow, 1, rows) - 1) << context;
    EXPECT_EQ(p.col, std::clamp(f.cursorCol, 1, cols) - 1) << context;
    int start = (f.cursorShape >> 8) & 0x1F, end = f.cursorShape & 0x1F;
    EXPECT_EQ(e.cursorShape, end - start >= 3 ? VTERM_PROP_CURSORSHAPE_BLOCK
                                              : VTERM_PROP_CURSORSHAPE_UNDERLINE)
        << context;
  }
}

// Row 0 must hold the notice, cut at the terminal's width and followed by spaces. Further down,
// only the first column is checked.
void ExpectNotice(Emulator& e, const TermFrame& f) {
  std::string text = TermSmallNotice(f.termRows, f.termCols).substr(0, size_t(f.termCols));
  for (int c = 0; c < f.termCols; ++c) {
    uint32_t want = c < int(text.size()) ? uint32_t((unsigned char)text[c]) : ' ';
    ASSERT_EQ(Glyph(e.Cell(0, c)), want) << "notice column " << c;
  }
  for (int r = 1; r < f.termRows; ++r) ASSERT_EQ(Glyph(e.Cell(r, 0)), uint32_t(' '));
  EXPECT_FALSE(e.cursorVisible);
}

// Paints 1 to 12 runs, each clipped at the end of its row. Most are at most 6 cells long, which
// leaves short unchanged gaps between damaged cells, where the writer chooses between rewriting
// and jumping.
void RandomPaint(std::mt19937& rng, Character* cells, int rows) {
  auto pick = [&](int n) { return int(rng() % unsigned(n)); };
  int runs = 1 + pick(12);
  for (int i = 0; i < runs; ++i) {
    int row = pick(rows), col = pick(VideoCols), len = 1 + pick(pick(4) == 0 ? 80 : 6);
    uint8_t colour = uint8_t(rng()), ch = uint8_t(rng());
    bool mixed = pick(3) == 0;
    for (int k = col; k < std::min(VideoCols, col + len); ++k) {
      Character& cell = cells[row * VideoCols + k];
      cell.Ch = mixed ? uint8_t(rng()) : ch;
      cell.Color = mixed && pick(2) ? uint8_t(rng()) : colour;
    }
  }
}

// One TermShown lives through all the steps, so a wrong belief about the terminal left by one
// frame shows up as a mismatch in a later one. The fixed seed makes a failing step repeatable.
void RunRandomFrames(Mode mode, unsigned seed) {
  std::mt19937 rng(seed);
  auto pick = [&](int n) { return int(rng() % unsigned(n)); };
  static Character cells[VideoCells];
  for (Character& c : cells) c = {' ', 0x07};
  TermShown shown;
  TermShownReset(shown);
  TermFrame f;
  f.cells = cells;
  f.utf8 = mode.utf8;
  f.truecolor = mode.truecolor;
  Emulator e(25, 80);
  const int sizes[][2] = {{25, 80}, {24, 80}, {50, 80}, {30, 100}, {60, 132}, {43, 81}, {20, 70}, {30, 79}};
  const uint16_t shapes[] = {0x0607, 0x0007, 0x2607, 0x020B, 0x0A0B, 0x2000};
  const int screenRows[] = {25, 24, 43, 50};
  for (int step = 0; step < 400; ++step) {
    // Of the 20 outcomes, 17 repaint cells; one each resizes, changes the row count or spoils the
    // terminal.
    int what = pick(20);
    if (what == 0) {
      const int* s = sizes[pick(8)];
      f.termRows = s[0];
      f.termCols = s[1];
      vterm_set_size(e.vt, f.termRows, f.termCols);
    } else if (what == 1) {
      f.rows = screenRows[pick(4)];
    } else if (what == 2) {
      // Something else wrote to the terminal; the forced repaint must put everything right.
      e.Write("\x1b[0;41mjunk\x1b[5;5Hmore junk\x1b[?25h");
      // Besides the text, the junk leaves a red background and a visible cursor, so the writer
      // must also drop what it believed about the cursor.
      f.repaint = true;
    } else {
      // Paints all 50 rows, even those not on display, so a later larger row count brings up fresh
      // contents.
      RandomPaint(rng, cells, VideoMaxRows);
    }
    if (pick(3) == 0) {
      // Reaches row 52 and column 82, past the largest screen, to exercise the clamping.
      f.cursorRow = 1 + pick(52);
      f.cursorCol = 1 + pick(82);
    }
    if (pick(5) == 0) f.cursorShape = shapes[pick(6)];
    f.bell = pick(10) == 0;
    std::string out;
    TermWriteFrame(shown, f, out);
    int bellsBefore = e.bells;
    e.Write(out);
    EXPECT_EQ(e.bells - bellsBefore, f.bell ? 1 : 0);
    // Left set, it would make each later frame a full redraw, and the difference logic would go
    // untested.
    f.repaint = false;
    std::string context = "step " + std::to_string(step) + " seed " + std::to_string(seed);
    if (f.termRows < TermMinRows || f.termCols < TermMinCols) {
      ExpectNotice(e, f);
    } else {
      ExpectShows(e, f, context.c_str());
    }
    // A failed ASSERT leaves only the helper it is in, so the loop has to stop itself.
    if (testing::Test::HasFatalFailure()) return;
  }
}

TEST(TermWriter, RandomFramesMatchTheEmulator16Colours) { RunRandomFrames({true, false}, 1); }
TEST(TermWriter, RandomFramesMatchTheEmulatorTruecolor) { RunRandomFrames({true, true}, 2); }
// Here each glyph is one byte, so a gap of 4 cells is still rewritten (4 <= 3 + 1); with 3-byte
// UTF-8 glyphs, 2 cells are already too many.
TEST(TermWriter, RandomFramesMatchTheEmulatorAscii) { RunRandomFrames({false, false}, 3); }

TEST(TermWriter, SendsOnlyWhatChanged) {
  static Character cells[VideoCells];
  for (Character& c : cells) c = {'x', 0x1E};
  TermShown shown;
  TermShownReset(shown);
  TermFrame f;
  f.cells = cells;
  std::string out;
  TermWriteFrame(shown, f, out);
  // 25 rows of 80 cells need at least one byte each, 2000 in all, besides the clearing.
  EXPECT_GT(out.size(), size_t(2000));
  out.clear();
  TermWriteFrame(shown, f, out);
  EXPECT_EQ(out, "") << "an unchanged frame sends nothing";
  // Row 6, column 11 counted from 1. The frame is hide (6 bytes), ESC [6;11H (7), the letter (1),
  // ESC [H (3) and show (6): 23 bytes.
  cells[5 * 80 + 10].Ch = 'y';
  TermWriteFrame(shown, f, out);
  // a cursor hide and show, one move there and one back, no colour change
  EXPECT_LE(out.size(), size_t(30)) << out;
  EXPECT_EQ(out.find("\x1b[0m"), std::string::npos);
  EXPECT_NE(out.find('y'), std::string::npos);
  EXPECT_EQ(out.find('m'), std::string::npos) << "no colour was changed";
}

TEST(TermWriter, DosColoursAreMappedNotPassedThrough) {
  static Character cells[VideoCells];
  for (Character& c : cells) c = {' ', 0x07};
  cells[0] = {'A', 0x14};  // red on blue
  cells[1] = {'B', 0x9E};  // yellow on bright blue (the blink bit)
  TermShown shown;
  TermShownReset(shown);
  TermFrame f;
  f.cells = cells;
  std::string out;
  TermWriteFrame(shown, f, out);
  // Attribute 0x14 has foreground 4, ANSI 1, so 31, and background 1, ANSI 4, so 44.
  EXPECT_NE(out.find("\x1b[31;44mA"), std::string::npos);
  // Attribute 0x9E has foreground 14, 90 + 3, and background 9, 100 + 4. B directly follows A, so
  // no cursor motion comes between them.
  EXPECT_NE(out.find("\x1b[93;104mB"), std::string::npos);
}

TEST(TermWriter, CursorShapes) {
  static Character cells[VideoCells];
  TermShown shown;
  TermShownReset(shown);
  TermFrame f;
  f.cells = cells;
  std::string out;
  f.cursorShape = 0x0007;
  TermWriteFrame(shown, f, out);
  EXPECT_NE(out.find("\x1b[2 q"), std::string::npos);  // block
  out.clear();
  f.cursorShape = 0x0607;
  TermWriteFrame(shown, f, out);
  // The cells are unchanged and the cursor is already visible at 1;1, so only the style is sent.
  EXPECT_EQ(out, "\x1b[4 q");  // underline, nothing else
  out.clear();
  f.cursorShape = 0x2607;
  TermWriteFrame(shown, f, out);
  // Hiding returns before any style or motion is considered.
  EXPECT_EQ(out, "\x1b[?25l");
}

TEST(TermWriter, SmallTerminalShowsTheNoticeOnce) {
  static Character cells[VideoCells];
  TermShown shown;
  TermShownReset(shown);
  TermFrame f;
  f.cells = cells;
  f.termRows = 20;
  f.termCols = 70;
  std::string out;
  TermWriteFrame(shown, f, out);
  EXPECT_NE(out.find("Please make the terminal at least 80 x 24 (now 70 x 20)"), std::string::npos);
  out.clear();
  TermWriteFrame(shown, f, out);
  // The notice and its size are on record, so the same small terminal gets nothing more.
  EXPECT_EQ(out, "");
  f.termRows = 25;
  f.termCols = 80;
  TermWriteFrame(shown, f, out);
  EXPECT_NE(out.find("\x1b[2J"), std::string::npos) << "large enough again: full repaint";
}

}  // namespace
