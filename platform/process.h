// Programs run on the editor's terminal: the real process service.
#pragma once
#include <string>
#include <vector>

#include "platform/platform.h"

// Runs a program as a shell runs a foreground job of its own:
//  1. While it runs, the keys that send signals (^C, ^\, ^Z) are the program's: the editor
//     ignores them, and the program starts with every signal at its default and none blocked.
//  2. A program stopped with ^Z stops the editor with it, so the shell that started the editor
//     takes the terminal back; when the two are continued (fg), the program goes on. Where no
//     shell could continue the editor, the stop is ignored and the program continued at once.
struct PosixProcess : ProcessService {
  int Run(const std::string& program, const std::vector<std::string>& args) override;
};
