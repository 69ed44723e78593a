// The mouse driver's model: reports in, positions, buttons and counts out.
#include "platform/mouse.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/headless.h"

namespace {
using K = MouseReportKind;

// The defaulted comparison covers all five fields, so each table row has to state the counters and
// the pointer together: {0, 1, 1, 12, 6} means nothing held, one press, one release, pointer at
// 12,6.
struct Counts {
  uint16_t buttons, presses, releases;
  int x, y;  // the pointer
  bool operator==(const Counts&) const = default;
};
// GoogleTest prints a mismatch through this operator, which it finds because it sits in the same
// namespace as Counts.
std::ostream& operator<<(std::ostream& os, const Counts& c) {
  return os << "buttons " << c.buttons << ", presses " << c.presses << ", releases "
            << c.releases << ", at " << c.x << "," << c.y;
}

// The driver after the reports, on a 25-row screen, as the left button's counters tell it.
Counts After(const std::vector<MouseReport>& reports) {
  // A fresh mouse for each call keeps one row's counters from leaking into the next.
  HeadlessMouse m;
  PlatformSetMouse(&m);
  MouseReset();
  // Rows that leave the screen are judged against this range: a report at row 30 ends as y 25.
  MouseSetRange(1, 1, 80, 25);
  for (const MouseReport& r : reports) MouseDriverApply(m.driver, r);
  uint16_t presses, releases;
  int px, py, rx, ry, x, y;
  // The coordinates stored with the counters are dropped here; only the counts are compared.
  MouseGetPress(MouseLeft, presses, px, py);
  MouseGetRelease(MouseLeft, releases, rx, ry);
  // Read from the driver itself, because MouseGetPosition can still show a finished click as held
  // once, and "a click" expects 0.
  uint16_t buttons = m.driver.buttons;
  MouseGetPosition(x, y);
  // The mouse is a local object, so it must be uninstalled before the function returns.
  PlatformSetMouse(nullptr);
  return {buttons, presses, releases, x, y};
}

TEST(MouseDriver, ReportsBecomeButtonsCountsAndAPosition) {
  struct Case {
    const char* what;
    std::vector<MouseReport> reports;
    // Only the left counters are read, so "two buttons" expects both bits set (3) but one press.
    Counts after;
  } cases[] = {
      {"a press", {{K::Press, MouseLeft, 10, 5}}, {1, 1, 0, 10, 5}},
      {"a click", {{K::Press, MouseLeft, 10, 5}, {K::Release, MouseLeft, 12, 6}}, {0, 1, 1, 12, 6}},
      {"a drag", {{K::Press, MouseLeft, 1, 1}, {K::Motion, -1, 40, 20}}, {1, 1, 0, 40, 20}},
      {"two buttons", {{K::Press, MouseLeft, 3, 3}, {K::Press, MouseRight, 3, 3}}, {3, 1, 0, 3, 3}},
      {"release all", {{K::Press, MouseLeft, 3, 3}, {K::Press, MouseMiddle, 3, 3},
                       {K::ReleaseAll, -1, 4, 4}}, {0, 1, 1, 4, 4}},
      {"a press outside the screen is none",
       {{K::Press, MouseLeft, 10, 30}, {K::Release, MouseLeft, 10, 30}}, {0, 0, 0, 10, 25}},
      {"a drag out of the screen stops at its edge",
       {{K::Press, MouseLeft, 10, 20}, {K::Motion, -1, 100, 40}}, {1, 1, 0, 80, 25}},
      {"a release out of the screen still counts",
       {{K::Press, MouseLeft, 10, 20}, {K::Release, MouseLeft, 10, 40}}, {0, 1, 1, 10, 25}},
      {"a release without its press does not count", {{K::Release, MouseLeft, 5, 5}},
       {0, 0, 0, 5, 5}},
      {"a shifted press is the terminal's",
       {{K::Press, MouseLeft, 5, 5, true}, {K::Release, MouseLeft, 5, 5, true}}, {0, 0, 0, 5, 5}},
      {"a shifted release ends a hold", {{K::Press, MouseLeft, 5, 5}, {K::Release, MouseLeft, 6, 5, true}},
       {0, 1, 1, 6, 5}},
      {"no button index 3", {{K::Press, 3, 5, 5}}, {0, 0, 0, 1, 1}},
  };
  // EXPECT rather than ASSERT, so one failing row does not hide the rest.
  for (const Case& c : cases) EXPECT_EQ(After(c.reports), c.after) << c.what;
}

// One driver serves the whole test, so each step starts from the state the previous ones left.
TEST(MouseDriver, CountersAreReadOnceAndAQuickClickShowsHeldOnce) {
  HeadlessMouse m;
  PlatformSetMouse(&m);
  EXPECT_EQ(MouseReset(), MousePresent);
  MouseSetRange(1, 1, 80, 25);
  MouseDriverApply(m.driver, {K::Press, MouseLeft, 7, 8});
  // Both reports arrive before any query, so the button is already up when the position is first
  // asked for.
  MouseDriverApply(m.driver, {K::Release, MouseLeft, 7, 8});
  int x, y;
  EXPECT_EQ(MouseGetPosition(x, y), MouseLeftBit) << "the press nobody saw shows once";
  EXPECT_EQ(MouseGetPosition(x, y), 0);
  uint16_t count;
  MouseGetRelease(MouseLeft, count, x, y);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(x, 7);
  MouseGetRelease(MouseLeft, count, x, y);
  EXPECT_EQ(count, 0) << "reading cleared it";
  MouseGetPress(MouseRight, count, x, y);
  EXPECT_EQ(count, 0);

  // This press is never released, which is why the later position checks still expect the left
  // bit.
  MouseDriverApply(m.driver, {K::Press, MouseLeft, 7, 8});
  MouseDriverApply(m.driver, {K::WheelDown, -1, 7, 8});
  MouseDriverApply(m.driver, {K::WheelDown, -1, 7, 8});
  // Two steps down and one up cannot cancel out, so the 0 below has to come from forgetting them.
  MouseDriverApply(m.driver, {K::WheelUp, -1, 7, 8});
  MouseForgetUnseen();
  EXPECT_EQ(MouseGetWheel(), 0) << "forgotten";
  EXPECT_EQ(MouseGetPosition(x, y), MouseLeftBit) << "a button still down stays down";
  MouseDriverApply(m.driver, {K::WheelDown, -1, 7, 8});
  EXPECT_EQ(MouseGetWheel(), 1);
  EXPECT_EQ(MouseGetWheel(), 0);

  // The bottom right corner, so that taking one row off the range leaves the pointer outside it.
  MouseSetPosition(80, 25);
  EXPECT_EQ(MouseGetPosition(x, y), MouseLeftBit);
  EXPECT_EQ(x, 80);
  EXPECT_EQ(y, 25);
  MouseSetRange(1, 1, 80, 24);
  MouseGetPosition(x, y);
  EXPECT_EQ(y, 24) << "a smaller range takes the pointer in";
  PlatformSetMouse(nullptr);
  EXPECT_EQ(MouseReset(), 0) << "the platform's dummy has no mouse";
}

TEST(MouseDriver, ScriptEntriesOfTheHeadlessMouse) {
  HeadlessConsole con;
  ASSERT_TRUE(HeadlessType(con, "a{Click 10 5}{Hold 300}{Shift-WheelUp 1 2}{Press-Right 3 4}"));
  EXPECT_EQ(con.script.size(), size_t(6));
  // The click becomes two entries, a press and a release, so four braced items give five; with the
  // typed "a" the script holds six. ASSERT, because the lines below index into the list.
  ASSERT_EQ(con.mouseInput.size(), size_t(5));
  EXPECT_EQ(con.mouseInput[0].reports[0].kind, K::Press);
  EXPECT_EQ(con.mouseInput[1].reports[0].kind, K::Release);
  EXPECT_EQ(con.mouseInput[2].holdMs, 300);
  EXPECT_TRUE(con.mouseInput[3].reports[0].shift);
  EXPECT_EQ(con.mouseInput[4].reports[0].button, MouseRight);
  // Wrong number counts, a missing duration, modifiers that do not fit and words for numbers are
  // all refused.
  for (const char* bad : {"{Click 10}", "{Press 1 2 3}", "{Hold}", "{Move-Right 1 2}",
                          "{Press-Left 1 2}", "{Shift-Hold 5}", "{Press x y}"})
    EXPECT_FALSE(HeadlessType(con, bad)) << bad;
  // The same console is used throughout, so anything a refused script had left behind would raise
  // this count above five.
  EXPECT_EQ(con.mouseInput.size(), size_t(5)) << "a bad script appends nothing";
}
}  // namespace
