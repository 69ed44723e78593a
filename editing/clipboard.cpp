// The block to the system clipboard.
#include "editing/clipboard.h"

#include <algorithm>

#include "editing/blocks.h"
#include "platform/cp437.h"
#include "platform/platform.h"
#include "screen/popup.h"
#include "textstore/textstore.h"

namespace {
constexpr int NoBlockMsg = 26;
constexpr int TooLargeMsg = 244;

void AppendCharacter(std::string& out, uint8_t c) {
  if (c == '\t' || c == '\f' || (c >= 32 && c < 127)) {
    out += char(c);
  } else if (c >= 128) {
    // Four bytes hold the longest UTF-8 sequence; code 0x82, for example, becomes the two bytes C3
    // A9.
    char buf[4];
    out.append(buf, size_t(EncodeUtf8(Cp437ToUnicode[c], buf)));
  }
}

// Columns from..to of the line, no further than its text goes.
void AppendColumns(std::string& out, Plinedesc line, int from, int to) {
  int last = LastCol(line);
  // Column 0 holds the line-end mark, not text, so from is raised to at least 1.
  for (int k = std::max(from, 1); k <= std::min(to, last); ++k) AppendCharacter(out, line->Txt[k]);
}
}  // namespace

std::string BlockClipboardText() {
  std::string out;
  if (!EditBlockDefined()) return out;
  for (Plinedesc p = beginlineno; p; p = p->Fwdlink) {
    int from = p == beginlineno ? p->begincol : 1;
    int to = p == endlineno ? p->endcol : p->BuffLen;
    AppendColumns(out, p, from, to);
    // Leaving before the line feed keeps the last line without one. A text over the limit is
    // returned incomplete but still longer than ClipboardMaxBytes, which is how EditBlockClipboard
    // recognises it.
    if (p == endlineno || out.size() > ClipboardMaxBytes) break;
    out += '\n';
  }
  return out;
}

void EditBlockClipboard() {
  if (!EditBlockDefined()) {
    EditErrormsg(NoBlockMsg);
    return;
  }
  std::string text = BlockClipboardText();
  if (text.size() > ClipboardMaxBytes) {
    EditErrormsg(TooLargeMsg);
    return;
  }
  ConsoleCopyToClipboard(text);
}
