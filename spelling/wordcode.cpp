// N-gram compression, the sound key, the block index and the common-word hash.
#include "spelling/wordcode.h"

#include <cstring>

// Each group list pairs by position with the code array after it. The codes are what dictionary
// blocks hold, so reordering one side alone changes how stored words expand.
const char* const s5gramList[NUM5GRAM] = {"OUSLY", "ILITY"};
const uint8_t s5gramIndex[NUM5GRAM] = {254, 255};

const char* const s4gramList[NUM4GRAM] = {"ABLE", "ALLY", "LATE", "MENT", "ICAL",
                                          "NESS", "TION", "TIVE", "LING"};
const uint8_t s4gramIndex[NUM4GRAM] = {245, 246, 247, 248, 249, 250, 251, 252, 253};

const char* const sTrigramList[NUM3GRAM] = {
    "ING", "CON", "DIS", "NON", "ENT", "TER", "PRE", "ATE", "PRO", "RES", "TRA", "PER",
    "TIN", "INT", "COM", "UND", "ATI", "TED", "OVE", "REC", "MIS", "TIC", "TOR", "ION",
    "ANT", "IST", "UNS", "SUB", "OUS", "ALI", "STA", "IMP", "FOR", "THE", "INC", "ESS"};
// 191..223 for the first 33, then three codes above the accented letters' range.
const uint8_t sTrigramIndex[NUM3GRAM] = {
    191, 192, 193, 194, 195, 196, 197, 198, 199, 200, 201, 202, 203, 204, 205, 206, 207, 208,
    209, 210, 211, 212, 213, 214, 215, 216, 217, 218, 219, 220, 221, 222, 223, 240, 241, 242};

const char* const sDigramList[NUM2GRAM] = {
    "IN", "ER", "RE", "TE", "ED", "ST", "TI", "UN", "DE", "NG", "LE", "AT", "LI", "RA",
    "AN", "EN", "RI", "AL", "IC", "SE", "LY", "OR", "ON", "AR", "ES", "MA", "NT", "CA",
    "IS", "TA", "VE", "NE", "SI", "DI", "ME", "CO", "CE", "LA", "IT", "MI", "PE", "TR",
    "CH", "HE", "NA", "PA", "AC", "NI", "LL", "MO", "TO", "US", "SH", "ND", "PO", "EL",
    "AS", "RO", "OU", "LO", "CI", "GE", "IO", "CT", "FI", "IL", "AD", "BL", "SS", "TH",
    "AB", "VI", "SU", "BE", "ET", "HA", "EA", "SC", "BA", "RT", "UR", "PL", "NS", "EX",
    "SO", "SP", "CR", "GR", "IA", "UL", "HO", "NC", "PR", "AP"};
// 1-9, 11-31 (line feed skipped), 33-38, 244 for the apostrophe's place, 40-44, 243 for the
// hyphen's place, 46-63, then the gaps between the letters and above them.
const uint8_t sDigramIndex[NUM2GRAM] = {
    1,   2,   3,   4,   5,   6,   7,   8,   9,   11,  12,  13,  14,  15,  16,  17,  18,  19,
    20,  21,  22,  23,  24,  25,  26,  27,  28,  29,  30,  31,  33,  34,  35,  36,  37,  38,
    244, 40,  41,  42,  43,  44,  243, 46,  47,  48,  49,  50,  51,  52,  53,  54,  55,  56,
    57,  58,  59,  60,  61,  62,  63,  91,  92,  93,  94,  95,  123, 124, 125, 126, 127, 168,
    169, 170, 171, 172, 173, 174, 175, 176, 177, 178, 179, 180, 181, 182, 183, 184, 185, 186,
    187, 188, 189, 190};

namespace {
// One group size: list and codes run in parallel for count entries, and each entry is exactly
// length characters, which Match relies on for its memcmp.
struct Table {
  const char* const* list;
  const uint8_t* codes;
  int count;
  size_t length;
};

// In the order matching tries them: the longest groups first.
const Table Tables[4] = {{s5gramList, s5gramIndex, NUM5GRAM, 5},
                         {s4gramList, s4gramIndex, NUM4GRAM, 4},
                         {sTrigramList, sTrigramIndex, NUM3GRAM, 3},
                         {sDigramList, sDigramIndex, NUM2GRAM, 2}};

// The code of the group equal to the `avail` bytes at p, when at least t.length are there.
uint8_t Match(const Table& t, const char* p, size_t avail) {
  if (avail < t.length) return 0;
  for (int i = 0; i < t.count; ++i)
    if (std::memcmp(t.list[i], p, t.length) == 0) return t.codes[i];
  // 0 can mean "no group" because the codes in the tables start at 1.
  return 0;
}

// The reverse of Match. No code occurs twice across the four tables, so Expansion finds the same
// group whatever order it tries them in.
const char* Group(const Table& t, uint8_t code) {
  for (int i = 0; i < t.count; ++i)
    if (t.codes[i] == code) return t.list[i];
  return nullptr;
}

std::string GroupText(const Table& t, uint8_t code) {
  const char* g = Group(t, code);
  return g ? std::string(g) : std::string();
}

// Which group a byte of a compressed word stands for, or nullptr for a literal byte.
const char* Expansion(uint8_t code) {
  for (const Table& t : Tables)
    if (const char* g = Group(t, code)) return g;
  return nullptr;
}

// Expects an upper-case letter. Vowels, H, W and Y fall to '0', which soundex leaves out of the
// key.
char SoundDigit(uint8_t c) {
  switch (c) {
    case 'B': case 'F': case 'P': case 'V': return '1';
    case 'C': case 'G': case 'J': case 'K': case 'Q': case 'S': case 'X': case 'Z': return '2';
    case 'D': case 'T': return '3';
    case 'L': return '4';
    case 'M': case 'N': return '5';
    case 'R': return '6';
    default: return '0';
  }
}

constexpr int KeyDigits = 7;       // digits 0..6
constexpr int IndexRecords = 1274;  // 26 letters x 7 x 7
}  // namespace

