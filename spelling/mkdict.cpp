// The dictionary builder: word lists in, ZORMAIN.DIC and ZORRAM.DIC bytes out.
#include "spelling/mkdict.h"

#include <cstdint>
#include <cstring>
#include <unordered_set>

#include "platform/cp437.h"
#include "spelling/dictionary.h"
#include "spelling/wordcode.h"

namespace {
// Turns raw list text into upper-case code page 437 words and packs them into two byte strings:
// blocks of compressed words behind an index by sound key, and a plain list searched as text.
// ReadWordList makes the words the other functions take, and the result of CommonForms suits the
// frequent argument of BuildRamDict. Words must already be in upper case, since HasBlock accepts
// only A to Z as a first letter. No files are touched, and each stats argument is reset on entry.
constexpr size_t MaxLookedUp = 32;

// One UTF-8 character at s[i]; false for a malformed or overlong one.
bool DecodeUtf8(const std::string& s, size_t& i, char32_t& cp) {
  // The lead byte gives the number of bytes that follow. C0 and C1 could only start overlong
  // forms, and F5 upwards would pass 10FFFF.
  uint8_t b = uint8_t(s[i]);
  size_t extra;
  if (b < 0x80)
    extra = 0;
  else if (b >= 0xC2 && b < 0xE0)
    extra = 1;
  else if (b >= 0xE0 && b < 0xF0)
    extra = 2;
  else if (b >= 0xF0 && b < 0xF5)
    extra = 3;
  else
    return false;
  if (i + extra >= s.size() && extra > 0) return false;
  // The mask keeps the payload bits of the lead byte: 1F, 0F or 07 for one, two or three following
  // bytes. C3 A9 gives 3 << 6 | 29 hex = E9.
  cp = extra == 0 ? b : char32_t(b & (0x3F >> extra));
  for (size_t k = 1; k <= extra; ++k) {
    uint8_t c = uint8_t(s[i + k]);
    if ((c & 0xC0) != 0x80) return false;
    cp = cp << 6 | (c & 0x3F);
  }
  static const char32_t least[] = {0, 0x80, 0x800, 0x10000};
  // Rejects values that a shorter form could hold, surrogates and anything past the Unicode range.
  // The index moves only on success.
  if (cp < least[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
  i += extra + 1;
  return true;
}

// The code page 437 character that is exactly this one (no look-alikes); -1 for none.
int ExactCp437(char32_t cp) {
  if (cp < 0x80) return int(cp);
  for (int i = 0x80; i < 0x100; ++i)
    if (Cp437ToUnicode[i] == cp) return i;
  return -1;
}

// A line that is UTF-8 with characters beyond ASCII, as code page 437; any other line as it
// stands. False when a character beyond ASCII has no code page 437 code or is no letter of a
// word (a word of the list cannot hold it, and splitting there would make fragments words).
bool ToCp437(const std::string& line, std::string& out) {
  bool ascii = true;
  for (char c : line) ascii &= uint8_t(c) < 0x80;
  out = line;
  if (ascii) return true;
  std::string converted;
  // One malformed sequence makes the whole line count as code page 437 already, and the partial
  // conversion is dropped.
  bool utf8 = true;
  for (size_t i = 0; i < line.size() && utf8;) {
    char32_t cp;
    utf8 = DecodeUtf8(line, i, cp);
    int code = utf8 ? ExactCp437(cp) : 0;
    if (code < 0) return false;
    converted += char(code);
  }
  if (utf8) out = converted;
  // Applies to converted and unconverted lines alike.
  for (char c : out)
    if (uint8_t(c) >= 0x80 && !IsLightChar(uint8_t(c))) return false;
  return true;
}

std::string Upper(std::string s) {
  for (char& c : s) c = char(SpellUpcase(uint8_t(c)));
  return s;
}

// The words of a line as the check's scanner finds them in a text.
void SplitLine(const std::string& line, std::vector<std::string>& out) {
  // Holds the previous character; the initial blank lets a word start in the first column.
  uint8_t state = ' ';
  size_t i = 0, n = line.size();
  while (i < n) {
    uint8_t c = SpellUpcase(uint8_t(line[i]));
    bool starts = IsLightChar(c) && c != '\'' && (!IsLightChar(state) || state == '\'');
    state = c;
    ++i;
    if (!starts) continue;
    size_t start = i - 1;
    while (i < n && IsLightChar(uint8_t(line[i]))) ++i;
    std::string w = Upper(line.substr(start, i - start));
    // A possessive ending is cut and scanning resumes at the apostrophe. DOG'S therefore gives DOG
    // and then S, which ReadWordList discards as a single letter, while DON'T stays whole.
    if (w.size() > 2 && w[w.size() - 2] == '\'' && w.back() == 'S') {
      w.resize(w.size() - 2);
      i -= 2;
    }
    if (!w.empty() && w.back() == '\'') {
      w.pop_back();
      --i;
    }
    // The scan is already past the full word, so the cut-off rest does not become a word of its
    // own.
    out.push_back(w.substr(0, MaxLookedUp));
  }
}

bool HasBlock(const std::string& w) { return !w.empty() && w[0] >= 'A' && w[0] <= 'Z'; }

// Low byte first, the order in which Le16 and Le32 read the index: 300 is written as 2C 01.
void PutLe16(std::string& out, int v) {
  out += char(v & 0xFF);
  out += char((v >> 8) & 0xFF);
}

void PutLe32(std::string& out, int64_t v) {
  for (int s = 0; s < 32; s += 8) out += char((v >> s) & 0xFF);
}

// The list is a run of length-prefixed words, ended by a zero length.
std::vector<std::string> BuiltInWords() {
  std::vector<std::string> words;
  for (const uint8_t* w = LocalWordList; *w != 0; w += *w + 1)
    words.emplace_back(reinterpret_cast<const char*>(w + 1), *w);
  return words;
}

bool IsVowel(char c) { return std::strchr("AEIOU", c) != nullptr; }

// Regular inflections of a word of four letters or more; which of them are words is the list's
// business. Shorter words (THE, TO, AND) would give unrelated words (THEE, TOES, ANDES).
std::vector<std::string> Forms(const std::string& w) {
  std::vector<std::string> f;
  if (w.size() < 4 || w.find('\'') != std::string::npos) return f;
  // Endings are added blindly, so LIKE yields LIKEING as well as LIKED; CommonForms drops what the
  // word list lacks.
  for (const char* s : {"S", "ED", "ING", "ER", "LY", "D"}) f.push_back(w + s);
  char last = w.back();
  std::string stem = w.substr(0, w.size() - 1);
  if (last == 'E') f.push_back(stem + "ING");
  if (last == 'Y')
    for (const char* s : {"IES", "IED"}) f.push_back(stem + s);
  // A short vowel before a final consonant doubles it: STOP, STOPPED.
  if (!IsVowel(last) && !std::strchr("WXY", last) && IsVowel(w[w.size() - 2]) &&
      !IsVowel(w[w.size() - 3]))
    for (const char* s : {"ED", "ING"}) f.push_back(w + last + s);
  return f;
}
}  // namespace

std::vector<std::string> ReadWordList(const std::string& bytes, WordListStats& stats) {
  stats = {};
  std::vector<std::string> words;
  std::unordered_set<std::string> seen;
  std::vector<std::string> parts;
  size_t pos = 0;
  while (pos < bytes.size()) {
    size_t end = bytes.find('\n', pos);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(pos, end - pos);
    pos = end + 1;
    ++stats.lines;
    std::string text;
    if (!ToCp437(line, text)) {
      ++stats.unconvertible;
      continue;
    }
    parts.clear();
    SplitLine(text, parts);
    for (std::string& w : parts) {
      // IsKnownWord accepts every one-letter word without a lookup, so storing them would waste
      // room.
      if (w.size() < 2) {
        ++stats.oneLetter;
      } else if (!seen.insert(w).second) {
        ++stats.repeated;
      } else {
        words.push_back(w);
      }
    }
  }
  stats.words = int(words.size());
  return words;
}

bool BuildMainDict(const std::vector<std::string>& words, std::string& out, std::string& error,
                   MainDictStats& stats) {
  stats = {};
  out.clear();
  error.clear();
  std::vector<std::string> blocks(DictIndexRecords);
  std::vector<int> counts(DictIndexRecords, 0);
  std::string key;
  for (const std::string& w : words) {
    if (!HasBlock(w)) {
      ++stats.noBlock;
      continue;
    }
    soundex(key, w);
    int k = GetIndexRec(key);
    if (k < 0) continue;
    std::string packed = w;
    Compress(packed);
    // Spaces go only between words. InMainDict supplies the blanks before and after the block that
    // its search needs.
    if (!blocks[size_t(k)].empty()) blocks[size_t(k)] += ' ';
    blocks[size_t(k)] += packed;
    ++counts[size_t(k)];
    ++stats.words;
  }
  for (int k = 0; k < DictIndexRecords; ++k) {
    int len = int(blocks[size_t(k)].size());
    // A record number is 49 * letter + 7 * first digit + second digit, so record 123 is named C34.
    std::string name{char('A' + k / 49), char('0' + k / 7 % 7), char('0' + k % 7)};
    // RecordFits refuses a longer block when loading. All blocks are checked before anything is
    // written, so on failure out is empty.
    if (len > DictMaxBlockLen) {
      error = "the words of sound key " + name + " need " + std::to_string(len) +
              " bytes, more than the " + std::to_string(DictMaxBlockLen) + " a block holds";
      stats = {};
      return false;
    }
    if (len > 0) ++stats.blocks;
    if (len > stats.largestBlock) {
      stats.largestBlock = len;
      stats.largestKey = name;
    }
  }
  // Blocks follow the index in record order without gaps, so the last one ends at the end of the
  // file, as DecodeIndex demands. An empty record gets length 0 and the offset where the next
  // block starts.
  int64_t offset = DictIndexBytes;
  for (int k = 0; k < DictIndexRecords; ++k) {
    int len = int(blocks[size_t(k)].size());
    PutLe32(out, offset);
    PutLe16(out, len);
    PutLe16(out, counts[size_t(k)]);
    offset += len;
  }
  for (const std::string& b : blocks) out += b;
  return true;
}

// Starting taken with the built-in words keeps them out of the result; the forms follow the order
// of the built-in list.
std::vector<std::string> CommonForms(const std::vector<std::string>& words) {
  std::unordered_set<std::string> inList(words.begin(), words.end());
  std::vector<std::string> builtIn = BuiltInWords();
  std::unordered_set<std::string> taken(builtIn.begin(), builtIn.end());
  std::vector<std::string> forms;
  for (const std::string& w : builtIn)
    for (const std::string& f : Forms(w))
      if (inList.count(f) && taken.insert(f).second) forms.push_back(f);
  return forms;
}

std::string BuildRamDict(const std::vector<std::string>& words, const std::vector<std::string>& frequent,
                         RamDictStats& stats) {
  stats = {};
  std::string out;
  std::unordered_set<std::string> taken;
  auto add = [&](const std::string& w) {
    // The same layout as AddAuxiDict writes: InBuffer looks for the word between two spaces. THE
    // takes 7 bytes.
    std::string entry = " " + w + " \r\n";
    if (out.size() + entry.size() > size_t(SpellBufferBytes)) return false;
    if (taken.insert(w).second) {
      out += entry;
      ++stats.words;
    }
    return true;
  };
  // Words the main dictionary cannot hold go first. One that does not fit is counted, and shorter
  // ones after it may still get in.
  for (const std::string& w : words)
    if (!HasBlock(w) && !add(w)) ++stats.noBlockLeft;
  // Stops at the first word that does not fit, so earlier entries of frequent have priority.
  for (const std::string& w : frequent)
    if (!add(w)) break;
  stats.bytes = int(out.size());
  return out;
}
