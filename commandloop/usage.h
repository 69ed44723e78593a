// The program's command-line options, as one table: `tam --help` prints it and the manual page
// is generated from it.
#pragma once
#include <string>

struct ProgramOption {
  const char* name;     // as typed, with its argument: "--memory=SIZE"
  const char* meaning;  // one line
};

extern const ProgramOption ProgramOptions[];
extern const int ProgramOptionCount;

// "usage: tam [options] [FILE [SECOND-FILE]]", what the files are, one line per option, and
// where the manual is.
std::string UsageText();
