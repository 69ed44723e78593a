/*
 * Checks the dictionary builders at two levels. Small lists go straight to the reading and
 * building functions, whose words, counts and bytes are compared with expected ones. Then the tool
 * is run as a process, and its main dictionary must equal what the same functions build in memory,
 * so the layout checks hold for the file on disk too. One generator of same-key words feeds both
 * refusal tests.
 */
#include "spelling/mkdict.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "files/testkit/filefixture.h"
#include "spelling/dictionary.h"
#include "spelling/wordcode.h"

using Words = std::vector<std::string>;

namespace {
// Distinct words that all have the sound key T200: T, letters that give 0, then X and Q.
Words SameKeyWords(size_t n) {
  Words words;
  const char* zeros = "AEIOUHWY";
  for (size_t i = 1; words.size() < n; ++i) {
    // The octal digits of i, lowest first, pick the middle letters: 1 gives TEXQ, 8 gives TAEXQ.
    // Different numbers have different digits, so no word repeats. X and Q share Soundex code 2
    // and stand together, adding a single 2 to the key.
    std::string w = "T";
    for (size_t k = i; k > 0; k /= 8) w += zeros[k % 8];
    words.push_back(w + "XQ");
  }
  return words;
}
}  // namespace

TEST(Mkdict, ReadsWordsAsTheCheckFindsThem) {
  const struct {
    const char* name;
    std::string list;
    Words words;
  } cases[] = {
      {"one a line, raised", "cat\nDog\r\n", {"CAT", "DOG"}},
      {"split at other characters", "well-known\nrock'n'roll\n", {"WELL", "KNOWN", "ROCK'N'ROLL"}},
      {"leading apostrophes skipped", "'twas\n''tis\n", {"TWAS", "TIS"}},
      {"possessive left off", "John's\nJOHN'S\nas's\n", {"JOHN", "AS"}},
      {"trailing apostrophe left off", "students'\n", {"STUDENTS"}},
      {"one letter, repeats", "a\nI\ncat\nCAT\n", {"CAT"}},
      {"UTF-8 into code page 437", "caf\xC3\xA9\n\xC3\xA9tude\n", {"CAF\x82", "\x82TUDE"}},
      {"code page 437 as it stands", "caf\x82\n", {"CAF\x82"}},
      {"a character code page 437 lacks", "\xE2\x82\xACuro\nok\n", {"OK"}},
      {"a character no word holds", "stra\xC3\x9F" "e\nS\xC3\xB8ren\n", {}},
      {"cut to 32", std::string(40, 'x') + "\n", {std::string(32, 'X')}},
      {"no final line end", "last", {"LAST"}},
  };
  for (const auto& c : cases) {
    WordListStats stats;
    EXPECT_EQ(ReadWordList(c.list, stats), c.words) << c.name;
  }
  WordListStats stats;
  ReadWordList("a\ncat\nCat\n\xE2\x82\xAC\nJohn's\n", stats);
  EXPECT_EQ(stats.lines, 5);
  EXPECT_EQ(stats.words, 2);
  EXPECT_EQ(stats.repeated, 1);
  EXPECT_EQ(stats.oneLetter, 2);  // "a", and the S after John's apostrophe
  EXPECT_EQ(stats.unconvertible, 1);
}

TEST(Mkdict, MainDictionaryLayout) {
  // The literal is split after \x82 because C is a hex digit and would otherwise be read into the
  // escape.
  Words words = {"RECEIVE", "RECEIVER", "CAT", "\x82" "CLAIR"};
  std::string dict, error;
  MainDictStats stats;
  ASSERT_TRUE(BuildMainDict(words, dict, error, stats));
  EXPECT_EQ(stats.words, 3);
  EXPECT_EQ(stats.noBlock, 1);
  // Standard Soundex gives R210 and R216 for the first two words; a block goes by three key
  // characters, so both fall under R21 and CAT has the other block.
  EXPECT_EQ(stats.blocks, 2);
  // Record k: offset, length, count; the block the compressed words with one space between.
  std::string key;
  soundex(key, "RECEIVE");
  int k = GetIndexRec(key);
  const uint8_t* rec = reinterpret_cast<const uint8_t*>(dict.data()) + k * DictIndexRecBytes;
  // The fields are stored low byte first, and the offset counts from the start of the file, index
  // included.
  int32_t offset = rec[0] | rec[1] << 8 | rec[2] << 16 | rec[3] << 24;
  int len = rec[4] | rec[5] << 8, count = rec[6] | rec[7] << 8;
  std::string a = "RECEIVE", b = "RECEIVER";
  Compress(a);
  Compress(b);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(dict.substr(size_t(offset), size_t(len)), a + " " + b);
  std::string c = "CAT";
  Compress(c);
  // The sum leaves room for one separator only: no space ends a block, and the word without a
  // block adds no bytes.
  EXPECT_EQ(dict.size(), size_t(DictIndexBytes) + a.size() + 1 + b.size() + c.size());
}

