// Opening, abandoning and clearing a text; the second window; switching windows.
#include "files/windows.h"

#include <cstring>
#include <utility>

#include "commandloop/input.h"
#include "commandloop/spine.h"
#include "files/dirlist.h"
#include "files/files.h"
#include "platform/cp437.h"
#include "platform/dosfile.h"
#include "platform/platform.h"
#include "screen/cursor.h"
#include "screen/menustate.h"
#include "screen/popup.h"
#include "screen/screen.h"
#include "screen/status.h"
#include "screen/videomodes.h"
#include "settings/settings.h"
#include "textstore/textstore.h"

namespace {
constexpr int WindowSizeTooSmallMsg = 22;
constexpr int OnlyWindowMsg = 23;
constexpr int NoMemoryMsg = 35;
constexpr int MaxWindowsMsg = 220;
constexpr int ShownAsBytesMsg = 252;
constexpr int PromptRow = 10;
constexpr uint8_t Esc = 27;
constexpr uint8_t HardEnd = 1;
const char* const NoName = "NONAME";

// The "Open File:" box: column 1, row 21, 79 x 4.
constexpr int OpenX = 1, OpenY = 21, OpenW = 79, OpenH = 4;
constexpr int OpenNameCol = 14, OpenNameMax = 65;

// Texts of the open box's second row are all 50 characters, so each one covers the last.
std::string Padded(const char* text, size_t width) {
  std::string s = text;
  s.resize(width, ' ');
  return s;
}

// The n-th window of the ring, counting Window1 as 1.
Pwindesc NthWindow(int n) {
  Pwindesc w = Window1;
  for (int i = 1; i < n; ++i) w = w->Fwdlink;
  return w;
}

Plinedesc FirstLine(Plinedesc p) { return EditFirstLine(p); }

bool StreamShown(int stream, Pwindesc except) {
  Pwindesc w = Window1;
  do {
    if (w != except && w->Stream == stream) return true;
    w = w->Fwdlink;
  } while (w != Window1);
  return false;
}

// Frees the line list from first on. Block ends and markers on it would point at freed
// records: the markers are cleared here, and the result says whether a block end was among
// the lines (the caller removes the block).
bool FreeLines(Plinedesc first) {
  bool blockFreed = false;
  for (Plinedesc p = first; p;) {
    Plinedesc next = p->Fwdlink;
    if (p == beginlineno || p == endlineno) blockFreed = true;
    for (Plinedesc& m : Marker)
      if (m == p) m = nullptr;
    EditDestxtdes(p);
    p = next;
  }
  return blockFreed;
}

// A block end that is gone leaves the other end pointing into no text: both go.
void DropFreedBlock() {
  beginlineno = endlineno = nullptr;
  Blockhide = true;
  editoffblock();
}

void BlankLine(Plinedesc p) {
  std::memset(p->Txt + 1, ' ', size_t(p->BuffLen));
  p->Txt[0] = HardEnd;
  p->Fwdlink = p->Backlink = nullptr;
  p->begincol = p->endcol = 0;
}

// The window shows one line and nothing else.
void ShowOnly(Pwindesc w, Plinedesc l) {
  w->Topline = w->Curline = l;
  w->Lineno = 1;
  w->Clineno = 1;
  w->Colno = w->Lmargin;
  w->Leftedge = 1;
}

void SwapPairs(bool pageToo) {
  std::swap(WorkFilename, OldFileName);
  if (pageToo) std::swap(pagenumber, savepagenum);
}

// Whether a file existed when it was opened belongs to its window like its changed flag: held
// once for both, a save in one window would make or skip the backup by the other's file.
void SwapChangeFlags() {
  TempChangeFlag = EditChangeFlag;
  EditChangeFlag = SaveChangeFlag;
  SaveChangeFlag = TempChangeFlag;
  std::swap(FileExist, SaveFileExist);
  std::swap(FileForm, SaveFileForm);
}

void ExpandWorkFilename() {
  if (!WorkFilename.empty()) ProcessFileName(WorkFilename);
}

int SecondWindowLines() {
  if (VideoModeRows == 50) return 20;
  if (VideoModeRows == 43) return 17;
  return 10;
}

void CloseOpenBox() {
  RestoreWindow(OpenX, OpenY, OpenW, OpenH);
  SetCursorForInsertflag();
}

// Step 6 of opening: what the probe of the file found decides what happens. A rescue copy
// newer than the file (or of a file never saved) is offered first: taken, its text comes in
// under the file's name and stays changed (rescued), for a save to put it in the file.
// Returns false when opening ends here (the error path has already closed and repainted).
bool ProbeAndRead(bool& rescued) {
  FileForm = TextForm{};
  iocode = DosProbeRead(WorkFilename);
  if (iocode > 3) {
    ErrorCheck(iocode);
    CloseOpenBox();
    NoWorkfile = true;
    WorkFilename.clear();
    EditChangeFlag = false;
    EditRepaintAll();
    return false;
  }
  std::string copy;
  rescued = OfferRescueCopy(WorkFilename, copy);
  if (iocode == 0 || rescued) {
    FileExist = iocode == 0;
    EdFastWrite(Padded("Reading the file. Please wait...", 50), OpenY + 2, 3, WNormColor >> 8);
    // A large file takes a moment: the notice is shown now, not when the editor next waits.
    VideoFlush();
    IOSave = 0;
    Abortcmd = false;
    EditFileRead(rescued ? copy : WorkFilename);
    FileForm = LastRead.form;
    // The file itself, as the user chose to replace it, is what a save goes over.
    if (rescued) FileForm.disk = DosStampOf(WorkFilename);
    if (IOSave != 0 || Abortcmd) {
      // Only part of the file is in the text (^U, short memory, a read error). Saved under the
      // file's name it would cut the file short, so the text keeps no name until given one.
      WorkFilename.clear();
      Curwin->Filename = NoName;
      NoWorkfile = true;
      return true;
    }
    if (rescued) Curwin->Filename = WorkFilename;
    NoWorkfile = false;
    // What a save could not write back as it was read is said once, now; the first save asks.
    if (FileForm.askFirst != 0) ErrorCheck(FileForm.askFirst);
    else if (LastRead.shownAsBytes) ErrorCheck(ShownAsBytesMsg);
    return true;
  }
  EdFastWrite(Padded("File is new. Create the file? (Y/N):", 50), OpenY + 2, 3, WNormColor >> 8);
  uint8_t c;
  do {
    c = ReadChar();
    if (c >= 'a' && c <= 'z') c = uint8_t(c - 32);
  } while (c != 'Y' && c != 'N');
  if (c == 'Y') {
    NoWorkfile = false;
    FileExist = false;
  } else {
    WorkFilename.clear();
  }
  return true;
}
}  // namespace

