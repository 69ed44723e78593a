// The tam program: options, the terminal, and the editor's own entry steps.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "commandloop/spine.h"
#include "commandloop/usage.h"
#include "files/files.h"
#include "platform/platform.h"
#include "platform/printerport.h"
#include "platform/process.h"
#include "platform/signals.h"
#include "platform/terminal.h"

namespace {
bool ParseNumber(const char* text, int& out) {
  char* end = nullptr;
  long v = std::strtol(text, &end, 10);
  if (!*text || *end || v < 0 || v > 10000) return false;
  out = int(v);
  return true;
}

// Where the memory budget came from, for the message when it is too small to start.
std::string memorySource = "the memory this machine has available";

bool SetMemory(const std::string& text, const char* source, const char* sep) {
  size_t bytes = 0;
  if (!MemParseSize(text, bytes) || bytes == 0) {
    std::fprintf(stderr, "tam: %s: not a memory size: %s\n", source, text.c_str());
    return false;
  }
  MemSetLimit(bytes);
  memorySource = std::string(source) + sep + text;
  return true;
}
}  // namespace

int main(int argc, char** argv) {
  PlatformSetProgramPath(argv[0]);
  TerminalOptions options;
  std::vector<std::string> args;
  std::string env = DosGetEnv("TAM_MEMORY");
  if (!env.empty() && !SetMemory(env, "TAM_MEMORY", "=")) return 2;
  // Any value but empty or 0 keeps the mouse for the terminal's own selection.
  std::string noMouse = DosGetEnv("TAM_NO_MOUSE");
  if (!noMouse.empty() && noMouse != "0") options.mouse = false;
  bool optionsDone = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (optionsDone || a.empty() || a[0] != '-' || a == "-") {
      args.push_back(a);
    } else if (a == "--") {
      optionsDone = true;
    } else if (a == "--help" || a == "-h") {
      std::fputs(UsageText().c_str(), stdout);
      return 0;
    } else if (a == "--version") {
      std::puts("tam 0.1");
      return 0;
    } else if (a == "--no-mouse") {
      options.mouse = false;
    } else if (a.rfind("--memory=", 0) == 0) {
      if (!SetMemory(a.substr(9), "--memory", "=")) return 2;
    } else if (a.size() > 7 && a.rfind("--lpt", 0) == 0 && a[5] >= '1' && a[5] <= '3' && a[6] == '=') {
      PrinterSetPort(a[5] - '1', a.substr(7));
    } else if (a.rfind("--esc-delay=", 0) == 0) {
      if (!ParseNumber(a.c_str() + 12, options.escTimeoutMs)) {
        std::fprintf(stderr, "tam: --esc-delay takes milliseconds, 0 to 10000: %s\n", a.c_str() + 12);
        return 2;
      }
    } else {
      std::fprintf(stderr, "tam: unknown option %s\n%s", a.c_str(), UsageText().c_str());
      return 2;
    }
  }
  if (args.size() > 2) {  // there are two windows: a third name would be left out unseen
    std::fprintf(stderr, "tam: at most two files, one for each window\n%s", UsageText().c_str());
    return 2;
  }
  // Checked before the terminal is taken: without this much the editor could not even show
  // a message.
  if (!ProgramMemoryFits()) {
    std::fprintf(stderr, "tam: %s is too little memory to start\n", memorySource.c_str());
    return 1;
  }
  std::string error;
  if (!TerminalStart(options, error)) {
    std::fprintf(stderr, "tam: %s\n", error.c_str());
    return 1;
  }
  // Ended from outside (a hang-up, a signal, a fault): changed text is rescued to new files.
  PlatformSetTerminateHook(EmergencyEnd);
  PlatformSetFatalHook(EmergencyRescue);
  PlatformSetPrinter(&RealPrinter());
  static PosixProcess programs;  // the shell escape and ^K G
  PlatformSetProcess(&programs);
  ProgramStart(args);
  ProgramRun();
  ProgramEnd();
  TerminalStop();
  return 0;
}
