// The shell escape and running a program through the command interpreter.
#include <string>
#include <vector>

#include "commandloop/input.h"
#include "commandloop/spine.h"
#include "files/fileutil.h"
#include "files/utilprompt.h"
#include "files/utiltexts.h"
#include "platform/cp437.h"
#include "platform/dosdir.h"
#include "platform/platform.h"
#include "screen/popup.h"
#include "screen/screen.h"

namespace {
constexpr int NoMemoryMsg = 35;
constexpr size_t ShellReserve = 8192;
constexpr int Yellow = 14, White = 15;
constexpr const char* DefaultShell = "/bin/sh";

// The "Run program:" box: column 10, row 10, 70 x 4; the command at column 25, up to 40.
constexpr int RunX = 10, RunY = 10, RunW = 70, RunH = 4;
constexpr int CommandCol = 25, CommandMax = 40;

// A typed command may hold any character but the controls.
CharSet CommandChars() {
  CharSet s;
  for (int c = 32; c <= 254; ++c)
    if (c != 127) s.set(size_t(c));
  return s;
}

std::string StartErrorText(int code) {
  if (code < 1 || code >= utiltext::StartErrorCount) code = 14;  // "Unrecognized error"
  return utiltext::StartErrors[code];
}

// What the user reads on the terminal's own screen after the program, until a key; keys typed
// ahead (in the editor's queue or the terminal's) skip the wait and go to the editor.
void AfterProgram(int error, bool command) {
  if (error != 0) {
    ConsoleOutsideWrite(std::string("\r\n\a") + utiltext::StartErrorStart + StartErrorText(error) +
                            utiltext::StartErrorEnd + "\r\n" + utiltext::StartErrorKey,
                        -1);
    ConsoleOutsideWaitKey();
  } else if (command && Circin == Circout && !ConsoleOutsideKeyWaiting()) {
    ConsoleOutsideWrite(std::string("\r\n") + utiltext::ReturnKey, -1);
    ConsoleOutsideWaitKey();
  }
}
}  // namespace

// 1. The memory for it, as for any larger request.
// 2. The interpreter: $SHELL, else /bin/sh; a command goes to it after -c, as one argument.
// 3. The terminal is given back (its own screen, cooked mode, the mouse off), cleared; the shell
//    escape first says how to come back.
// 4. A failed start says why; after a command the user reads its output until a key.
// 5. The terminal is taken again; the editor's screen comes back from its image, with the
//    cursor where and as it was.
void dosexit(const std::string& command) {
  if (MemMaxAvail() < ShellReserve) {
    EditErrormsg(NoMemoryMsg);
    return;
  }
  std::string shell = DosGetEnv("SHELL");
  if (shell.empty()) shell = DefaultShell;
  int row, col;
  BiosGetCursorPos(row, col);
  uint16_t shape = BiosGetCursorShape();

  ConsoleLeave();
  ConsoleOutsideClear();
  std::vector<std::string> args;
  if (command.empty()) {
    ConsoleOutsideWrite(utiltext::ShellBannerStart, Yellow);
    ConsoleOutsideWrite(utiltext::ShellBannerExit, White);
    ConsoleOutsideWrite(std::string(utiltext::ShellBannerEnd) + "\r\n", Yellow);
  } else {
    args = {"-c", command};
  }
  int error = DosExec(shell, args);
  AfterProgram(error, !command.empty());
  ConsoleReturn();

  DosChangeDir(FilePath);
  MoveToVideo(&Screen[0][0], 0, VideoModeRows * VideoCols * int(sizeof(Character)));
  BiosSetCursorShape(shape);
  BiosSetCursorPos(row, col);
}

void runprogram() {
  MakeWindow(RunX, RunY, RunW, RunH);
  BoxText(utiltext::RunPrompt, RunY + 1, 12);
  BoxText(utiltext::RunHelp, RunY + 2, 12);
  CharFilter = CommandChars();
  MenuColor = WNormColor;
  std::string command = GetString(CommandCol, RunY + 1, CommandMax, "", false);
  RestoreWindow(RunX, RunY, RunW, RunH);
  if (command == std::string(1, char(27))) return;
  // Typed in the screen's code page; the interpreter reads the file system's bytes (UTF-8).
  dosexit(NameFromScreen(command, ""));
}
