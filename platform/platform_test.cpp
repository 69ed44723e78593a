// The memory budget, path and size parsing, code page 437, and the headless key names.
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/cp437.h"
#include "platform/headless.h"
#include "platform/keyparser.h"

namespace {

TEST(MemoryBudget, AllocationsCountAgainstTheLimit) {
  size_t base = MemAllocated();
  MemSetLimit(base + 1000);
  EXPECT_EQ(MemMaxAvail(), size_t(1000));
  void* a = MemAlloc(300);
  EXPECT_EQ(MemMaxAvail(), size_t(700));
  void* b = MemAlloc(900);  // beyond the budget: still given, and the budget reads 0, not a wrap
  EXPECT_EQ(MemMaxAvail(), size_t(0));
  MemFree(b, 900);
  MemFree(a, 300);
  EXPECT_EQ(MemAllocated(), base);
  EXPECT_EQ(MemMaxAvail(), size_t(1000));
  MemSetLimit(MemDefaultLimit());
  EXPECT_GT(MemMaxAvail(), size_t(1) << 20);
}

// A limit on the address space (as `ulimit -v` sets) gives a smaller range, not none; pages read
// as zero, and again once they are given back.
TEST(MemoryPages, AReservationShrinksToWhatTheSystemGivesAndReleasedPagesReadAsZero) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer cannot run under a limit on the address space";
#endif
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Room for 512 MB more than the process already spans (earlier tests reserve arenas).
    unsigned long long pages = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    bool ok = statm && std::fscanf(statm, "%llu", &pages) == 1;
    if (statm) std::fclose(statm);
    rlim_t room = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + (rlim_t(512) << 20);
    struct rlimit limit = {room, room};
    ok = ok && setrlimit(RLIMIT_AS, &limit) == 0;
    size_t bytes = size_t(64) << 30, align = size_t(2) << 20;
    auto* p = static_cast<uint8_t*>(MemReservePages(bytes, align));
    ok = ok && p && bytes >= (size_t(16) << 20) && bytes <= (size_t(64) << 20) &&
              reinterpret_cast<uintptr_t>(p) % align == 0 && p[bytes - 1] == 0;
    MemPopulatePages(p, 65536);
    p[100] = 7;
    MemReleasePages(p, 65536);
    ok = ok && p[100] == 0;
    // The next reservations and the heap still find room.
    size_t more = size_t(64) << 30;
    ok = ok && MemReservePages(more, align) && more >= (size_t(16) << 20);
    ok = ok && std::malloc(size_t(64) << 20) != nullptr;
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(SharedLibraries, AreFoundByNameAndTheirFunctionsByName) {
  void* libc = PlatformOpenLibrary("libc.so.6");
  ASSERT_NE(libc, nullptr);
  auto* length = reinterpret_cast<size_t (*)(const char*)>(PlatformLibraryFunction(libc, "strlen"));
  ASSERT_NE(length, nullptr);
  EXPECT_EQ(length("tam"), 3u);
  EXPECT_EQ(PlatformLibraryFunction(libc, "no_such_function_here"), nullptr);
  EXPECT_EQ(PlatformOpenLibrary("libno-such-library.so.9"), nullptr);
  EXPECT_EQ(PlatformLibraryFunction(nullptr, "strlen"), nullptr);
}

TEST(MemoryBudget, ParsesSizes) {
  const struct {
    const char* text;
    bool ok;
    unsigned long long bytes;
  } cases[] = {
      {"65536", true, 65536},     {"512K", true, 512ull << 10}, {"64m", true, 64ull << 20},
      {"2G", true, 2ull << 30},   {"1kb", true, 1024},          {"0", true, 0},
      {"18446744073709551615", true, 18446744073709551615ull},
      {"", false, 0},             {"K", false, 0},              {"12X", false, 0},
      {"1.5M", false, 0},         {"-1", false, 0},             {" 1", false, 0},
      {"2Gx", false, 0},          {"18446744073709551616", false, 0},
      {"17179869184G", false, 0},
  };
  for (const auto& c : cases) {
    size_t bytes = 12345;
    EXPECT_EQ(MemParseSize(c.text, bytes), c.ok) << c.text;
    if (c.ok) EXPECT_EQ(bytes, size_t(c.bytes)) << c.text;
    else EXPECT_EQ(bytes, size_t(12345)) << c.text << " changed the result";
  }
}

TEST(DosFiles, FullPathIsAbsoluteNormalisedAndKeepsCase) {
  const char* oldHome = std::getenv("HOME");
  std::string home = oldHome ? oldHome : "";
  setenv("HOME", "/home/Someone", 1);
  std::string cwd = DosGetCwd();
  const struct {
    const char* in;
    std::string out;
  } cases[] = {
      {"/a//b/", "/a/b"},
      {"/A/./B/../C.TXT", "/A/C.TXT"},
      {"/..", "/"},
      {"/a/b/../../..", "/"},
      {"~", "/home/Someone"},
      {"~/notes/../Draft.txt", "/home/Someone/Draft.txt"},
      {"~other/x", cwd == "/" ? "/~other/x" : cwd + "/~other/x"},
      {"file name+,.txt", cwd == "/" ? "/file name+,.txt" : cwd + "/file name+,.txt"},
  };
  for (const auto& c : cases) EXPECT_EQ(DosFullPath(c.in), c.out) << c.in;
  if (oldHome) setenv("HOME", home.c_str(), 1);
  else unsetenv("HOME");
}

TEST(Cp437, EveryCodeRoundTripsThroughUnicode) {
  for (int i = 1; i < 256; ++i) EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode[i]), i) << i;
  EXPECT_EQ(UnicodeToCp437(0x20), 0x20);
  EXPECT_EQ(UnicodeToCp437(0x263A), 0x01);  // the smiley
  EXPECT_EQ(UnicodeToCp437(0x2554), 0xC9);  // a double box corner
  EXPECT_EQ(UnicodeToCp437(0x65E5), -1);    // a character the set lacks
}