uint8_t Check5gram(const std::string& s) { return Match(Tables[0], s.data(), s.size()); }
uint8_t Check4gram(const std::string& s) { return Match(Tables[1], s.data(), s.size()); }
uint8_t CheckTrigram(const std::string& s) { return Match(Tables[2], s.data(), s.size()); }
uint8_t CheckDigram(const std::string& s) { return Match(Tables[3], s.data(), s.size()); }
std::string Get5gram(uint8_t code) { return GroupText(Tables[0], code); }
std::string Get4gram(uint8_t code) { return GroupText(Tables[1], code); }
std::string GetTrigram(uint8_t code) { return GroupText(Tables[2], code); }
std::string GetDigram(uint8_t code) { return GroupText(Tables[3], code); }

// Replaces letter groups by one-byte codes, working left to right and taking the longest group at
// each place. A final OUSLY or ILITY is set aside first, or the scan could break it up: FAMOUSLY
// becomes F, A, M and one code, 4 bytes, where the scan alone would take MO, US and LY and need 5.
// The groups are upper case, so lower-case letters stay literal.
void Compress(std::string& word) {
  size_t n = word.size();
  uint8_t suffix = 0;
  if (n > 4) {
    suffix = Match(Tables[0], word.data() + n - 5, 5);
    if (suffix) n -= 5;
  }
  std::string out;
  out.reserve(n + 1);
  size_t p = 0;
  while (p < n) {
    uint8_t code = 0;
    size_t used = 1;
    for (const Table& t : Tables) {
      code = Match(t, word.data() + p, n - p);
      if (code) {
        used = t.length;
        break;
      }
    }
    // A literal must not itself be a group code, or Uncompress would expand it. Letters, the
    // apostrophe, the hyphen and 128..167 are free of codes, but a digit such as '1' (49) is not.
    // The blank is no code either, so it can separate words in a block.
    out += code ? char(code) : word[p];
    p += used;
  }
  if (suffix) out += char(suffix);
  word = std::move(out);
}

// Each byte expands on its own, without regard to its neighbours; a byte that is no code is copied
// as it is.
void Uncompress(std::string& word) {
  std::string suffix;
  size_t n = word.size();
  if (n > 0) {
    if (const char* g = Group(Tables[0], uint8_t(word[n - 1]))) {
      suffix = g;
      --n;
    }
  }
  std::string out;
  out.reserve(n * 2 + suffix.size());
  for (size_t i = 0; i < n; ++i) {
    if (const char* g = Expansion(uint8_t(word[i])))
      out += g;
    else
      out += word[i];
  }
  out += suffix;
  word = std::move(out);
}

// Builds the first character plus three digits, filled up with zeros: RECEIVE and RECIEVE both
// give R210. The key is cleared before the word is read, so the two must not be the same string.
void soundex(std::string& key, const std::string& word) {
  key.clear();
  if (word.empty()) return;
  key += word[0];
  // The last digit taken starts as the first character itself, which equals no digit.
  char last = word[0];
  for (size_t i = 1; i < word.size() && key.size() < 4; ++i) {
    uint8_t c = uint8_t(word[i]);
    if (c < 'A' || c > 'Z') continue;
    char d = SoundDigit(c);
    // A skipped letter leaves last alone, so equal digits count once even across a vowel: CATTED
    // gives C300. The first letter's own digit is not compared, so SCAN gives S250.
    if (d == '0' || d == last) continue;
    key += d;
    last = d;
  }
  while (key.size() < 4) key += '0';
}

// Numbers the block by the key's first three characters; the fourth is ignored. R210 gives 17 * 49
// + 2 * 7 + 1 = 848, and the last record, for Z66, is 1273.
int GetIndexRec(const std::string& key) {
  if (key.size() < 3) return -1;
  int k = (uint8_t(key[0]) - 'A') * KeyDigits * KeyDigits + (uint8_t(key[1]) - '0') * KeyDigits +
          (uint8_t(key[2]) - '0');
  // A word that starts with an apostrophe comes out negative and one that starts with an accented
  // letter comes out too high, so both get -1.
  return k < 0 || k >= IndexRecords ? -1 : k;
}

int RamHash(const uint8_t* bytes, size_t n) {
  uint16_t h = 0;
  for (size_t i = 0; i < n; ++i) {
    // Rotates the 16 bits left by 3, the top three coming back in below, so that letter order
    // counts: before the modulo, AB gives 586 and BA 593. The cast drops what the int arithmetic
    // carries past 16 bits.
    h = uint16_t((h << 3) | (h >> 13));
    h ^= bytes[i];
  }
  // The result lies in 0..i_LastHashBucket; no bytes at all give bucket 0.
  return h % (i_LastHashBucket + 1);
}

int RamHash(const std::string& word) {
  return RamHash(reinterpret_cast<const uint8_t*>(word.data()), word.size());
}

// Only a to z change, whatever the locale; accented codes keep their value, so their two cases
// stay different.
uint8_t SpellUpcase(uint8_t c) { return c >= 'a' && c <= 'z' ? uint8_t(c - 'a' + 'A') : c; }

// Folding first lets lower-case letters count too. Digits, blanks and the hyphen are not accepted.
bool IsLightChar(uint8_t c) {
  c = SpellUpcase(c);
  return (c >= 'A' && c <= 'Z') || c == '\'' || (c >= 128 && c <= 167);
}