void EditRepaintAll() {
  if (!Curwin) return;
  if (!zoom) {
    for (Pwindesc w = Curwin->Fwdlink; w != Curwin; w = w->Fwdlink) EditUpdwindow(w);
  }
  EditBackground();
}

// 1. The box, with the name asked for (ask) or just shown.
// 2. A wildcard name (unless the name is taken as it is) is a directory mask: the directory
//    list shows what it matches.
// 3. The expanded name is probed: a file is read, a missing one may be created, an error is
//    shown and leaves the window unnamed.
namespace {
void OpenNamed(bool ask, bool repaint, bool masks) {
  MakeWindow(OpenX, OpenY, OpenW, OpenH);
  CharFilter = OpenFileCharFilter;
  EdFastWrite("Open File:", OpenY + 1, 3, WNormColor >> 8);
  EdFastWrite(Padded("Enter file name, <ENTER>, or <ESC>", 50), OpenY + 2, 3, WNormColor >> 8);
  if (ask) {
    MenuColor = WNormColor;
    if (WorkFilename.empty()) WorkFilename = OfferedFilename;
    OfferedFilename.clear();
    std::string typed = GetString(OpenNameCol, OpenY + 1, OpenNameMax, NameToScreen(WorkFilename), false);
    WorkFilename = typed == std::string(1, char(Esc)) ? typed : NameFromScreen(typed, WorkFilename);
  } else {
    EdFastWrite(NameToScreen(WorkFilename).substr(0, OpenNameMax), OpenY + 1, OpenNameCol,
                WNormColor >> 8);
  }
  SetCursorMode(CursorOff);
  if (WorkFilename == std::string(1, char(Esc))) WorkFilename.clear();
  if (masks && WorkFilename.find_first_of("*?") != std::string::npos) {
    CloseOpenBox();
    DirMask = WorkFilename;
    // The mask is no name for the text: a save must not create a file called "*.txt".
    WorkFilename.clear();
    getdirectory();
    if (repaint) EditRepaintAll();
    return;
  }
  ExpandWorkFilename();
  if (WorkFilename.empty()) {
    EditChangeFlag = false;
    CloseOpenBox();
    EditRepaintAll();
    return;
  }
  bool rescued = false;
  if (!ProbeAndRead(rescued)) return;
  EditChangeFlag = rescued;
  CloseOpenBox();
  if (repaint) EditRepaintAll();
}
}  // namespace

void OpenFile(bool ask, bool repaint) { OpenNamed(ask, repaint, true); }

