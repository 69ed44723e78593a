// PC keyboard codes: what the BIOS reports for a key alone and with Shift, Ctrl or Alt, and
// the code page 437 codes of typed characters outside ASCII.
#include "platform/cp437.h"
#include "platform/keyparser_parts.h"

namespace keyparse {
namespace {

const uint8_t letterScan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

bool IsLetter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// What the BIOS reports for Ctrl with a printable ASCII key.
BiosKey CtrlOf(uint8_t c) {
  if (IsLetter(c)) return {uint8_t(c & 0x1F), AsciiScan(c)};
  switch (c) {
    case ' ': return {' ', 0x39};
    case '@': case '2': return {0, 0x03};
    case '[': return {27, 0x1A};
    case '\\': return {28, 0x2B};
    case ']': return {29, 0x1B};
    case '^': case '6': return {30, 0x07};
    case '_': case '-': return {31, 0x0C};
    default: return NoMeaning;
  }
}

// ---- Named keys and modifiers ---------------------------------------------------------------

struct Variants {
  BiosKey plain, shift, ctrl, alt;
};

const Variants namedVariants[kNamedCount] = {
    {{0, 0x48}, {0, 0x48}, {0, 0x8D}, {0, 0x98}},      // Up
    {{0, 0x50}, {0, 0x50}, {0, 0x91}, {0, 0xA0}},      // Down
    {{0, 0x4B}, {0, 0x4B}, {0, 0x73}, {0, 0x9B}},      // Left
    {{0, 0x4D}, {0, 0x4D}, {0, 0x74}, {0, 0x9D}},      // Right
    {{0, 0x47}, {0, 0x47}, {0, 0x77}, {0, 0x97}},      // Home
    {{0, 0x4F}, {0, 0x4F}, {0, 0x75}, {0, 0x9F}},      // End
    {{0, 0x49}, {0, 0x49}, {0, 0x84}, {0, 0x99}},      // PgUp
    {{0, 0x51}, {0, 0x51}, {0, 0x76}, {0, 0xA1}},      // PgDn
    {{0, 0x52}, {0, 0x52}, {0, 0x92}, {0, 0xA2}},      // Ins
    {{0, 0x53}, {0, 0x53}, {0, 0x93}, {0, 0xA3}},      // Del
    {NoMeaning, NoMeaning, NoMeaning, NoMeaning},      // keypad 5 without Num Lock
    {{13, 0x1C}, {13, 0x1C}, {10, 0x1C}, {0, 0xA6}},   // Enter
    {{9, 0x0F}, {0, 0x0F}, {0, 0x94}, {0, 0xA5}},      // Tab
    {{27, 0x01}, {27, 0x01}, {27, 0x01}, {0, 0x01}},   // Esc
    {{8, 0x0E}, {8, 0x0E}, {127, 0x0E}, {0, 0x0E}},    // Backspace
};

Variants FunctionKeyVariants(int n) {
  if (n == 11) return {{0, 0x85}, {0, 0x87}, {0, 0x89}, {0, 0x8B}};
  if (n == 12) return {{0, 0x86}, {0, 0x88}, {0, 0x8A}, {0, 0x8C}};
  uint8_t i = uint8_t(n - 1);
  return {{0, uint8_t(0x3B + i)}, {0, uint8_t(0x54 + i)}, {0, uint8_t(0x5E + i)},
          {0, uint8_t(0x68 + i)}};
}

BiosKey Pick(const Variants& v, const Mods& m) {
  if (m.inexpressible || (m.alt && m.ctrl)) return NoMeaning;
  if (m.alt) return v.alt;
  if (m.ctrl) return v.ctrl;
  if (m.shift) return v.shift;
  return v.plain;
}

}  // namespace

uint8_t AsciiScan(uint8_t c) {
  if (c >= 'a' && c <= 'z') return letterScan[c - 'a'];
  if (c >= 'A' && c <= 'Z') return letterScan[c - 'A'];
  if (c >= '1' && c <= '9') return uint8_t(0x02 + (c - '1'));
  switch (c) {
    case '0': case ')': return 0x0B;
    case '!': return 0x02;
    case '@': return 0x03;
    case '#': return 0x04;
    case '$': return 0x05;
    case '%': return 0x06;
    case '^': return 0x07;
    case '&': return 0x08;
    case '*': return 0x09;
    case '(': return 0x0A;
    case '-': case '_': return 0x0C;
    case '=': case '+': return 0x0D;
    case '[': case '{': return 0x1A;
    case ']': case '}': return 0x1B;
    case ';': case ':': return 0x27;
    case '\'': case '"': return 0x28;
    case '`': case '~': return 0x29;
    case '\\': case '|': return 0x2B;
    case ',': case '<': return 0x33;
    case '.': case '>': return 0x34;
    case '/': case '?': return 0x35;
    case ' ': return 0x39;
    default: return 0;
  }
}

BiosKey AltOf(uint8_t c) {
  uint8_t scan = AsciiScan(c);
  if (c == ' ') return {' ', 0x39};
  // The top row (digits, minus, equals) has its own Alt codes, 0x78..0x83.
  if (scan >= 0x02 && scan <= 0x0D) return {0, uint8_t(0x76 + scan)};
  if (scan == 0) return NoMeaning;
  return {0, scan};
}

BiosKey ControlKey(uint8_t b) {
  switch (b) {
    case 0: return {0, 0x03};
    case 8: case 127: return {8, 0x0E};  // Backspace, whichever code the terminal sends
    case 9: return {9, 0x0F};
    case 10: return {10, 0x1C};  // ^J, and Ctrl-Enter on terminals that cannot say more
    case 13: return {13, 0x1C};
    case 28: return {28, 0x2B};
    case 29: return {29, 0x1B};
    case 30: return {30, 0x07};
    case 31: return {31, 0x0C};
    default: return {b, letterScan[b - 1]};  // 1..26
  }
}

BiosKey AltControlKey(uint8_t b) {
  switch (b) {
    case 8: case 127: return {0, 0x0E};
    case 9: return {0, 0xA5};
    case 13: return {0, 0xA6};
    default: return NoMeaning;
  }
}

Mods DecodeMods(KeyParser& kp, int param) {
  Mods m;
  int bits = param > 1 ? param - 1 : 0;
  kp.lockFlags = uint8_t((bits & 64 ? KbdFlagCapsLock : 0) | (bits & 128 ? KbdFlagNumLock : 0));
  m.shift = bits & 1;
  m.alt = bits & (2 | 8);
  m.ctrl = bits & 4;
  m.inexpressible = (bits & (16 | 32)) || bits >= 256;
  return m;
}

BiosKey NamedKeyWithMods(int key, const Mods& m) {
  if (key >= kF1) return Pick(FunctionKeyVariants(key - kF1 + 1), m);
  return Pick(namedVariants[key], m);
}

BiosKey CharKeyWithMods(uint8_t c, const Mods& m) {
  if (m.inexpressible || (m.alt && m.ctrl)) return NoMeaning;
  if (m.alt) return AltOf(c);
  if (m.ctrl) return CtrlOf(c);
  if (m.shift && c >= 'a' && c <= 'z') return {uint8_t(c - 32), AsciiScan(c)};
  return {c, AsciiScan(c)};
}

// Codes below 0x20 and 0x7F would reach the editor as commands, and 0xFF (the no-break space)
// as "no operation", so a character that maps there is refused like one the set lacks: the
// user hears the beep instead of losing the key.
bool TextCode(char32_t cp, uint8_t& code) {
  int c = UnicodeToCp437(cp);
  if (c < 0x20 || c == 0x7F || c == 0xFF) return false;
  code = uint8_t(c);
  return true;
}

}  // namespace keyparse
