// Reading and writing the parameter file: at start-up, from the menus, and at the end of the run.
#include "settings/paramfile.h"

#include <algorithm>

#include "editing/deleting.h"
#include "editing/movement.h"
#include "editing/reformat.h"
#include "files/files.h"
#include "files/utilprompt.h"
#include "files/windows.h"
#include "platform/dosfile.h"
#include "platform/platform.h"
#include "screen/cursor.h"
#include "screen/menustate.h"
#include "screen/popup.h"
#include "screen/screen.h"
#include "screen/status.h"
#include "screen/videomodes.h"
#include "settings/settings.h"
#include "settings/settingsfile.h"
#include "textstore/textstore.h"

namespace {
constexpr int BoxX = 1, BoxW = 79, BoxH = 4;
constexpr int ReadBoxY = 13, SaveBoxY = 18;  // the name is asked on the row below the top
constexpr int NotAParamFileMsg = 242, PathNotFoundMsg = 3;
constexpr int IdField = 30, IdLength = 16;
constexpr int HistoryFrom = 30, HistoryEnd = 730, WindowlinesAt = 1690;

enum IdKind { NoId, CurrentId, OlderId };

IdKind IdOf(const ParamBytes& b) {
  if (b[0] != IdLength) return NoId;
  std::string id(b.begin() + 1, b.begin() + 1 + IdLength);
  if (id == ParamFileId) return CurrentId;
  if (id == OlderParamFileId) return OlderId;
  return NoId;
}

// The file's record whole: 0, or why not (a DOS error, 242 for what is not a record of this
// size and id, 208 for a value out of range).
int ReadRecord(const std::string& name, ParamBytes& b) {
  std::string bytes;
  bool oversized;
  int code = DosReadWhole(name, l_IniSize, bytes, oversized);
  if (code != 0) return code;
  if (oversized || bytes.size() != size_t(l_IniSize)) return NotAParamFileMsg;
  std::copy(bytes.begin(), bytes.end(), b.begin());
  return IdOf(b) == NoId ? NotAParamFileMsg : 0;
}


int LoadParams(const std::string& name, paramrec& p, bool& older) {
  ParamBytes b;
  int code = ReadRecord(name, b);
  if (code != 0) return code;
  older = IdOf(b) == OlderId;
  if (!DecodeParams(b, older, p)) return NotAParamFileMsg;
  return CheckParams(p, older);
}

// What start-up does with the values, done at once for a file read from the menu.
void ApplyParams() {
  if (!newfilepath.empty() && !DosChdir(newfilepath)) ErrorCheck(PathNotFoundMsg);
  ApplyDefaultModes();
  justifyflag = justifyon;
  if (!EgaInstalled()) Defnorows = 25;
  else if ((Defnorows > 42) != EgaIn43LineMode()) Toggle43lines();
  Flags = (Flags & ~1) | (Graphics ? 1 : 0);
  getflags();
  EditRepaintAll();
}

std::string Bytes(const ParamBytes& b) { return std::string(b.begin(), b.end()); }

// The history group (and the id) of the file on disk brought up to date; nothing is written
// when it is no longer a parameter file or already says the same.
void UpdateHistory() {
  ParamBytes old;
  if (ReadRecord(paramfile, old) != 0) return;
  ParamBytes now, updated = old;
  EncodeParams(CurrentParams(), now);
  int from = IdOf(old) == OlderId ? HistoryFrom : 0;
  std::copy(now.begin() + from, now.begin() + HistoryEnd, updated.begin() + from);
  std::copy(now.begin() + WindowlinesAt, now.begin() + WindowlinesAt + 2,
            updated.begin() + WindowlinesAt);
  if (updated == old) return;
  int code = WriteSettingsFile(paramfile, Bytes(updated));
  if (code != 0) ErrorCheck(code);
}

void SaveWhole(const std::string& name) {
  ParamBytes b;
  EncodeParams(CurrentParams(), b);
  int code = WriteSettingsFile(name, Bytes(b));
  if (code != 0) {
    ErrorCheck(code);
    return;
  }
  paramfile = name;
  gotparamfile = true;
}
}  // namespace

void ApplyDefaultModes() {
  Curwin->WW = Wordwpdef;
  Curwin->AI = Autoindef;
  if ((Curwin->Insertflag == Insert) != Insertdef) ToggleInsert();
  Curwin->Lmargin = Lmargindef;
  Curwin->Rmargin = Rmargindef;
  EditSetUndoLimit(Undodef);
  rulerline(Tabdef);
}

void readparams(bool interactive) {
  b_Got17 = false;
  std::string name = paramfile;
  if (interactive) {
    if (!OpenPopup(BoxX, ReadBoxY, BoxW, BoxH)) return;
    name = AskSettingsFileName(ReadBoxY + 1, paramfile);
    RestoreWindow(BoxX, ReadBoxY, BoxW, BoxH);
    if (name.empty()) return;
  } else if (!Getfile(name)) {
    return;
  }
  paramrec p;
  bool older = false;
  int refusal = LoadParams(name, p, older);
  if (refusal != 0) {
    if (interactive) EditErrormsg(refusal);
    return;
  }
  // A file the user did not put in the configuration directory may be anyone's, and it names
  // files to write (the print file, the printer drivers), the directory to work in, whether
  // backups are made: at start it is taken only when the user says so.
  if (!interactive && !InConfigurationDirectory(name) && !UserAllows("Use parameter file ", name))
    return;
  b_Got17 = older;
  TakeParams(p, older);
  paramfile = name;
  gotparamfile = true;
  if (interactive) ApplyParams();
}

void SaveDefault(bool interactive, bool partial) {
  if (partial) {
    UpdateHistory();
    return;
  }
  std::string name = SettingsSaveName(paramfile, "TAM.INI");
  if (!interactive) {
    ProcessFileName(name);
    SaveWhole(name);
    return;
  }
  if (!OpenPopup(BoxX, SaveBoxY, BoxW, BoxH)) return;
  name = AskSettingsFileName(SaveBoxY + 1, name);
  uint16_t cursor = GetCursorMode();
  SetCursorMode(CursorOff);
  if (!name.empty() && MayReplace(name, SaveBoxY + 2)) SaveWhole(name);
  RestoreWindow(BoxX, SaveBoxY, BoxW, BoxH);
  SetCursorMode(cursor);
}
