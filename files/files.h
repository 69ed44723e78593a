// Per-run state of the file and window commands.
#pragma once
#include <cstdint>
#include <string>

extern bool b_DoBackups;          // rename the old file to .BAK before saving
extern bool b_TimedSaves;         // automatic saves every five minutes
extern bool SecondWindow;         // a second window is open
extern int CurrWindow;            // 1 or 2
extern bool Closing;              // a window is being closed
extern int64_t savepagenum, temppagenum;  // page number of the other window / for the swap
extern std::string WorkFilename, OldFileName, NewFileName;
extern std::string CopySource, CopyTarget, DeleteString, RenameString;
extern std::string BlockFilename, WriteFilename;
extern std::string DirMask;
extern std::string FileMsg;       // progress text shown while a file is read or written

void ResetFiles();
