#include "files/files.h"

namespace {
const char* const WritingFileMsg = "Writing the file. Please wait ";
}

bool b_DoBackups = true;
bool b_TimedSaves = false;
bool SecondWindow = false;
int CurrWindow = 1;
bool Closing = false;
bool SaveFileExist = false;
int iocode = 0;
int64_t savepagenum = 1, temppagenum = 1;
std::string WorkFilename, OldFileName, NewFileName;
std::string CopySource, CopyTarget, DeleteString, RenameString;
std::string BlockFilename, WriteFilename;
std::string DirMask = "*.*";
std::string FileMsg = WritingFileMsg;
bool FileExist = false;
bool writeblock = false;

void ResetFiles() {
  b_DoBackups = true;
  b_TimedSaves = false;
  SecondWindow = false;
  CurrWindow = 1;
  Closing = false;
  SaveFileExist = false;
  iocode = 0;
  savepagenum = temppagenum = 1;
  for (std::string* s : {&WorkFilename, &OldFileName, &NewFileName, &CopySource, &CopyTarget,
                         &DeleteString, &RenameString, &BlockFilename, &WriteFilename})
    s->clear();
  DirMask = "*.*";
  FileMsg = WritingFileMsg;
  FileExist = false;
  writeblock = false;
}
