// Turns the bytes a terminal sends for keys into the (character, scan code) pairs a PC BIOS
// reports. No I/O: the caller feeds bytes and tells the time, so tests drive it from strings.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

#include "platform/mouse.h"
#include "platform/platform.h"

enum class KeyParse {
  Key,       // out holds the next key
  NeedMore,  // a sequence has begun; more bytes, or its deadline, will finish it
  Nothing,   // no input at all
  Refused,   // a typed character that code page 437 lacks: the caller beeps
};

struct KeyParserResult {
  KeyParse kind;  // Key or Refused
  BiosKey key;
};

struct KeyParser {
  bool utf8 = true;         // the terminal sends UTF-8 (else the 8th bit means Alt)
  int escTimeoutMs = 50;    // a lone ESC waits this long for the rest of a sequence
  std::string pending;      // bytes of a sequence not complete yet
  int64_t pendingSince = 0; // when the first pending byte arrived
  std::deque<KeyParserResult> ready;  // keys parsed, not yet taken
  bool inPaste = false;     // between the bracketed-paste start and end marks
  bool pasteAfterCR = false;     // a pasted CR was just seen: a following LF is the same line end
  bool pasteRefusedOnce = false; // this paste has already reported an unmappable character
  bool skippingSequence = false; // an overlong sequence is being discarded up to its final byte
  bool inString = false;         // inside an OSC, DCS, APC or PM string, discarded to its end
  int64_t lastFeedMs = 0;        // when bytes last arrived
  bool quiet = false;            // the terminal was last found with nothing more to send
  int64_t quietSinceMs = 0;      // since when
  uint8_t lockFlags = 0;    // Caps/Num Lock as the terminal last reported them
  std::deque<MouseReport> mouse;  // mouse reports found, not yet taken
};

// A paste whose end mark never comes ends after this long without input.
constexpr int PasteQuietMs = 2000;

void KeyParserInit(KeyParser& kp, bool utf8, int escTimeoutMs);
// Bytes from the terminal, read at nowMs.
//  - Keys typed after a pause of the ESC timeout start afresh: the rest of an overlong
//    sequence or of a terminal string (OSC, DCS, APC, PM) always comes at once, so bytes after
//    a pause are the user's.
//  - Terminal strings are dropped whole, up to BEL, ST (ESC \), CAN or SUB, or an ESC that
//    begins another sequence.
void KeyParserFeed(KeyParser& kp, const uint8_t* bytes, size_t n, int64_t nowMs);
// The terminal had nothing more to send at nowMs. Only quiet seen to last PasteQuietMs, with
// no byte in between, ends a paste that lost its end mark: a reader that was busy meanwhile
// and finds bytes waiting has not seen the terminal go quiet.
void KeyParserQuiet(KeyParser& kp, int64_t nowMs);
KeyParse KeyParserNext(KeyParser& kp, int64_t nowMs, BiosKey& out);
// When the parser next needs to be asked even if no byte comes: the pending partial sequence
// (a lone ESC) becomes a key by itself, or a quiet paste ends (ask KeyParserQuiet then);
// -1 if neither.
int64_t KeyParserDeadline(const KeyParser& kp);
// KbdFlagCapsLock / KbdFlagNumLock where the terminal reported them (kitty keyboard), else 0.
uint8_t KeyParserLockFlags(const KeyParser& kp);
// The next mouse report found in the input (xterm's SGR form, or the old X10 form), oldest
// first; false when there is none. Reports are never typed, whether they are taken or not.
bool KeyParserTakeMouse(KeyParser& kp, MouseReport& out);
