// The type-ahead queue and its readers. Every key, typed or played from a macro, passes through
// Pokechr, which is therefore the one place that catches the abort key, taps a recording macro
// and notices overflow.
//
// The platform's key buffer (the BIOS buffer of the design) holds any number of keys, so a
// key stays there until the queue has room for all the codes it may give: typing, a paste of
// any size or keys held down never overflow the queue, and nothing typed is lost. Only played
// input (EditUserpush) can still find the queue full.
#include "commandloop/input.h"

#include "commandloop/dispatch.h"
#include "commandloop/mouse.h"
#include "commandloop/textentry.h"
#include "platform/platform.h"
#include "printing/printing.h"
#include "screen/asciichart.h"
#include "screen/popup.h"
#include "settings/macros.h"

uint8_t Circbuf[512];
int Circin = 0, Circout = 0;
int i_EditUsercommandInput = 0;
bool Abortcmd = false;
bool Aborting = false;
bool mouseenabled = false;
uint16_t keycount = 0;

namespace {
constexpr uint8_t AbortKey = 21;  // ^U: never enters the queue
constexpr uint8_t EnterKey = 13;
constexpr uint8_t EscKey = 27;
constexpr uint8_t NoOperation = 255;
constexpr int MaxCodesPerKey = 2;  // a prefix and its code
constexpr uint8_t AltAScan = 0x1E;

struct ScanRow {
  uint8_t scan;
  uint8_t prefix;  // 0xFF: no prefix
  uint8_t code;
};

// Extended keys and the WordStar sequences they stand for.
constexpr uint8_t NoPrefix = 0xFF;
constexpr uint8_t K = 11, N = 14, O = 15, P = 16, Q = 17;
constexpr ScanRow scanTable[] = {
    {0x4B, NoPrefix, 19},  // Left        ^S
    {0x4D, NoPrefix, 4},   // Right       ^D
    {0x48, NoPrefix, 5},   // Up          ^E
    {0x50, NoPrefix, 24},  // Down        ^X
    {0x49, NoPrefix, 18},  // PgUp        ^R
    {0x51, NoPrefix, 3},   // PgDn        ^C
    {0x52, NoPrefix, 22},  // Ins         ^V
    {0x53, NoPrefix, 127}, // Del
    {0x47, Q, 19},         // Home        ^Q ^S
    {0x4F, Q, 4},          // End         ^Q ^D
    {0x73, NoPrefix, 1},   // Ctrl-Left   ^A
    {0x74, NoPrefix, 6},   // Ctrl-Right  ^F
    {0x84, NoPrefix, 23},  // Ctrl-PgUp   ^W
    {0x76, NoPrefix, 26},  // Ctrl-PgDn   ^Z
    {0x77, N, 5},          // Ctrl-Home   ^N ^E
    {0x75, N, 6},          // Ctrl-End    ^N ^F
    {0x3B, N, 7},          // F1          ^N ^G
    {0x3C, K, 4},          // F2          ^K ^D
    {0x3D, K, 17},         // F3          ^K ^Q
    {0x3E, N, 4},          // F4          ^N ^D
    {0x3F, Q, 6},          // F5          ^Q ^F
    {0x40, Q, 1},          // F6          ^Q ^A
    {0x41, K, 2},          // F7          ^K ^B
    {0x42, K, 11},         // F8          ^K ^K
    {0x43, N, 16},         // F9          ^N ^P
    {0x44, N, 8},          // F10         ^N ^H
    {0x5F, N, 12},         // Ctrl-F2     ^N ^L
    {0x62, NoPrefix, 12},  // Ctrl-F5     ^L
    {0x64, K, 3},          // Ctrl-F7     ^K ^C
    {0x65, K, 22},         // Ctrl-F8     ^K ^V
    {0x66, N, 11},         // Ctrl-F9     ^N ^K
    {0x68, P, 1},          // Alt-F1      ^P ^A
    {0x69, P, 3},          // Alt-F2      ^P ^C
    {0x6A, P, 5},          // Alt-F3      ^P ^E
    {0x6B, P, 11},         // Alt-F4      ^P ^K
    {0x6C, P, 14},         // Alt-F5      ^P ^N
    {0x6D, P, 15},         // Alt-F6      ^P ^O
    {0x6E, P, 16},         // Alt-F7      ^P ^P
    {0x6F, P, 17},         // Alt-F8      ^P ^Q
    {0x70, N, 1},          // Alt-F9      ^N ^A
    {0x71, N, 2},          // Alt-F10     ^N ^B
    {0x78, N, '1'}, {0x79, N, '2'}, {0x7A, N, '3'}, {0x7B, N, '4'}, {0x7C, N, '5'},  // Alt-1..5
    {0x7D, N, '6'}, {0x7E, N, '7'}, {0x7F, N, '8'}, {0x80, N, '9'}, {0x81, N, '0'},  // Alt-6..0
    {0x1E, 0, 0x1E},       // Alt-A       0 prefix, then the scan code: the character table
    {0x30, P, 2},          // Alt-B       ^P ^B
    {0x2E, O, 3},          // Alt-C       ^O ^C
    {0x20, P, 4},          // Alt-D       ^P ^D
    {0x12, N, 3},          // Alt-E       ^N ^C
    {0x21, P, 6},          // Alt-F       ^P ^F
    {0x22, O, 7},          // Alt-G       ^O ^G
    {0x23, P, 8},          // Alt-H       ^P ^H
    {0x17, P, 9},          // Alt-I       ^P ^I
    {0x24, N, 10},         // Alt-J       ^N ^J
    {0x26, O, 12},         // Alt-L       ^O ^L
    {0x32, N, 9},          // Alt-M       ^N ^I
    {0x13, O, 18},         // Alt-R       ^O ^R
    {0x1F, K, 6},          // Alt-S       ^K ^F
    {0x14, P, 20},         // Alt-T       ^P ^T
    {0x16, P, 'U'},        // Alt-U       ^P 'U': ^U itself cannot pass the queue
    {0x2F, P, 22},         // Alt-V       ^P ^V
    {0x11, O, 8},          // Alt-W       ^O ^H
    {0x2D, K, 24},         // Alt-X       ^K ^X
    {0x2C, O, 26},         // Alt-Z       ^O ^Z
};

bool QueueEmpty() { return Circin == Circout; }
int QueueRoom() { return Deftypahd - 1 - QueuedCodes(); }
}  // namespace

