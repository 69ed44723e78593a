// What the parameter file and the macro file share: where a new one goes, the name prompt,
// writing one through the safe replacement, and paths that must fit a fixed field. (They are
// read with DosReadWhole; the question before an existing file is replaced is MayReplace, with
// the file utilities' prompts.)
#pragma once
#include <cstddef>
#include <functional>
#include <string>

// The configuration directory's `file` while name is still the bare default `file` (nothing
// was found or named yet): files the editor creates for the user go there. Otherwise name.
std::string SettingsSaveName(const std::string& name, const std::string& file);

// In a box the caller has open: "Filename:" at column 3 of `row` and the name edited at column
// 13 (65 columns, the file-name characters), starting from `offered` made a full path. A full
// path wider than the field is offered in a shorter form naming the same file (~/... under the
// home directory, or relative to the current directory), or not at all, never cut. Returns the
// answer as a full path; "" for Esc or an empty answer.
std::string AskSettingsFileName(int row, const std::string& offered);

// Whether the file is in the user's configuration directory: the place where only the user
// puts settings. A file found anywhere else (the directory tam starts in may be anyone's) is
// taken at start only after asking.
bool InConfigurationDirectory(const std::string& file);
// "<head><FILE> (Y/N)?" on row 10, the name shortened from the left with "..." to fit the
// screen; true for Y (read from the keyboard, as every yes/no question is).
bool UserAllows(const std::string& head, const std::string& file);

// Makes data the whole file through the safe replacement: a new file beside the old one, renamed
// over it once it is complete on disk, so a failed write leaves the old file as it was and no
// stray file. The configuration directory is made when the file goes there. 0 or the DOS error.
int WriteSettingsFile(const std::string& path, const std::string& data);

// The first form of path that `fits` accepts: as it is, its full path, that under the home
// directory as ~/...; "" when none does. A path is never cut to fit.
std::string FittingPath(const std::string& path, const std::function<bool(const std::string&)>& fits);
