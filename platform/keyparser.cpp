// The terminal key parser. Complete keys are parsed as soon as their bytes arrive and queued;
// only an unfinished sequence stays pending, with the time its first byte came in, so that a
// lone ESC can become the Escape key once the timeout has passed and not before. Here: the
// parser's states (pasted text, a terminal string, an overlong sequence being skipped), the
// pending bytes and their deadlines; the keys themselves come from keysequences.cpp.
#include "platform/keyparser.h"

#include <cstring>

#include "platform/keyparser_parts.h"

using namespace keyparse;

namespace {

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

bool KeyParserTakeMouse(KeyParser& kp, MouseReport& out) {
  if (kp.mouse.empty()) return false;
  out = kp.mouse.front();
  kp.mouse.pop_front();
  return true;
}