int QueuedCodes() { return (Circin - Circout + Deftypahd) % Deftypahd; }

void ResetInput() {
  for (uint8_t& c : Circbuf) c = 0;
  Circin = Circout = 0;
  i_EditUsercommandInput = 0;
  Abortcmd = Aborting = false;
  mouseenabled = false;
  keycount = 0;
}

int TranslateScan(uint8_t scan, uint8_t out[2]) {
  for (const ScanRow& row : scanTable) {
    if (row.scan != scan) continue;
    if (row.prefix == NoPrefix) {
      out[0] = row.code;
      return 1;
    }
    out[0] = row.prefix;
    out[1] = row.code;
    return 2;
  }
  out[0] = NoOperation;
  return 1;
}

bool EditKeypressed() {
  // The poll is made either way: it is also where the platform notices signals and hang-ups.
  if (!BiosKeyWaiting()) {
    PrintNextChar();  // a poll that finds no key sends a byte of a background print job
  } else if (QueueRoom() >= MaxCodesPerKey) {
    BiosKey key = BiosReadKey();
    if (key.ch != 0) {
      Pokechr(key.ch);
    } else {
      uint8_t codes[2];
      int n = TranslateScan(key.scan, codes);
      for (int i = 0; i < n; ++i) Pokechr(codes[i]);
    }
  }
  return !QueueEmpty();
}

void Pokechr(uint8_t c) {
  if (c == AbortKey) {
    EditAbort();
    return;
  }
  if ((Circin + 1) % Deftypahd == Circout) {
    EditErrormsg(21);
    return;
  }
  MacroTap(c);
  Circbuf[Circin] = c;
  Circin = (Circin + 1) % Deftypahd;
}

