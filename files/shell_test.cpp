// The shell escape and ^K G with the headless program runner: what is run, the terminal given
// away and taken back, what the user reads meanwhile, the screen afterwards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "commandloop/input.h"
#include "commandloop/testkit/harness.h"
#include "files/fileutil.h"
#include "platform/platform.h"
#include "screen/popup.h"
#include "screen/screen.h"
#include "screen/testkit/screenshot.h"

namespace {
using Args = std::vector<std::string>;

class ShellEscape : public ::testing::Test {
 protected:
  std::string oldShell;
  // Kept apart from the value, so that TearDown can tell a SHELL that was set but empty from one
  // that was not set.
  bool hadShell = false;
  void SetUp() override {
    const char* s = std::getenv("SHELL");
    hadShell = s != nullptr;
    if (s) oldShell = s;
    setenv("SHELL", "/bin/testshell", 1);
    StartEditor();
    SetText({"first line", "second line"});
    // The program writes over the whole display, as a program on the terminal would.
    TestProcess().onRun = [] {
      for (Character& c : VideoMem) c = {'#', 0x4E};
    };
  }
  void TearDown() override {
    if (hadShell) setenv("SHELL", oldShell.c_str(), 1);
    else unsetenv("SHELL");
  }
  static std::vector<Character> Display() { return {VideoMem, VideoMem + VideoCells}; }
  // Compares characters and colours over the rows of the current video mode only, the same span
  // that dosexit copies back. The copy passed in must hold at least that many cells.
  static bool SameDisplay(const std::vector<Character>& a) {
    return std::memcmp(a.data(), VideoMem, sizeof(Character) * VideoCols * VideoModeRows) == 0;
  }
};

TEST_F(ShellEscape, ACommandRunsWithMinusCAndTheScreenComesBackExactly) {
  std::vector<Character> before = Display();
  int row = TestConsole().cursorRow, col = TestConsole().cursorCol;
  uint16_t shape = TestConsole().cursorShape;
  // The pause keeps x back until the editor waits for a key. Without it x would count as typed
  // ahead, and the prompt to return would not appear.
  Type("{^K}gls -l 'my file'{Enter}{Pause}x");
  ASSERT_EQ(TestProcess().calls.size(), 1u);
  EXPECT_EQ(TestProcess().calls[0].program, "/bin/testshell");
  EXPECT_EQ(TestProcess().calls[0].args, (Args{"-c", "ls -l 'my file'"}));
  EXPECT_TRUE(TestProcess().awayDuringRun);
  EXPECT_EQ(TestConsole().leaves, 1);
  EXPECT_EQ(TestConsole().returns, 1);
  // The form feed is how the harness records the clearing of the terminal, which comes before any
  // output.
  EXPECT_EQ(TestConsole().outside, "\f\r\nPress any key to return to ZORVAN...");
  EXPECT_TRUE(SameDisplay(before)) << "the box and the program's output are gone";
  EXPECT_EQ(TestConsole().cursorRow, row);
  EXPECT_EQ(TestConsole().cursorCol, col);
  EXPECT_EQ(TestConsole().cursorShape, shape);
  EXPECT_EQ(TextLines()[0], "first line") << "the key that returned is not typed";
}

TEST_F(ShellEscape, ACommandTypedInTheScreensLettersRunsInUtf8) {
  Type("{^K}gcat été.txt{Enter}{Pause}x");
  ASSERT_EQ(TestProcess().calls.size(), 1u);
  // The letter é is one byte in the screen's code page; NameFromScreen turns it into the two bytes
  // C3 A9 before the shell gets the command.
  EXPECT_EQ(TestProcess().calls[0].args, (Args{"-c", "cat \xc3\xa9t\xc3\xa9.txt"}));
}

TEST_F(ShellEscape, TheShellEscapeSaysHowToComeBack) {
  // An empty command at the prompt reaches dosexit as an empty string, just as the shell escape
  // does, so all three ways must give no arguments and the same banner.
  for (const char* keys : {"{Alt-S}", "{^K}f", "{^K}g{Enter}"}) {
    SCOPED_TRACE(keys);
    StartEditor();
    TestProcess().onRun = [] {};
    Type(keys);
    ASSERT_EQ(TestProcess().calls.size(), 1u);
    EXPECT_EQ(TestProcess().calls[0].args, Args{}) << "an interactive shell";
    EXPECT_EQ(TestConsole().outside,
              "\f                    <<<  Type exit to return to ZORVAN  >>>\r\n");
    EXPECT_EQ(TestConsole().returns, 1);
  }
}

TEST_F(ShellEscape, EscapeAtThePromptRunsNothing) {
  std::vector<Character> before = Display();
  Type("{^K}gls{Esc}");
  EXPECT_TRUE(TestProcess().calls.empty());
  EXPECT_EQ(TestConsole().leaves, 0);
  EXPECT_TRUE(SameDisplay(before));
}

TEST_F(ShellEscape, AFailedStartSaysWhyAndWaitsForAKey) {
  // The runner reports 2 as its start error, which picks the text shown. The wait for a key then
  // applies whether or not a command was given.
  TestProcess().result = 2;
  std::vector<Character> before = Display();
  Type("{^K}gls{Enter}{Pause}x");
  EXPECT_EQ(TestConsole().outside,
            "\f\r\n\a***  DOS ERROR: Unable to load COMMAND.COM  ***\r\n"
            "     Press any key to continue . . . ");
  EXPECT_TRUE(SameDisplay(before));
  EXPECT_EQ(TestConsole().returns, 1);
}

TEST_F(ShellEscape, KeysTypedAheadSkipTheWaitAndReachTheEditor) {
  Type("{^K}gls{Enter}x");
  EXPECT_EQ(TestConsole().outside, "\f");
  EXPECT_EQ(TextLines()[0], "xfirst line");
  // Keys already in the editor's queue count too.
  StartEditor();
  // Putting the key in while the program runs makes Circin differ from Circout, which is the other
  // condition that skips the wait. The restarted editor has an empty text, so the line is just
  // "y".
  TestProcess().onRun = [] { Pokechr('y'); };
  Type("{^K}gls{Enter}");
  EXPECT_EQ(TestConsole().outside, "\f");
  EXPECT_EQ(TextLines()[0], "y");
}

TEST_F(ShellEscape, WithoutShellTheSystemShellRuns) {
  unsetenv("SHELL");
  Type("{Alt-S}");
  ASSERT_EQ(TestProcess().calls.size(), 1u);
  EXPECT_EQ(TestProcess().calls[0].program, "/bin/sh");
}

TEST_F(ShellEscape, TooLittleMemoryRunsNothing) {
  // Leaves 4096 bytes, less than the 8192 that dosexit asks for, so it gives message 35 and
  // returns before the terminal is given away.
  MemSetLimit(MemAllocated() + 4096);
  std::string message;
  RunWithSteps("{Alt-S}", {{[&] { message = VideoLine(1); }, "{Esc}"}});
  EXPECT_EQ(message.substr(0, 38), "No more memory available - Press ESC  ");
  EXPECT_TRUE(TestProcess().calls.empty());
  EXPECT_EQ(IOSave, 35);
  EXPECT_EQ(TestConsole().leaves, 0);
}
}  // namespace
