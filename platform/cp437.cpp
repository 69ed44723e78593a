#include "platform/cp437.h"

#include <algorithm>
#include <array>
#include <cstring>

const char32_t Cp437ToUnicode[256] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 00
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // 08
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 10
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 18
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,  // 20
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,  // 78
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

int UnicodeToCp437(char32_t cp) {
  if (cp >= 0x20 && cp < 0x7F) return int(cp);
  for (int i = 0; i < 256; ++i) {
    if (i >= 0x20 && i < 0x7F) continue;
    if (Cp437ToUnicode[i] == cp) return i == 0 ? 0x20 : i;
  }
  return -1;
}

int TextToCp437(char32_t cp) {
  if (cp < 0x80) return int(cp);
  // Every entry from 0x80 up lies below U+2600: a direct table, as files can hold millions.
  constexpr char32_t TableEnd = 0x2600;
  static const auto table = [] {
    std::array<uint8_t, TableEnd> t{};
    for (int i = 0x80; i < 256; ++i) t[Cp437ToUnicode[i]] = uint8_t(i);
    return t;
  }();
  if (cp >= TableEnd || table[cp] == 0) return -1;
  return table[cp];
}

int DecodeUtf8(const uint8_t* p, size_t n, char32_t& cp) {
  if (n == 0) return 0;
  uint8_t c = p[0];
  if (c < 0x80) {
    cp = c;
    return 1;
  }
  int len;
  char32_t min;
  if (c >= 0xC2 && c <= 0xDF) len = 2, min = 0x80, cp = c & 0x1F;
  else if (c >= 0xE0 && c <= 0xEF) len = 3, min = 0x800, cp = c & 0x0F;
  else if (c >= 0xF0 && c <= 0xF4) len = 4, min = 0x10000, cp = c & 0x07;
  else return -1;
  for (int i = 1; i < len; ++i) {
    if (size_t(i) >= n) return 0;
    if ((p[i] & 0xC0) != 0x80) return -1;
    cp = (cp << 6) | (p[i] & 0x3F);
    // Overlong forms, surrogates and values past the last are known from the second byte.
    if (i == 1) {
      char32_t lo = cp << (6 * (len - 2)), hi = lo | ((char32_t(1) << (6 * (len - 2))) - 1);
      if (hi < min || (lo >= 0xD800 && hi <= 0xDFFF) || lo > 0x10FFFF) return -1;
    }
  }
  return len;
}

char Cp437ToAscii(uint8_t code) {
  if (code >= 0x20 && code < 0x7F) return char(code);
  char32_t u = Cp437ToUnicode[code];
  if (u >= 0x2500 && u <= 0x257F) {
    // Box drawing: horizontals, verticals, and everything else is a corner or junction.
    switch (u) {
      case 0x2500: case 0x2550: return '-';
      case 0x2502: case 0x2551: return '|';
      default: return '+';
    }
  }
  // Blocks and shades. The medium shade is the scroll bar's track, so it must not look like the
  // elevator drawn over it (a light or a dark shade).
  if (u == 0x2592) return ':';
  if (u >= 0x2580 && u <= 0x25A0) return '#';
  switch (code) {
    case 0x18: case 0x1E: return '^';
    case 0x19: case 0x1F: return 'v';
    case 0x1A: case 0x10: return '>';
    case 0x1B: case 0x11: return '<';
    default: break;
  }
  if (code >= 0x80 && u < 0x100) {
    // Latin letters with accents lose the accent.
    static const char* from = "\xC7\xFC\xE9\xE2\xE4\xE0\xE5\xE7\xEA\xEB\xE8\xEF\xEE\xEC\xC4\xC5"
                              "\xC9\xE6\xC6\xF4\xF6\xF2\xFB\xF9\xFF\xD6\xDC\xE1\xED\xF3\xFA\xF1\xD1";
    static const char* to = "CueaaaaceeeiiiAAEaAooouuyOUaiounN";
    for (int i = 0; from[i]; ++i)
      if (char32_t((unsigned char)from[i]) == u) return to[i];
  }
  return code == 0 ? ' ' : '?';
}

int EncodeUtf8(char32_t cp, char* out) {
  if (cp < 0x80) {
    out[0] = char(cp);
    return 1;
  }
  if (cp < 0x800) {
    out[0] = char(0xC0 | (cp >> 6));
    out[1] = char(0x80 | (cp & 0x3F));
    return 2;
  }
  if (cp < 0x10000) {
    out[0] = char(0xE0 | (cp >> 12));
    out[1] = char(0x80 | ((cp >> 6) & 0x3F));
    out[2] = char(0x80 | (cp & 0x3F));
    return 3;
  }
  out[0] = char(0xF0 | (cp >> 18));
  out[1] = char(0x80 | ((cp >> 12) & 0x3F));
  out[2] = char(0x80 | ((cp >> 6) & 0x3F));
  out[3] = char(0x80 | (cp & 0x3F));
  return 4;
}

