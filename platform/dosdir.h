// The DOS directory and drive services on POSIX: finding files by a DOS mask, free disk space,
// changing the current directory, renaming without replacing, and telling whether two names are
// one file. Every call answers 0 or a DOS error number, as the file services do (dosfile.h).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// DOS mask rules on a POSIX name. The mask and the name are each split at their last '.' into
// a name part and an extension (a name without a dot has an empty extension); each part is
// matched on its own, '*' standing for any run of characters and '?' for one character (or
// none, when only '?'s are left in the part). "*.*" therefore matches every name, extension or
// not, and "*." only names without one. A mask without a dot is matched against the whole name,
// as a Linux user means "*" or "notes*". Case counts, as it does in POSIX names.
bool DosMaskMatch(const std::string& name, const std::string& mask);

// Find first / find next with attribute 0: the normal files of directory dir (regular files,
// or links to them) whose names match mask. Directories, devices, pipes and dot files are not
// normal files. At most max names are given: the first max in byte order, sorted. 0 (also for
// no names), 3 when dir is not a directory, 5 when it may not be read.
int DosFindFiles(const std::string& dir, const std::string& mask, size_t max,
                 std::vector<std::string>& names);

// Bytes free to the user on the file system that holds path (the "drive" of the design).
int DosDiskFree(const std::string& path, uint64_t& bytes);

// True when path names a directory (a link to one included).
bool DosIsDirectory(const std::string& path);

// Changes the current directory: 0, 3 when there is no such directory, 5 when it may not be
// entered.
int DosChangeDir(const std::string& dir);

// Renames a file as DOS does: never over an existing name (80 then, the DOS "file exists"),
// whatever the file system offers. Other failures give their DOS number (17 across file
// systems).
int DosRename(const std::string& from, const std::string& to);

// True when both names lead to the same file (same device and inode, links followed), however
// differently they are written. False when either does not exist.
bool DosSameFile(const std::string& a, const std::string& b);
