#include <gtest/gtest.h>

#include <string>

#include "commandloop/input.h"
#include "commandloop/spine.h"
#include "commandloop/testkit/harness.h"
#include "screen/menustate.h"
#include "settings/macros.h"
#include "textstore/textstore.h"

namespace {
std::string Codes(uint8_t scan) {
  uint8_t out[2];
  int n = TranslateScan(scan, out);
  return std::string(reinterpret_cast<char*>(out), size_t(n));
}
}  // namespace

TEST(KeyTranslation, ExtendedKeysBecomeTheirControlSequences) {
  struct Case {
    const char* key;
    uint8_t scan;
    std::string codes;
  } cases[] = {
      {"Left", 0x4B, "\x13"},        {"Del", 0x53, "\x7F"},
      {"Home", 0x47, "\x11\x13"},    {"End", 0x4F, "\x11\x04"},
      {"F2", 0x3C, "\x0B\x04"},      {"F10", 0x44, "\x0E\x08"},
      {"Ctrl-F5", 0x62, "\x0C"},     {"Alt-F8", 0x6F, "\x10\x11"},
      {"Alt-5", 0x7C, "\x0E" "5"},   {"Alt-0", 0x81, "\x0E" "0"},
      {"Alt-A", 0x1E, std::string("\0\x1E", 2)},
      {"Alt-U", 0x16, "\x10U"},      {"Alt-X", 0x2D, "\x0B\x18"},
      {"Alt-M", 0x32, "\x0E\x09"},   {"Shift-F1", 0x54, "\xFF"},
      {"Alt-Q", 0x10, "\xFF"},
  };
  for (const Case& c : cases) EXPECT_EQ(Codes(c.scan), c.codes) << c.key;
}

TEST(KeyTranslation, NamedKeysAndTheTableAgree) {
  // The key names of the test scripts must give the scan codes the table translates.
  for (const char* name : {"F2", "Home", "Alt-5", "Ctrl-Left", "Alt-X"}) {
    BiosKey k;
    ASSERT_TRUE(KeyByName(name, k)) << name;
    EXPECT_EQ(k.ch, 0) << name;
    EXPECT_NE(Codes(k.scan), "\xFF") << name;
  }
}

TEST(TypeAhead, HoldsFiveHundredTenCodesAndReportsTheNext) {
  StartEditor();
  for (int i = 0; i < 510; ++i) Pokechr('a');
  EXPECT_EQ(QueueContents().size(), 510u);
  // The message waits for Escape; with none typed the test sees it on the top row.
  EXPECT_THROW(Pokechr('b'), KeyScriptEmpty);
  EXPECT_EQ(VideoRowBytes(1).substr(0, 40), "Typeahead buffer overflow - Press ESC   ");

  StartEditor();
  for (int i = 0; i < 510; ++i) Pokechr('a');
  Keys("{Esc}");
  Pokechr('b');
  EXPECT_EQ(QueueContents(), "") << "a message empties the queue and the key is lost";
}

TEST(TypeAhead, KeysWaitInThePlatformBufferRatherThanOverflowTheQueue) {
  // Every repaint polls the keyboard while it gives way to waiting keys; each poll that took a
  // key once filled the queue faster than the commands emptied it.
  StartEditor();
  std::vector<std::string> lines;
  for (int i = 1; i <= 30000; ++i) lines.push_back("line " + std::to_string(i));
  SetText(lines);
  std::string keys;
  for (int i = 0; i < 1000; ++i) keys += "{PgDn}";
  Type(keys);
  EXPECT_EQ(Curwin->Clineno, 1 + 1000 * (Curwin->Lastlineno - Curwin->Firstlineno - 1));
  EXPECT_EQ(VideoRowBytes(1).find("overflow"), std::string::npos) << VideoRowBytes(1);

  StartEditor();
  for (int i = 0; i < 509; ++i) Pokechr('a');
  Keys("{F2}b");
  EXPECT_TRUE(EditKeypressed());
  EXPECT_EQ(QueueContents().size(), 509u) << "no room for F2's two codes: it waits";
  EXPECT_EQ(TestConsole().script.size(), 2u);
  EditGetinput();
  EditKeypressed();
  EXPECT_EQ(QueueContents(), std::string(508, 'a') + "\x0B\x04");
}

