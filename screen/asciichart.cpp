// The character chart. Every text goes out through EdFastWrite, so each code shows as its own
// glyph, control codes included.
#include "screen/asciichart.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/platform.h"
#include "screen/cursor.h"
#include "screen/popup.h"
#include "screen/screen.h"

namespace {
constexpr int BoxX = 2, BoxY = 2, BoxH = 20;
constexpr int FirstPageWidth = 77, SecondPageWidth = 73;
constexpr int HeaderRow = 3, FirstCodeRow = 4, CodesPerColumn = 16;
constexpr int CellWidth = 9;
constexpr uint8_t Esc = 27, ScanPgUp = 0x49, ScanPgDn = 0x51;
const char* const Hint = " Press PAGE DOWN to see more, ESC to cancel. ";
constexpr int HintRow = 20, HintCol = 17;
const char* const ControlHeader = "Ctl Dec Hx\xB3" "Ctl Dec Hx\xB3";
const char* const CodeHeader = "C Dec Hx\xB3";

// The names of codes 0..31 in the control-code columns.
std::string ControlName(int code) {
  if (code == 0) return "NUL";
  if (code == 27) return "ESC";
  return std::string(1, '^') + char('@' + code);
}

// A control code's cell: its name in 3, the decimal in 3 and the hexadecimal in 2, each after a
// blank, then the bar.
std::string ControlCell(int code) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%-3s%4d%3X\xB3", ControlName(code).c_str(), code, code);
  return buf;
}

// A code's cell: the character itself, the decimal in 4, a blank, two hexadecimal digits and
// the bar.
std::string CodeCell(int code) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%4d %02X\xB3", code, code);
  return std::string(1, char(code)) + buf;
}

// `columns` columns of sixteen codes from `first` on, starting at screen column `col`.
void DrawCodeColumns(int first, int columns, int col, int attr) {
  std::string header;
  for (int j = 0; j < columns; ++j) header += CodeHeader;
  EdFastWrite(header, HeaderRow, col, attr);
  for (int i = 0; i < CodesPerColumn; ++i) {
    std::string row;
    for (int j = 0; j < columns; ++j) row += CodeCell(first + CodesPerColumn * j + i);
    EdFastWrite(row, FirstCodeRow + i, col, attr);
  }
}

// Page 1: the control codes 0..31 by name, then 32..127 in six columns from column 25.
// Page 2: 128..255 in eight columns from column 3.
void DrawPage(int page) {
  int attr = WLowColor >> 8;
  if (page == 1) {
    EdFastWrite(ControlHeader, HeaderRow, 3, attr);
    for (int i = 0; i < CodesPerColumn; ++i)
      EdFastWrite(ControlCell(i) + ControlCell(i + CodesPerColumn), FirstCodeRow + i, 3, attr);
    DrawCodeColumns(32, 6, 25, attr);
  } else {
    DrawCodeColumns(128, 8, 3, attr);
  }
  EdFastWrite(Hint, HintRow, HintCol, attr);
}
}  // namespace

// The box is opened for one page; PgUp or PgDn closes it and opens the other page's box (the
// pages differ in width).
void ShowAsciiTable() {
  uint16_t cursor = GetCursorMode();
  SetCursorMode(CursorOff);
  int page = 1;
  bool open = true;
  while (open) {
    int width = page == 1 ? FirstPageWidth : SecondPageWidth;
    if (!OpenPopup(BoxX, BoxY, width, BoxH)) break;
    for (;;) {
      DrawPage(page);
      BiosKey key = ReadBiosKeyDirect();  // the mouse means nothing to the chart
      if (key.ch == Esc) {
        open = false;
        break;
      }
      if (key.ch == 0 && (key.scan == ScanPgUp || key.scan == ScanPgDn)) {
        page = page == 1 ? 2 : 1;
        break;
      }
    }
    RestoreWindow(BoxX, BoxY, width, BoxH);
  }
  SetCursorMode(cursor);
}