namespace {
// Bytes of ASCII from p on, eight at a time where possible.
size_t AsciiRun(const uint8_t* p, size_t n) {
  size_t i = 0;
  for (uint64_t w; i + 8 <= n; i += 8) {
    std::memcpy(&w, p + i, 8);
    if (w & 0x8080808080808080ull) break;
  }
  while (i < n && p[i] < 0x80) ++i;
  return i;
}

constexpr uint8_t LineFeed = 10, SoftReturnByte = 141;

// DecodeUtf8 with the common two-byte letters (the accented Latin ones) decoded in line.
inline int DecodeUtf8Quick(const uint8_t* p, size_t n, char32_t& cp) {
  if (p[0] >= 0xC2 && p[0] <= 0xDF && n > 1 && (p[1] & 0xC0) == 0x80) {
    cp = char32_t(p[0] & 0x1F) << 6 | (p[1] & 0x3F);
    return 2;
  }
  return DecodeUtf8(p, n, cp);
}

// What a soft return at p[i] is: 1 when it is one (141 then a line feed), 0 when the piece
// ends before the line feed could be seen, -1 when it is not one.
int SoftReturnAt(const uint8_t* p, size_t n, size_t i) {
  if (p[i] != SoftReturnByte) return -1;
  if (i + 1 == n) return 0;
  return p[i + 1] == LineFeed ? 1 : -1;
}

void ScanPiece(Utf8Scan& s, const uint8_t* p, size_t n, size_t& i) {
  while (i < n && s.valid) {
    i += AsciiRun(p + i, n - i);
    if (i >= n) break;
    if (s.allowSoftReturns) {
      int soft = SoftReturnAt(p, n, i);
      if (soft == 0) break;  // cut off: the next piece shows whether a line feed follows
      if (soft == 1) {
        s.softReturns = true;
        i += 1;
        continue;
      }
    }
    char32_t cp;
    int len = DecodeUtf8Quick(p + i, n - i, cp);
    if (len == 0) break;  // cut off: the next piece has the rest
    if (len < 0) {
      s.valid = false;
      break;
    }
    s.multibyte = true;
    int code = TextToCp437(cp);
    if (code < 0) s.convertible = false;
    size_t next = i + size_t(len);
    if (next == n || p[next] == LineFeed) {
      if (code == SoftReturnByte) s.letter141BeforeLf = true;
      if (p[next - 1] == SoftReturnByte) s.byte141BeforeLf = true;
    }
    i = next;
  }
}
}  // namespace

void Utf8ScanFeed(Utf8Scan& s, const uint8_t* p, size_t n) {
  if (!s.valid) return;
  size_t i = 0;
  if (s.tailLength > 0) {
    // The cut-off character, completed from the start of this piece.
    uint8_t joined[8];
    size_t more = std::min(n, sizeof joined - s.tailLength);
    std::memcpy(joined, s.tail, s.tailLength);
    std::memcpy(joined + s.tailLength, p, more);
    size_t j = 0, had = s.tailLength;
    s.tailLength = 0;
    ScanPiece(s, joined, had + more, j);
    if (!s.valid) return;
    if (j < had) {  // still cut off: this piece was too short to finish it
      std::memcpy(s.tail, joined + j, had + more - j);
      s.tailLength = had + more - j;
      return;
    }
    i = j - had;
  }
  ScanPiece(s, p, n, i);
  if (s.valid && i < n) {
    std::memcpy(s.tail, p + i, n - i);
    s.tailLength = n - i;
  }
}

void Utf8ScanEnd(Utf8Scan& s) {
  if (s.tailLength > 0) s.valid = false;
  s.tailLength = 0;
}

bool Utf8ToCp437InPlace(uint8_t* p, size_t n, size_t& taken, size_t& out, bool softReturns) {
  size_t i = 0, o = 0;
  while (i < n) {
    // ASCII moves down eight bytes at a time (the output never passes the input).
    for (uint64_t w; i + 8 <= n; i += 8, o += 8) {
      std::memcpy(&w, p + i, 8);
      if (w & 0x8080808080808080ull) break;
      std::memcpy(p + o, &w, 8);
    }
    while (i < n && p[i] < 0x80) p[o++] = p[i++];
    if (i >= n) break;
    if (softReturns) {
      int soft = SoftReturnAt(p, n, i);
      if (soft == 0) break;
      if (soft == 1) {
        p[o++] = p[i++];
        continue;
      }
    }
    char32_t cp;
    int len = DecodeUtf8Quick(p + i, n - i, cp);
    if (len == 0) break;
    int code = len < 0 ? -1 : TextToCp437(cp);
    if (code < 0) {
      taken = i;
      out = o;
      return false;
    }
    p[o++] = uint8_t(code);
    i += size_t(len);
  }
  taken = i;
  out = o;
  return true;
}

namespace {
// The screen form of a UTF-8 name, when every character of it converts.
bool NameConverts(const std::string& name, std::string& screen) {
  screen.clear();
  const auto* p = reinterpret_cast<const uint8_t*>(name.data());
  size_t n = name.size();
  for (size_t i = 0; i < n;) {
    char32_t cp;
    int len = DecodeUtf8(p + i, n - i, cp);
    if (len <= 0) return false;
    int code = TextToCp437(cp);
    if (code < 0) return false;
    screen += char(code);
    i += size_t(len);
  }
  return true;
}

std::string Utf8Of(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    char buf[4];
    if (c < 0x80) out += char(c);
    else out.append(buf, size_t(EncodeUtf8(Cp437ToUnicode[c], buf)));
  }
  return out;
}
}  // namespace

std::string NameToScreen(const std::string& name) {
  std::string screen;
  return NameConverts(name, screen) ? screen : name;
}

std::string NameFromScreen(const std::string& text, const std::string& offered) {
  std::string shown;
  if (NameConverts(offered, shown)) return text == shown ? offered : Utf8Of(text);
  // The offered name is shown byte for byte: what the edit left of its start and its end is
  // still those bytes; only what lies between was typed.
  size_t prefix = 0, suffix = 0;
  size_t most = std::min(text.size(), offered.size());
  while (prefix < most && text[prefix] == offered[prefix]) ++prefix;
  while (suffix < most - prefix &&
         text[text.size() - 1 - suffix] == offered[offered.size() - 1 - suffix])
    ++suffix;
  return offered.substr(0, prefix) + Utf8Of(text.substr(prefix, text.size() - prefix - suffix)) +
         offered.substr(offered.size() - suffix);
}