// A list whose words of one sound key would pass a block is refused, naming the key.
TEST(Mkdict, BlockTooLargeIsRefused) {
  // The 3999 separators alone leave 4190 of the 8189 bytes, hardly more than one for each word.
  Words words = SameKeyWords(4000);
  std::string dict, error;
  MainDictStats stats;
  EXPECT_FALSE(BuildMainDict(words, dict, error, stats));
  EXPECT_NE(error.find("sound key T20"), std::string::npos) << error;
  EXPECT_NE(error.find("8189"), std::string::npos) << error;
  EXPECT_TRUE(dict.empty());
}

TEST(Mkdict, RamDictionary) {
  Words words = {"\x82" "CLAIR", "WORKED", "CAT", "\x8F" "NGSTR\x94M"};
  // PEOPLES is given last but expected first, as the result follows the built-in list's order.
  Words forms = CommonForms({"WORKED", "WORKS", "THINGS", "THEE", "CAT", "PEOPLES"});
  EXPECT_EQ(forms, (Words{"PEOPLES", "WORKED"}));  // WORKS, THINGS are built in; THE is too short
  RamDictStats stats;
  std::string ram = BuildRamDict(words, {"WORKED"}, stats);
  // CAT is absent because it has a main block and is not among the frequent words.
  EXPECT_EQ(ram, " \x82" "CLAIR \r\n \x8F" "NGSTR\x94M \r\n WORKED \r\n");
  EXPECT_EQ(stats.words, 3);
  Words many(5000, "");
  for (size_t i = 0; i < many.size(); ++i) many[i] = "WORD" + std::to_string(i);
  ram = BuildRamDict({}, many, stats);
  EXPECT_LE(ram.size(), size_t(SpellBufferBytes));
  // Entries from WORD1000 on take 12 bytes with their spaces and line end, so filling until the
  // next does not fit leaves less than 20 unused.
  EXPECT_GT(ram.size(), size_t(SpellBufferBytes) - 20);
}

// The tool: the dictionaries in the directory asked for, a refusal writing nothing.
TEST(Mkdict, Tool) {
  ScratchDir dir;
  WriteBytes(dir / "list", "cat\nreceive\n");
  std::string tool = TAM_MKDICT;
  std::string cmd = tool + " -o " + (dir / "out") + " " + (dir / "list") + " >/dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  WordListStats s;
  std::string made, error;
  MainDictStats m;
  ASSERT_TRUE(BuildMainDict(ReadWordList("cat\nreceive\n", s), made, error, m));
  EXPECT_EQ(ReadBytes(dir / "out/ZORMAIN.DIC"), made);
  EXPECT_TRUE(Exists(dir / "out/ZORRAM.DIC"));

  std::string big;
  for (const std::string& w : SameKeyWords(4000)) big += w + "\n";
  WriteBytes(dir / "big", big);
  cmd = tool + " -o " + (dir / "out2") + " " + (dir / "big") + " 2>" + (dir / "err");
  EXPECT_NE(std::system(cmd.c_str()), 0);
  EXPECT_NE(ReadBytes(dir / "err").find("sound key"), std::string::npos) << ReadBytes(dir / "err");
  EXPECT_FALSE(Exists(dir / "out2/ZORMAIN.DIC"));
  cmd = tool + " -o " + (dir / "out3") + " " + (dir / "missing") + " 2>/dev/null";
  EXPECT_NE(std::system(cmd.c_str()), 0);
}
