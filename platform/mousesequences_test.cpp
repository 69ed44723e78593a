// Mouse reports in the terminal's bytes: what the key parser finds, in one read and split
// anywhere, and that they never become keys.
#include "platform/keyparser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {
using K = MouseReportKind;

std::string Show(const MouseReport& r) {
  static const char* const kinds[] = {"press", "release", "release-all", "move", "wheel-up",
                                      "wheel-down"};
  std::string s = std::string(r.shift ? "shift-" : "") + kinds[int(r.kind)];
  if (r.button >= 0) s += " " + std::to_string(r.button);
  return s + " " + std::to_string(r.col) + "," + std::to_string(r.row);
}

// The reports and the keys ("key c") the bytes give, fed whole or a byte at a time.
std::vector<std::string> Found(const std::string& bytes, bool bytewise) {
  KeyParser kp;
  KeyParserInit(kp, true, 50);
  std::vector<std::string> got;
  auto drain = [&](int64_t now) {
    BiosKey k;
    while (KeyParserNext(kp, now, k) == KeyParse::Key) got.push_back(std::string("key ") + char(k.ch));
    MouseReport r;
    while (KeyParserTakeMouse(kp, r)) got.push_back(Show(r));
  };
  const uint8_t* p = reinterpret_cast<const uint8_t*>(bytes.data());
  for (size_t i = 0; i < bytes.size(); i += bytewise ? 1 : bytes.size()) {
    KeyParserFeed(kp, p + i, bytewise ? 1 : bytes.size(), 0);
    drain(0);
  }
  drain(1000);
  return got;
}

TEST(MouseSequences, SgrAndOldReportsBecomeDriverReports) {
  struct Case {
    const char* bytes;
    std::vector<std::string> found;
  } cases[] = {
      {"\x1b[<0;10;5M", {"press 0 10,5"}},
      {"\x1b[<0;10;5m", {"release 0 10,5"}},
      {"\x1b[<2;1;1M", {"press 1 1,1"}},          // the right button is the driver's 1
      {"\x1b[<1;300;2M", {"press 2 300,2"}},      // the middle one its 2; no column limit
      {"\x1b[<32;4;4M", {"move 4,4"}},
      {"\x1b[<35;4;4M", {"move 4,4"}},            // a move with no button
      {"\x1b[<64;7;8M", {"wheel-up 7,8"}},
      {"\x1b[<65;7;8M", {"wheel-down 7,8"}},
      {"\x1b[<4;5;5M", {"shift-press 0 5,5"}},
      {"\x1b[<16;5;5M\x1b[<8;5;5M", {"press 0 5,5", "press 0 5,5"}},  // Ctrl, Alt: the same
      {"\x1b[M *%", {"press 0 10,5"}},             // the old form, offset by 32
      {"\x1b[M#*%", {"release-all 10,5"}},
      {"\x1b[Ma*%", {"wheel-down 10,5"}},
      {"a\x1b[<0;2;3Mb", {"key a", "key b", "press 0 2,3"}},  // keys are typed, reports not
      // Not the editor's, and never typed either: sideways wheels, extra buttons, bad forms.
      {"\x1b[<66;1;1M\x1b[<128;1;1M\x1b[<0;0;5M\x1b[<0;5M\x1b[<0;1;1;1M\x1b[<0;1:2;1M"
       "\x1b[<65;1;1m",
       {}},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (char ch : std::string(c.bytes)) shown += ch == '\x1b' ? std::string("ESC") : std::string(1, ch);
    EXPECT_EQ(Found(c.bytes, false), c.found) << "one read: " << shown;
    std::vector<std::string> bytewise = Found(c.bytes, true);
    std::vector<std::string> want = c.found;
    std::sort(bytewise.begin(), bytewise.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(bytewise, want) << "byte by byte: " << shown;
  }
}
}  // namespace
