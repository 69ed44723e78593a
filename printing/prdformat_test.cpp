// The driver file format byte by byte, the code text form, and the drivers the build makes.
#include "printing/prdformat.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "platform/platform.h"

namespace {
// Checks the text parser, the byte layout and the built driver files, mostly by comparing plain
// int vectors that Values cuts at the first end mark. The layout is checked through Word and fixed
// offsets, independently of the decoder, before a decode and re-encode closes the loop. ReadAll
// feeds the finished files from the data directory to that same decoder. ASSERT is used where
// later checks need the full length or a decoded driver.
std::vector<int> Values(const printcodetype& s) {
  return std::vector<int>(s.v, s.v + CodeCount(s));
}

std::string ReadAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  // A file that cannot be opened gives an empty string, which PrdDecode then refuses for its
  // length.
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// The shift binds tighter than the bitwise or, and the int16_t cast restores the sign: FF FF reads
// as -1.
int Word(const std::string& b, size_t at) { return int16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8); }
}  // namespace

TEST(CodeText, TextToCodesTable) {
  struct Case {
    const char* text;
    std::vector<int> values;
  } cases[] = {
      {"27\\69\\", {27, 69}},
      {"27\\x\\69", {27}},         // a piece that is no number ends the sequence
      {"", {}},
      {"27\\69", {27, 69}},         // no final backslash
      {"  27\\ 1\\", {27, 1}},      // leading blanks are skipped
      {"27 \\1\\", {}},             // a trailing blank makes no number
      {"$1B\\$45\\", {27, 69}},     // hexadecimal after a dollar sign
      {"-1\\+5\\", {-1, 5}},
      {"40000\\1\\", {}},           // beyond 16 bits
      {"27\\255\\69\\", {27}},      // 255 ends a sequence
  };
  for (const Case& c : cases) EXPECT_EQ(Values(TextToCodes(c.text)), c.values) << c.text;
  std::string thirty;
  // None of 1 to 30 is 255, so only the limit of 24 values can cut the sequence short.
  for (int i = 1; i <= 30; ++i) thirty += std::to_string(i) + "\\";
  std::vector<int> first24;
  for (int i = 1; i <= 24; ++i) first24.push_back(i);
  EXPECT_EQ(Values(TextToCodes(thirty)), first24);
}

TEST(CodeText, CodesToTextEndsEachValueWithABackslash) {
  EXPECT_EQ(CodesToText(TextToCodes("27\\69")), "27\\69\\");
  EXPECT_EQ(CodesToText(EmptyCodes()), "");
}

TEST(PrdFormat, LayoutByteForByte) {
  PrdImage d = EmptyDriver();
  d.codes[1].oncode = TextToCodes("27\\69\\");
  // The two bytes of $1234 differ, so a swapped byte order would show. This sequence starts at
  // offset 1250, the last one before the names.
  d.codes[13].offcode = TextToCodes("$1234\\");
  d.names[2] = "alt-I  slanted      ";
  std::string b = PrdEncode(d);
  ASSERT_EQ(b.size(), l_PRDSize);
  EXPECT_EQ(Word(b, 0), 27);
  EXPECT_EQ(Word(b, 2), 69);
  EXPECT_EQ(Word(b, 4), 255);
  EXPECT_EQ(Word(b, 50), 255);                    // bold's stop code: empty
  EXPECT_EQ(Word(b, 12 * 100 + 50), 0x1234);      // the last record's stop code
  EXPECT_EQ(uint8_t(b[1300]), 20);
  EXPECT_EQ(b.substr(1301, 20), "alt-B  bold         ");
  // Names are 21 bytes apart, length byte included: the second record starts at 1321 and its text
  // at 1322.
  EXPECT_EQ(b.substr(1322, 20), "alt-I  slanted      ");
  EXPECT_EQ(b.substr(1300 + 12 * 21 + 1, 20), "alt-f8 unused       ");

  PrdImage back;
  ASSERT_TRUE(PrdDecode(b, back));
  // Comparing the whole byte strings also covers the sequences and names not checked singly.
  EXPECT_EQ(PrdEncode(back), b);
  EXPECT_EQ(Values(back.codes[1].oncode), (std::vector<int>{27, 69}));
  EXPECT_EQ(back.names[2], d.names[2]);
}

TEST(PrdFormat, ZeroFirstValueIsEmptyAndOtherLengthsAreRefused) {
  std::string b(l_PRDSize, '\0');
  PrdImage d;
  ASSERT_TRUE(PrdDecode(b, d));
  for (int n = 1; n <= NumCodes; ++n) {
    EXPECT_EQ(CodeCount(d.codes[n].oncode), 0);
    EXPECT_EQ(CodeCount(d.codes[n].offcode), 0);
  }
  EXPECT_FALSE(PrdDecode(std::string(l_PRDSize - 1, '\0'), d));
  EXPECT_FALSE(PrdDecode(std::string(l_PRDSize + 1, '\0'), d));
}

// The drivers made from printing/drivers/*.prd.txt, as the build leaves them in its data
// directory.
TEST(PrdFormat, BuiltDrivers) {
  struct Case {
    const char* file;
    int attribute;
    std::vector<int> on, off;
    const char* name;
  } cases[] = {
      {"PLAIN.PRD", 1, {}, {}, "alt-B  bold         "},
      {"EPSON.PRD", 1, {27, 69}, {27, 70}, "alt-B  bold         "},
      {"EPSON.PRD", 3, {27, 45, 1}, {27, 45, 0}, "alt-U  underline    "},
      {"EPSON.PRD", 7, {15}, {18}, "alt-f2 condensed    "},
      {"HPPCL.PRD", 1, {27, '(', 's', '3', 'B'}, {27, '(', 's', '0', 'B'}, "alt-B  bold         "},
      {"PDF.PRD", 2, {27, '%', '!', 'I'}, {27, '%', '!', 'i'}, "alt-I  italics      "},
  };
  for (const Case& c : cases) {
    std::string bytes = ReadAll(PlatformDataDir() + "/" + c.file);
    PrdImage d;
    // A missing or wrongly sized file ends the test here, before the code arrays of d, which start
    // uninitialised, are compared.
    ASSERT_TRUE(PrdDecode(bytes, d)) << c.file;
    EXPECT_EQ(Values(d.codes[c.attribute].oncode), c.on) << c.file;
    EXPECT_EQ(Values(d.codes[c.attribute].offcode), c.off) << c.file;
    EXPECT_EQ(d.names[c.attribute], c.name) << c.file;
  }
}
