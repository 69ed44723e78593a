// Writing text files: saving with backups and the questions before it, writing a block or the
// text under a new name.
#include <algorithm>
#include <cstring>
#include <functional>

#include "commandloop/input.h"
#include "commandloop/spine.h"
#include "files/files.h"
#include "files/utilprompt.h"
#include "files/linewriter.h"
#include "platform/cp437.h"
#include "platform/dosfile.h"
#include "platform/platform.h"
#include "screen/cursor.h"
#include "screen/popup.h"
#include "screen/screen.h"
#include "screen/status.h"
#include "settings/settings.h"
#include "textstore/textstore.h"

namespace {
constexpr int NoBlock = 26, NoMemory = 35;
constexpr int ChangedOnDiskSkipped = 253, FirstSaveSkipped = 254;
constexpr int PromptRow = 10;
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

// The backup name of the file a save would replace (a link resolved); none for a backup.
std::string BackupFor(const std::string& name) {
  std::string target = DosLinkTarget(name);
  return target.find(BakMark) == std::string::npos ? BackupName(target) : "";
}

// Saves through the platform's safe replacement, the old version going to backup first when
// one is named; 0 or the error. stamp: the file as written.
int WriteTextFile(const std::string& name, LineWalk& lines, const TextForm& form,
                  const std::string& backup, const std::function<int64_t()>& sizeOf,
                  DosFileStamp& stamp) {
  DosSaveFile f;
  int code = DosSaveBegin(name, backup, sizeOf, f);
  if (code != 0) return code;
  code = WriteLines(f.handle, lines, form);
  if (code != 0) {
    DosSaveAbandon(f);
    return code;
  }
  code = DosSaveCommit(f);
  if (code == 0) stamp = f.stamp;
  return code;
}

// The whole current text, in its form.
int WriteWholeText(const std::string& name, const std::string& backup, DosFileStamp& stamp) {
  Plinedesc first = FirstLineOf(Curwin);
  TextWalk lines(first);
  auto sizeOf = [first] {
    TextWalk again(first);
    return LinesSize(again, FileForm);
  };
  return WriteTextFile(name, lines, FileForm, backup, sizeOf, stamp);
}

// A block, or lines written as a file of their own: the text's encoding and line ends, a line
// end after every line.
TextForm LinesForm() {
  TextForm form;
  form.lfOnly = FileForm.lfOnly;
  form.utf8 = FileForm.utf8;
  return form;
}

// Shows the outcome of a write; true when the text is on disk.
bool Report(int code) {
  if (code != 0) {
    ErrorCheck(code);
    return false;
  }
  IOSave = 0;
  return true;
}

// The text is now what is on disk: nothing more to ask about its form, and the file as written
// is the one a later save compares with.
void Saved(const DosFileStamp& stamp) {
  EditChangeFlag = false;
  FileForm.askFirst = 0;
  FileForm.disk = stamp;
}

// 1. The work file changed on disk since it was read or saved (or appeared, for a text whose
//    file was not there): asked, or for a timed save skipped with a message.
// 2. The first save of a text that cannot be written back as it was read: the same.
// True when the save may go on.
bool SaveAllowed(bool timed) {
  DosFileStamp now = DosStampOf(WorkFilename);
  if (!(now == FileForm.disk)) {
    if (timed) {
      ErrorCheck(ChangedOnDiskSkipped);
      return false;
    }
    const char* question = now.present ? ChangedOnDiskQuestion : DeletedOnDiskQuestion;
    if (Boolprompt(PromptRow, question) != 'Y') return false;
  }
  if (FileForm.askFirst != 0) {
    if (timed) {
      ErrorCheck(FirstSaveSkipped);
      return false;
    }
    std::string change;
    EditMessage(FileForm.askFirst, change);
    if (Boolprompt(PromptRow, change + FormQuestionEnd) != 'Y') return false;
  }
  return true;
}
}  // namespace

// A plain walk, not EditFirstLine: the rescue after a fatal fault writes through this too, and
// must not lean on the text's counts, which the fault may have left half updated.
Plinedesc FirstLineOf(Pwindesc w) {
  Plinedesc l = w->Curline;
  while (l->Backlink) l = l->Backlink;
  return l;
}

bool EditBlockWrite(Plinedesc first, const std::string& name) {
  TextWalk lines(first);
  DosFileStamp stamp;
  return Report(WriteTextFile(name, lines, LinesForm(), "", nullptr, stamp));
}

bool Savefile(bool timed) {
  if (WorkFilename.empty()) NoWorkfile = true;
  if (NoWorkfile) return WriteFile(false);
  int code = DosProbeRead(WorkFilename);
  if (code != 0 && code != 2 && code != 3) {
    ErrorCheck(code);
    return false;
  }
  if (!SaveAllowed(timed)) return false;
  uint16_t cursor = GetCursorMode();
  SetCursorMode(CursorOff);
  MakeWindow(4, 5, 34, 3);
  EdFastWrite(FileMsg, 6, 6, WLowColor >> 8);
  bool backup = b_DoBackups && FileExist && WorkFilename.find(BakMark) == std::string::npos;
  DosFileStamp stamp;
  code = WriteWholeText(WorkFilename, backup ? BackupFor(WorkFilename) : "", stamp);
  if (code == 0) Saved(stamp);
  RestoreWindow(4, 5, 34, 3);
  bool saved = Report(code);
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
  std::string answer = GetString(13, 10, 65, NameToScreen(remembered), false);
  uint16_t cursor = GetCursorMode();
  SetCursorMode(CursorOff);
  auto close = [&](bool result) {
    RestoreWindow(1, 9, 79, 4);
    SetCursorMode(cursor);
    return result;
  };
  if (answer == "\x1b") answer.clear();
  if (answer.empty()) return close(false);
  answer = NameFromScreen(answer, remembered);
  // The prompt gets back what was typed; a full path may not fit its 65 columns.
  remembered = answer;
  std::string name = answer;
  ProcessFileName(name);
  if (!MayReplace(name, 11)) return close(false);
  int code;
  DosFileStamp stamp;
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
    code = WriteTextFile(name, lines, LinesForm(), "", nullptr, stamp);
    ReleaseBlock(lines);
  } else {
    EdFastWrite(FileMsg, 11, 3, WLowColor >> 8);
    code = WriteWholeText(name, "", stamp);
  }
  close(false);
  if (!Report(code)) return false;
  if (!block) {
    Saved(stamp);
    WorkFilename = name;
    NoWorkfile = false;
    DispFileName();
  }
  return true;
}