TEST(TypeAhead, RecordingTapsEveryCodeWithEnterAs254) {
  StartEditor();
  recording = true;
  Type("ab{Enter}{F2}{Esc}");  // F2 asks for a name: Esc answers
  EXPECT_EQ(tempmac.code, "ab\xFE\x0B\x04\x1B");
  EXPECT_TRUE(recording);
}

TEST(TypeAhead, RecordingStopsAtTheMacroLimitButTheKeyStillCounts) {
  StartEditor();
  recording = true;
  tempmac.code = std::string(254, 'x');
  EXPECT_THROW(Pokechr('q'), KeyScriptEmpty);
  EXPECT_EQ(VideoRowBytes(1).substr(0, 49), "Max. Macro size of 253 chars reached - Press ESC ");

  // Esc for the message, then Esc for the number the recording ends with asks for.
  StartEditor();
  recording = true;
  tempmac.code = std::string(254, 'x');
  Keys("{Esc}{Pause}{Esc}");
  Pokechr('q');
  EXPECT_FALSE(recording);
  EXPECT_EQ(QueueContents(), "q");
}

TEST(TypeAhead, PlayedInputTurns254IntoEnterAndSkipsTheZeroPrefix) {
  StartEditor();
  EditUserpush(std::string("ab\xFE", 3) + std::string("\0c", 2));
  EXPECT_EQ(i_EditUsercommandInput, 5);
  RunEditor();
  EXPECT_EQ(TextLines(), (std::vector<std::string>{"ab", "c"}));
  EXPECT_EQ(i_EditUsercommandInput, 0);
}

TEST(TypeAhead, AbortKeyDuringAPrefixShowsTheMessageAndCancels) {
  StartEditor();
  Keys("{^K}{^U}");
  ASSERT_TRUE(RunUntilWait());
  EXPECT_EQ(VideoRowBytes(1).substr(0, 29), "Command aborted - Press ESC  ");

  StartEditor();
  Type("{^K}{^U}{Esc}{Pause}x");
  EXPECT_FALSE(Rundown);
  EXPECT_EQ(TextLines(), (std::vector<std::string>{"x"}));
  EXPECT_FALSE(Abortcmd) << "the next command step clears it";
}

TEST(TypeAhead, AbortKeyInAPromptCancelsThePromptAsEscWould) {
  // A number, a text and a yes/no prompt, and the menus: after "Command aborted" the keys go
  // to the text.
  for (const char* opener : {"{^O}n", "{F5}ab", "{F3}", "{^K}m", "{F10}", "{F10}f", "{F1}"}) {
    SCOPED_TRACE(opener);
    StartEditor();
    SetText({"one", "two"});
    EditChangeFlag = true;
    Type(std::string(opener) + "{^U}{Esc}{Pause}x");
    EXPECT_FALSE(Rundown);
    EXPECT_EQ(TextLines(), (std::vector<std::string>{"xone", "two"}));
    EXPECT_EQ(Curwin->Clineno, 1);
    EXPECT_FALSE(pulldown);
  }
}

TEST(TypeAhead, SecondKeyOfAPrefixIgnoresCaseAndControl) {
  for (const char* script : {"{^K}x", "{^K}X", "{^K}{^X}", "{Alt-X}"}) {
    StartEditor();
    Type(script);
    EXPECT_TRUE(Rundown) << script;
  }
}

// Keys typed ahead stay at the keyboard until they are wanted: the answer typed right after a
// command reaches the question that reads the keyboard itself, instead of the text.
TEST(TypeAhead, AnAnswerTypedAheadReachesTheQuestionThatReadsTheKeyboard) {
  StartEditor();
  Type("old");
  Type("{F3}y{Esc}");  // "Abandon changes (Y/N)?", then Esc for "Open File:"
  EXPECT_EQ(TextLines(), (std::vector<std::string>{""}));
  EXPECT_FALSE(EditChangeFlag);
}

TEST(TypeAhead, APromptWaitingOnAnEmptyScriptEndsTheRun) {
  StartEditor();
  Keys("{^K}");
  EXPECT_TRUE(RunUntilWait());
}
