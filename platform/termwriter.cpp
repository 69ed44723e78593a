// The frame writer: damage runs per row, the cheapest cursor motion between them, colour
// changes only where the colour changes, code page 437 sent as UTF-8 (or ASCII look-alikes).
#include "platform/termwriter.h"

#include <algorithm>

#include "platform/cp437.h"
#include "platform/platform.h"

namespace {

// DOS colour numbers are blue-green-red, ANSI ones red-green-blue.
const uint8_t dosToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The VGA text-mode palette, for terminals with 24-bit colour.
const uint8_t vgaPalette[16][3] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};

void AppendNum(std::string& out, int n) { out += std::to_string(n); }

int Digits(int n) { return n >= 100 ? 3 : n >= 10 ? 2 : 1; }

bool SameCell(const Character& a, const Character& b) { return a.Ch == b.Ch && a.Color == b.Color; }

int GlyphLength(uint8_t ch, bool utf8) {
  if (!utf8) return 1;
  char32_t u = Cp437ToUnicode[ch];
  return u < 0x80 ? 1 : u < 0x800 ? 2 : 3;
}

void AppendGlyph(std::string& out, uint8_t ch, bool utf8) {
  if (!utf8) {
    out += Cp437ToAscii(ch);
    return;
  }
  char buf[4];
  int n = EncodeUtf8(Cp437ToUnicode[ch], buf);
  out.append(buf, size_t(n));
}

void AppendColour(std::string& out, int colour, bool background, bool truecolor) {
  if (truecolor) {
    // SGR 38;2;r;g;b (foreground) or 48;2;r;g;b (background): a 24-bit colour.
    out += background ? "48;2;" : "38;2;";
    AppendNum(out, vgaPalette[colour][0]);
    out += ';';
    AppendNum(out, vgaPalette[colour][1]);
    out += ';';
    AppendNum(out, vgaPalette[colour][2]);
    return;
  }
  // SGR 30-37 / 40-47: the eight colours; 90-97 / 100-107: their bright forms.
  int base = background ? (colour & 8 ? 100 : 40) : (colour & 8 ? 90 : 30);
  AppendNum(out, base + dosToAnsi[colour & 7]);
}

// Bits 0-3 are the foreground; bits 4-7 the background, bit 7 showing as a bright background
// as DOS programs with blinking turned off show it.
void SetColours(TermShown& s, uint8_t attr, bool truecolor, std::string& out) {
  int fg = attr & 0x0F, bg = attr >> 4;
  if (fg == s.fg && bg == s.bg) return;
  out += "\x1b[";  // CSI ... m (SGR): set the colours that changed
  if (fg != s.fg) AppendColour(out, fg, false, truecolor);
  if (fg != s.fg && bg != s.bg) out += ';';
  if (bg != s.bg) AppendColour(out, bg, true, truecolor);
  out += 'm';
  s.fg = fg;
  s.bg = bg;
}

// CSI n <final>: a relative cursor motion by n (n = 1 is left out).
std::string RelativeMove(int n, char final) {
  std::string m = "\x1b[";
  if (n != 1) AppendNum(m, n);
  m += final;
  return m;
}

// From row `from` to row `to`, column kept.
std::string VerticalMove(int from, int to) {
  if (to == from) return "";
  if (to < from) return RelativeMove(from - to, 'A');  // CUU: cursor up
  int d = to - from;
  // LF moves down one row (output processing is off, so it adds no CR). It is only used
  // inside the screen, so it never scrolls.
  if (d <= 3 + (d != 1 ? Digits(d) : 0)) return std::string(size_t(d), '\n');
  return RelativeMove(d, 'B');  // CUD: cursor down
}

// From column `from` to column `to`, row kept.
std::string HorizontalMove(int from, int to) {
  if (to == from) return "";
  if (to > from) return RelativeMove(to - from, 'C');  // CUF: cursor forward
  if (to == 1) return "\r";  // CR: to the first column
  int d = from - to;
  if (d <= 3) return std::string(size_t(d), '\b');  // BS: one column left each
  std::string cha = "\x1b[";  // CHA: cursor to an absolute column
  AppendNum(cha, to);
  cha += 'G';
  std::string cub = RelativeMove(d, 'D');  // CUB: cursor back
  return cub.size() < cha.size() ? cub : cha;
}

