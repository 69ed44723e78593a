// Small pieces the directory list, the file utilities and the writers of named files share:
// texts in their boxes, name prompts, the Y/N answer, the question before a file is replaced.
#pragma once
#include <cstddef>
#include <string>

#include "screen/popup.h"

// text at (row, col) in the box's normal colour, padded with blanks to width when it is shorter
// (so that it covers a longer text shown there before).
void BoxText(const std::string& text, int row, int col, int width = 0);
// A name prompt at (col, row) of at most max characters, offering `offered` (a name as the file
// system has it): false for Esc or an empty answer; otherwise answer takes it.
bool AskName(int col, int row, int max, const std::string& offered, std::string& answer);
// The prompt under AskName: the answer as typed (Esc gives "\x1b"), the name's letters in the
// screen's code page while it is edited and in the file system's bytes after.
std::string AskNameText(int col, int row, int max, const std::string& offered,
                        const CharSet& filter);
// Keys through the type-ahead queue until Y, N or Esc (letters in either case): 'Y', 'N' or 27.
char AskYesNo();
// In a box the caller has open, when something of that name exists: "File exists. Continue
// (Y/N)?   " at column 3 of `row` in the low colour, answered by AskYesNo. True for Y, or when
// nothing is there.
bool MayReplace(const std::string& path, int row);
// A name shown in a field of width columns (more than 3): whole when it fits, otherwise "..."
// and as much of its end as fits, where names differ most.
std::string KeepEnd(const std::string& name, size_t width);
// What a prompt of max characters can offer for name: the name itself, or with the home
// directory written as "~"; "" when neither fits on the screen (a name is never offered cut,
// which would name another file).
std::string ProposedName(const std::string& name, size_t max);
