// Case conversion and the count of print-code markers.
#include <gtest/gtest.h>

#include <string>

#include "screen/textroutines.h"

namespace {

TEST(TextRoutines, CaseConversionTouchesOnlyAsciiLetters) {
  struct Case { std::string in, up, low; } cases[] = {
      {"", "", ""},
      {"Hello, World 42!", "HELLO, WORLD 42!", "hello, world 42!"},
      {"az AZ @[`{", "AZ AZ @[`{", "az az @[`{"},
      {"\x81\x9a\xe1x", "\x81\x9a\xe1X", "\x81\x9a\xe1x"},  // code page 437 letters stay
  };
  for (const Case& c : cases) {
    std::string s = c.in;
    EdUpcase(s);
    EXPECT_EQ(s, c.up);
    s = c.in;
    EdLocase(s);
    EXPECT_EQ(s, c.low);
  }
}

TEST(TextRoutines, CountCtrlCharsCountsCodesUpTo26AmongTheFirstN) {
  // A line buffer; callers pass its column 1 (Txt + 1), so the end mark is never counted.
  const uint8_t line[] = {0, 'a', 2, 26, 27, 0, 'b', 31, 1};
  const uint8_t* columns = line + 1;
  EXPECT_EQ(CountCtrlChars(columns, 0), 0);
  EXPECT_EQ(CountCtrlChars(columns, 1), 0);
  EXPECT_EQ(CountCtrlChars(columns, 4), 2) << "^B and ^Z count, Esc does not";
  EXPECT_EQ(CountCtrlChars(columns, 6), 3);
  EXPECT_EQ(CountCtrlChars(columns, 8), 4) << "31 is above ^Z";
}

}  // namespace