void MoveTo(TermShown& s, int row, int col, std::string& out) {
  if (s.curRow == row && s.curCol == col) return;
  std::string best = "\x1b[";  // CUP: cursor to row;col (a 1 is left out)
  if (row != 1) AppendNum(best, row);
  if (col != 1) {
    best += ';';
    AppendNum(best, col);
  }
  best += 'H';
  if (s.curRow > 0 && s.curCol > 0) {
    std::string a = VerticalMove(s.curRow, row) + HorizontalMove(s.curCol, col);
    std::string b = "\r" + VerticalMove(s.curRow, row) + HorizontalMove(1, col);  // CR first
    if (a.size() < best.size()) best = a;
    if (b.size() < best.size()) best = b;
  }
  out += best;
  s.curRow = row;
  s.curCol = col;
}

// Rewriting the unchanged cells from..to-1 in the colour already in force is cheaper than
// jumping over them.
bool RewriteGap(const Character* want, int from, int to, uint8_t colour, bool utf8) {
  int bytes = 0;
  for (int k = from; k < to; ++k) {
    if (want[k].Color != colour) return false;
    bytes += GlyphLength(want[k].Ch, utf8);
  }
  int n = to - from;
  return bytes <= 3 + (n != 1 ? Digits(n) : 0);
}

void HideWhileDrawing(TermShown& s, bool& hidden, std::string& out) {
  if (hidden) return;
  hidden = true;
  if (s.cursorVisible != 0) {
    out += "\x1b[?25l";  // DECTCEM off: no cursor flying about while cells are written
    s.cursorVisible = 0;
  }
}

void WriteRow(TermShown& s, const TermFrame& f, int row, int cols, bool full, bool& hidden,
              std::string& out) {
  const Character* want = f.cells + (row - 1) * VideoCols;
  Character* have = s.cells + (row - 1) * VideoCols;
  int c = 0;
  while (c < cols) {
    if (!full && SameCell(want[c], have[c])) {
      ++c;
      continue;
    }
    int start = c, end = c;
    for (int k = c + 1; k < cols;) {
      if (full || !SameCell(want[k], have[k])) {
        end = k++;
        continue;
      }
      int g = k;
      while (g < cols && SameCell(want[g], have[g])) ++g;
      if (g == cols || !RewriteGap(want, k, g, want[end].Color, f.utf8)) break;
      end = g;
      k = g + 1;
    }
    HideWhileDrawing(s, hidden, out);
    MoveTo(s, row, start + 1, out);
    for (int k = start; k <= end; ++k) {
      SetColours(s, want[k].Color, f.truecolor, out);
      AppendGlyph(out, want[k].Ch, f.utf8);
      have[k] = want[k];
    }
    s.curCol = end + 2;
    // After the terminal's last column the cursor waits to wrap; where it then is differs
    // between terminals, so the next move is absolute.
    if (end + 1 >= f.termCols) s.curRow = s.curCol = 0;
    c = end + 1;
  }
}

// The BIOS shape is start and end scan lines; a thick cursor (the insert shape) is a block,
// a thin one (the typeover shape) an underline.
int CursorStyle(uint16_t shape) {
  int start = (shape >> 8) & 0x1F, end = shape & 0x1F;
  return end >= start + 3 ? 2 : 4;
}

void WriteCursor(TermShown& s, const TermFrame& f, int rows, int cols, std::string& out) {
  if (f.cursorShape & CursorOff) {
    if (s.cursorVisible != 0) out += "\x1b[?25l";  // DECTCEM off: hide the cursor
    s.cursorVisible = 0;
    return;
  }
  int style = CursorStyle(f.cursorShape);
  if (style != s.cursorStyle) {
    out += "\x1b[";  // DECSCUSR: 2 steady block, 4 steady underline
    AppendNum(out, style);
    out += " q";
    s.cursorStyle = style;
  }
  MoveTo(s, std::clamp(f.cursorRow, 1, rows), std::clamp(f.cursorCol, 1, cols), out);
  if (s.cursorVisible != 1) out += "\x1b[?25h";  // DECTCEM on: show the cursor
  s.cursorVisible = 1;
}