void OpenListedFile(const std::string& name) {
  WorkFilename = name;
  OpenNamed(false, true, false);
}

bool OKtoAbandon() {
  if (!EditChangeFlag) return true;
  return Boolprompt(PromptRow, "Abandon changes (Y/N)? ") == 'Y';
}

void ClearFile() {
  EditWindowDeleteText();
  FileForm = TextForm{};
  NoWorkfile = true;
  EditChangeFlag = false;
  EditRepaintAll();
  updstatline = true;
}

bool AbandonFile() {
  if (!OKtoAbandon()) return false;
  ClearFile();
  return true;
}

void EditAbandonOpen() {
  if (!AbandonFile()) return;
  // The abandoned text's name is offered again; the user types over it or edits it.
  OpenFile(true);
}

// 1. The window that gives up the rows must keep at least one text row.
// 2. The new window over an empty text takes its bottom rows; a cursor below the new bottom
//    moves up with it.
// 3. The new window follows it in the ring and does not become current.
bool EditWindowCreate(int rows, int n) {
  if (rows == 0 || n == 0) return true;
  Pwindesc w = NthWindow(n);
  if (w->Lastlineno - w->Firstlineno - rows < 1) {
    EditErrormsg(WindowSizeTooSmallMsg);
    return false;
  }
  Pwindesc nw = EditCrewindow(w->Lastlineno - rows + 1, rows, NoName, 1, 1);
  if (!nw) {
    EditErrormsg(NoMemoryMsg);
    return false;
  }
  w->Lastlineno -= rows;
  while (w->Lastlineno - w->Firstlineno < w->Lineno && w->Curline->Backlink) {
    --w->Lineno;
    w->Curline = w->Curline->Backlink;
  }
  nw->Backlink = w;
  nw->Fwdlink = w->Fwdlink;
  w->Fwdlink->Backlink = nw;
  w->Fwdlink = nw;
  return true;
}

// 1. The other window's name becomes the current one.
// 2. The window leaves the ring; the one above it grows down, or, for the top window, the one
//    below grows up and becomes Window1. A current window hands over to the one that grew.
// 3. Its text goes unless another window shows it; the record goes back to the pool.
void EditWindowDelete(int n) {
  WorkFilename = OldFileName;
  if (n == 0) return;
  Pwindesc w = NthWindow(n);
  if (w->Fwdlink == w) {
    EditErrormsg(OnlyWindowMsg);
    return;
  }
  w->Backlink->Fwdlink = w->Fwdlink;
  w->Fwdlink->Backlink = w->Backlink;
  Pwindesc grown;
  if (w == Window1) {
    Window1 = w->Fwdlink;
    Window1->Firstlineno = w->Firstlineno;
    grown = Window1;
  } else {
    grown = w->Backlink;
    grown->Lastlineno = w->Lastlineno;
  }
  if (w == Curwin) Curwin = grown;
  EditRealign();
  if (!StreamShown(w->Stream, w) && w->Curline) {
    if (FreeLines(FirstLine(w->Curline))) DropFreedBlock();
  }
  w->Topline = w->Curline = nullptr;
  w->Fwdlink = Winstack;
  w->Backlink = nullptr;
  Winstack = w;
  EditUpdwindow(Curwin);
}

void EditWindowGoto(int n) {
  if (n == 0) return;
  Pwindesc w = Window1->Backlink;
  for (int i = 0; i < n; ++i) w = w->Fwdlink;
  Curwin = w;
  Userstatusline(Curwin);
  EditUpdwindow(Curwin);
}

// 1. At most two windows.
// 2. The second window takes the bottom rows of the first: 10 text rows, 17 on a 43-row
//    screen, 20 on a 50-row one, and a header row; it starts with the default modes.
// 3. It becomes current (the pairs swap to it) and asks which file to open, or opens the one
//    named.
namespace {
void OpenSecondWindow(const std::string* name) {
  if (SecondWindow) {
    EditErrormsg(MaxWindowsMsg);
    return;
  }
  zoom = false;
  Windowlines = SecondWindowLines();
  savepagenum = pagenumber;
  if (!EditWindowCreate(Windowlines + 1, 1)) return;
  SecondWindow = true;
  Pwindesc nw = Window1->Fwdlink;
  nw->Insertflag = Insertdef ? Insert : Typeover;
  nw->WW = Wordwpdef;
  nw->AI = Autoindef;
  nw->Colno = Lmargindef;
  nw->Lmargin = Lmargindef;
  nw->Rmargin = Rmargindef;
  // Its empty text is line 1 of page 1, shown so while it asks for its file.
  nw->Clineno = 1;
  pagenumber = 1;
  EditUpdwindow(Window1);
  SwapPairs(false);
  CurrWindow = 2;
  EditWindowGoto(2);
  getflags();
  ExpandWorkFilename();
  DispFileName();
  SwapChangeFlags();
  FileExist = false;  // the new window has no file yet
  FileForm = TextForm{};
  rulerline(Tabdef);
  SetCursorForInsertflag();
  if (name) {
    WorkFilename = *name;
    OpenFile(false);
  } else {
    OpenFile(true);
  }
}
}  // namespace