// Only exact entries: a character that merely looks like one of the set is not it.
TEST(Cp437, TextCharactersHaveExactEntriesOnly) {
  struct {
    char32_t cp;
    int code;
  } cases[] = {{U'a', 'a'},    {0x0A, 0x0A},  {0x7F, 0x7F},  {0xE9, 0x82},   {0xDF, 0xE1},
               {0xB5, 0xE6},   {0x3A9, 0xEA}, {0x2554, 0xC9}, {0xA0, 0xFF},  {0x20AC, -1},
               {0x3B2, -1},    {0x3BC, -1},   {0x2126, -1},  {0x2208, -1},  {0xF8, -1},
               {0x263A, -1},   {0x2302, -1},  {0x65E5, -1},  {0xFEFF, -1},  {0x1F600, -1}};
  for (auto& c : cases) EXPECT_EQ(TextToCp437(c.cp), c.code) << std::hex << uint32_t(c.cp);
  for (int i = 0x80; i < 256; ++i) EXPECT_EQ(TextToCp437(Cp437ToUnicode[i]), i) << i;
}

TEST(Cp437, TypedCharactersWithoutAnExactEntryAreRefused) {
  struct {
    const char* bytes;
    bool refused;
  } cases[] = {{"\xe2\x82\xac", true},   // euro sign: not epsilon
               {"\xce\xb2", true},        // Greek beta: not sharp s
               {"\xce\xbc", true},        // Greek mu: not the micro sign
               {"\xc2\xb5", false},       // the micro sign itself
               {"\xc3\x9f", false}};      // sharp s
  for (auto& c : cases) {
    KeyParser kp;
    KeyParserInit(kp, true, 50);
    KeyParserFeed(kp, reinterpret_cast<const uint8_t*>(c.bytes), std::strlen(c.bytes), 0);
    BiosKey k;
    EXPECT_EQ(KeyParserNext(kp, 0, k) == KeyParse::Refused, c.refused) << c.bytes;
  }
}

// A file is read in pieces that may end inside a character: cut anywhere, the verdict is the
// one for the whole text.
TEST(Cp437, Utf8ScanGivesTheSameVerdictWhereverThePiecesEnd) {
  struct {
    std::string text;
    bool valid, multibyte, convertible;
  } cases[] = {{"plain ascii", true, false, true},
               {"caf\xc3\xa9 \xe2\x95\x94", true, true, true},
               {"\xe4\xb8\x8d and \xc3\xa9", true, true, false},
               {"\xf0\x9f\x98\x80", true, true, false},
               {"caf\xe9", false, false, true},
               {"\xc0\xaf", false, false, true},         // overlong
               {"\xed\xa0\x80", false, false, true},     // a surrogate
               {"cut \xe2\x95", false, false, true}};    // ends inside a character
  for (auto& c : cases) {
    const auto* p = reinterpret_cast<const uint8_t*>(c.text.data());
    for (size_t a = 0; a <= c.text.size(); ++a) {
      for (size_t b = a; b <= c.text.size(); ++b) {
        Utf8Scan scan;
        Utf8ScanFeed(scan, p, a);
        Utf8ScanFeed(scan, p + a, b - a);
        Utf8ScanFeed(scan, p + b, c.text.size() - b);
        Utf8ScanEnd(scan);
        EXPECT_EQ(scan.valid, c.valid) << c.text << " cut at " << a << ", " << b;
        if (c.valid) {
          EXPECT_EQ(scan.multibyte, c.multibyte) << c.text;
          EXPECT_EQ(scan.convertible, c.convertible) << c.text;
        }
      }
    }
  }
  uint8_t text[] = "a\xc3\xa9" "b\xe2\x95\x94\xe2";
  size_t taken, out;
  EXPECT_TRUE(Utf8ToCp437InPlace(text, sizeof text - 1, taken, out));
  EXPECT_EQ(taken, 7u);  // the cut-off last character is left for the next piece
  EXPECT_EQ(std::string(reinterpret_cast<char*>(text), out), "a\x82" "b\xc9");
  uint8_t bad[] = "ok\xe4\xb8\x8d";
  EXPECT_FALSE(Utf8ToCp437InPlace(bad, sizeof bad - 1, taken, out));
  EXPECT_EQ(taken, 2u);
}