void WriteNotice(TermShown& s, const TermFrame& f, std::string& out) {
  bool same = s.notice && s.termRows == f.termRows && s.termCols == f.termCols;
  if (!same || f.repaint) {
    out += "\x1b[0m";    // SGR 0: the terminal's own colours
    out += "\x1b[?25l";  // DECTCEM off: no cursor under the notice
    out += "\x1b[H";     // CUP: home
    out += "\x1b[2J";    // ED 2: erase the whole display
    std::string text = TermSmallNotice(f.termRows, f.termCols);
    out += text.substr(0, size_t(std::max(f.termCols, 0)));
    TermShownReset(s);
    s.notice = true;
    s.termRows = f.termRows;
    s.termCols = f.termCols;
    s.cursorVisible = 0;
  }
  if (f.bell) out += '\a';  // BEL
}

}  // namespace

void TermShownReset(TermShown& s) {
  s.known = false;
  s.notice = false;
  s.termRows = s.termCols = s.rows = 0;
  s.curRow = s.curCol = 0;
  s.fg = s.bg = -1;
  s.cursorVisible = -1;
  s.cursorStyle = -1;
}

void TermWriteText(const std::string& text, int colour, bool utf8, bool truecolor,
                   std::string& out) {
  if (colour >= 0 && colour < 16) {
    out += "\x1b[";  // SGR: the text's colour
    AppendColour(out, colour, false, truecolor);
    out += 'm';
  }
  for (char c : text) {
    uint8_t ch = uint8_t(c);
    if (ch == 7 || ch == 10 || ch == 13) out += c;
    else AppendGlyph(out, ch, utf8);
  }
  if (colour >= 0 && colour < 16) out += "\x1b[0m";  // SGR 0: the terminal's own colours
}

std::string TermSmallNotice(int rows, int cols) {
  return "Please make the terminal at least " + std::to_string(TermMinCols) + " x " +
         std::to_string(TermMinRows) + " (now " + std::to_string(cols) + " x " +
         std::to_string(rows) + ")";
}

void TermWriteFrame(TermShown& s, const TermFrame& f, std::string& out) {
  if (f.termRows < TermMinRows || f.termCols < TermMinCols) {
    WriteNotice(s, f, out);
    return;
  }
  int rows = std::clamp(f.rows, 1, VideoMaxRows);
  int visRows = std::min(rows, f.termRows), visCols = std::min(VideoCols, f.termCols);
  bool full = f.repaint || !s.known || s.notice || s.termRows != f.termRows ||
              s.termCols != f.termCols || s.rows != rows;
  bool hidden = false;
  if (full) {
    // Whatever changed the terminal may have changed the cursor too.
    if (f.repaint) s.cursorVisible = s.cursorStyle = -1;
    HideWhileDrawing(s, hidden, out);
    out += "\x1b[0m";  // SGR 0: default colours, so that the area beyond the screen is blank
    out += "\x1b[r";   // DECSTBM: scrolling region = the whole terminal (also homes the cursor)
    out += "\x1b[H";   // CUP: home
    out += "\x1b[2J";  // ED 2: erase the whole display
    s.known = true;
    s.notice = false;
    s.termRows = f.termRows;
    s.termCols = f.termCols;
    s.rows = rows;
    s.fg = s.bg = -1;
    s.curRow = s.curCol = 1;
  }
  for (int r = 1; r <= visRows; ++r) WriteRow(s, f, r, visCols, full, hidden, out);
  WriteCursor(s, f, visRows, visCols, out);
  if (f.bell) out += '\a';  // BEL
}

std::string TermClipboardSequence(const std::string& utf8) {
  static const char digits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out = "\x1b]52;c;";
  out.reserve(out.size() + (utf8.size() + 2) / 3 * 4 + 1);
  size_t i = 0;
  for (; i + 2 < utf8.size(); i += 3) {
    uint32_t v = uint32_t(uint8_t(utf8[i])) << 16 | uint32_t(uint8_t(utf8[i + 1])) << 8 |
                 uint8_t(utf8[i + 2]);
    for (int shift = 18; shift >= 0; shift -= 6) out += digits[(v >> shift) & 63];
  }
  size_t rest = utf8.size() - i;
  if (rest > 0) {
    uint32_t v = uint32_t(uint8_t(utf8[i])) << 16;
    if (rest == 2) v |= uint32_t(uint8_t(utf8[i + 1])) << 8;
    out += digits[(v >> 18) & 63];
    out += digits[(v >> 12) & 63];
    out += rest == 2 ? digits[(v >> 6) & 63] : '=';
    out += '=';
  }
  out += '\x07';
  return out;
}
