/*
 * Turns a rectangle of character cells into strings, one per row, and compares such strings with
 * readable failure output. Video memory and Screen are both read as flat arrays of VideoCols cells
 * per row, so the same helpers serve either one. The public functions only choose the grid, and
 * RowsMatch does the comparing, also for VideoMatchesScreen.
 */
#include "screen/testkit/screenshot.h"

#include <sstream>

#include "platform/cp437.h"
#include "screen/screen.h"

namespace {
const Character& CellOf(const Character* grid, int row, int col) {
  // Row 2, column 1 is index VideoCols, the first cell after row 1. Nothing is checked against the
  // grid's size, so callers must stay within it.
  return grid[(row - 1) * VideoCols + (col - 1)];
}

std::string CellText(uint8_t ch) {
  if (ch == 0) return " ";
  // A UTF-8 sequence has at most 4 bytes; n gives the length, as no terminator is relied on.
  char buf[4];
  int n = EncodeUtf8(Cp437ToUnicode[ch], buf);
  return std::string(buf, size_t(n));
}

std::vector<std::string> Text(const Character* grid, int r1, int r2, int c1, int c2) {
  std::vector<std::string> rows;
  for (int r = r1; r <= r2; ++r) {
    std::string s;
    for (int k = c1; k <= c2; ++k) s += CellText(CellOf(grid, r, k).Ch);
    rows.push_back(s);
  }
  return rows;
}

std::vector<std::string> Attrs(const Character* grid, int r1, int r2, int c1, int c2,
                               const AttrLegend& legend) {
  std::vector<std::string> rows;
  for (int r = r1; r <= r2; ++r) {
    std::string s;
    for (int k = c1; k <= c2; ++k) s += AttrCode(CellOf(grid, r, k).Color, legend);
    rows.push_back(s);
  }
  return rows;
}
}  // namespace

char AttrCode(uint8_t attr, const AttrLegend& legend) {
  auto it = legend.find(attr);
  // The legend is asked first, so a test can rename even an attribute that has a built-in code.
  if (it != legend.end()) return it->second;
  // With the high four bits clear, attr is 0 to 15 and a valid index into the digits.
  if ((attr & 0xF0) == 0) return "0123456789ABCDEF"[attr];
  if (attr == 0x70) return 'r';
  return '?';
}

std::vector<std::string> VideoText(int firstRow, int lastRow, int firstCol, int lastCol) {
  return Text(VideoMem, firstRow, lastRow, firstCol, lastCol);
}

std::vector<std::string> VideoAttrs(int firstRow, int lastRow, int firstCol, int lastCol,
                                    const AttrLegend& legend) {
  return Attrs(VideoMem, firstRow, lastRow, firstCol, lastCol, legend);
}

std::vector<std::string> ScreenText(int firstRow, int lastRow, int firstCol, int lastCol) {
  return Text(&Screen[0][0], firstRow, lastRow, firstCol, lastCol);
}

std::vector<std::string> ScreenAttrs(int firstRow, int lastRow, int firstCol, int lastCol,
                                     const AttrLegend& legend) {
  return Attrs(&Screen[0][0], firstRow, lastRow, firstCol, lastCol, legend);
}

std::string VideoLine(int row) {
  // Zero cells come back as blanks, so they are trimmed too, and an undrawn row gives an empty
  // string.
  std::string s = VideoText(row, row)[0];
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

::testing::AssertionResult RowsMatch(const std::vector<std::string>& actual,
                                     const std::vector<std::string>& expected) {
  std::ostringstream out;
  bool same = actual.size() == expected.size();
  if (!same) out << "\n  " << actual.size() << " rows, expected " << expected.size();
  // Runs to the end of the longer list, so a row that only one side has is reported with "(none)"
  // for the other.
  for (size_t i = 0; i < actual.size() || i < expected.size(); ++i) {
    const std::string* a = i < actual.size() ? &actual[i] : nullptr;
    const std::string* e = i < expected.size() ? &expected[i] : nullptr;
    if (a && e && *a == *e) continue;
    same = false;
    out << "\n  row " << i + 1 << ":\n    actual:   [" << (a ? *a : "(none)") << "]"
        << "\n    expected: [" << (e ? *e : "(none)") << "]";
  }
  if (same) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << out.str();
}

::testing::AssertionResult VideoMatchesScreen(int firstRow, int lastRow) {
  ::testing::AssertionResult text =
      RowsMatch(VideoText(firstRow, lastRow), ScreenText(firstRow, lastRow));
  // Text is compared first, and a mismatch there returns before the attributes are looked at.
  if (!text) return text << "\n  (text: video memory vs Screen)";
  ::testing::AssertionResult attrs =
      RowsMatch(VideoAttrs(firstRow, lastRow), ScreenAttrs(firstRow, lastRow));
  if (!attrs) return attrs << "\n  (attributes: video memory vs Screen)";
  return ::testing::AssertionSuccess();
}
