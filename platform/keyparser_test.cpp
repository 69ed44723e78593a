// The key parser, driven from byte strings with a fake clock.
#include "platform/keyparser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless.h"

namespace {

// A key written the way the table reads best: a KeyByName name ("Ctrl-Up", "a", "^K"),
// "none" for a combination the PC cannot express, "refused", or "#cc:ss" in hex.
std::string Show(KeyParse kind, BiosKey k) {
  // The kind has to be tested before the key is printed: a refused character arrives with the pair
  // {0, 0}, which would otherwise show as "#00:00" and look like a key.
  if (kind == KeyParse::Refused) return "refused";
  char buf[16];
  std::snprintf(buf, sizeof buf, "#%02X:%02X", k.ch, k.scan);
  return buf;
}

// Brings an expected name to the same spelling that Show gives a parsed key, so the two lists can
// be compared as strings. "none" becomes the pair of NoMeaning, {0, 0xFF}.
std::string Expect(const std::string& name) {
  if (name == "refused") return name;
  if (name == "none") return "#00:FF";
  if (name[0] == '#') return name;
  BiosKey k;
  // A misspelt name yields text that Show cannot produce, so the comparison fails and prints the
  // name instead of passing by accident.
  if (!KeyByName(name, k)) return "unknown key name " + name;
  return Show(KeyParse::Key, k);
}

// Takes results until the parser answers Nothing or NeedMore. The time matters: KeyParserNext
// itself finishes a pending sequence whose deadline is at or before now, so draining at 0 leaves a
// fresh ESC waiting while draining at 1000 turns it into a key.
void Drain(KeyParser& kp, int64_t now, std::vector<std::string>& got) {
  BiosKey k;
  for (;;) {
    KeyParse r = KeyParserNext(kp, now, k);
    if (r == KeyParse::Key || r == KeyParse::Refused) got.push_back(Show(r, k));
    else break;
  }
}

// Feeds the bytes in one read, or one byte per read, all within the ESC timeout; then lets
// the timeout pass.
std::vector<std::string> Parse(const std::string& bytes, bool bytewise, bool utf8 = true) {
  KeyParser kp;
  KeyParserInit(kp, utf8, 50);
  std::vector<std::string> got;
  const uint8_t* p = reinterpret_cast<const uint8_t*>(bytes.data());
  if (bytewise) {
    for (size_t i = 0; i < bytes.size(); ++i) {
      // Every byte arrives at time 0, so no deadline passes and no pause resets the parser between
      // the bytes of one sequence.
      KeyParserFeed(kp, p + i, 1, 0);
      // Draining after each byte also checks that asking in the middle of a sequence neither
      // produces a key too early nor disturbs the pending bytes.
      Drain(kp, 0, got);
    }
  } else {
    KeyParserFeed(kp, p, bytes.size(), 0);
    Drain(kp, 0, got);
  }
  // An ESC fed at 0 has its deadline at 50, so by 1000 whatever was still ambiguous is settled: a
  // lone ESC becomes Escape and a cut-off sequence is dropped.
  Drain(kp, 1000, got);
  BiosKey k;
  // Unconsumed bytes, such as the first half of a UTF-8 character, would give NeedMore here.
  EXPECT_EQ(KeyParserNext(kp, 1000, k), KeyParse::Nothing) << "bytes left over";
  return got;
}

// The bytes are a std::string so that a case can hold a NUL; such a case must pass the length
// itself, as in std::string("\0", 1), because a bare literal would end at the NUL.
struct Case {
  std::string bytes;
  std::vector<std::string> keys;
};

// Runs each case twice, as one read and byte by byte, and wants the same keys from both: how the
// input is split into reads must not change the result. Each run starts with a new parser, so
// cases cannot affect one another.
void RunTable(const std::vector<Case>& cases, bool utf8 = true) {
  for (const Case& c : cases) {
    std::vector<std::string> want;
    for (const std::string& k : c.keys) want.push_back(Expect(k));
    std::string shown;
    // The loop variable is unsigned so that a byte such as 0xC3 is shown as \xc3; a negative char
    // would be widened and print as ffffffc3.
    for (unsigned char ch : c.bytes) {
      char b[8];
      std::snprintf(b, sizeof b, ch >= 0x20 && ch < 0x7F ? "%c" : "\\x%02x", ch);
      shown += b;
    }
    EXPECT_EQ(Parse(c.bytes, false, utf8), want) << "one read: " << shown;
    EXPECT_EQ(Parse(c.bytes, true, utf8), want) << "byte by byte: " << shown;
  }
}

TEST(KeyParser, PlainBytesAndControlKeys) {
  // Control bytes 1 to 26 take the scan code of their letter: 0x0B is the 11th letter, K, with
  // scan 0x25. Bytes 8, 9, 10 and 13 are exceptions that carry the scan code of Backspace, Tab or
  // Enter, and 0, 28 and 29 belong to no letter, so their pairs are written in hex.
  RunTable({
      {"a", {"a"}},
      {"Z", {"Z"}},
      {"7", {"7"}},
      {" ", {"#20:39"}},
      {"\r", {"Enter"}},
      {"\n", {"Ctrl-Enter"}},
      {"\t", {"Tab"}},
      {"\x7f", {"Backspace"}},
      {"\x08", {"Backspace"}},
      {"\x01\x0b\x11\x1a", {"^A", "^K", "^Q", "^Z"}},
      {"\x13\x03\x15", {"^S", "^C", "^U"}},
      {std::string("\0", 1), {"#00:03"}},
      {"\x1c\x1d", {"#1C:2B", "#1D:1B"}},
  });
}

TEST(KeyParser, XtermCursorAndFunctionKeys) {
  // The modifier parameter is 1 plus a bit mask. 5 gives mask 4, Ctrl; 6 gives 5, Ctrl and Shift,
  // where Pick tests Ctrl first; 9 gives 8, meta, which counts as Alt. 7 gives 6, Alt with Ctrl,
  // and 17 gives 16, a modifier no PC key has, so both end as NoMeaning.
  RunTable({
      {"\x1b[A\x1b[B\x1b[C\x1b[D", {"Up", "Down", "Right", "Left"}},
      {"\x1b[H\x1b[F", {"Home", "End"}},
      {"\x1bOA\x1bOD\x1bOH\x1bOF", {"Up", "Left", "Home", "End"}},
      {"\x1b[1;5A\x1b[1;5B\x1b[1;5C\x1b[1;5D", {"Ctrl-Up", "Ctrl-Down", "Ctrl-Right", "Ctrl-Left"}},
      {"\x1b[1;3A\x1b[1;3D\x1b[1;3H\x1b[1;3F", {"Alt-Up", "Alt-Left", "Alt-Home", "Alt-End"}},
      {"\x1b[1;5H\x1b[1;5F", {"Ctrl-Home", "Ctrl-End"}},
      {"\x1b[1;2A\x1b[1;2H", {"Up", "Home"}},      // Shift gives the plain key
      {"\x1b[1;6C", {"Ctrl-Right"}},              // Ctrl-Shift: the BIOS reports Ctrl
      {"\x1b[1;9A", {"Alt-Up"}},                  // meta
      {"\x1b[1;7A\x1b[1;17A", {"none", "none"}},  // Ctrl-Alt, Super: no PC key
      {"\x1bOP\x1bOQ\x1bOR\x1bOS", {"F1", "F2", "F3", "F4"}},
      {"\x1b[1;2P\x1b[1;5Q\x1b[1;3S", {"Shift-F1", "Ctrl-F2", "Alt-F4"}},
      {"\x1bO2R\x1bO1;5S", {"Shift-F3", "Ctrl-F4"}},
      {"\x1b[Z", {"Shift-Tab"}},
      {"\x1bOM", {"Enter"}},
      {"\x1b[E", {"none"}},
  });
}

TEST(KeyParser, Vt220AndRxvtAndConsoleForms) {
  // The same key has several spellings here, and all must give one BIOS pair. In the rxvt rows the
  // last byte carries the modifier: ^ for Ctrl, $ for Shift, @ for both, which counts as Ctrl. The
  // Linux console form needs care because its second [ is itself in the range of final bytes:
  // ending the sequence there would type the letter after it.
  RunTable({
      {"\x1b[1~\x1b[2~\x1b[3~\x1b[4~\x1b[5~\x1b[6~", {"Home", "Ins", "Del", "End", "PgUp", "PgDn"}},
      {"\x1b[7~\x1b[8~", {"Home", "End"}},
      {"\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~", {"F1", "F2", "F3", "F4", "F5"}},
      {"\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~", {"F6", "F7", "F8", "F9", "F10"}},
      {"\x1b[23~\x1b[24~", {"F11", "F12"}},
      {"\x1b[3;5~\x1b[2;5~\x1b[2;3~\x1b[3;3~", {"Ctrl-Del", "Ctrl-Ins", "Alt-Ins", "Alt-Del"}},
      {"\x1b[5;5~\x1b[6;5~\x1b[5;3~\x1b[6;3~", {"Ctrl-PgUp", "Ctrl-PgDn", "Alt-PgUp", "Alt-PgDn"}},
      {"\x1b[15;2~\x1b[21;5~\x1b[17;3~\x1b[24;2~", {"Shift-F5", "Ctrl-F10", "Alt-F6", "Shift-F12"}},
      // rxvt
      {"\x1b[a\x1b[b\x1b[c\x1b[d", {"Up", "Down", "Right", "Left"}},
      {"\x1bOa\x1bOb\x1bOc\x1bOd", {"Ctrl-Up", "Ctrl-Down", "Ctrl-Right", "Ctrl-Left"}},
      {"\x1b[5^\x1b[6^\x1b[7^\x1b[8^", {"Ctrl-PgUp", "Ctrl-PgDn", "Ctrl-Home", "Ctrl-End"}},
      {"\x1b[3$\x1b[2$\x1b[7$", {"Del", "Ins", "Home"}},
      {"\x1b[11^\x1b[23$\x1b[3@", {"Ctrl-F1", "Shift-F11", "Ctrl-Del"}},
      {"\x1b[25~\x1b[26~\x1b[28~\x1b[34~", {"Shift-F3", "Shift-F4", "Shift-F5", "Shift-F10"}},
      // the Linux console
      {"\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E", {"F1", "F2", "F3", "F4", "F5"}},
      // PuTTY in its VT100+ mode
      {"\x1bOT\x1bOY\x1bOZ\x1bO[", {"F5", "F10", "F11", "F12"}},
  });
}

TEST(KeyParser, UnambiguousKeyProtocols) {
  // The two protocols order their numbers differently: xterm sends 27;modifier;code~ and kitty
  // sends code;modifier u. Ctrl with code 97 or 65 gives ^A either way, since both have 1 in their
  // low five bits. Ctrl-1 is "none" because CtrlOf has no entry for that digit. Cases with an
  // empty list must yield nothing at all, not even a meaningless key.
  RunTable({
      // xterm modifyOtherKeys
      {"\x1b[27;5;13~", {"Ctrl-Enter"}},
      {"\x1b[27;2;13~\x1b[27;3;13~", {"Enter", "Alt-Enter"}},
      {"\x1b[27;5;9~\x1b[27;2;9~", {"Ctrl-Tab", "Shift-Tab"}},
      {"\x1b[27;5;97~\x1b[27;6;65~", {"^A", "^A"}},
      {"\x1b[27;5;49~", {"none"}},
      {"\x1b[27;5~", {}},
      // kitty
      {"\x1b[27u\x1b[27;3u", {"Esc", "Alt-Esc"}},
      {"\x1b[13u\x1b[13;5u", {"Enter", "Ctrl-Enter"}},
      {"\x1b[97;5u\x1b[107;5u", {"^A", "^K"}},
      {"\x1b[97;3u\x1b[120;3u\x1b[49;3u\x1b[48;3u", {"Alt-A", "Alt-X", "Alt-1", "Alt-0"}},
      {"\x1b[127;5u\x1b[127;3u\x1b[9;2u", {"Ctrl-Backspace", "Alt-Backspace", "Shift-Tab"}},
      {"\x1b[97;2u", {"A"}},
      {"\x1b[57414u\x1b[57399u\x1b[57417u", {"Enter", "0", "Left"}},
      {"\x1b[57441u\x1b[57358u", {}},   // a modifier or lock key alone
      {"\x1b[97;5:3u", {}},             // a key release
      {"\x1b[233u\x1b[26085u", {"#82:00", "refused"}},
  });
}

TEST(KeyParser, LockFlagsFollowKittyModifiers) {
  KeyParser kp;
  KeyParserInit(kp, true, 50);
  BiosKey k;
  EXPECT_EQ(KeyParserLockFlags(kp), 0);
  std::string s = "\x1b[97;69u";  // Ctrl + Shift + Caps Lock
  // 69 is 1 + 4 + 64: the 4 makes the key ^A, while the 64 only sets the Caps Lock flag and does
  // not alter the key.
  KeyParserFeed(kp, reinterpret_cast<const uint8_t*>(s.data()), s.size(), 0);
  ASSERT_EQ(KeyParserNext(kp, 0, k), KeyParse::Key);
  EXPECT_EQ(k.ch, 1);
  EXPECT_EQ(KeyParserLockFlags(kp), KbdFlagCapsLock);
  s = "\x1b[1;129A";  // Num Lock
  // 129 is 1 + 128, so no modifier applies and the key stays a plain Up.
  KeyParserFeed(kp, reinterpret_cast<const uint8_t*>(s.data()), s.size(), 0);
  ASSERT_EQ(KeyParserNext(kp, 0, k), KeyParse::Key);
  EXPECT_EQ(k.scan, 0x48);
  // Each decoded modifier parameter replaces the flags as a whole, so Caps Lock from the earlier
  // key must be gone, not joined by Num Lock.
  EXPECT_EQ(KeyParserLockFlags(kp), KbdFlagNumLock);
}

TEST(KeyParser, AltKeysAsEscapePrefix) {
  // Some literals are split, as in "\x1b" "a", because a hex escape takes every hex digit that
  // follows: "\x1ba" would be a single escape. Alt with minus is scan 0x0C + 0x76 = 0x82, and
  // equals gives 0x83. ESC [ could begin a sequence, so it becomes Alt-[ only once the deadline
  // has passed.
  RunTable({
      {"\x1bx\x1bX\x1b" "a", {"Alt-X", "Alt-X", "Alt-A"}},
      {"\x1b" "5\x1b" "0\x1b" "9", {"Alt-5", "Alt-0", "Alt-9"}},
      {"\x1b-\x1b=\x1b[", {"#00:82", "#00:83", "#00:1A"}},  // the last one after the timeout
      {"\x1b\x7f\x1b\r\x1b\t", {"Alt-Backspace", "Alt-Enter", "Alt-Tab"}},
      {"\x1b\x01", {"none"}},
      {"\x1b", {"Esc"}},
      {"\x1b\x1b", {"Esc", "Esc"}},
      {"\x1b\x1b[A", {"Esc", "Up"}},
      {"\x1b\xc3\xa9", {"none"}},
  });
}

TEST(KeyParser, EighthBitMeansAltWithoutUtf8) {
  // Clearing the top bit gives the key that Alt goes with: 0xF8 becomes 0x78, x. The bytes of a
  // UTF-8 é are therefore two keys here: 0xC3 is C, and 0xA9 is a right parenthesis, which shares
  // its key with 0 and so shows as Alt-0.
  RunTable({
      {"\xf8\xe1\xb5", {"Alt-X", "Alt-A", "Alt-5"}},
      {"\x9b\xff", {"Alt-Esc", "Alt-Backspace"}},
      {"\xc3\xa9", {"Alt-C", "Alt-0"}},
      {"q", {"q"}},
  }, false);
}

TEST(KeyParser, Utf8BecomesCodePage437) {
  // Characters outside ASCII have no US key, so their scan code is 0. A valid character that
  // cannot be typed is reported as refused, whereas bytes that are not valid UTF-8 vanish without
  // a report and leave the letters around them intact.
  RunTable({
      {"\xc3\xa9\xc3\xa4\xc3\x87", {"#82:00", "#84:00", "#80:00"}},  // é ä Ç
      {"\xe2\x95\x94\xe2\x96\x91", {"#C9:00", "#B0:00"}},             // box corner, shade
      {"\xce\xb1\xc3\x9f", {"#E0:00", "#E1:00"}},                     // alpha, sharp s
      {"\xe6\x97\xa5x", {"refused", "x"}},                            // not in the set
      {"\xe2\x98\xba\xe2\x8c\x82", {"refused", "refused"}},          // glyphs of codes 1, 127
      {"\xc2\xa0", {"refused"}},                                       // no-break space: code 255
      {"\xf0\x9f\x98\x80", {"refused"}},
      {"\xc3" "a\x80" "b", {"a", "b"}},                                // broken UTF-8
      {"\xe0\x80\xaf" "c\xed\xa0\x80" "d", {"c", "d"}},              // overlong, surrogate
  });
}

TEST(KeyParser, UnknownSequencesAreDroppedWhole) {
  // The x after a sequence is a sentinel: it shows that dropping stopped exactly at the end of the
  // sequence. Mouse reports are queued apart from the keys, so Drain does not see them.
  RunTable({
      {"\x1b[<0;10;5Mx\x1b[<0;10;5mx", {"x", "x"}},  // SGR mouse
      {"\x1b[M !!x", {"x"}},                         // old-style mouse
      {"\x1b[Ix\x1b[Ox", {"x", "x"}},                // focus
      {"\x1b[?1;2cx\x1b[>0;10;1cx", {"x", "x"}},     // device attributes
      {"\x1b[?1u\x1b[12;40Rx", {"x"}},               // kitty flags, cursor report
      {"\x1b[99~\x1b[1;5Xx\x1bO~x", {"x", "x"}},     // unknown keys
      {"\x1b[1 qx", {"x"}},                          // intermediates
      {"\x1b[[Zx", {"x"}},
  });
}

TEST(KeyParser, MalformedSequencesLoseNoLaterByte) {
  // A byte that cannot continue a sequence ends it and is then parsed for itself, so ^A or a new
  // ESC is not lost. The runs of 300 exceed MaxSequence, 128, and are skipped: "~" is a final byte
  // and goes with them, but a CR is not, so it falls through and becomes Enter.
  RunTable({
      {"\x1b[1;5\x01x", {"^A", "x"}},
      {"\x1b[12\x1b[A", {"Up"}},
      {"\x1bO\x01y", {"^A", "y"}},
      {"\x1b[[\x02z", {"^B", "z"}},
      {"\x1b[3\xc3\xa9", {"#82:00"}},
      {"\x1b[" + std::string(300, '1') + "~x", {"x"}},
      {"\x1b[" + std::string(300, ';') + "\rx", {"Enter", "x"}},
  });
}

TEST(KeyParser, BracketedPasteIsText) {
  // In "\r\r\n\n" the first LF belongs to the CR before it and the second stands alone, which
  // makes three line ends. An ESC that does not begin the end mark is dropped by itself and the
  // rest is text: "[20x" matches the mark as far as "[20", then x settles it. Only the first
  // unmappable character of a paste is reported, so a long paste does not beep for each one.
  RunTable({
      {"\x1b[200~ab\r\ncd\rx\ny\x1b[201~", {"a", "b", "Enter", "c", "d", "Enter", "x", "Enter", "y"}},
      {"\x1b[200~\r\r\n\n\x1b[201~", {"Enter", "Enter", "Enter"}},
      {"\x1b[200~\x1b[A\x01\tq\x7f\x1b[201~\x01", {"#5B:1A", "A", "Tab", "q", "^A"}},
      {"\x1b[200~\xc3\xa9\xe6\x97\xa5x\xe6\x9c\xac\x1b[201~", {"#82:00", "refused", "x"}},
      {"\x1b[200~\x1b[20x\x1b[201~", {"#5B:1A", "2", "0", "x"}},
      {"\x1b[200~\x1b\x1b[201~\x1b", {"Esc"}},
      {"\x1b[201~z", {"z"}},
  });
}

TEST(KeyParser, TerminalStringsAreDroppedWhole) {
  // While inString is set, a CR or a UTF-8 character in the string types nothing. An ESC followed
  // by a backslash is consumed with it, but before anything else it is left in place to start its
  // own sequence, hence the Up. In the last case the ESC waits for its deadline and then ends the
  // string without becoming Escape.
  RunTable({
      {"a\x1b]0;title\x07" "b", {"a", "b"}},                 // OSC ended by BEL
      {"a\x1b]52;c;aGVsbG8=\x1b\\b", {"a", "b"}},          // ... and by ST
      {"\x1b" "P1$r0;1m\x1b\\x", {"x"}},                    // DCS
      {"\x1b_Gi=31;OK\x1b\\x", {"x"}},                      // APC
      {"\x1b^private\x1b\\x", {"x"}},                       // PM
      {"\x1b]2;\xc3\xa9t\r\x07x", {"x"}},                    // whatever it holds
      {"\x1b]0;t\x18x\x1b]0;t\x1ay", {"x", "y"}},            // CAN, SUB cancel it
      {"\x1b]0;t\x1b[Ax", {"Up", "x"}},                     // an ESC begins what follows
      {"\x1b]0;t\x1b", {}},                                  // cut off at its end
  });
}

TEST(KeyParser, AStringCutOffByAPauseLeavesLaterTypingAlone) {
  KeyParser kp;
  KeyParserInit(kp, true, 50);
  BiosKey k;
  std::string cut = "\x1b]11;rgb:0000/00";
  KeyParserFeed(kp, reinterpret_cast<const uint8_t*>(cut.data()), cut.size(), 0);
  // Only 10 ms after the last bytes, less than the timeout of 50, so this still belongs to the
  // string.
  KeyParserFeed(kp, reinterpret_cast<const uint8_t*>("00"), 2, 10);  // the rest, at once
  // The gap of 190 ms since the last feed clears inString before these bytes are parsed. The
  // string left nothing pending, so this gap is the only thing that ends it.
  KeyParserFeed(kp, reinterpret_cast<const uint8_t*>("xy"), 2, 200);  // typed
  ASSERT_EQ(KeyParserNext(kp, 200, k), KeyParse::Key);
  EXPECT_EQ(k.ch, 'x');
  ASSERT_EQ(KeyParserNext(kp, 200, k), KeyParse::Key);
  EXPECT_EQ(k.ch, 'y');
}

TEST(KeyParser, APasteWithoutItsEndMarkEndsAfterTwoQuietSeconds) {
  KeyParser kp;
  KeyParserInit(kp, true, 50);
  BiosKey k;
  auto feed = [&](const std::string& b, int64_t t) {
    KeyParserFeed(kp, reinterpret_cast<const uint8_t*>(b.data()), b.size(), t);
  };
  // Returns an int so that -1, for any answer other than a key, stays distinct from every
  // character code, including 0.
  auto next = [&](int64_t t) { return KeyParserNext(kp, t, k) == KeyParse::Key ? int(k.ch) : -1; };
  feed("\x1b[200~a", 0);
  EXPECT_EQ(next(0), 'a');
  // The first quiet report only records the time; a later one has to find that the quiet lasted.
  KeyParserQuiet(kp, 10);
  EXPECT_EQ(KeyParserDeadline(kp), 10 + PasteQuietMs);
  // Bytes found waiting by a reader that was busy: the terminal was not seen quiet for long.
  feed("\x01", 5000);
  EXPECT_EQ(next(5000), -1) << "still pasted: a control key is not typed";
  // Feeding bytes cleared the quiet state, so the paste has no deadline until the terminal is seen
  // quiet again.
  EXPECT_EQ(KeyParserDeadline(kp), -1);
  KeyParserQuiet(kp, 5100);
  // 7000 - 5100 is 1900 ms, short of PasteQuietMs, and the byte at 7050 makes the count start
  // over.
  KeyParserQuiet(kp, 7000);
  feed("\x01", 7050);
  EXPECT_EQ(next(7050), -1) << "quiet for 1.9 s only";
  KeyParserQuiet(kp, 7100);
  // Exactly PasteQuietMs after the first report is enough, as the limit is inclusive.
  KeyParserQuiet(kp, 7100 + PasteQuietMs);
  EXPECT_EQ(KeyParserDeadline(kp), -1);
  feed("\x01", 9200);
  EXPECT_EQ(next(9200), 1) << "the paste has ended: ^A is a key again";
}

TEST(KeyParser, EscapeWaitsForItsTimeout) {
  KeyParser kp;
  KeyParserInit(kp, true, 50);
  BiosKey k;
  const uint8_t esc = 0x1B;
  EXPECT_EQ(KeyParserNext(kp, 0, k), KeyParse::Nothing);
  EXPECT_EQ(KeyParserDeadline(kp), -1);
  KeyParserFeed(kp, &esc, 1, 100);
  EXPECT_EQ(KeyParserDeadline(kp), 150);
  EXPECT_EQ(KeyParserNext(kp, 100, k), KeyParse::NeedMore);
  // One millisecond before the deadline. A query that resolves nothing changes nothing in the
  // parser, which is why the test can go on with earlier times.
  EXPECT_EQ(KeyParserNext(kp, 149, k), KeyParse::NeedMore);
  // More bytes of the sequence do not move the deadline of its first byte.
  KeyParserFeed(kp, reinterpret_cast<const uint8_t*>("["), 1, 120);
  EXPECT_EQ(KeyParserDeadline(kp), 150);
  KeyParserFeed(kp, reinterpret_cast<const uint8_t*>("B"), 1, 140);
  ASSERT_EQ(KeyParserNext(kp, 140, k), KeyParse::Key);
  EXPECT_EQ(k.scan, 0x50);
  EXPECT_EQ(KeyParserDeadline(kp), -1);

  KeyParserFeed(kp, &esc, 1, 200);
  // The deadline 200 + 50 is itself late enough: the comparison is nowMs >= deadline.
  ASSERT_EQ(KeyParserNext(kp, 250, k), KeyParse::Key);
  EXPECT_EQ(k.ch, 27);
  EXPECT_EQ(k.scan, 1);
  EXPECT_EQ(KeyParserNext(kp, 250, k), KeyParse::Nothing);
}

TEST(KeyParser, BytesAfterTheTimeoutStartAfresh) {
  KeyParser kp;
  KeyParserInit(kp, true, 50);
  BiosKey k;
  const uint8_t esc = 0x1B;
  // ESC then 'x' within the timeout is Alt-X; after it, Escape and then x.
  KeyParserFeed(kp, &esc, 1, 0);
  KeyParserFeed(kp, reinterpret_cast<const uint8_t*>("x"), 1, 40);
  ASSERT_EQ(KeyParserNext(kp, 40, k), KeyParse::Key);
  EXPECT_EQ(k.scan, 0x2D);
  EXPECT_EQ(k.ch, 0);
  KeyParserFeed(kp, &esc, 1, 100);
  // The ESC expired at 150, and KeyParserFeed settles it before appending the x; otherwise the two
  // bytes would be parsed together as Alt-X.
  KeyParserFeed(kp, reinterpret_cast<const uint8_t*>("x"), 1, 160);
  ASSERT_EQ(KeyParserNext(kp, 160, k), KeyParse::Key);
  EXPECT_EQ(k.ch, 27);
  ASSERT_EQ(KeyParserNext(kp, 160, k), KeyParse::Key);
  EXPECT_EQ(k.ch, 'x');
  // A sequence cut off by the timeout is dropped, not typed.
  std::string part = "\x1b[1;5";
  KeyParserFeed(kp, reinterpret_cast<const uint8_t*>(part.data()), part.size(), 200);
  // Joined to the pending bytes, this A would have made Ctrl-Up. The deadline of 250 has passed,
  // so the partial sequence is discarded first.
  KeyParserFeed(kp, reinterpret_cast<const uint8_t*>("A"), 1, 300);
  ASSERT_EQ(KeyParserNext(kp, 300, k), KeyParse::Key);
  EXPECT_EQ(k.ch, 'A');
  EXPECT_EQ(KeyParserNext(kp, 300, k), KeyParse::Nothing);
}

TEST(KeyParser, AnOverlongSequenceDoesNotSwallowLaterTyping) {
  KeyParser kp;
  KeyParserInit(kp, true, 50);
  BiosKey k;
  std::string junk = "\x1b[" + std::string(200, '5');
  // 202 bytes are more than MaxSequence, so the parser goes into skipping mode and looks for the
  // final byte.
  KeyParserFeed(kp, reinterpret_cast<const uint8_t*>(junk.data()), junk.size(), 0);
  KeyParserFeed(kp, reinterpret_cast<const uint8_t*>("55~"), 3, 10);  // its end
  // The "~" ended the skipping, so these digits are typing even though no pause came before them.
  KeyParserFeed(kp, reinterpret_cast<const uint8_t*>("55"), 2, 20);
  EXPECT_EQ(KeyParserNext(kp, 20, k), KeyParse::Key);
  EXPECT_EQ(k.ch, '5');
  KeyParserFeed(kp, reinterpret_cast<const uint8_t*>(junk.data()), junk.size(), 100);
  // No final byte ever came for the second run; the 900 ms pause alone ends the skipping.
  KeyParserFeed(kp, reinterpret_cast<const uint8_t*>("7x"), 2, 1000);  // typed much later
  ASSERT_EQ(KeyParserNext(kp, 1000, k), KeyParse::Key);
  // This is the second 5 of the pair fed at 20, still queued because only one was taken then.
  EXPECT_EQ(k.ch, '5');
  ASSERT_EQ(KeyParserNext(kp, 1000, k), KeyParse::Key);
  EXPECT_EQ(k.ch, '7');
  ASSERT_EQ(KeyParserNext(kp, 1000, k), KeyParse::Key);
  EXPECT_EQ(k.ch, 'x');
}

TEST(KeyParser, PartialUtf8HasNoDeadline) {
  KeyParser kp;
  KeyParserInit(kp, true, 50);
  BiosKey k;
  KeyParserFeed(kp, reinterpret_cast<const uint8_t*>("\xc3"), 1, 0);
  // Only a pending ESC has a timeout, since it can stand for a key by itself. Half a character
  // cannot, so it waits for its remaining bytes however long they take.
  EXPECT_EQ(KeyParserDeadline(kp), -1);
  EXPECT_EQ(KeyParserNext(kp, 5000, k), KeyParse::NeedMore);
  KeyParserFeed(kp, reinterpret_cast<const uint8_t*>("\xa9"), 1, 6000);
  ASSERT_EQ(KeyParserNext(kp, 6000, k), KeyParse::Key);
  EXPECT_EQ(k.ch, 0x82);
}

// Every named key of the headless table, sent as xterm sends it, gives the same pair.
TEST(KeyParser, AgreesWithKeyByName) {
  struct Seq {
    const char* name;
    std::string plain;  // without modifiers
    std::string withMod;  // printf format taking the modifier number
  };
  // Each withMod must contain exactly one %d, because it is used as a printf format below. Enter,
  // Tab, Esc and Backspace use the xterm or kitty forms there, as their plain bytes have no room
  // for a modifier.
  const Seq seqs[] = {
      {"Up", "\x1b[A", "\x1b[1;%dA"},       {"Down", "\x1b[B", "\x1b[1;%dB"},
      {"Right", "\x1b[C", "\x1b[1;%dC"},    {"Left", "\x1b[D", "\x1b[1;%dD"},
      {"Home", "\x1b[H", "\x1b[1;%dH"},     {"End", "\x1b[F", "\x1b[1;%dF"},
      {"Ins", "\x1b[2~", "\x1b[2;%d~"},     {"Del", "\x1b[3~", "\x1b[3;%d~"},
      {"PgUp", "\x1b[5~", "\x1b[5;%d~"},    {"PgDn", "\x1b[6~", "\x1b[6;%d~"},
      {"F1", "\x1bOP", "\x1b[1;%dP"},       {"F2", "\x1bOQ", "\x1b[1;%dQ"},
      {"F3", "\x1bOR", "\x1b[1;%dR"},       {"F4", "\x1bOS", "\x1b[1;%dS"},
      {"F5", "\x1b[15~", "\x1b[15;%d~"},    {"F6", "\x1b[17~", "\x1b[17;%d~"},
      {"F7", "\x1b[18~", "\x1b[18;%d~"},    {"F8", "\x1b[19~", "\x1b[19;%d~"},
      {"F9", "\x1b[20~", "\x1b[20;%d~"},    {"F10", "\x1b[21~", "\x1b[21;%d~"},
      {"F11", "\x1b[23~", "\x1b[23;%d~"},   {"F12", "\x1b[24~", "\x1b[24;%d~"},
      {"Enter", "\r", "\x1b[27;%d;13~"},    {"Tab", "\t", "\x1b[27;%d;9~"},
      {"Esc", "\x1b", "\x1b[27;%du"},       {"Backspace", "\x7f", "\x1b[127;%du"},
  };
  // The numbers are 1 plus the mask bit: Shift 1, Alt 2, Ctrl 4.
  const struct { const char* prefix; int mod; } mods[] = {{"Shift-", 2}, {"Alt-", 3}, {"Ctrl-", 5}};
  for (const Seq& s : seqs) {
    RunTable({{s.plain, {s.name}}});
    for (const auto& m : mods) {
      char buf[32];
      std::snprintf(buf, sizeof buf, s.withMod.c_str(), m.mod);
      RunTable({{buf, {std::string(m.prefix) + s.name}}});
    }
  }
  for (char c = 'a'; c <= 'z'; ++c) {
    std::string name(1, c);
    RunTable({{std::string("\x1b") + c, {"Alt-" + name}}});
    // The control codes of these four letters are 8, 9, 10 and 13, and ControlKey reports them
    // with the scan code of Backspace, Tab or Enter instead of the letter's own.
    if (c != 'h' && c != 'i' && c != 'j' && c != 'm')  // Backspace, Tab, LF and Enter
      RunTable({{std::string(1, char(c - 'a' + 1)), {"Ctrl-" + name}}});
  }
  // Alt with a digit is the scan code plus 0x76, from 0x78 for 1 to 0x81 for 0.
  for (char c = '0'; c <= '9'; ++c) RunTable({{std::string("\x1b") + c, {std::string("Alt-") + c}}});
}

}  // namespace
