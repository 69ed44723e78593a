/*
 * Holds the option table and builds the help text from it, so a new table row shows up in the help
 * without further change.
 */
#include "commandloop/usage.h"

#include <cstdio>

const ProgramOption ProgramOptions[] = {
    {"--memory=SIZE", "memory the editor may use for text (e.g. 64M); also TAM_MEMORY"},
    {"--esc-delay=MS", "how long a lone Escape waits for the rest of a key (default 50)"},
    {"--lpt1=DEST", "where LPT1 prints: a device path, or a command to pipe into (default lp); also TAM_LPT1"},
    {"--lpt2=DEST", "where LPT2 prints; also TAM_LPT2"},
    {"--lpt3=DEST", "where LPT3 prints; also TAM_LPT3"},
    {"--no-mouse", "leave the mouse to the terminal (its own selection); also TAM_NO_MOUSE=1"},
    {"--help", "this text"},
    {"--version", "the version"},
};
// Computed here because the header declares the array without a size.
const int ProgramOptionCount = int(sizeof ProgramOptions / sizeof ProgramOptions[0]);

std::string UsageText() {
  std::string text =
      "usage: tam [options] [FILE [SECOND-FILE]]\n"
      "  FILE opens in the editor's window; SECOND-FILE in a second window below it\n";
  for (int i = 0; i < ProgramOptionCount; ++i) {
    char line[160];
    // Names are padded to 18 columns; a longer one pushes its meaning to the right. A line over
    // 159 characters would be cut, newline included.
    std::snprintf(line, sizeof line, "  %-18s %s\n", ProgramOptions[i].name,
                  ProgramOptions[i].meaning);
    text += line;
  }
  text += "The manual, with every command key: man tam\n";
  return text;
}
