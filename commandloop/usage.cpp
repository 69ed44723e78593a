#include "commandloop/usage.h"

#include <cstdio>

const ProgramOption ProgramOptions[] = {
    {"--memory=SIZE", "memory the editor may use for text (e.g. 64M); also TAM_MEMORY"},
    {"--esc-delay=MS", "how long a lone Escape waits for the rest of a key (default 50)"},
    {"--no-mouse", "leave the mouse to the terminal (its own selection); also TAM_NO_MOUSE=1"},
    {"--help", "this text"},
    {"--version", "the version"},
};
const int ProgramOptionCount = int(sizeof ProgramOptions / sizeof ProgramOptions[0]);

std::string UsageText() {
  std::string text =
      "usage: tam [options] [FILE [SECOND-FILE]]\n"
      "  FILE opens in the editor's window; SECOND-FILE in a second window below it\n";
  for (int i = 0; i < ProgramOptionCount; ++i) {
    char line[160];
    std::snprintf(line, sizeof line, "  %-18s %s\n", ProgramOptions[i].name,
                  ProgramOptions[i].meaning);
    text += line;
  }
  text += "The manual, with every command key: man tam\n";
  return text;
}
