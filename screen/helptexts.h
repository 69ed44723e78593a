// The help screens' texts and the table of command keys, as data. The help screens draw them
// and the manual page (tools/manpage.cpp) is generated from them, so both always say the same.
#pragma once
#include <string>
#include <vector>

enum HelpId {
  HelpQuick,        // Quick commands
  HelpWordStar,     // Wordstar commands: drawn from CommandKeys
  HelpFunction,     // Function keys
  HelpPrint,        // Printing files
  HelpBlock,        // Block commands
  HelpSearch,       // Search commands
  HelpGoto,         // Go to commands
  HelpPreferences,  // Defaults
  HelpWindow,       // wIndow commands
  HelpFile,         // fiLe commands
  HelpMacro,        // Macro commands
  HelpScreenCount
};

// One text line of a help screen: its screen row, and its text in code page 437, written at
// column 3.
struct HelpLine {
  int row;
  std::string text;
};

// A help screen: the framed box (column, row, width, height) and its lines. Every line fits
// inside the frame with a blank column to spare (at most W - 4 characters).
struct HelpScreen {
  const char* topic;  // what it is about, as the Help menu names it (for the manual)
  int X, Y, W, H;
  std::vector<HelpLine> lines;
};

const HelpScreen& HelpScreenOf(HelpId id);

// A command key: its control-key form ("^B", "^QA", "^N0..9", "Esc"; an Alt key that has none
// stands here alone, "Alt-A"), the function, Alt or cursor key that gives the same command, and
// what it does. Keys that the control-key help screen shows carry their row there and the half
// (left or right) they stand in.
struct CommandKey {
  const char* keys;
  const char* also;
  const char* what;
  int wsRow;  // 0: not on the help screen
  bool wsRight;
};

extern const CommandKey CommandKeys[];
extern const int CommandKeyCount;

// What the prefix of a command key is: "" for a single control key, "^K", "^Q", "^O", "^N", or
// "Alt" for an Alt key without a control-key form.
std::string CommandKeyPrefix(const CommandKey& k);
