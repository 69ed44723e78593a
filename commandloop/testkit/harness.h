// Drives the whole editor headless: start it as the program starts, type a key script, run the
// scheduler until the script is used up, then read video memory, the screen image and the text.
//
// A prompt that waits for a key when the script is empty ends the run at once: RunEditor() fails the
// test; RunUntilWait() returns true instead so the test can look at the prompt on the screen.
#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless.h"
#include "platform/printerport_headless.h"
#include "textstore/textstore.h"

struct EditorStart {
  int termRows = 25;
  int termCols = 80;
  std::vector<std::string> args;
  size_t memory = size_t(64) << 20;  // the memory budget
  // Keys typed ahead of start-up. Left unset: Escape, answering the "Open File:" prompt, when no
  // file is named; nothing when one is.
  std::optional<std::string> startKeys;
  bool mouse = true;  // a mouse reports to the editor (script entries such as "{Press 10 5}")
};

// Thrown by the headless console when the editor waits on an empty key script.
struct KeyScriptEmpty : std::runtime_error {
  KeyScriptEmpty() : std::runtime_error("the editor waits for a key but the key script is empty") {}
};

// Every subsystem's globals back to their values before start-up; memory released.
void ResetAllSubsystems();
// Resets everything, installs the headless console and clock, and runs the program's start-up.
void StartEditor(const EditorStart& start = {});
// StartEditor for a start-up that is expected to wait for a key (a prompt left open): true when
// it waits, with the prompt on the screen. The editor cannot go on from there.
bool StartEditorUntilWait(const EditorStart& start);
HeadlessConsole& TestConsole();
HeadlessClock& TestClock();
HeadlessMouse& TestMouse();
// The printer every start installs: ports and the print file in memory.
HeadlessPrinter& TestPrinter();
HeadlessProcess& TestProcess();  // programs the editor runs are recorded here, not run

// Appends keys ("text{F2}{Alt-X}{Ctrl-Left}{^K}x"); an unknown key name fails the test.
void Keys(std::string_view script);
// Runs scheduler passes until the script and the type-ahead queue are empty or the editor ends,
// then one idle pass.
void RunEditor();
// Keys + RunEditor.
void Type(std::string_view script);
// Like Run, but a wait on an empty script is expected: returns true when the editor is waiting.
bool RunUntilWait();

// A look at the screen while the editor waits for a key: `look` runs (the screen is as the user
// sees it then), then `keys` are typed.
struct WaitStep {
  std::function<void()> look;
  std::string keys;
};
// Types `keys` and runs the editor; each time it waits on an empty key script the next step is
// taken. Fails the test when a wait finds no step left or a step is never reached.
void RunWithSteps(std::string_view keys, std::vector<WaitStep> steps);
// The same around a direct call (a dialog called as a menu item would call it).
void CallWithSteps(const std::function<void()>& call, std::vector<WaitStep> steps);

// Row r of video memory as its 80 code page 437 bytes.
std::string VideoRowBytes(int row);
// The codes waiting in the type-ahead queue, oldest first.
std::string QueueContents();

// The current window's text, one string per line, trailing blanks dropped.
std::vector<std::string> TextLines();
// Replaces window w's text (not shared with another window) with these lines, code page 437
// bytes; the cursor goes to line 1, column 1, the view to the first line. No repaint.
void ReplaceText(Pwindesc w, const std::vector<std::string>& lines);
// ReplaceText on the current window, then realign and repaint.
void SetText(const std::vector<std::string>& lines);
// The editor started with room for a long text, holding `count` lines "Line k of the text, ...":
// the large text of the benchmarks.
void StartWithNumberedText(int count);