// With soft returns allowed, a 141 where a character would begin is one when a line feed
// follows, wherever the pieces end; the decoder keeps it as the byte 141.
TEST(Cp437, SoftReturnsInUtf8WhereverThePiecesEnd) {
  struct {
    std::string text;
    bool valid, softReturns, letter141BeforeLf, byte141BeforeLf;
  } cases[] = {{"caf\xc3\xa9\x8d\nend\n", true, true, false, false},
               {"cos\xc3\xac\nx\x8d\n", true, true, true, false},
               {"\xc4\x8d\nx\x8d\n", true, true, false, true},
               {"x\x8dy\n", false, false, false, false},   // not before a line feed
               {"x\x8d", false, false, false, false}};      // the text ends after it
  for (auto& c : cases) {
    const auto* p = reinterpret_cast<const uint8_t*>(c.text.data());
    for (size_t a = 0; a <= c.text.size(); ++a) {
      Utf8Scan scan;
      scan.allowSoftReturns = true;
      Utf8ScanFeed(scan, p, a);
      Utf8ScanFeed(scan, p + a, c.text.size() - a);
      Utf8ScanEnd(scan);
      EXPECT_EQ(scan.valid, c.valid) << c.text << " cut at " << a;
      if (c.valid) {
        EXPECT_EQ(scan.softReturns, c.softReturns) << c.text << " cut at " << a;
      }
    }
    Utf8Scan whole;
    whole.allowSoftReturns = true;
    Utf8ScanFeed(whole, p, c.text.size());
    Utf8ScanEnd(whole);
    EXPECT_EQ(whole.letter141BeforeLf, c.letter141BeforeLf) << c.text;
    EXPECT_EQ(whole.byte141BeforeLf, c.byte141BeforeLf) << c.text;
  }
  Utf8Scan strict;  // without the allowance a soft return is not UTF-8
  Utf8ScanFeed(strict, reinterpret_cast<const uint8_t*>("x\x8d\n"), 3);
  EXPECT_FALSE(strict.valid);
  uint8_t text[] = "\xc3\xa9\x8d\n\xc3\xac\x8d";
  size_t taken, out;
  EXPECT_TRUE(Utf8ToCp437InPlace(text, sizeof text - 1, taken, out, true));
  EXPECT_EQ(taken, 6u);  // the last 141 waits for the next piece to show its line feed
  EXPECT_EQ(std::string(reinterpret_cast<char*>(text), out), "\x82\x8d\n\x8d");
}

TEST(Cp437, FileNamesShowAsThemselvesAndTypedNamesAreUtf8) {
  // On the screen: a UTF-8 name that converts shows its letters; any other stays bytes.
  EXPECT_EQ(NameToScreen("/d/caf\xc3\xa9.txt"), "/d/caf\x82.txt");
  EXPECT_EQ(NameToScreen("/d/\xe4\xb8\x8d.txt"), "/d/\xe4\xb8\x8d.txt");
  EXPECT_EQ(NameToScreen("/d/caf\xe9"), "/d/caf\xe9");
  // Back from a prompt: typed letters become UTF-8; what was offered and kept stays its bytes.
  struct {
    std::string text, offered, name;
  } cases[] = {
      {"/d/r\x82sum\x82.txt", "", "/d/r\xc3\xa9sum\xc3\xa9.txt"},
      {"/d/caf\x82.txt", "/d/caf\xc3\xa9.txt", "/d/caf\xc3\xa9.txt"},
      {"/d/caf\x82.old", "/d/caf\xc3\xa9.txt", "/d/caf\xc3\xa9.old"},
      {"/d/\xe4\xb8\x8d.txt", "/d/\xe4\xb8\x8d.txt", "/d/\xe4\xb8\x8d.txt"},
      {"/d/\xe4\xb8\x8d-\x82.txt", "/d/\xe4\xb8\x8d.txt", "/d/\xe4\xb8\x8d-\xc3\xa9.txt"},
      {"/e/caf\xe9", "/d/caf\xe9", "/e/caf\xe9"},
      {"plain", "other", "plain"},
  };
  for (auto& c : cases) EXPECT_EQ(NameFromScreen(c.text, c.offered), c.name) << c.text;
}

