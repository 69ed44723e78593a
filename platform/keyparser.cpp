// The terminal key parser. Complete keys are parsed as soon as their bytes arrive and queued;
// only an unfinished sequence stays pending, with the time its first byte came in, so that a
// lone ESC can become the Escape key once the timeout has passed and not before.
#include "platform/keyparser.h"

#include <cstring>

#include "platform/cp437.h"

namespace {

constexpr uint8_t ESC = 0x1B;
// The BIOS delivers some combinations without any meaning for the editor; it ignores them.
constexpr BiosKey NoMeaning{0, 0xFF};
// Longer than any key sequence a terminal sends; beyond it the sequence is discarded.
constexpr size_t MaxSequence = 128;

// ---- PC keyboard codes ------------------------------------------------------------------------

const uint8_t letterScan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

// Scan code of the US-layout key that types an ASCII character, shifted or not.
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

bool IsLetter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// What the BIOS reports for Alt with a printable ASCII key.
BiosKey AltOf(uint8_t c) {
  uint8_t scan = AsciiScan(c);
  if (c == ' ') return {' ', 0x39};
  // The top row (digits, minus, equals) has its own Alt codes, 0x78..0x83.
  if (scan >= 0x02 && scan <= 0x0D) return {0, uint8_t(0x76 + scan)};
  if (scan == 0) return NoMeaning;
  return {0, scan};
}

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

// A control byte typed as itself.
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

// Alt with a control byte (ESC then the byte).
BiosKey AltControlKey(uint8_t b) {
  switch (b) {
    case 8: case 127: return {0, 0x0E};
    case 9: return {0, 0xA5};
    case 13: return {0, 0xA6};
    default: return NoMeaning;
  }
}

// ---- Named keys and modifiers -----------------------------------------------------------------

struct Variants {
  BiosKey plain, shift, ctrl, alt;
};

enum NamedKey {
  kUp, kDown, kLeft, kRight, kHome, kEnd, kPgUp, kPgDn, kIns, kDel, kBegin,
  kEnter, kTab, kEsc, kBackspace, kNamedCount,
  kF1 = 100,  // kF1 + n - 1 is Fn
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

struct Mods {
  bool shift = false, alt = false, ctrl = false;
  bool inexpressible = false;  // Super, Hyper and the like: no PC key has them
};

// xterm and kitty send 1 + a bit mask: shift 1, alt 2, ctrl 4, meta 8 (which xterm users treat
// as Alt), kitty adds super/hyper, caps lock 64 and num lock 128. The lock bits only report.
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

BiosKey Pick(const Variants& v, const Mods& m) {
  if (m.inexpressible || (m.alt && m.ctrl)) return NoMeaning;
  if (m.alt) return v.alt;
  if (m.ctrl) return v.ctrl;
  if (m.shift) return v.shift;
  return v.plain;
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

// ---- Parse steps ------------------------------------------------------------------------------

struct Step {
  size_t used = 0;     // bytes consumed (0 with needMore)
  bool needMore = false;
  bool hasResult = false;
  KeyParserResult result{KeyParse::Key, {0, 0}};
};

Step NeedMore() {
  Step s;
  s.needMore = true;
  return s;
}
Step Drop(size_t used) {
  Step s;
  s.used = used;
  return s;
}
Step KeyStep(size_t used, BiosKey k) {
  Step s;
  s.used = used;
  s.hasResult = true;
  s.result = {KeyParse::Key, k};
  return s;
}
Step RefusedStep(size_t used) {
  Step s;
  s.used = used;
  s.hasResult = true;
  s.result = {KeyParse::Refused, {0, 0}};
  return s;
}

// Decodes one UTF-8 character: its length, 0 when more bytes are needed, -1 when the first
// byte cannot start a character (or the next cannot continue it): then one byte is dropped.
int DecodeUtf8(const uint8_t* p, size_t n, char32_t& cp) {
  uint8_t b = p[0];
  int len;
  char32_t min;
  if (b >= 0xC2 && b <= 0xDF) { len = 2; cp = b & 0x1F; min = 0x80; }
  else if (b >= 0xE0 && b <= 0xEF) { len = 3; cp = b & 0x0F; min = 0x800; }
  else if (b >= 0xF0 && b <= 0xF4) { len = 4; cp = b & 0x07; min = 0x10000; }
  else return -1;
  for (int i = 1; i < len; ++i) {
    if (size_t(i) >= n) return 0;
    if ((p[i] & 0xC0) != 0x80) return -1;
    cp = (cp << 6) | (p[i] & 0x3F);
    // Overlong forms and surrogates are rejected as early as the second byte tells.
    if (i == 1) {
      char32_t lo = cp << (6 * (len - 2)), hi = lo | ((1u << (6 * (len - 2))) - 1);
      if (hi < min || (lo >= 0xD800 && hi <= 0xDFFF) || lo > 0x10FFFF) return -1;
    }
  }
  return len;
}

// A typed character outside ASCII, as code page 437. Codes below 0x20 and 0x7F would reach the
// editor as commands, and 0xFF (the no-break space) as "no operation", so a character that maps
// there is refused like one the set lacks: the user hears the beep instead of losing the key.
bool TextCode(char32_t cp, uint8_t& code) {
  int c = UnicodeToCp437(cp);
  if (c < 0x20 || c == 0x7F || c == 0xFF) return false;
  code = uint8_t(c);
  return true;
}

// Parameters of a CSI or SS3 sequence: the first sub-parameter of each, -1 where left out, and
// the second sub-parameter of the modifier field (the kitty event type), 0 when absent.
struct Params {
  int count = 0;
  int v[8];
  int eventType = 0;
};

Params ParseParams(const uint8_t* p, size_t n) {
  Params ps;
  int sub = 0;
  long cur = -1;
  auto finish = [&]() {
    if (ps.count < 8) ps.v[ps.count++] = int(cur);
  };
  for (size_t i = 0; i < n; ++i) {
    uint8_t c = p[i];
    if (c >= '0' && c <= '9') {
      if (sub == 0) cur = (cur < 0 ? 0 : cur) * 10 + (c - '0');
      else if (sub == 1 && ps.count == 1) ps.eventType = ps.eventType * 10 + (c - '0');
      if (cur > 1000000) cur = 1000000;
      if (ps.eventType > 1000) ps.eventType = 1000;
    } else if (c == ';') {
      finish();
      cur = -1;
      sub = 0;
    } else if (c == ':') {
      ++sub;
    }
  }
  if (n > 0) finish();
  return ps;
}

int Param(const Params& ps, int i, int dflt) {
  return i < ps.count && ps.v[i] >= 0 ? ps.v[i] : dflt;
}

// The key of a Unicode code (kitty CSI u, xterm modifyOtherKeys CSI 27;mod;code ~).
Step KeyForCode(size_t used, long code, const Mods& m) {
  switch (code) {
    case 13: return KeyStep(used, NamedKeyWithMods(kEnter, m));
    case 9: return KeyStep(used, NamedKeyWithMods(kTab, m));
    case 27: return KeyStep(used, NamedKeyWithMods(kEsc, m));
    case 8: case 127: return KeyStep(used, NamedKeyWithMods(kBackspace, m));
    default: break;
  }
  if (code >= 0x20 && code < 0x7F) return KeyStep(used, CharKeyWithMods(uint8_t(code), m));
  if (code < 0x20) return KeyStep(used, NoMeaning);
  // kitty's keypad keys: digits, operators, Enter, and the navigation keys without Num Lock.
  if (code >= 57399 && code <= 57416) {
    static const char kp_chars[] = "0123456789./*-+\r=,";
    uint8_t c = uint8_t(kp_chars[code - 57399]);
    if (c == '\r') return KeyStep(used, NamedKeyWithMods(kEnter, m));
    return KeyStep(used, CharKeyWithMods(c, m));
  }
  if (code >= 57417 && code <= 57427) {
    static const int kp_nav[] = {kLeft, kRight, kUp, kDown, kPgUp, kPgDn,
                                 kHome, kEnd, kIns, kDel, kBegin};
    return KeyStep(used, NamedKeyWithMods(kp_nav[code - 57417], m));
  }
  if (code >= 57376 && code <= 57398) return KeyStep(used, NoMeaning);  // F13..F35
  // Other private-use codes are lock and modifier keys pressed alone: no key at all.
  if (code >= 0xE000 && code <= 0xF8FF) return Drop(used);
  if (m.alt || m.ctrl || m.inexpressible) return KeyStep(used, NoMeaning);
  uint8_t c;
  if (code > 0x10FFFF || !TextCode(char32_t(code), c)) return RefusedStep(used);
  return KeyStep(used, {c, 0});
}

// The VT220 "CSI n ~" keys and rxvt's variants of them.
int TildeKey(int n, bool& shifted) {
  shifted = false;
  switch (n) {
    case 1: case 7: return kHome;
    case 2: return kIns;
    case 3: return kDel;
    case 4: case 8: return kEnd;
    case 5: return kPgUp;
    case 6: return kPgDn;
    case 11: case 12: case 13: case 14: case 15: return kF1 + (n - 11);
    case 17: case 18: case 19: case 20: case 21: return kF1 + 5 + (n - 17);
    case 23: return kF1 + 10;
    case 24: return kF1 + 11;
    default: break;
  }
  // rxvt and the Linux console: Shift-F3..Shift-F10.
  static const int shiftedF[] = {25, 26, 28, 29, 31, 32, 33, 34};
  for (int i = 0; i < 8; ++i) {
    if (shiftedF[i] == n) {
      shifted = true;
      return kF1 + 2 + i;
    }
  }
  return -1;
}

// The keys that CSI and SS3 forms share, by their final letter; -1 for any other final.
int LetterKey(uint8_t f) {
  switch (f) {
    case 'A': return kUp;
    case 'B': return kDown;
    case 'C': return kRight;
    case 'D': return kLeft;
    case 'H': return kHome;
    case 'F': return kEnd;
    case 'E': return kBegin;
    case 'P': case 'Q': case 'R': case 'S': return kF1 + (f - 'P');
    default: return -1;
  }
}

// CSI with final byte f, parameter bytes params, no prefix or intermediates.
Step InterpretCsi(KeyParser& kp, size_t used, const uint8_t* params, size_t np, uint8_t f) {
  Params ps = ParseParams(params, np);
  if (ps.eventType == 3) return Drop(used);  // a key release
  switch (f) {
    case 'A': case 'B': case 'C': case 'D': case 'H': case 'F': case 'E':
    case 'P': case 'Q': case 'R': case 'S': case 'Z': {
      // Keys send 1 (or nothing) before the modifier; anything else is a report, such as the
      // cursor position, which is never typed.
      if (Param(ps, 0, 1) != 1) return Drop(used);
      Mods m = DecodeMods(kp, Param(ps, 1, 1));
      int key = LetterKey(f);
      if (f == 'Z') {  // back tab
        key = kTab;
        m.shift = true;
      }
      return KeyStep(used, NamedKeyWithMods(key, m));
    }
    case 'a': case 'b': case 'c': case 'd': {  // rxvt: Shift with an arrow
      static const int arrows[] = {kUp, kDown, kRight, kLeft};
      Mods m = DecodeMods(kp, 1);
      m.shift = true;
      return KeyStep(used, NamedKeyWithMods(arrows[f - 'a'], m));
    }
    case '~': case '^': case '$': case '@': {
      int n = Param(ps, 0, -1);
      if (f == '~' && n == 200) {
        kp.inPaste = true;
        kp.pasteAfterCR = false;
        kp.pasteRefusedOnce = false;
        return Drop(used);
      }
      if (f == '~' && n == 27) {  // xterm modifyOtherKeys: CSI 27 ; mod ; code ~
        if (ps.count < 3 || ps.v[2] < 0) return Drop(used);
        return KeyForCode(used, ps.v[2], DecodeMods(kp, Param(ps, 1, 1)));
      }
      bool shifted;
      int key = TildeKey(n, shifted);
      if (key < 0) return Drop(used);
      Mods m = DecodeMods(kp, Param(ps, 1, 1));
      // rxvt marks Ctrl with '^', Shift with '$' and both with '@' instead of a parameter.
      if (f == '^' || f == '@') m.ctrl = true;
      if (f == '$' || f == '@' || shifted) m.shift = true;
      return KeyStep(used, NamedKeyWithMods(key, m));
    }
    case 'u': {  // kitty: CSI code ; mod u
      if (ps.count < 1 || ps.v[0] < 0) return Drop(used);
      return KeyForCode(used, ps.v[0], DecodeMods(kp, Param(ps, 1, 1)));
    }
    default:
      return Drop(used);  // focus events, device answers and whatever else: never typed
  }
}

bool IsParamByte(uint8_t c) { return c >= 0x30 && c <= 0x3F; }
bool IsIntermediate(uint8_t c) { return c >= 0x20 && c <= 0x2F; }
bool IsFinal(uint8_t c) { return c >= 0x40 && c <= 0x7E; }

// p starts with ESC '['.
Step ParseCsi(KeyParser& kp, const uint8_t* p, size_t n) {
  if (n < 3) return NeedMore();
  if (p[2] == '[') {  // the Linux console's F1..F5: ESC [ [ A .. ESC [ [ E
    if (n < 4) return NeedMore();
    if (p[3] >= 'A' && p[3] <= 'E') return KeyStep(4, NamedKeyWithMods(kF1 + (p[3] - 'A'), Mods()));
    return IsFinal(p[3]) ? Drop(4) : Drop(3);
  }
  if (p[2] == 'M') {  // an old-style mouse report: three raw bytes follow
    return n < 6 ? NeedMore() : Drop(6);
  }
  size_t i = 2;
  bool prefixed = p[i] == '<' || p[i] == '=' || p[i] == '>' || p[i] == '?';
  if (prefixed) ++i;
  size_t paramStart = i;
  while (i < n && IsParamByte(p[i])) ++i;
  size_t paramEnd = i;
  // rxvt ends Shift-modified keys with '$', which is an intermediate byte by the standard.
  if (i < n && p[i] == '$' && !prefixed) {
    return InterpretCsi(kp, i + 1, p + paramStart, paramEnd - paramStart, '$');
  }
  bool intermediates = false;
  while (i < n && IsIntermediate(p[i])) {
    intermediates = true;
    ++i;
  }
  if (i >= n) {
    if (n > MaxSequence) {
      kp.skippingSequence = true;
      return Drop(n);
    }
    return NeedMore();
  }
  if (!IsFinal(p[i])) return Drop(i);  // the byte that cannot continue it is parsed afresh
  if (prefixed || intermediates) return Drop(i + 1);
  return InterpretCsi(kp, i + 1, p + paramStart, paramEnd - paramStart, p[i]);
}

// p starts with ESC 'O'.
Step ParseSs3(KeyParser& kp, const uint8_t* p, size_t n) {
  size_t i = 2;
  while (i < n && (p[i] >= '0' && p[i] <= ';')) ++i;
  if (i >= n) {
    if (i <= MaxSequence) return NeedMore();
    kp.skippingSequence = true;
    return Drop(i);
  }
  uint8_t f = p[i];
  if (!IsFinal(f)) return Drop(i);
  size_t used = i + 1;
  Params ps = ParseParams(p + 2, i - 2);
  // Older terminals put the modifier alone: ESC O 5 A; newer ones as in CSI: ESC O 1 ; 5 A.
  Mods m = DecodeMods(kp, ps.count > 0 ? Param(ps, ps.count - 1, 1) : 1);
  int key = LetterKey(f);
  switch (f) {
    case 'M': key = kEnter; break;  // keypad Enter
    // PuTTY's VT100+ function keys F5..F12.
    case 'T': case 'U': case 'V': case 'W': case 'X': case 'Y': case 'Z': key = kF1 + 4 + (f - 'T'); break;
    case '[': key = kF1 + 11; break;
    case 'a': case 'b': case 'c': case 'd': {  // rxvt: Ctrl with an arrow
      static const int arrows[] = {kUp, kDown, kRight, kLeft};
      key = arrows[f - 'a'];
      m.ctrl = true;
      break;
    }
    default: break;
  }
  if (key >= 0) return KeyStep(used, NamedKeyWithMods(key, m));
  if (f >= 'j' && f <= 'y') {  // the keypad in application mode types its characters
    static const char pad[] = "*+,-./0123456789";
    return KeyStep(used, CharKeyWithMods(uint8_t(pad[f - 'j']), m));
  }
  return Drop(used);
}

// p starts with ESC; the sequence may be complete or not.
Step ParseEscape(KeyParser& kp, const uint8_t* p, size_t n) {
  if (n < 2) return NeedMore();
  uint8_t c = p[1];
  if (c == '[') return ParseCsi(kp, p, n);
  if (c == 'O') return ParseSs3(kp, p, n);
  if (c == ']' || c == 'P' || c == '_' || c == '^') {  // OSC, DCS, APC, PM: a terminal's string
    kp.inString = true;
    return Drop(2);
  }
  if (c == ESC) return KeyStep(1, NamedKeyWithMods(kEsc, Mods()));  // the second ESC starts afresh
  if (c < 0x20 || c == 0x7F) return KeyStep(2, AltControlKey(c));
  if (c < 0x80) return KeyStep(2, AltOf(c));
  if (!kp.utf8) return KeyStep(2, NoMeaning);
  char32_t cp;
  int len = DecodeUtf8(p + 1, n - 1, cp);
  if (len == 0) return NeedMore();
  if (len < 0) return Drop(1);
  return KeyStep(1 + size_t(len), NoMeaning);  // Alt with a non-ASCII character
}

// A pending ESC sequence whose deadline has passed: the user typed Escape (perhaps followed by
// a key), or a sequence was cut off; the cut-off one is dropped rather than typed.
Step ParseExpiredEscape(const uint8_t* p, size_t n) {
  if (n == 1) return KeyStep(1, NamedKeyWithMods(kEsc, Mods()));
  if (n == 2 && p[1] == '[') return KeyStep(2, AltOf('['));
  if (n == 2 && p[1] == 'O') return KeyStep(2, AltOf('O'));
  return Drop(n);
}

Step ParseTyped(KeyParser& kp, const uint8_t* p, size_t n) {
  uint8_t b = p[0];
  if (b == ESC) return ParseEscape(kp, p, n);
  if (b < 0x20 || b == 0x7F) return KeyStep(1, ControlKey(b));
  if (b < 0x80) return KeyStep(1, {b, AsciiScan(b)});
  if (!kp.utf8) {  // a terminal that sets the 8th bit for Alt
    uint8_t c = b & 0x7F;
    if (c == ESC) return KeyStep(1, {0, 0x01});  // Alt-Esc
    if (c < 0x20 || c == 0x7F) return KeyStep(1, AltControlKey(c));
    return KeyStep(1, AltOf(c));
  }
  char32_t cp;
  int len = DecodeUtf8(p, n, cp);
  if (len == 0) return NeedMore();
  if (len < 0) return Drop(1);
  uint8_t code;
  if (!TextCode(cp, code)) return RefusedStep(size_t(len));
  return KeyStep(size_t(len), {code, 0});
}

const char pasteEnd[] = "\x1b[201~";
constexpr size_t pasteEndLen = 6;

// Pasted bytes are text: printable characters, line ends and tabs; nothing else gets through.
Step ParsePasted(KeyParser& kp, const uint8_t* p, size_t n, bool expired) {
  uint8_t b = p[0];
  bool afterCR = kp.pasteAfterCR;
  kp.pasteAfterCR = false;
  if (b == ESC) {
    size_t m = n < pasteEndLen ? n : pasteEndLen;
    if (std::memcmp(p, pasteEnd, m) == 0) {
      if (m == pasteEndLen) {
        kp.inPaste = false;
        return Drop(pasteEndLen);
      }
      if (!expired) {
        kp.pasteAfterCR = afterCR;
        return NeedMore();
      }
    }
    return Drop(1);
  }
  if (b == '\n' && afterCR) return Drop(1);  // CR LF is one line end
  if (b == '\r' || b == '\n') {
    kp.pasteAfterCR = b == '\r';
    return KeyStep(1, {13, 0x1C});
  }
  if (b == '\t') return KeyStep(1, {9, 0x0F});
  if (b < 0x20 || b == 0x7F) return Drop(1);
  if (b < 0x80) return KeyStep(1, {b, AsciiScan(b)});
  char32_t cp = b;  // a terminal without UTF-8 pastes its 8-bit text (taken as Latin-1)
  size_t len = 1;
  if (kp.utf8) {
    int l = DecodeUtf8(p, n, cp);
    if (l == 0) {
      kp.pasteAfterCR = afterCR;
      return NeedMore();
    }
    if (l < 0) return Drop(1);
    len = size_t(l);
  }
  uint8_t code;
  if (TextCode(cp, code)) return KeyStep(len, {code, 0});
  if (kp.pasteRefusedOnce) return Drop(len);
  kp.pasteRefusedOnce = true;
  return RefusedStep(len);
}

// Skipping the rest of an overlong sequence: parameter and intermediate bytes go, the final
// byte ends it, anything else ends it and is parsed afresh.
Step SkipSequence(KeyParser& kp, const uint8_t* p) {
  if (IsParamByte(p[0]) || IsIntermediate(p[0])) return Drop(1);
  kp.skippingSequence = false;
  return IsFinal(p[0]) ? Drop(1) : Step{};
}

// Inside a terminal string nothing is typed. BEL and ST (ESC \\) end it, CAN and SUB cancel
// it, and an ESC before anything else ends it and begins that sequence. A lone ESC at the end
// of what has come waits to see which; when the wait runs out, the string ends with it.
Step SkipString(KeyParser& kp, const uint8_t* p, size_t n, bool expired) {
  for (size_t i = 0; i < n; ++i) {
    uint8_t b = p[i];
    if (b == 0x07 || b == 0x18 || b == 0x1A) {
      kp.inString = false;
      return Drop(i + 1);
    }
    if (b != ESC) continue;
    if (i + 1 < n) {
      kp.inString = false;
      return Drop(p[i + 1] == '\\' ? i + 2 : i);
    }
    if (i > 0) return Drop(i);
    if (!expired) return NeedMore();
    kp.inString = false;
    return Drop(1);
  }
  return Drop(n);
}

Step ParseOne(KeyParser& kp, const uint8_t* p, size_t n, bool expired) {
  if (kp.skippingSequence) {
    Step s = SkipSequence(kp, p);
    if (s.used > 0 || kp.skippingSequence) return s;
  }
  if (kp.inString) {
    Step s = SkipString(kp, p, n, expired);
    if (s.used > 0 || s.needMore || kp.inString) return s;
  }
  if (kp.inPaste) return ParsePasted(kp, p, n, expired);
  Step s = ParseTyped(kp, p, n);
  if (s.needMore && expired && p[0] == ESC) return ParseExpiredEscape(p, n);
  return s;
}

void Apply(KeyParser& kp, const Step& s) {
  if (s.hasResult) kp.ready.push_back(s.result);
}

// Parses every complete key in pending; returns the bytes consumed.
size_t ParseAll(KeyParser& kp) {
  const uint8_t* p = reinterpret_cast<const uint8_t*>(kp.pending.data());
  size_t n = kp.pending.size(), i = 0;
  while (i < n) {
    Step s = ParseOne(kp, p + i, n - i, false);
    if (s.needMore) break;
    Apply(kp, s);
    i += s.used;
  }
  kp.pending.erase(0, i);
  return i;
}

bool Expired(const KeyParser& kp, int64_t nowMs) {
  int64_t d = KeyParserDeadline(kp);
  return d >= 0 && nowMs >= d;
}

// The deadline has passed: the pending sequence is finished as it stands.
void ResolveExpired(KeyParser& kp, int64_t nowMs) {
  const uint8_t* p = reinterpret_cast<const uint8_t*>(kp.pending.data());
  Step s = ParseOne(kp, p, kp.pending.size(), true);
  Apply(kp, s);
  kp.pending.erase(0, s.needMore ? kp.pending.size() : s.used);
  ParseAll(kp);
  kp.pendingSince = nowMs;
}

}  // namespace

void KeyParserInit(KeyParser& kp, bool utf8, int escTimeoutMs) {
  kp = KeyParser();
  kp.utf8 = utf8;
  kp.escTimeoutMs = escTimeoutMs;
}

void KeyParserFeed(KeyParser& kp, const uint8_t* bytes, size_t n, int64_t nowMs) {
  if (n == 0) return;
  if (Expired(kp, nowMs)) ResolveExpired(kp, nowMs);
  // The rest of a discarded sequence or string arrives at once; bytes after a pause are typed.
  if (nowMs - kp.lastFeedMs >= kp.escTimeoutMs) kp.skippingSequence = kp.inString = false;
  kp.lastFeedMs = nowMs;
  kp.quiet = false;
  bool hadPending = !kp.pending.empty();
  kp.pending.append(reinterpret_cast<const char*>(bytes), n);
  size_t used = ParseAll(kp);
  // A partial sequence keeps its first byte's arrival time only if that byte is still first.
  if (!kp.pending.empty() && (!hadPending || used > 0)) kp.pendingSince = nowMs;
}

void KeyParserQuiet(KeyParser& kp, int64_t nowMs) {
  if (!kp.quiet) {
    kp.quiet = true;
    kp.quietSinceMs = nowMs;
    return;
  }
  if (kp.inPaste && nowMs - kp.quietSinceMs >= PasteQuietMs) {
    // What is left of the paste (half a character) goes with it; keys after it are typed.
    if (Expired(kp, nowMs)) ResolveExpired(kp, nowMs);
    kp.inPaste = false;
    kp.pasteAfterCR = false;
    kp.pending.clear();
  }
}

KeyParse KeyParserNext(KeyParser& kp, int64_t nowMs, BiosKey& out) {
  if (kp.ready.empty() && Expired(kp, nowMs)) ResolveExpired(kp, nowMs);
  if (!kp.ready.empty()) {
    KeyParserResult r = kp.ready.front();
    kp.ready.pop_front();
    out = r.key;
    return r.kind;
  }
  return kp.pending.empty() ? KeyParse::Nothing : KeyParse::NeedMore;
}

int64_t KeyParserDeadline(const KeyParser& kp) {
  int64_t escape = -1, paste = -1;
  if (!kp.pending.empty() && uint8_t(kp.pending[0]) == ESC) escape = kp.pendingSince + kp.escTimeoutMs;
  if (kp.inPaste && kp.quiet) paste = kp.quietSinceMs + PasteQuietMs;
  if (escape < 0 || (paste >= 0 && paste < escape)) return paste;
  return escape;
}

uint8_t KeyParserLockFlags(const KeyParser& kp) { return kp.lockFlags; }
