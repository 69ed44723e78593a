// Writing text files: the line writer, saving with backups, writing a block or the text under a
// new name.
#include <algorithm>
#include <cstring>

#include "commandloop/input.h"
#include "commandloop/spine.h"
#include "files/files.h"
#include "files/linewriter.h"
#include "platform/dosfile.h"
#include "platform/platform.h"
#include "screen/cursor.h"
#include "screen/popup.h"
#include "screen/screen.h"
#include "screen/status.h"
#include "settings/settings.h"
#include "textstore/textstore.h"

namespace {
constexpr size_t OutBufferSize = 65536;
constexpr uint8_t CR = 13, LF = 10, SoftReturn = 141;
constexpr int NoBlock = 26, NoMemory = 35, NoBackup = 212;
constexpr const char* BakMark = ".BAK";

// A block: a copy of the first line's marked columns, the lines strictly between the first and
// the last, and a copy of the last line's marked columns. The text itself is never relinked,
// so that it stays whole whatever happens during the write.
struct BlockWalk : LineWalk {
  Plinedesc head = nullptr, tail = nullptr;  // the copies
  Plinedesc middle = nullptr, stop = nullptr;
  int step = 0;
  Plinedesc Next() override {
    switch (step) {
      case 0:
        step = 1;
        return head;
      case 1:
        if (middle && middle != stop) {
          Plinedesc l = middle;
          middle = middle->Fwdlink;
          return l;
        }
        step = 2;
        [[fallthrough]];
      case 2:
        step = 3;
        if (tail) return tail;
        [[fallthrough]];
      default:
        return nullptr;
    }
  }
};

Plinedesc CopyColumns(Plinedesc from, int first, int last, uint8_t mark) {
  last = std::min(last, int(from->BuffLen));
  first = std::max(first, 1);
  int n = std::max(last - first + 1, 0);
  Plinedesc c = EditMaktxtdes(n);
  if (!c) return nullptr;
  if (n > 0) std::memcpy(c->Txt + 1, from->Txt + first, size_t(n));
  c->Txt[0] = mark;
  return c;
}

bool BuildBlock(BlockWalk& b) {
  Plinedesc first = beginlineno, last = endlineno;
  bool single = first == last;
  uint8_t mark = single ? ' ' : first->Txt[0];
  b.head = CopyColumns(first, first->begincol, first->endcol, mark);
  if (!b.head) return false;
  if (!single) {
    b.middle = first->Fwdlink;
    b.stop = last;
    if (last->endcol != 0) {
      b.tail = CopyColumns(last, 1, last->endcol, ' ');
      if (!b.tail) return false;
    }
  }
  return true;
}

// Both ends set, the end at or after the beginning.
bool BlockComplete() {
  if (!beginlineno || !endlineno) return false;
  for (Plinedesc l = beginlineno; l; l = l->Fwdlink)
    if (l == endlineno) return true;
  return false;
}

void ReleaseBlock(BlockWalk& b) {
  if (b.head) EditDestxtdes(b.head);
  if (b.tail) EditDestxtdes(b.tail);
}

// Saves through the platform's safe replacement; 0 or the error. The old version becomes the
// backup when backup is asked for and the file (a link resolved) is no backup itself.
int WriteTextFile(const std::string& name, LineWalk& lines, bool backup, bool& backupFailed) {
  backupFailed = false;
  DosSaveFile f;
  int code = DosSaveBegin(name, f);
  if (code != 0) return code;
  code = WriteLines(f.handle, lines);
  if (code != 0) {
    DosSaveAbandon(f);
    return code;
  }
  std::string bak;
  if (backup && f.target.find(BakMark) == std::string::npos) bak = BackupName(f.target);
  return DosSaveCommit(f, bak, backupFailed);
}

// Shows the outcome of a write; true when the text is on disk.
bool Report(int code, bool backupFailed) {
  if (code != 0) {
    ErrorCheck(code);
    return false;
  }
  IOSave = 0;
  if (backupFailed) ErrorCheck(NoBackup);
  return true;
}
}  // namespace

Plinedesc FirstLineOf(Pwindesc w) {
  Plinedesc l = w->Curline;
  while (l->Backlink) l = l->Backlink;
  return l;
}