TEST(Cp437, AsciiLookAlikesArePrintable) {
  for (int i = 0; i < 256; ++i) {
    char c = Cp437ToAscii(uint8_t(i));
    EXPECT_TRUE(c >= 0x20 && c < 0x7F) << i;  // never a control byte for the terminal
  }
  EXPECT_EQ(Cp437ToAscii(0xC4), '-');
  EXPECT_EQ(Cp437ToAscii(0xBA), '|');
  EXPECT_EQ(Cp437ToAscii(0xC9), '+');
  EXPECT_EQ(Cp437ToAscii(0xDB), '#');
  EXPECT_EQ(Cp437ToAscii(0x82), 'e');
  EXPECT_EQ(Cp437ToAscii('q'), 'q');
  // The scroll bar: its track (medium shade) stands apart from the elevator, which is a light
  // shade after a full repaint and a dark one after a row repaint.
  EXPECT_NE(Cp437ToAscii(0xB1), Cp437ToAscii(0xB0));
  EXPECT_EQ(Cp437ToAscii(0xB0), Cp437ToAscii(0xB2));
}

TEST(Cp437, EncodesUtf8) {
  const struct {
    char32_t cp;
    std::string bytes;
  } cases[] = {
      {U'A', "A"}, {0xE9, "\xc3\xa9"}, {0x2554, "\xe2\x95\x94"}, {0x1F600, "\xf0\x9f\x98\x80"},
  };
  for (const auto& c : cases) {
    char buf[4];
    int n = EncodeUtf8(c.cp, buf);
    EXPECT_EQ(std::string(buf, size_t(n)), c.bytes);
  }
}

TEST(HeadlessKeys, NamesGiveBiosPairs) {
  const struct {
    const char* name;
    uint8_t ch, scan;
  } cases[] = {
      {"F2", 0, 0x3C},        {"shift-f1", 0, 0x54},   {"Ctrl-F10", 0, 0x67}, {"Alt-F10", 0, 0x71},
      {"Alt-5", 0, 0x7C},     {"Alt-0", 0, 0x81},      {"Alt-X", 0, 0x2D},    {"^K", 11, 0x25},
      {"Ctrl-K", 11, 0x25},   {"Ctrl-Enter", 10, 0x1C}, {"Enter", 13, 0x1C},  {"Del", 0, 0x53},
      {"Ctrl-PgUp", 0, 0x84}, {"Ctrl-Home", 0, 0x77},  {"Shift-Tab", 0, 0x0F}, {"Esc", 27, 0x01},
      {"Backspace", 8, 0x0E}, {"F12", 0, 0x86},        {"x", 'x', 0x2D},      {"^[", 27, 0},
  };
  for (const auto& c : cases) {
    BiosKey k{0xEE, 0xEE};
    ASSERT_TRUE(KeyByName(c.name, k)) << c.name;
    EXPECT_EQ(k.ch, c.ch) << c.name;
    EXPECT_EQ(k.scan, c.scan) << c.name;
  }
  BiosKey k;
  for (const char* bad : {"Ctrl-Alt-X", "Foo", "F13", "F0", "Ctrl-5", "", "^1", "Alt-"})
    EXPECT_FALSE(KeyByName(bad, k)) << bad;
}

TEST(HeadlessKeys, TypeAppendsAScriptOrNothing) {
  HeadlessConsole con;
  ASSERT_TRUE(HeadlessType(con, "ab{Enter}{{\xc3\xa9{Alt-5}"));
  ASSERT_EQ(con.script.size(), size_t(6));
  EXPECT_EQ(con.script[0].ch, 'a');
  EXPECT_EQ(con.script[2].ch, 13);
  EXPECT_EQ(con.script[3].ch, '{');
  EXPECT_EQ(con.script[4].ch, 0x82);
  EXPECT_EQ(con.script[5].scan, 0x7C);
  for (const char* bad : {"x{Nope}", "x{Enter", "x\xe6\x97\xa5", "x\xc3"}) {
    EXPECT_FALSE(HeadlessType(con, bad)) << bad;
    EXPECT_EQ(con.script.size(), size_t(6)) << bad << " appended keys";
  }
}

TEST(HeadlessConsole, ResizeIsTakenOnceAndStarvationIsReported) {
  HeadlessConsole con;
  con.resizePending = true;
  EXPECT_TRUE(con.TakeResize());
  EXPECT_FALSE(con.TakeResize());
  int starved = 0;
  con.onStarved = [&] { ++starved; };
  con.WaitForKey(-1);
  EXPECT_EQ(starved, 1);
  HeadlessType(con, "z");
  EXPECT_EQ(con.ReadKey().ch, 'z');
}

}  // namespace
