// The real console: a Linux terminal in raw mode on its alternate screen, presenting video
// memory and delivering keys as BIOS pairs; and the real clock.
#pragma once
#include <string>

#include "platform/platform.h"

struct TerminalOptions {
  int escTimeoutMs = 50;  // how long a lone ESC waits for the rest of a key sequence
  // The terminal reports the mouse to the editor (installed as the platform's mouse). Off, the
  // terminal keeps the mouse for its own selection.
  bool mouse = true;
};

// Takes the terminal and installs the terminal console and the real clock. On failure
// (standard input or output not a terminal, TERM unset or "dumb", no /dev/tty) it changes
// nothing and gives one line of text for the caller to print before it exits.
bool TerminalStart(const TerminalOptions& options, std::string& error);
// Puts the terminal back exactly as it was and uninstalls the console; safe to call twice.
void TerminalStop();

// Local time of day, a monotonic millisecond count, and sleeping delays.
struct RealClock : ClockService {
  DosDateTime Now() override;
  int64_t MonotonicMs() override;
  void Delay(int ms) override;
};
