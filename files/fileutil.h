// The file utilities: copy, rename and delete of a named file, the logged directory, the shell
// escape and running a program, the word count, and the printer-pause switch.
//
// The prompts remember their last answers (CopySource, CopyTarget, RenameString, DeleteString in
// files.h). A name that is an existing directory, given as the target of a copy or the new name
// of a rename, means the file of the same name in that directory.
#pragma once
#include <cstdint>
#include <string>

// Copies source to target, with the prompts and questions when interactive:
//  1. Interactive: "Source file: " and "Target file: " asked (Esc or an empty answer ends, -1).
//  2. A target that is the source under another spelling of its name (the same file on disk) is
//     refused (message 43).
//  3. Interactive: an existing target asks "Target file exists. Overwrite? (Y/N): ".
//  4. The copy is written as a save writes: into a new file beside the target, which replaces it
//     only once the whole copy is on disk, so a failed copy leaves the old target as it was.
//     Interactive: whole kilobytes copied, when there is at least one, are shown until a key.
// Returns the kilobytes copied (a fraction dropped), or -1 on a refusal or a failure, which has
// shown its message.
int64_t CopyFile(bool interactive, std::string& source, std::string& target);
// Asks for a file and its new name and renames it; a name already taken, like any failure of the
// rename itself, is message 42 "File already exists" and changes nothing.
void RenameFile();
// Asks for a file, then "Are you sure (Y/N): ", and deletes it on Y.
void DeleteFile();
// Asks for a directory ("New Drive/Directory:") and makes it the current directory (FilePath).
// With remember it also becomes the start directory kept in the settings (newfilepath); an
// empty answer then clears that.
void SetLoggedDrive(bool remember);

// The shell escape (an empty command) or one command through the command interpreter ($SHELL,
// else /bin/sh, with -c COMMAND). The terminal is given back while it runs and taken again after,
// the editor's screen then drawn exactly as it was. After a command the user reads its output
// until a key is pressed (unless keys are already waiting). The command is only ever what the
// user typed.
void dosexit(const std::string& command);
// ^K G: "Run program: " asked; Esc does nothing, an empty answer is the shell escape, anything
// else is run.
void runprogram();
// ^K N: counts the words of the current text, showing the running total, then the result until
// Esc. Esc during the count ends it at once.
void CountWords();
// The words of one line's columns 1..n: runs of the letters words are made of (s_LightChars of
// the spelling check: 'A'..'Z' after upper-casing, the apostrophe, the accented letters of code
// page 437, 128..167).
int64_t CountLineWords(const uint8_t* columns, int n);
// Pause between printed pages on or off; the menu's mark follows.
void togglepause();