void MacroTap(uint8_t c) {
  if (!recording) return;
  if (tempmac.code.size() < MaxRecordedCodes) {
    tempmac.code.push_back(char(c == EnterKey ? RecordedEnter : c));
  } else {
    // The recording ends here, asking for its number and name; the key itself still counts.
    EditErrormsg(239);
    recordmacro();
  }
}

uint8_t EditGetinput() {
  if (i_EditUsercommandInput > 0) --i_EditUsercommandInput;
  uint8_t c = Circbuf[Circout];
  Circout = (Circout + 1) % Deftypahd;
  return c;
}

// The codes go ahead of those already queued: they were typed (or played) after the key that
// plays the macro, so they come after what it plays, and a call inside a playing macro plays
// before the rest of its caller. The played codes are thus always the first ones of the
// queue, as many as i_EditUsercommandInput counts.
void EditUserpush(const std::string& s) {
  if (int(s.size()) > QueueRoom()) {
    EditErrormsg(21);
    return;
  }
  int pushed = 0;
  for (auto it = s.rbegin(); it != s.rend(); ++it) {
    uint8_t c = uint8_t(*it);
    if (c == AbortKey) continue;  // never a queued code
    Circout = (Circout - 1 + Deftypahd) % Deftypahd;
    Circbuf[Circout] = c == RecordedEnter ? EnterKey : c;
    ++pushed;
  }
  i_EditUsercommandInput += pushed;
}

// A running print job keeps the wait short, so that its bytes go on while the user thinks.
void EditWaitForKey() { BiosWaitForKey(PrintWaitMs()); }

// The keyboard is polled only when the queue is empty: a key typed ahead stays at the keyboard
// until it is wanted, so a question that reads the keyboard itself (Boolprompt, messages) gets
// the answer typed ahead for it instead of the answer going into the text afterwards.
// A left-button release answers as Enter while mouseenabled, taking nothing from the queue.
// The wheel means nothing here: its notches are let go as they come.
uint8_t ReadChar() {
  // ^U typed while this read waits shows "Command aborted" from inside the poll; the prompt or
  // box waiting here then gets Esc, so that what the message says is what happens.
  const bool abortedBefore = Abortcmd;
  for (;;) {
    if (mouseenabled) {
      int x, y;
      mouserelease(0, keycount, x, y);
      if (keycount > 0) {
        MacroTap(EnterKey);  // a macro played back answers with the key the click stood for
        return EnterKey;
      }
    }
    discardmouseinput();
    if (!QueueEmpty() || EditKeypressed()) break;
    if (Abortcmd && !abortedBefore) return EscKey;
    EditWaitForKey();
  }
  return EditGetinput();
}

uint8_t EditCtrlChar() {
  for (;;) {
    if (Abortcmd) return NoOperation;
    discardmouseinput();
    if (!QueueEmpty() || EditKeypressed()) break;
    EditWaitForKey();
  }
  uint8_t c = EditGetinput();
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return c & 0x1F;
  return c;
}

uint8_t SecondChar(const std::string&) { return EditCtrlChar(); }

void EditClearTypeahead() {
  Circin = Circout;
  i_EditUsercommandInput = 0;
}

void UserCommand(uint8_t& c) {
  if (c != 0) return;
  // The 0 prefix always arrives with its code; a queue emptied in between leaves nothing to do.
  c = QueueEmpty() ? NoOperation : EditGetinput();
  // Alt-A (scan code 30): the character table, and the key is used up.
  if (c == AltAScan) {
    ShowAsciiTable();
    c = NoOperation;
  }
}

void EditClsinp() {
  Abortcmd = false;
  bool fromKeyboard = i_EditUsercommandInput == 0;
  uint8_t c = EditGetinput();
  if (fromKeyboard) UserCommand(c);
  if (c == 0) c = QueueEmpty() ? NoOperation : EditGetinput();
  if (c == NoOperation) return;
  if (c >= 32 && c != 127) EditPrctxt(c);
  else EditPrccmd(c);
}
