// The line writer: a text's lines as the bytes of its file, in the form the file was read in.
#include "files/linewriter.h"

#include <cstring>

#include "platform/cp437.h"
#include "settings/settings.h"

namespace {
constexpr size_t OutBufferSize = 65536;
constexpr uint8_t CR = 13, LF = 10, SoftReturn = 141;
constexpr size_t MostUtf8Bytes = 3;  // no code page 437 character needs more

// The UTF-8 bytes of the code page 437 characters from 0x80 up.
struct HighCodes {
  uint8_t length[128];
  char bytes[128][4];
};

const HighCodes& Utf8Of() {
  static const HighCodes table = [] {
    HighCodes t{};
    for (int i = 0; i < 128; ++i)
      t.length[i] = uint8_t(EncodeUtf8(Cp437ToUnicode[0x80 + i], t.bytes[i]));
    return t;
  }();
  return table;
}

// Where the line's text ends, and how it ends.
struct LineEnd {
  int last;           // last non-blank column
  uint8_t end[2];
  size_t endLength;   // 0 after the last line of a file that had no end there
};

LineEnd EndOf(Plinedesc l, bool lastLine, const TextForm& form) {
  LineEnd e;
  e.last = LastCol(l);
  e.endLength = 0;
  if (lastLine && form.endsOpen) return e;
  if (wsfile && l->Txt[0] == 0) e.end[e.endLength++] = SoftReturn;
  else if (!form.lfOnly) e.end[e.endLength++] = CR;
  e.end[e.endLength++] = LF;
  return e;
}

// The text of an empty file that was left as it was: written as nothing again.
bool StillEmpty(Plinedesc l, Plinedesc next, const TextForm& form, bool first) {
  return form.wasEmpty && first && !next && LastCol(l) == 0;
}

size_t TextBytes(const uint8_t* text, int n, bool utf8, uint8_t* out) {
  if (!utf8) {
    std::memcpy(out, text, size_t(n));
    return size_t(n);
  }
  const HighCodes& high = Utf8Of();
  size_t used = 0;
  for (int i = 0; i < n;) {
    uint64_t w;
    if (i + 8 <= n && (std::memcpy(&w, text + i, 8), !(w & 0x8080808080808080ull))) {
      std::memcpy(out + used, &w, 8);  // eight ASCII bytes at once
      i += 8;
      used += 8;
      continue;
    }
    uint8_t c = text[i++];
    if (c < 0x80) {
      out[used++] = c;
    } else {
      // Three bytes copied whatever the length: each character has room for three.
      std::memcpy(out + used, high.bytes[c - 0x80], MostUtf8Bytes);
      used += high.length[c - 0x80];
    }
  }
  return used;
}

size_t TextSize(const uint8_t* text, int n, bool utf8) {
  if (!utf8) return size_t(n);
  const HighCodes& high = Utf8Of();
  size_t size = 0;
  for (int i = 0; i < n; ++i) size += text[i] < 0x80 ? 1 : high.length[text[i] - 0x80];
  return size;
}
}  // namespace

int WriteLines(DosHandle out, LineWalk& lines, const TextForm& form) {
  static uint8_t buffer[OutBufferSize];
  size_t used = 0;
  bool first = true;
  for (Plinedesc l = lines.Next(), next; l; l = next, first = false) {
    next = lines.Next();
    if (StillEmpty(l, next, form, first)) break;
    LineEnd e = EndOf(l, !next, form);
    size_t most = size_t(e.last) * (form.utf8 ? MostUtf8Bytes : 1) + e.endLength;
    if (used + most > OutBufferSize) {
      if (int code = DosWriteBlock(out, buffer, used)) return code;
      used = 0;
    }
    used += TextBytes(l->Txt + 1, e.last, form.utf8, buffer + used);
    std::memcpy(buffer + used, e.end, e.endLength);
    used += e.endLength;
  }
  return used ? DosWriteBlock(out, buffer, used) : 0;
}

int64_t LinesSize(LineWalk& lines, const TextForm& form) {
  int64_t size = 0;
  bool first = true;
  for (Plinedesc l = lines.Next(), next; l; l = next, first = false) {
    next = lines.Next();
    if (StillEmpty(l, next, form, first)) break;
    LineEnd e = EndOf(l, !next, form);
    size += int64_t(TextSize(l->Txt + 1, e.last, form.utf8) + e.endLength);
  }
  return size;
}
