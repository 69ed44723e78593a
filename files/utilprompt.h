// Small pieces the directory list and the file utilities share: texts in their boxes, name
// prompts, the Y/N answer.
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
// What a prompt of max characters can offer for name: the name itself, or with the home
// directory written as "~"; "" when neither fits on the screen (a name is never offered cut,
// which would name another file).
std::string ProposedName(const std::string& name, size_t max);