void OpenWindow() { OpenSecondWindow(nullptr); }

void OpenWindowOn(const std::string& name) { OpenSecondWindow(&name); }

// 1. With one window this is ^K X.
// 2. The current window's text is abandoned (asking when it changed); then the window goes,
//    the other window takes the whole screen and its pairs become current.
void CloseWindow() {
  if (!SecondWindow) {
    exitfile();
    return;
  }
  Closing = true;
  if (AbandonFile()) {
    if (zoom) zoomwindow();
    EditWindowDelete(CurrWindow);
    NoWorkfile = WorkFilename.empty();
    SecondWindow = false;
    CurrWindow = 1;
    getflags();
    DispFileName();
    NewFileName.clear();
    OldFileName.clear();
    SwapChangeFlags();
    SetCursorForInsertflag();
  }
  Closing = false;
  EditRepaintAll();
}

void togglewindow() {
  if (!SecondWindow) {
    OpenWindow();
    return;
  }
  SwapPairs(true);
  CurrWindow = CurrWindow == 2 ? 1 : 2;
  EditWindowGoto(CurrWindow);
  getflags();
  ExpandWorkFilename();
  // The flag follows the name: left from the other window, it would make a save of a named
  // file ask for a name.
  NoWorkfile = WorkFilename.empty();
  SwapChangeFlags();
  SetCursorForInsertflag();
  EditRepaintAll();
}

Pwindesc FindWindow(Plinedesc p) {
  if (!Curwin || !p) return nullptr;
  Pwindesc w = Curwin;
  do {
    if (EditSameText(w->Topline, p)) return w;
    w = w->Fwdlink;
  } while (w != Curwin);
  return nullptr;
}

void SetWindowPos(int& x, int& y, int width, int height, int wordLength) {
  int col = Curwin->Colno - Curwin->Leftedge + 1;
  int row = Curwin->Firstlineno + Curwin->Lineno;
  x = col - wordLength / 2 > Physcrcols / 2 ? 1 : Physcrcols - width + 1;
  y = row > Physcrrows / 2 ? Curwin->Firstlineno : Physcrrows - height + 1;
}

// 1. A notice on row 1 while the lines are freed (not onto the undo list).
// 2. The window keeps one empty line, and "NONAME" unless it is being closed.
// 3. Other windows on the same text get empty texts of their own.
// 4. A block or marker in the freed text goes with it.
void EditWindowDeleteText() {
  EditChangeFlag = true;
  constexpr int NoticeWidth = 40;
  Character saved[NoticeWidth];
  SetMemAddress(1, 1);
  SaveScreen(saved, NoticeWidth);
  EdFastWrite(Padded("Clearing text buffer...", NoticeWidth), 1, 1, PLowColor >> 8);

  Pwindesc w = Curwin;
  // The empty line is made before anything is freed; without memory for it the cursor line is
  // kept and emptied, so the window never ends up without a line.
  Plinedesc keep = EditMaktxtdes(16);
  Plinedesc first = FirstLine(w->Curline);
  if (!keep) {
    keep = w->Curline;
    if (!keep->Backlink) first = keep->Fwdlink;
    EditUnlinkLines(keep, keep);
    for (Plinedesc& m : Marker)
      if (m == keep) m = nullptr;
  }
  bool blockFreed = keep == beginlineno || keep == endlineno;
  blockFreed = FreeLines(first) || blockFreed;
  BlankLine(keep);
  EditNewText(keep);
  if (!Closing) w->Filename = NoName;
  ShowOnly(w, keep);

  for (Pwindesc o = w->Fwdlink; o != w; o = o->Fwdlink) {
    if (o->Stream != w->Stream) continue;
    if (!Closing) o->Filename = NoName;
    Plinedesc own = EditMaktxtdes(16);
    if (own) {
      EditNewText(own);
      ShowOnly(o, own);
      o->Stream = EditNewstream();
    } else {
      // Without a line of its own it goes on showing the emptied text, as the same stream.
      ShowOnly(o, keep);
    }
  }
  if (blockFreed) DropFreedBlock();
  SetMemAddress(1, 1);
  RestoreScreen(saved, NoticeWidth);
  EditRepaintAll();
}
