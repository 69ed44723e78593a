// Mouse reports in the terminal's input: xterm's SGR form (mode 1006), ESC [ < b ; x ; y M for
// a press or a move and ... m for a release, and the old X10 form ESC [ M b x y with the three
// values as bytes offset by 32 (terminals that lack the SGR form; it ends at column 223).
//
// The button value b: its two low bits the button (0 left, 1 middle, 2 right; 3 in the old
// form a release of whichever was down), +4 Shift, +8 Alt, +16 Ctrl, +32 a move, +64 the wheel
// (low bits 0 up, 1 down, 2 and 3 sideways), +128 the extra buttons. Ctrl and Alt make no
// difference here; sideways wheels and extra buttons are not the editor's.
#include <algorithm>

#include "platform/keyparser_parts.h"

namespace keyparse {
namespace {

// The driver's button index of a terminal's button number.
constexpr int ButtonIndex[3] = {MouseLeft, MouseMiddle, MouseRight};
// Reports nobody takes stop being kept beyond this many (the parser alone, in a test).
constexpr size_t MaxQueuedReports = 1024;

void Queue(KeyParser& kp, const MouseReport& r) {
  if (kp.mouse.size() < MaxQueuedReports) kp.mouse.push_back(r);
}

bool Report(int b, int col, int row, bool release, MouseReport& out) {
  if (b < 0 || col < 1 || row < 1 || (b & 128)) return false;
  int low = b & 3;
  out.col = col;
  out.row = row;
  out.shift = (b & 4) != 0;
  out.button = -1;
  if (b & 64) {
    if (low > 1 || release) return false;
    out.kind = low == 0 ? MouseReportKind::WheelUp : MouseReportKind::WheelDown;
  } else if (b & 32) {
    out.kind = MouseReportKind::Motion;
  } else if (low == 3) {
    out.kind = MouseReportKind::ReleaseAll;
  } else {
    out.kind = release ? MouseReportKind::Release : MouseReportKind::Press;
    out.button = ButtonIndex[low];
  }
  return true;
}

// Up to three decimal numbers separated by ';'; false for anything else.
bool Numbers(const uint8_t* p, size_t n, long (&v)[3]) {
  int count = 0;
  long cur = -1;
  for (size_t i = 0; i <= n; ++i) {
    if (i == n || p[i] == ';') {
      if (cur < 0 || count == 3) return false;
      v[count++] = cur;
      cur = -1;
    } else if (p[i] >= '0' && p[i] <= '9') {
      cur = std::min(10000000L, (cur < 0 ? 0 : cur) * 10 + (p[i] - '0'));
    } else {
      return false;
    }
  }
  return count == 3;
}

}  // namespace

Step ParseSgrMouse(KeyParser& kp, size_t used, const uint8_t* params, size_t n, uint8_t final) {
  long v[3];
  MouseReport r{};
  if (Numbers(params, n, v) && Report(int(v[0]), int(v[1]), int(v[2]), final == 'm', r))
    Queue(kp, r);
  return Drop(used);
}

Step ParseX10Mouse(KeyParser& kp, const uint8_t* p) {
  MouseReport r{};
  if (Report(p[3] - 32, p[4] - 32, p[5] - 32, false, r)) Queue(kp, r);
  return Drop(6);
}

}  // namespace keyparse
