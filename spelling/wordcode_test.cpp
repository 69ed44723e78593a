#include "spelling/wordcode.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "files/testkit/filefixture.h"
#include "spelling/mkdict.h"
#include "spelling/spellcheck.h"

namespace {
std::string Hex(const std::string& s) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (char c : s) {
    if (!out.empty()) out += ' ';
    out += digits[uint8_t(c) >> 4];
    out += digits[uint8_t(c) & 15];
  }
  return out;
}

std::string Compressed(std::string w) {
  Compress(w);
  return w;
}

std::string Expanded(std::string w) {
  Uncompress(w);
  return w;
}
}  // namespace

TEST(WordCode, CompressionExamples) {
  const struct {
    const char* word;
    const char* codes;
  } cases[] = {
      {"THE", "F0"},
      {"FAMOUSLY", "46 41 4D FE"},
      {"NATIONALLY", "2F FB F6"},
      {"INFORMATION", "01 DF 1B FB"},
      {"CONDITIONING", "C0 24 FB BF"},
      {"DON'T", "44 18 27 54"},
      {"A", "41"},
      {"ILITY", "FF"},         // a word that is a 5-gram
      {"OUSLYOUSLY", "FE FE"},  // a 5-gram inside the word as well as at its end
      {"AB-CD", "7F 2D 43 44"},  // the hyphen stands for itself
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Hex(Compressed(c.word)), c.codes) << c.word;
    EXPECT_EQ(Expanded(Compressed(c.word)), c.word) << c.word;
  }
}

// Every code stands for one group, and none is a byte a word can hold.
TEST(WordCode, CodeTables) {
  std::set<int> codes;
  const struct {
    const char* const* list;
    const uint8_t* index;
    int count;
    uint8_t (*check)(const std::string&);
    std::string (*get)(uint8_t);
  } tables[] = {{s5gramList, s5gramIndex, NUM5GRAM, Check5gram, Get5gram},
                {s4gramList, s4gramIndex, NUM4GRAM, Check4gram, Get4gram},
                {sTrigramList, sTrigramIndex, NUM3GRAM, CheckTrigram, GetTrigram},
                {sDigramList, sDigramIndex, NUM2GRAM, CheckDigram, GetDigram}};
  for (const auto& t : tables) {
    for (int i = 0; i < t.count; ++i) {
      int code = t.index[i];
      EXPECT_TRUE(codes.insert(code).second) << "code " << code << " twice";
      EXPECT_FALSE(code == 0 || code == 10 || code == 32 || code == 39 || code == 45 ||
                   (code >= 64 && code <= 90) || (code >= 96 && code <= 122) ||
                   (code >= 128 && code <= 167))
          << t.list[i] << " has code " << code;
      EXPECT_EQ(t.check(t.list[i] + std::string("XYZ")), code) << t.list[i];
      EXPECT_EQ(t.get(uint8_t(code)), t.list[i]);
    }
  }
  EXPECT_EQ(codes.size(), size_t(NUM5GRAM + NUM4GRAM + NUM3GRAM + NUM2GRAM));
  const struct {
    const char* digram;
    int code;
  } digrams[] = {{"IN", 1},  {"DE", 9},  {"NG", 11}, {"LI", 14},  {"CE", 244},
                 {"PE", 43}, {"CH", 243}, {"NA", 47}, {"TO", 53}, {"AP", 190}};
  for (const auto& d : digrams) EXPECT_EQ(CheckDigram(d.digram), d.code) << d.digram;
  EXPECT_EQ(Check5gram("OUSL"), 0);  // too short to be a 5-gram
  EXPECT_EQ(GetDigram(254), "");     // a 5-gram's code is no digram
  EXPECT_EQ(GetTrigram(0), "");
}

// Expansion undoes compression for every word of Debian's list as the dictionaries take it,
// accented letters and apostrophes included.
TEST(WordCode, RoundTripOverTheWordList) {
  std::string list = ReadBytes("/usr/share/dict/american-english");
  ASSERT_FALSE(list.empty()) << "the wamerican word list is missing";
  WordListStats stats;
  std::vector<std::string> words = ReadWordList(list, stats);
  ASSERT_GT(words.size(), 50000u);
  for (const std::string& w : words) {
    std::string c = Compressed(w);
    ASSERT_EQ(c.find(' '), std::string::npos) << w;
    ASSERT_EQ(Expanded(c), w) << w;
  }
}

TEST(WordCode, SoundKeysAndIndex) {
  const struct {
    const char* word;
    const char* key;
    int index;
  } cases[] = {
      {"ROBERT", "R163", 17 * 49 + 1 * 7 + 6},
      {"RUPERT", "R163", 17 * 49 + 1 * 7 + 6},
      {"PFISTER", "P123", 15 * 49 + 1 * 7 + 2},  // the first letter's digit suppresses nothing
      {"ASHCRAFT", "A261", 0 * 49 + 2 * 7 + 6},  // H separates nothing
      {"TYMCZAK", "T520", 19 * 49 + 5 * 7 + 2},  // nor do vowels: K after Z is dropped
      {"LEE", "L000", 11 * 49},
      {"THE", "T000", 19 * 49},
      {"DON'T", "D530", 3 * 49 + 5 * 7 + 3},     // the apostrophe gives nothing
      {"AAAA", "A000", 0},
      {"ZRRRMMLLDDS", "Z654", 25 * 49 + 6 * 7 + 5},
      {"\x82" "CLAIR", "\x82" "246", -1},        // an accented first letter has no block
      {"", "", -1},
  };
  for (const auto& c : cases) {
    std::string key;
    soundex(key, c.word);
    EXPECT_EQ(key, c.key) << c.word;
    EXPECT_EQ(GetIndexRec(key), c.index) << c.word;
  }
  EXPECT_EQ(GetIndexRec("Z666"), 1273);
  EXPECT_EQ(GetIndexRec("[00"), -1);
  EXPECT_EQ(GetIndexRec("@66"), -1);
}

TEST(WordCode, HashBuckets) {
  EXPECT_EQ(RamHash("THE"), 169);
  EXPECT_EQ(RamHash("A"), 65);
  EXPECT_EQ(RamHash("DON'T"), 92);
  EXPECT_EQ(RamHash(""), 0);
  // Sixteen bits rotate: a long word's early bytes come round again.
  EXPECT_EQ(RamHash(std::string(40, 'Z')), RamHash(std::string(40, 'Z')));
  for (int n = 1; n < 60; ++n) EXPECT_LE(RamHash(std::string(size_t(n), '\xFF')), i_LastHashBucket);
}

TEST(WordCode, Similarity) {
  const struct {
    const char* candidate;
    const char* word;
    int score;
  } cases[] = {
      {"THEIR", "THIER", 80},
      {"WORD", "WROD", 75},
      {"PENNSYLVANIA", "PENCILVANEYA", 66},
      {"ABC", "XYZ", 0},
      {"RECEIVE", "RECEIVE", 100},
      {"", "WORD", 0},
      {"WORD", "", 0},
      {"AB", "BA", 50},  // one run of one letter; the rest is one letter against nothing
  };
  for (const auto& c : cases) EXPECT_EQ(Simil(c.candidate, c.word), c.score) << c.candidate << " " << c.word;
}

TEST(WordCode, WordCharacters) {
  EXPECT_EQ(s_LightChars.size(), 67u);
  for (int c = 0; c < 256; ++c) {
    uint8_t up = SpellUpcase(uint8_t(c));
    bool expected = s_LightChars.find(char(up)) != std::string::npos;
    EXPECT_EQ(IsLightChar(uint8_t(c)), expected) << c;
  }
}
