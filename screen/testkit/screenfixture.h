// A small fixture for tests of the screen subsystem and its users: every subsystem the screen
// reads is reset, a headless console is installed whose empty key script fails the test (it
// throws KeyWaitStarved instead of hanging), and windows over given lines are made with the
// text store's own records.
#pragma once
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "commandloop/testkit/harness.h"
#include "platform/headless.h"
#include "textstore/textstore.h"

// Thrown by the console when the code under test waits for a key that the script lacks.
using KeyWaitStarved = KeyScriptEmpty;

class ScreenFixture : public ::testing::Test {
 protected:
  HeadlessConsole console;

  void SetUp() override;
  void TearDown() override;

  // A window on rows first .. last (first is its header row) over these lines, linked into the
  // ring after Window1 (or as the only window) and made current. The cursor is on line 1,
  // column 1; the view starts at line 1. Line texts are code page 437 bytes.
  Pwindesc OpenWindow(int first, int last, const std::vector<std::string>& lines);
  // Replaces the text of a window that has not been shared with another.
  void SetLines(Pwindesc w, const std::vector<std::string>& lines);
  // Line n (from 1) of w's text.
  Plinedesc LineAt(Pwindesc w, int n);
  // Moves w's cursor to line n, keeping the view's top line: Lineno follows.
  void CursorToLine(Pwindesc w, int n);
  // Appends keys as HeadlessType does; an unknown name fails the test.
  void Keys(std::string_view script);
};
