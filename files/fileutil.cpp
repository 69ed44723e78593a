// Copy, rename and delete of a named file, and the logged directory.
#include "files/fileutil.h"

#include <string>

#include "commandloop/input.h"
#include "commandloop/spine.h"
#include "files/files.h"
#include "files/utilprompt.h"
#include "files/utiltexts.h"
#include "platform/dosdir.h"
#include "platform/dosfile.h"
#include "platform/platform.h"
#include "screen/popup.h"
#include "screen/screen.h"
#include "settings/settings.h"

namespace {
constexpr int NoMemoryMsg = 35;
constexpr int RenameFailedMsg = 42;  // "File already exists", for any failed rename
constexpr int OntoItselfMsg = 43;
constexpr int SourceCloseMsg = 211;
constexpr size_t CopyBuffer = 16384;
constexpr size_t CopyReserve = 2048;

// The copy box: column 10, row 6, 60 x 5; names asked at column 26, up to 40 characters.
constexpr int CopyX = 10, CopyY = 6, CopyW = 60, CopyH = 5;
// The rename box: column 10, row 7, 64 x 5; names at column 28.
constexpr int RenX = 10, RenY = 7, RenW = 64, RenH = 5;
// The delete box: column 10, row 9, 64 x 4; the name at column 29.
constexpr int DelX = 10, DelY = 9, DelW = 64, DelH = 4;
// The directory box: column 1, row 16, 79 x 4; the directory at column 24, up to 54.
constexpr int DirX = 1, DirY = 16, DirW = 79, DirH = 4;
constexpr int NameMax = 40, DirMax = 54;
constexpr int TextCol = 12;

// The name as the file utilities use it: a full path, and for a target that is a directory,
// the file of the source's name in it.
std::string Expanded(const std::string& name) {
  std::string full = name;
  ProcessFileName(full);
  return full;
}

std::string IntoDirectory(const std::string& target, const std::string& source) {
  return DosIsDirectory(target) ? target + "/" + DosBaseName(source) : target;
}

// The source and the target of a copy as full paths (see CopyFile, step 2): false, with
// message 43 shown, when they are one file.
bool CopyPaths(const std::string& source, const std::string& target, std::string& from,
               std::string& to) {
  from = Expanded(source);
  to = IntoDirectory(Expanded(target), from);
  if (!DosSameFile(from, to)) return true;
  EditErrormsg(OntoItselfMsg);
  return false;
}

// The copy itself (see CopyFile, step 4).
int64_t CopyBytes(const std::string& from, const std::string& to) {
  size_t avail = MemMaxAvail();
  if (avail <= CopyReserve) {
    EditErrormsg(NoMemoryMsg);
    return -1;
  }
  size_t size = avail - CopyReserve < CopyBuffer ? avail - CopyReserve : CopyBuffer;
  DosHandle in;
  int err = DosOpenRead(from, in);
  if (err != 0) {
    ErrorCheck(err);
    return -1;
  }
  // A target saved in place (one with other links) reserves room for the whole copy first.
  int64_t sourceSize = 0;
  DosFileSize(in, sourceSize);
  DosSaveFile out;
  err = DosSaveBegin(to, "", [sourceSize] { return sourceSize; }, out);
  if (err != 0) {
    ErrorCheck(err);
    DosClose(in);
    return -1;
  }
  char* buffer = static_cast<char*>(MemAlloc(size));
  int64_t total = 0;
  for (;;) {
    size_t got = 0;
    err = DosReadBlock(in, buffer, size, got);
    if (err != 0 || got == 0) break;
    err = DosSaveWrite(out, buffer, got);
    if (err != 0) break;
    total += int64_t(got);
  }
  MemFree(buffer, size);
  if (err == 0) err = DosSaveCommit(out);
  // A copy cut short is no copy: the old target stays as it was and nothing is reported copied.
  DosSaveAbandon(out);
  int closed = DosClose(in);
  if (err != 0) {
    ErrorCheck(err);
    return -1;
  }
  if (closed != 0) {
    ErrorCheck(SourceCloseMsg);
    return -1;
  }
  return total / 1024;
}

// Steps 2 to 4 of an interactive copy, inside the box.
int64_t CopyAsked(const std::string& source, const std::string& target) {
  std::string from, to;
  if (!CopyPaths(source, target, from, to)) return -1;
  int row = CopyY + 3;
  if (DosPathExists(to)) {
    BoxText(utiltext::OverwriteQuestion, row, TextCol, CopyW - 4);
    if (AskYesNo() != 'Y') return -1;
  }
  BoxText(utiltext::CopyingNotice, row, TextCol, CopyW - 4);
  VideoFlush();  // a large file takes a while: the notice shows now
  int64_t kb = CopyBytes(from, to);
  if (kb > 0) {
    BoxText(std::to_string(kb) + utiltext::CopiedNotice, row, TextCol, CopyW - 4);
    ReadKeyboardDirect();
  }
  return kb;
}
}  // namespace

