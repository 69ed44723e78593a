/*
 * Runs the whole editor inside the test process against in-memory devices. StartEditor resets the
 * editor's globals, gives the file-level console, clock, mouse, printer and process objects fresh
 * values, hands their addresses to the platform layer and runs start-up. After that, Keys fills
 * the console's script, Schedule lets the editor consume it, and the text and screen helpers read
 * the editor's globals directly. A wait on an empty script throws KeyScriptEmpty through the
 * console's onStarved hook, and the running functions differ in whether they report that as a
 * failure, return it as a result or take the next step.
 */
#include "commandloop/testkit/harness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <utility>

#include "commandloop/input.h"
#include "commandloop/mouse.h"
#include "commandloop/mousework.h"
#include "commandloop/spine.h"
#include "editing/editstate.h"
#include "editing/reformat.h"
#include "files/files.h"
#include "files/testkit/filefixture.h"
#include "printing/printing.h"
#include "screen/cursor.h"
#include "screen/dialogs.h"
#include "screen/menustate.h"
#include "screen/popup.h"
#include "screen/screen.h"
#include "screen/status.h"
#include "screen/videomodes.h"
#include "settings/macros.h"
#include "settings/settings.h"
#include "spelling/spellcheck.h"
#include "textstore/textstore.h"

namespace {
HeadlessConsole console;
HeadlessClock testClock;
HeadlessMouse testMouse;
HeadlessPrinter testPrinter;
HeadlessProcess process;

// The user's own parameter and macro files, found in the configuration directory at start-up,
// would change every test's editor: the test run has a configuration directory of its own.
struct OwnConfigDir {
  ScratchDir dir;
  // Members are constructed before this body runs, so the directory's path is ready here. The last
  // argument replaces a value already in the environment.
  OwnConfigDir() { setenv("XDG_CONFIG_HOME", dir.path.c_str(), 1); }
} ownConfigDir;
}  // namespace

HeadlessConsole& TestConsole() { return console; }
HeadlessClock& TestClock() { return testClock; }
HeadlessMouse& TestMouse() { return testMouse; }
HeadlessPrinter& TestPrinter() { return testPrinter; }
HeadlessProcess& TestProcess() { return process; }

void ResetAllSubsystems() {
  ResetPopup();
  ResetTextstore();
  ResetScreen();
  ResetStatus();
  ResetCursor();
  ResetVideoModes();
  ResetDialogs();
  ResetMenuState();
  ResetInput();
  ResetSpine();
  ResetEditState();
  ResetReformat();
  ResetFiles();
  ResetPrinting();
  ResetSettings();
  ResetMacros();
  ResetSpelling();
  ResetMouse();
  ResetMousework();
  std::memset(VideoMem, 0, sizeof VideoMem);
}

void StartEditor(const EditorStart& start) {
  ResetAllSubsystems();
  // Assigning a new value keeps the object at its address: references from TestConsole() stay
  // valid while leftover keys and beep counts go. The assignment also clears onStarved, so the
  // hook is set after it.
  console = HeadlessConsole{};
  console.termRows = start.termRows;
  console.termCols = start.termCols;
  console.onStarved = [] { throw KeyScriptEmpty(); };
  testClock = HeadlessClock{};
  testMouse = HeadlessMouse{};
  testMouse.present = start.mouse;
  console.mouse = &testMouse;
  testPrinter = HeadlessPrinter{};
  process = HeadlessProcess{};
  process.console = &console;
  PlatformSetConsole(&console);
  PlatformSetPrinter(&testPrinter);
  PlatformSetClock(&testClock);
  PlatformSetMouse(&testMouse);
  PlatformSetProcess(&process);
  MemSetLimit(start.memory);
  // The keys must be in place before ProgramStart, which may already wait for one. An explicitly
  // empty startKeys counts as set, so it leaves the file prompt unanswered; only an unset one gets
  // the default.
  Keys(start.startKeys.value_or(start.args.empty() ? "{Esc}" : ""));
  ProgramStart(start.args);
}

bool StartEditorUntilWait(const EditorStart& start) {
  try {
    StartEditor(start);
  } catch (const KeyScriptEmpty&) {
    return true;
  }
  return false;
}

void Keys(std::string_view script) {
  // A failed ASSERT returns from this function only; the caller goes on with whatever the script
  // then holds.
  ASSERT_TRUE(HeadlessType(console, script)) << "bad key script: " << script;
}

