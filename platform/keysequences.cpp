// Escape sequences and typed bytes: CSI and SS3 keys in the forms of xterm, the VT220, rxvt,
// PuTTY, the Linux console, modifyOtherKeys and kitty, UTF-8 characters, Alt as an ESC prefix
// or the 8th bit, and the terminal strings and reports that are never typed.
#include "platform/keyparser_parts.h"

namespace keyparse {
namespace {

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


// p starts with ESC '['.
Step ParseCsi(KeyParser& kp, const uint8_t* p, size_t n) {
  if (n < 3) return NeedMore();
  if (p[2] == '[') {  // the Linux console's F1..F5: ESC [ [ A .. ESC [ [ E
    if (n < 4) return NeedMore();
    if (p[3] >= 'A' && p[3] <= 'E') return KeyStep(4, NamedKeyWithMods(kF1 + (p[3] - 'A'), Mods()));
    return IsFinal(p[3]) ? Drop(4) : Drop(3);
  }
  if (p[2] == 'M') {  // an old-style mouse report: three raw bytes follow
    return n < 6 ? NeedMore() : ParseX10Mouse(kp, p);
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
  if (p[2] == '<' && !intermediates && (p[i] == 'M' || p[i] == 'm'))
    return ParseSgrMouse(kp, i + 1, p + paramStart, paramEnd - paramStart, p[i]);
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

}  // namespace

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

}  // namespace keyparse