int64_t CopyFile(bool interactive, std::string& source, std::string& target) {
  if (!interactive) {
    std::string from, to;
    return CopyPaths(source, target, from, to) ? CopyBytes(from, to) : -1;
  }
  MakeWindow(CopyX, CopyY, CopyW, CopyH);
  int64_t result = -1;
  BoxText(utiltext::SourcePrompt, CopyY + 1, TextCol);
  if (AskName(26, CopyY + 1, NameMax, source, source)) {
    BoxText(utiltext::TargetPrompt, CopyY + 2, TextCol);
    if (AskName(26, CopyY + 2, NameMax, target, target)) result = CopyAsked(source, target);
  }
  RestoreWindow(CopyX, CopyY, CopyW, CopyH);
  return result;
}

// 1. The old name, then the new one (offered as the old name to edit).
// 2. The old file must be there to be opened, else its error shows.
// 3. The rename never replaces a file: any failure of it is message 42.
void RenameFile() {
  MakeWindow(RenX, RenY, RenW, RenH);
  BoxText(utiltext::OldNamePrompt, RenY + 1, TextCol);
  std::string newName;
  if (AskName(28, RenY + 1, NameMax, RenameString, RenameString)) {
    BoxText(utiltext::NewNamePrompt, RenY + 2, TextCol);
    if (AskName(28, RenY + 2, NameMax, RenameString, newName)) {
      std::string from = Expanded(RenameString);
      int err = DosProbeRead(from);
      if (err != 0) {
        ErrorCheck(err);
      } else if (DosRename(from, IntoDirectory(Expanded(newName), from)) != 0) {
        ErrorCheck(RenameFailedMsg);
      } else {
        BoxText(utiltext::RenamedNotice, RenY + 3, TextCol);
        ReadKeyboardDirect();
      }
    }
  }
  RestoreWindow(RenX, RenY, RenW, RenH);
}

void DeleteFile() {
  MakeWindow(DelX, DelY, DelW, DelH);
  BoxText(utiltext::DeletePrompt, DelY + 1, TextCol);
  if (AskName(29, DelY + 1, NameMax, DeleteString, DeleteString)) {
    BoxText(utiltext::SureQuestion, DelY + 2, TextCol, DelW - 4);
    if (AskYesNo() == 'Y') {
      int err = DosErase(Expanded(DeleteString));
      if (err != 0) {
        ErrorCheck(err);
      } else {
        BoxText(utiltext::DeletedNotice, DelY + 2, TextCol, DelW - 4);
        ReadKeyboardDirect();
      }
    }
  }
  RestoreWindow(DelX, DelY, DelW, DelH);
}

void SetLoggedDrive(bool remember) {
  MakeWindow(DirX, DirY, DirW, DirH);
  BoxText(utiltext::DirectoryPrompt, DirY + 1, 3);
  std::string answer = AskNameText(24, DirY + 1, DirMax, FilePath, FileCharFilter);
  if (answer.empty()) {
    if (remember) newfilepath.clear();
  } else if (answer != std::string(1, char(27))) {
    int err = DosChangeDir(Expanded(answer));
    if (err != 0) {
      ErrorCheck(err);
    } else {
      FilePath = DosGetCwd();
      if (remember) newfilepath = FilePath;
    }
  }
  RestoreWindow(DirX, DirY, DirW, DirH);
}
