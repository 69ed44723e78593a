// The cursor shapes that follow the current window's mode.
#include "screen/cursor.h"

#include <gtest/gtest.h>

#include "screen/testkit/screenfixture.h"

namespace {
class CursorTest : public ScreenFixture {};

TEST_F(CursorTest, ShapeFollowsTheCurrentWindowsMode) {
  SetCursorForInsertflag();
  EXPECT_EQ(console.cursorShape, 0x0607) << "no window: the typeover shape";
  Pwindesc w = OpenWindow(2, 25, {""});
  w->Insertflag = Insert;
  SetCursorForInsertflag();
  EXPECT_EQ(console.cursorShape, 0x0007);
  w->Insertflag = Typeover;
  SetCursorForInsertflag();
  EXPECT_EQ(console.cursorShape, 0x0607);

  // A monochrome adapter's shapes go through unchanged.
  topinsline = 2;
  bottinsline = 11;
  w->Insertflag = Insert;
  SetCursorForInsertflag();
  EXPECT_EQ(GetCursorMode(), 0x020B);
  SetCursorMode(CursorOff);
  EXPECT_EQ(console.cursorShape, CursorOff);
}
}  // namespace
