// The driver file format and the code text form.
#include "printing/prdformat.h"

#include <cctype>

namespace {
// Converts printer drivers between an in-memory image and a fixed-size byte string, and single
// sequences between values and editable text. Encoding and listing rest on CodeCount, which finds
// the first CodeEnd, so whatever lies beyond that mark is ignored. PrdDecode and TextToCodes leave
// an end mark in each sequence they fill, at index MaxCodeValues at the latest. The word helpers
// fix the byte order, and PieceValue judges one typed number.
const std::string defaultNames[NumCodes + 1] = {
    "",
    "alt-B  bold         ", "alt-I  italics      ", "alt-U  underline    ",
    "alt-T  superscript  ", "alt-V  subscript    ", "alt-f1 unused       ",
    "alt-f2 unused       ", "alt-f3 unused       ", "alt-f4 unused       ",
    "alt-f5 unused       ", "alt-f6 unused       ", "alt-f7 unused       ",
    "alt-f8 unused       ",
};

void PutWord(std::string& out, int16_t v) {
  uint16_t u = uint16_t(v);
  out += char(u & 0xFF);
  out += char(u >> 8);
}

// The casts to uint8_t stop a signed char from spreading its sign over the high byte: bytes FF 00
// give 255, not -1.
int16_t GetWord(const std::string& in, size_t at) {
  return int16_t(uint16_t(uint8_t(in[at])) | uint16_t(uint8_t(in[at + 1])) << 8);
}

// One piece of code text as a 16-bit number; false when it is not one.
bool PieceValue(const std::string& piece, int16_t& value) {
  size_t i = 0;
  while (i < piece.size() && piece[i] == ' ') ++i;
  bool negative = false;
  if (i < piece.size() && (piece[i] == '+' || piece[i] == '-')) negative = piece[i++] == '-';
  int base = 10;
  if (i < piece.size() && piece[i] == '$') {
    base = 16;
    ++i;
  }
  if (i == piece.size()) return false;
  long v = 0;
  for (; i < piece.size(); ++i) {
    int c = std::tolower(static_cast<unsigned char>(piece[i]));
    int d = std::isdigit(c) ? c - '0' : base == 16 && c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (d < 0) return false;
    v = v * base + d;
    // Checked after each digit, so v cannot overflow however many digits the piece has.
    if (v > 65535) return false;
  }
  if (negative) v = -v;
  // Hexadecimal may name the whole word ($FFFF); decimal stays within the signed range.
  if (base == 16 && v > 32767) v -= 65536;
  // 40000 gets past the 65535 check and is refused here; $FFFF has already become -1, while -$FFFF
  // is -65535 and fails.
  if (v < -32768 || v > 32767) return false;
  value = int16_t(v);
  return true;
}
}  // namespace

printcodetype EmptyCodes() {
  printcodetype s{};
  s.v[0] = CodeEnd;
  return s;
}

int CodeCount(const printcodetype& s) {
  int n = 0;
  while (n < MaxCodeValues && s.v[n] != CodeEnd) ++n;
  return n;
}

const std::string& DefaultCodeName(int n) {
  return defaultNames[n >= 1 && n <= NumCodes ? n : 0];
}

PrdImage EmptyDriver() {
  PrdImage d;
  for (int n = 1; n <= NumCodes; ++n) {
    d.codes[n].oncode = d.codes[n].offcode = EmptyCodes();
    d.names[n] = DefaultCodeName(n);
  }
  d.codes[0].oncode = d.codes[0].offcode = EmptyCodes();
  return d;
}

std::string PrdEncode(const PrdImage& d) {
  std::string out;
  out.reserve(l_PRDSize);
  for (int n = 1; n <= NumCodes; ++n) {
    for (const printcodetype* s : {&d.codes[n].oncode, &d.codes[n].offcode}) {
      // Values after the end mark are written as zeros, so that equal drivers are equal files.
      int count = CodeCount(*s);
      // A count of 2 writes the two values, 255, then 22 zeros.
      for (int i = 0; i < CodeValues; ++i) PutWord(out, i < count ? s->v[i] : i == count ? CodeEnd : 0);
    }
  }
  for (int n = 1; n <= NumCodes; ++n) {
    std::string name = d.names[n].substr(0, PrdNameLength);
    out += char(name.size());
    name.resize(PrdNameLength, ' ');
    out += name;
  }
  return out;
}

bool PrdDecode(const std::string& bytes, PrdImage& d) {
  // Comes before anything is read or stored: the indexing below needs all 13 * 100 + 13 * 21 =
  // 1573 bytes, and d stays untouched on failure.
  if (bytes.size() != l_PRDSize) return false;
  size_t at = 0;
  for (int n = 1; n <= NumCodes; ++n) {
    for (printcodetype* s : {&d.codes[n].oncode, &d.codes[n].offcode}) {
      for (int i = 0; i < CodeValues; ++i, at += 2) s->v[i] = GetWord(bytes, at);
      // Only the first value is tested; a later 0 is data, as in 27, 45, 0.
      if (s->v[0] == 0) s->v[0] = CodeEnd;
      s->v[MaxCodeValues] = CodeEnd;
    }
  }
  at = PrdNamesOffset;
  for (int n = 1; n <= NumCodes; ++n, at += PrdNameLength + 1) {
    size_t len = uint8_t(bytes[at]);
    d.names[n] = bytes.substr(at + 1, len < size_t(PrdNameLength) ? len : size_t(PrdNameLength));
  }
  return true;
}

std::string CodesToText(const printcodetype& s) {
  std::string t;
  for (int i = 0, n = CodeCount(s); i < n; ++i) t += std::to_string(s.v[i]) + "\\";
  return t;
}

printcodetype TextToCodes(const std::string& text) {
  printcodetype s = EmptyCodes();
  int n = 0;
  size_t from = 0;
  while (n < MaxCodeValues) {
    size_t to = text.find('\\', from);
    std::string piece = text.substr(from, to == std::string::npos ? std::string::npos : to - from);
    int16_t v;
    if (!PieceValue(piece, v)) break;
    s.v[n++] = v;
    if (to == std::string::npos) break;
    from = to + 1;
  }
  // n is at most 24 here, the last index of v. A typed 255 is stored like other values, but
  // CodeCount stops there, so 27\255\69 counts as one value.
  s.v[n] = CodeEnd;
  return s;
}
