// The mouse driver's state and functions, shared by the real and the headless service.
#include "platform/mouse.h"

#include <algorithm>

namespace {
// Used until a service is installed and again after PlatformSetMouse gets null, so mouseService is
// never null and needs no check.
MouseService dummyMouse;
MouseService* mouseService = &dummyMouse;

uint16_t Bit(int b) { return uint16_t(1u << b); }
bool ValidButton(int b) { return b >= 0 && b < MouseButtonCount; }

bool Inside(const MouseDriverState& d, int col, int row) {
  return col >= d.minX && col <= d.maxX && row >= d.minY && row <= d.maxY;
}

// std::clamp needs each minimum to be no greater than its maximum; MouseSetRange keeps that by
// sorting the corners.
void MoveTo(MouseDriverState& d, int col, int row) {
  d.x = std::clamp(col, d.minX, d.maxX);
  d.y = std::clamp(row, d.minY, d.maxY);
}

// The count stops at 65535 instead of wrapping to 0, while the position still follows the newest
// event. Call it after MoveTo, since it copies the pointer.
void Count(MouseCounter& c, const MouseDriverState& d) {
  if (c.count < 0xFFFF) ++c.count;
  c.x = d.x;
  c.y = d.y;
}

void Release(MouseDriverState& d, int b) {
  if (!(d.buttons & Bit(b))) return;
  d.buttons = uint16_t(d.buttons & ~Bit(b));
  Count(d.release[b], d);
}

MouseDriverState& Driver() {
  mouseService->Poll();
  return mouseService->driver;
}

// Clearing the count keeps the stored position, so a second read gives 0 with the same cell. A bad
// index leaves x and y untouched.
uint16_t ReadCounter(bool releases, int b, uint16_t& count, int& x, int& y) {
  MouseDriverState& d = Driver();
  count = 0;
  if (ValidButton(b)) {
    MouseCounter& c = releases ? d.release[b] : d.press[b];
    count = c.count;
    x = c.x;
    y = c.y;
    c.count = 0;
  }
  return d.buttons;
}
}  // namespace

void MouseDriverApply(MouseDriverState& d, const MouseReport& r) {
  switch (r.kind) {
    case MouseReportKind::Press:
      // The range test must precede MoveTo, which would pull an outside press to the edge and make
      // it look valid.
      if (r.shift || !ValidButton(r.button) || !Inside(d, r.col, r.row)) return;
      MoveTo(d, r.col, r.row);
      d.buttons = uint16_t(d.buttons | Bit(r.button));
      // Release clears only the bit in buttons. After a quick left click buttons is 0 and unseen
      // is 1, so MouseGetPosition returns 1 once, then 0.
      d.unseen = uint16_t(d.unseen | Bit(r.button));
      Count(d.press[r.button], d);
      return;
    case MouseReportKind::Release:
      MoveTo(d, r.col, r.row);
      if (ValidButton(r.button)) Release(d, r.button);
      return;
    case MouseReportKind::ReleaseAll:
      MoveTo(d, r.col, r.row);
      for (int b = 0; b < MouseButtonCount; ++b) Release(d, b);
      return;
    case MouseReportKind::Motion:
      if (!r.shift) MoveTo(d, r.col, r.row);
      return;
    case MouseReportKind::WheelUp:
    case MouseReportKind::WheelDown:
      if (r.shift || !Inside(d, r.col, r.row)) return;
      MoveTo(d, r.col, r.row);
      // Opposite notches cancel: two down and one up leave 1.
      d.wheel += r.kind == MouseReportKind::WheelDown ? 1 : -1;
      return;
  }
}

void PlatformSetMouse(MouseService* m) { mouseService = m ? m : &dummyMouse; }
MouseService& PlatformMouse() { return *mouseService; }

uint16_t MouseReset() {
  MouseDriverState& d = mouseService->driver;
  // This also restores the 80 by 50 range, so a narrower one must be set again afterwards.
  d = MouseDriverState{};
  return mouseService->Present() ? MousePresent : 0;
}

uint16_t MouseGetPosition(int& x, int& y) {
  MouseDriverState& d = Driver();
  x = d.x;
  y = d.y;
  uint16_t state = d.buttons | d.unseen;
  d.unseen = 0;
  return state;
}

void MouseSetPosition(int x, int y) { MoveTo(mouseService->driver, x, y); }

uint16_t MouseGetPress(int b, uint16_t& count, int& x, int& y) {
  return ReadCounter(false, b, count, x, y);
}

uint16_t MouseGetRelease(int b, uint16_t& count, int& x, int& y) {
  return ReadCounter(true, b, count, x, y);
}

void MouseSetRange(int x1, int y1, int x2, int y2) {
  MouseDriverState& d = mouseService->driver;
  d.minX = std::min(x1, x2);
  d.maxX = std::max(x1, x2);
  d.minY = std::min(y1, y2);
  d.maxY = std::max(y1, y2);
  // Moves a pointer left outside the new range to its nearest cell: from column 80, a range of
  // 1..40 gives 40.
  MoveTo(d, d.x, d.y);
}

int MouseGetWheel() {
  MouseDriverState& d = Driver();
  int w = d.wheel;
  d.wheel = 0;
  return w;
}

void MouseForgetUnseen() {
  // Polling first means reports already waiting are forgotten too; held buttons and press counts
  // stay.
  MouseDriverState& d = Driver();
  d.wheel = 0;
  d.unseen = 0;
}
