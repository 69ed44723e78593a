/*
 * Defines the state shared by the file and window commands, with its starting values, and the
 * fixed question texts. ResetFiles puts the variables back to those same values by plain
 * assignment, so a default changed in one place must be changed in the other.
 */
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
std::string OfferedFilename;
std::string CopySource, CopyTarget, DeleteString, RenameString;
std::string BlockFilename, WriteFilename;
std::string DirMask = "*.*";
std::string FileMsg = WritingFileMsg;
bool FileExist = false;
bool writeblock = false;
TextForm FileForm, SaveFileForm;
ReadReport LastRead;

const char* const ChangedOnDiskQuestion = "File was changed on disk. Save over it (Y/N)? ";
const char* const DeletedOnDiskQuestion = "File was deleted on disk. Save it again (Y/N)? ";
const char* const FormQuestionEnd = ". Save (Y/N)? ";
const char* const RescueOfferQuestion = "Open rescue copy %s of %s instead (Y/N)?";

void ResetFiles() {
  b_DoBackups = true;
  b_TimedSaves = false;
  SecondWindow = false;
  CurrWindow = 1;
  Closing = false;
  SaveFileExist = false;
  iocode = 0;
  savepagenum = temppagenum = 1;
  // Only strings that start out empty belong in this list; DirMask and FileMsg have defaults with
  // text and are assigned below.
  for (std::string* s : {&WorkFilename, &OldFileName, &NewFileName, &OfferedFilename,
                         &CopySource, &CopyTarget, &DeleteString, &RenameString, &BlockFilename,
                         &WriteFilename})
    s->clear();
  DirMask = "*.*";
  FileMsg = WritingFileMsg;
  FileExist = false;
  writeblock = false;
  // A fresh TextForm means CR LF line ends, no UTF-8 conversion and askFirst 0, so no question
  // carries over from an earlier text.
  FileForm = SaveFileForm = TextForm{};
  LastRead = ReadReport{};
}
