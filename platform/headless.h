// Headless services for tests: a console whose display is VideoMem itself and whose keyboard is
// a script of keys, and a clock the test sets. Nothing here touches a terminal.
#pragma once
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/mouse.h"
#include "platform/platform.h"

// In a key script, a pause: the user stops typing until the editor waits for a key. Keys after
// it are not typed ahead, so a prompt that reads the keyboard directly gets them.
constexpr BiosKey ScriptPause{0xFF, 0xFF};
// In a key script, the place of the next entry of mouseInput: mouse reports arrive, or time
// passes, only when the editor waits for input there, one entry per wait.
constexpr BiosKey ScriptMouse{0xFE, 0xFE};

// A mouse for tests; the console's script feeds its driver.
struct HeadlessMouse : MouseService {
  bool present = true;
  bool Present() override { return present; }
};

// One entry of mouse input: reports that arrive together, or holdMs of time in which nothing
// happens (the buttons stay as they are).
struct ScriptMouseInput {
  std::vector<MouseReport> reports;
  int holdMs = 0;
};

struct HeadlessConsole : ConsoleService {
  std::deque<BiosKey> script;  // keys still to be typed, oldest first (with pauses)
  std::deque<ScriptMouseInput> mouseInput;  // one entry for each ScriptMouse in the script
  HeadlessMouse* mouse = nullptr;           // where mouse reports go
  int termRows = 25, termCols = 80;
  int screenRows = 25;
  int cursorRow = 1, cursorCol = 1;
  uint16_t cursorShape = 0x0607;
  uint8_t keyFlags = 0;
  int beeps = 0, flushes = 0;
  bool resizePending = false;
  // Called when the editor waits for a key and the script is empty. The default prints a
  // message and aborts; the test harness makes it fail the running test.
  std::function<void()> onStarved;

  void Flush() override { ++flushes; }
  void SetScreenRows(int rows) override { screenRows = rows; }
  int TerminalRows() override { return termRows; }
  int TerminalCols() override { return termCols; }
  bool TakeResize() override;
  void SetCursorPos(int row, int col) override { cursorRow = row; cursorCol = col; }
  void GetCursorPos(int& row, int& col) override { row = cursorRow; col = cursorCol; }
  void SetCursorShape(uint16_t shape) override { cursorShape = shape; }
  uint16_t GetCursorShape() override { return cursorShape; }
  void Beep() override { ++beeps; }
  bool KeyWaiting() override;
  BiosKey ReadKey() override;
  uint8_t KeyFlags() override { return keyFlags; }
  void WaitForKey(int timeoutMs) override;
  void IdleWait(int timeoutMs) override;
  // A wait met the next mouse entry: its reports arrive, or up to timeoutMs of its time passes
  // on the clock (all of it for -1).
  void TakeMouseInput(int timeoutMs);

  // Giving the terminal away: how often, whether it is away now, and what was written to it
  // meanwhile ("\f" stands for a clearing). Outside, keys come from the same script.
  int leaves = 0, returns = 0;
  bool away = false;
  std::string outside;
  void Leave() override;
  void Return() override;
  void OutsideWrite(const std::string& text, int colour) override;
  void OutsideClear() override;
  bool OutsideKeyWaiting() override { return KeyWaiting(); }
  void OutsideWaitKey() override { ReadKey(); }

  // What was put on the clipboard last, and how often.
  std::string clipboard;
  int clipboardCopies = 0;
  void CopyToClipboard(const std::string& utf8) override {
    clipboard = utf8;
    ++clipboardCopies;
  }
};

// Programs that are not run: each call is recorded, and answers `result`. onRun, when set, acts
// as the program would (for instance scribbling on the display) while the terminal is away.
struct HeadlessProcess : ProcessService {
  struct Call {
    std::string program;
    std::vector<std::string> args;
  };
  std::vector<Call> calls;
  int result = 0;
  bool awayDuringRun = false;  // the console had been left when the last program ran
  std::function<void()> onRun;
  HeadlessConsole* console = nullptr;
  int Run(const std::string& program, const std::vector<std::string>& args) override;
};

struct HeadlessClock : ClockService {
  DosDateTime now{2026, 12, 22, 2, 9, 30, 0, 0};
  int64_t ms = 0;
  DosDateTime Now() override { return now; }
  int64_t MonotonicMs() override { return ms; }
  void Delay(int d) override { ms += d; }
};

// The key that a name stands for, as the BIOS would report it: "Enter", "Esc", "Tab",
// "Backspace", "Del", "Ins", "Home", "End", "PgUp", "PgDn", "Up", "Down", "Left", "Right",
// "F1".."F12", modifiers "Shift-", "Ctrl-", "Alt-" before any of these or a letter or digit
// ("Alt-X", "Ctrl-Left", "Shift-F3", "Ctrl-Enter"), and "^K" for Ctrl-K. False if unknown.
bool KeyByName(std::string_view name, BiosKey& out);

// Appends a key script: plain characters are typed as themselves (code page 437 bytes; UTF-8
// is converted), "{Name}" is a named key as above, "{Pause}" is a pause (see ScriptPause), "{{"
// is a literal '{'. Mouse input, at column C, row R:
//   "{Press C R}", "{Move C R}", "{Release C R}"  the left button down, moved, up;
//   "-Right" or "-Middle" after Press or Release  another button ("{Press-Right C R}");
//   "{Click C R}"       a press and then a release, arriving one after the other;
//   "{QuickClick C R}"  a press and its release arriving together, between two polls;
//   "{WheelUp C R}", "{WheelDown C R}"  a notch of the wheel;
//   "Shift-" before any of these  with Shift held;
//   "{Hold MS}"         MS milliseconds pass with the buttons as they are.
// Returns false (and appends nothing) when a name is unknown.
bool HeadlessType(HeadlessConsole& console, std::string_view script);
