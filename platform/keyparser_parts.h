// The pieces of the key parser that its files share: the PC keyboard codes (keycodes.cpp),
// the escape sequences and typed bytes (keysequences.cpp), and the steps in which every part
// of the parser answers. Only the key parser includes this.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/cp437.h"
#include "platform/keyparser.h"

namespace keyparse {

constexpr uint8_t ESC = 0x1B;
// The BIOS delivers some combinations without any meaning for the editor; it ignores them.
constexpr BiosKey NoMeaning{0, 0xFF};
// Longer than any key sequence a terminal sends; beyond it the sequence is discarded.
constexpr size_t MaxSequence = 128;

// ---- PC keyboard codes (keycodes.cpp) ------------------------------------------------------

// Scan code of the US-layout key that types an ASCII character, shifted or not.
uint8_t AsciiScan(uint8_t c);
// What the BIOS reports for Alt with a printable ASCII key.
BiosKey AltOf(uint8_t c);
// A control byte typed as itself.
BiosKey ControlKey(uint8_t b);
// Alt with a control byte (ESC then the byte).
BiosKey AltControlKey(uint8_t b);

enum NamedKey {
  kUp, kDown, kLeft, kRight, kHome, kEnd, kPgUp, kPgDn, kIns, kDel, kBegin,
  kEnter, kTab, kEsc, kBackspace, kNamedCount,
  kF1 = 100,  // kF1 + n - 1 is Fn
};

struct Mods {
  bool shift = false, alt = false, ctrl = false;
  bool inexpressible = false;  // Super, Hyper and the like: no PC key has them
};

// xterm and kitty send 1 + a bit mask: shift 1, alt 2, ctrl 4, meta 8 (which xterm users treat
// as Alt), kitty adds super/hyper, caps lock 64 and num lock 128. The lock bits only report
// (into kp).
Mods DecodeMods(KeyParser& kp, int param);
BiosKey NamedKeyWithMods(int key, const Mods& m);
BiosKey CharKeyWithMods(uint8_t c, const Mods& m);

// A typed character outside ASCII as its code page 437 code; false when it has none that can
// be typed.
bool TextCode(char32_t cp, uint8_t& code);

// ---- Parse steps --------------------------------------------------------------------------

// What one step of parsing found: the bytes it consumed and the key, if any; or that the bytes
// so far begin something that needs more.
struct Step {
  size_t used = 0;     // bytes consumed (0 with needMore)
  bool needMore = false;
  bool hasResult = false;
  KeyParserResult result{KeyParse::Key, {0, 0}};
};

inline Step NeedMore() {
  Step s;
  s.needMore = true;
  return s;
}
inline Step Drop(size_t used) {
  Step s;
  s.used = used;
  return s;
}
inline Step KeyStep(size_t used, BiosKey k) {
  Step s;
  s.used = used;
  s.hasResult = true;
  s.result = {KeyParse::Key, k};
  return s;
}
inline Step RefusedStep(size_t used) {
  Step s;
  s.used = used;
  s.hasResult = true;
  s.result = {KeyParse::Refused, {0, 0}};
  return s;
}

// ---- Escape sequences and typed bytes (keysequences.cpp) -----------------------------------

inline bool IsParamByte(uint8_t c) { return c >= 0x30 && c <= 0x3F; }
inline bool IsIntermediate(uint8_t c) { return c >= 0x20 && c <= 0x2F; }
inline bool IsFinal(uint8_t c) { return c >= 0x40 && c <= 0x7E; }

// One key typed (not pasted) at p: a byte, a UTF-8 character or an escape sequence.
Step ParseTyped(KeyParser& kp, const uint8_t* p, size_t n);
// Mouse reports (mousesequences.cpp), queued in kp.mouse; the step consumes the sequence
// either way. An SGR report: its parameter bytes and final byte ('M' or 'm'), used bytes in
// all. An X10 report: p starts with ESC [ M and its three bytes.
Step ParseSgrMouse(KeyParser& kp, size_t used, const uint8_t* params, size_t n, uint8_t final);
Step ParseX10Mouse(KeyParser& kp, const uint8_t* p);

// A pending ESC sequence whose deadline has passed: the user typed Escape (perhaps followed by
// a key), or a sequence was cut off; the cut-off one is dropped rather than typed.
Step ParseExpiredEscape(const uint8_t* p, size_t n);

}  // namespace keyparse
