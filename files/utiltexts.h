// The fixed texts of the directory list and the file utilities, in one place.
#pragma once

namespace utiltext {
// The directory list.
inline constexpr const char* DirMaskPrompt = "Directory mask:";
inline constexpr const char* NoEntry = "No entry found";
inline constexpr const char* MorePages = "Press PgDn for more........";
inline constexpr const char* DiskFree = " bytes of disk space free";
inline constexpr const char* MemoryFree = " bytes of memory free";
// The selection help line: key names (in the low colour) between the words.
inline constexpr const char* HelpArrows = "\x18 \x19 \x1a \x1b";
inline constexpr const char* HelpMove = " to move, ";
inline constexpr const char* HelpEnter = "\x11\xc4\xd9";
inline constexpr const char* HelpSelect = " to select, ";
inline constexpr const char* HelpPgDn = "PgDn";
inline constexpr const char* HelpNextPage = " for next page, ";
inline constexpr const char* HelpEsc = "Esc";
inline constexpr const char* HelpExit = " to exit.";

// Copy, rename, delete, the logged directory.
inline constexpr const char* SourcePrompt = "Source file: ";
inline constexpr const char* TargetPrompt = "Target file: ";
inline constexpr const char* OverwriteQuestion = "Target file exists. Overwrite? (Y/N): ";
inline constexpr const char* CopyingNotice = "File will be copied. Please wait   ";
inline constexpr const char* CopiedNotice = " KByte(s) copied - press any key";
inline constexpr const char* OldNamePrompt = "Old file name:";
inline constexpr const char* NewNamePrompt = "New file name:";
inline constexpr const char* RenamedNotice = "File renamed - press any key";
inline constexpr const char* DeletePrompt = "File to delete:";
inline constexpr const char* SureQuestion = "Are you sure (Y/N): ";
inline constexpr const char* DeletedNotice = "File deleted - press any key";
inline constexpr const char* DirectoryPrompt = "New Drive/Directory:";
// Before a named write (a block, the text under another name, a settings file) replaces a file.
inline constexpr const char* ReplaceQuestion = "File exists. Continue (Y/N)?   ";

// The shell escape and running a program.
inline constexpr const char* ShellBannerStart = "                    <<<  Type ";
inline constexpr const char* ShellBannerExit = "exit ";  // what a POSIX shell takes to end
inline constexpr const char* ShellBannerEnd = "to return to ZORVAN  >>>";
inline constexpr const char* StartErrorStart = "***  DOS ERROR: ";
inline constexpr const char* StartErrorEnd = "  ***";
inline constexpr const char* StartErrorKey = "     Press any key to continue . . . ";
inline constexpr const char* ReturnKey = "Press any key to return to ZORVAN...";
inline constexpr const char* RunPrompt = "Run program: ";
inline constexpr const char* RunHelp = "Enter program name and parameters (if any)";
// What a failed program start says, by the system's error code.
inline constexpr const char* StartErrors[] = {
    "",
    "Invalid function number",
    "Unable to load COMMAND.COM",
    "Path not found",
    "Too many open files (no handles left)",
    "Access denied",
    "Invalid file handle",
    "Memory control blocks destroyed",
    "Insufficient memory",
    "Invalid memory block address",
    "Invalid environment",
    "Invalid format",
    "Invalid access code",
    "Invalid data",
    "Unrecognized error",
    "Invalid drive was specified",
    "Attempted to remove the current directory",
    "Not same device",
    "No more files",
};
inline constexpr int StartErrorCount = sizeof StartErrors / sizeof StartErrors[0];

// The word count.
inline constexpr const char* WordCountLabel = "Word Count: ";
inline constexpr const char* WordCountHelp = "Press ESC to exit.";
}  // namespace utiltext