namespace {
// Scheduler passes while input is left, then one idle pass, as the real loop makes as soon as
// the keyboard is quiet (it settles the page and line numbers of the status line).
void Schedule() {
  while (!Rundown && !(console.script.empty() && Circin == Circout)) EditSchedule();
  // Tested again because the loop also stops when the editor is ending, and then no further pass
  // may run.
  if (!Rundown) EditSchedule();
}
}  // namespace

void RunEditor() {
  try {
    Schedule();
  } catch (const KeyScriptEmpty& e) {
    ADD_FAILURE() << e.what();
  }
}

void Type(std::string_view script) {
  Keys(script);
  RunEditor();
}

bool RunUntilWait() {
  try {
    Schedule();
  } catch (const KeyScriptEmpty&) {
    return true;
  }
  return false;
}

void CallWithSteps(const std::function<void()>& call, std::vector<WaitStep> steps) {
  size_t next = 0;
  // The hook refers to this call's locals, so it must be replaced before the function returns.
  // With two steps, the first two waits take steps 0 and 1, and a third throws out of the call.
  console.onStarved = [&steps, &next] {
    if (next == steps.size()) throw KeyScriptEmpty();
    WaitStep& step = steps[next++];
    step.look();
    Keys(step.keys);
  };
  try {
    call();
  } catch (const KeyScriptEmpty& e) {
    ADD_FAILURE() << e.what();
  }
  // Placed after the catch so that the plain hook also comes back when the steps ran out.
  console.onStarved = [] { throw KeyScriptEmpty(); };
  EXPECT_EQ(next, steps.size()) << "the editor stopped waiting before every step was taken";
}

void RunWithSteps(std::string_view keys, std::vector<WaitStep> steps) {
  Keys(keys);
  CallWithSteps(Schedule, std::move(steps));
}

std::string VideoRowBytes(int row) {
  std::string s;
  for (int col = 1; col <= VideoCols; ++col) s += char(VideoCell(row, col).Ch);
  return s;
}

std::string QueueContents() {
  std::string s;
  // The queue is a ring: equal indexes mean empty. With Circout at Deftypahd - 1 and Circin at 1,
  // the last slot is read first, then slot 0.
  for (int i = Circout; i != Circin; i = (i + 1) % Deftypahd) s += char(Circbuf[i]);
  return s;
}

std::vector<std::string> TextLines() {
  std::vector<std::string> out;
  Plinedesc p = Curwin->Curline;
  while (p->Backlink) p = p->Backlink;
  for (; p; p = p->Fwdlink) {
    int first, last;
    TextLenn(p->Txt, p->BuffLen, first, last);
    // Txt[0] is the line-end mark and the text starts at Txt[1], so the last column serves as the
    // length and leading blanks are kept.
    out.emplace_back(reinterpret_cast<const char*>(p->Txt + 1), size_t(last));
  }
  return out;
}

void ReplaceText(Pwindesc w, const std::vector<std::string>& lines) {
  // The old lines are freed outright (not put on the undo list): a test's text replaces them.
  beginlineno = endlineno = nullptr;
  // Markers and block ends point at line records, so they are cleared before the records are
  // freed.
  for (Plinedesc& m : Marker) m = nullptr;
  Plinedesc old = w->Curline;
  while (old->Backlink) old = old->Backlink;
  while (old) {
    // Read before the record is freed, since the link goes with it.
    Plinedesc next = old->Fwdlink;
    EditDestxtdes(old);
    old = next;
  }
  Plinedesc first = nullptr, prev = nullptr;
  // An empty list still makes one empty line, because the window needs a record for Curline and
  // Topline.
  for (const std::string& s : lines.empty() ? std::vector<std::string>{""} : lines) {
    Plinedesc q = EditMaktxtdes(int(s.size()));
    std::memcpy(q->Txt + 1, s.data(), s.size());
    q->Backlink = prev;
    q->Fwdlink = nullptr;
    if (prev) prev->Fwdlink = q;
    else first = q;
    prev = q;
  }
  EditNewText(first);
  w->Topline = w->Curline = first;
  w->Lineno = 1;
  w->Colno = 1;
  w->Leftedge = 1;
}

void SetText(const std::vector<std::string>& lines) {
  ReplaceText(Curwin, lines);
  EditRealign();
  EditBackground();
}

void StartWithNumberedText(int count) {
  EditorStart start;
  // The cast comes before the shift because 2 << 30 is 2^31, one more than a 32-bit int can hold.
  start.memory = size_t(2) << 30;
  StartEditor(start);
  std::vector<std::string> lines;
  lines.reserve(size_t(count));
  for (int i = 1; i <= count; ++i)
    lines.push_back("Line " + std::to_string(i) + " of the text, with a few words after it.");
  SetText(lines);
}