int WriteLines(DosHandle out, LineWalk& lines) {
  static uint8_t buffer[OutBufferSize];
  size_t used = 0;
  for (Plinedesc l = lines.Next(); l; l = lines.Next()) {
    int first, last;
    TextLenn(l->Txt, l->BuffLen, first, last);
    if (used + size_t(last) + 2 > OutBufferSize) {
      if (int code = DosWriteBlock(out, buffer, used)) return code;
      used = 0;
    }
    std::memcpy(buffer + used, l->Txt + 1, size_t(last));
    used += size_t(last);
    buffer[used++] = wsfile && l->Txt[0] == 0 ? SoftReturn : CR;
    buffer[used++] = LF;
  }
  return used ? DosWriteBlock(out, buffer, used) : 0;
}

bool EditBlockWrite(Plinedesc first, const std::string& name) {
  TextWalk lines(first);
  bool backupFailed;
  return Report(WriteTextFile(name, lines, false, backupFailed), false);
}

bool Savefile() {
  if (WorkFilename.empty()) NoWorkfile = true;
  if (NoWorkfile) return WriteFile(false);
  DosHandle probe;
  int code = DosOpenRead(WorkFilename, probe);
  if (code == 0) code = DosClose(probe);
  if (code != 0 && code != 2 && code != 3) {
    ErrorCheck(code);
    return false;
  }
  uint16_t cursor = GetCursorMode();
  SetCursorMode(CursorOff);
  MakeWindow(4, 5, 34, 3);
  EdFastWrite(FileMsg, 6, 6, WLowColor >> 8);
  bool backup = b_DoBackups && FileExist && WorkFilename.find(BakMark) == std::string::npos;
  TextWalk lines(FirstLineOf(Curwin));
  bool backupFailed;
  code = WriteTextFile(WorkFilename, lines, backup, backupFailed);
  // The new text is on disk even when only its backup failed.
  if (code == 0) EditChangeFlag = false;
  RestoreWindow(4, 5, 34, 3);
  bool saved = Report(code, backupFailed);
  SetCursorMode(cursor);
  return saved;
}

bool WriteFile(bool block) {
  if (block && !BlockComplete()) {
    EditErrormsg(NoBlock);
    return false;
  }
  MakeWindow(1, 9, 79, 4);
  CharFilter = FileCharFilter;
  EdFastWrite("Filename:", 10, 3, WLowColor >> 8);
  std::string& remembered = block ? BlockFilename : WriteFilename;
  std::string answer = GetString(13, 10, 65, remembered, false);
  uint16_t cursor = GetCursorMode();
  SetCursorMode(CursorOff);
  auto close = [&](bool result) {
    RestoreWindow(1, 9, 79, 4);
    SetCursorMode(cursor);
    return result;
  };
  if (answer == "\x1b") answer.clear();
  if (answer.empty()) return close(false);
  // The prompt gets back what was typed; a full path may not fit its 65 columns.
  remembered = answer;
  std::string name = answer;
  ProcessFileName(name);
  if (DosPathExists(name)) {
    EdFastWrite("File exists. Continue (Y/N)?   ", 11, 3, WLowColor >> 8);
    uint8_t c;
    do {
      c = ReadChar();
      if (c >= 'a' && c <= 'z') c = uint8_t(c - 32);
    } while (c != 'Y' && c != 'N' && c != 27);
    if (c != 'Y') return close(false);
  }
  bool backupFailed = false;
  int code;
  if (block) {
    BlockWalk lines;
    if (!BuildBlock(lines)) {
      ReleaseBlock(lines);
      close(false);
      EditErrormsg(NoMemory);
      return false;
    }
    writeblock = true;
    EdFastWrite("Writing the block. Please wait ", 11, 3, WLowColor >> 8);
    code = WriteTextFile(name, lines, false, backupFailed);
    ReleaseBlock(lines);
  } else {
    EdFastWrite(FileMsg, 11, 3, WLowColor >> 8);
    TextWalk lines(FirstLineOf(Curwin));
    code = WriteTextFile(name, lines, false, backupFailed);
  }
  close(false);
  if (!Report(code, backupFailed)) return false;
  if (!block) {
    EditChangeFlag = false;
    WorkFilename = name;
    NoWorkfile = false;
    DispFileName();
  }
  return true;
}
