// Headless services for tests: a console whose display is VideoMem itself and whose keyboard is
// a script of keys, and a clock the test sets. Nothing here touches a terminal.
#pragma once
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

// In a key script, a pause: the user stops typing until the editor waits for a key. Keys after
// it are not typed ahead, so a prompt that reads the keyboard directly gets them.
constexpr BiosKey ScriptPause{0xFF, 0xFF};

struct HeadlessConsole : ConsoleService {
  std::deque<BiosKey> script;  // keys still to be typed, oldest first (with pauses)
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
// is a literal '{'. Returns false (and appends nothing) when a name is unknown.
bool HeadlessType(HeadlessConsole& console, std::string_view script);
