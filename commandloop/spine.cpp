// Start-up, the scheduler and shut-down: the program's spine.
//
// Program entry runs, in order: module initial values, preinit (screen set-up), the start
// directory, Init (globals, window pool, first window, defaults, first paint), and then the
// scheduler until Rundown. Each scheduler pass does exactly one thing: one command or typed
// character, or the idle recount of page and line, after an automatic save when one is due.
// The macro file is read with the globals, the parameter file right after them; macro 0 is
// played once everything is set up. A press of a mouse button is served before any key: it
// is the one action of its pass.
#include "commandloop/spine.h"

#include "commandloop/input.h"
#include "commandloop/mouse.h"
#include "commandloop/mousework.h"
#include "editing/deleting.h"
#include "editing/editstate.h"
#include "editing/movement.h"
#include "editing/reformat.h"
#include "files/files.h"
#include "files/windows.h"
#include "platform/platform.h"
#include "printing/printing.h"
#include "screen/cursor.h"
#include "screen/menustate.h"
#include "screen/popup.h"
#include "screen/screen.h"
#include "screen/status.h"
#include "screen/videomodes.h"
#include "settings/macros.h"
#include "settings/paramfile.h"
#include "settings/settings.h"
#include "textstore/textstore.h"

bool Rundown = false;
uint16_t LastSaveMinute = 201;
std::string StartFilePath;
std::string FilePath;
bool NotPrintInit = true;
bool NoWorkfile = true;
bool TempChangeFlag = false, SaveChangeFlag = false, MacroChangeFlag = false;
std::vector<std::string> CommandLineArgs;

namespace {
constexpr int ColourVideoMode = 3;  // 80 x 25 colour text
constexpr int PromptRow = 10;
constexpr uint16_t NoAutoSaveYet = 200;  // LastSaveMinute at or above: none in this run
constexpr uint16_t AutoSaveMinutes = 5;

void ClearVideo(uint8_t attr) {
  for (Character& c : VideoMem) c = {' ', attr};
}
}  // namespace

void ResetSpine() {
  Rundown = false;
  LastSaveMinute = 201;
  StartFilePath.clear();
  FilePath.clear();
  NotPrintInit = true;
  NoWorkfile = true;
  TempChangeFlag = SaveChangeFlag = MacroChangeFlag = false;
  CommandLineArgs.clear();
}

void preinit() {
  ClearVideo(0x07);
  SaveVidMode = ColourVideoMode;
  // A terminal is a colour adapter: colour buffer, block cursor for insert, underline otherwise.
  Retracemode = true;
  Screenadr = SegB800;
  topinsline = 0;
  bottinsline = 7;
  topowline = 6;
  bottowline = 7;
  zoomcolor = uint8_t(PLowColor >> 8);
  CursorOn = GetCursorMode();
  SetCursorMode(CursorOff);
  // The 43/50-line modes exist when the terminal is tall enough for them (EGA/VGA); the screen
  // always starts in 25-line mode.
  reset25lines = false;
  if (VideoTerminalRows() < 43) Defnorows = 25;
  else reset25lines = true;
  VideoModeRows = 25;
  Physcrrows = ModeScreenRows(VideoModeRows);
  VideoSetScreenRows(Physcrrows);
  setmousexy(1, 1, VideoCols, Physcrrows);
}

void Editinitialize() {
  Replast = false;
  i_NumCopies = 1;
  b_DoBackups = true;
  b_FinalFormFeed = false;
  b_ReformatOptions = true;
  b_TimedSaves = false;
  i_TimeStampOptions = 11;
  statusline = "F10:MENU          Pg   1 Ln    1 Col   1";
  justifyflag = justifyon;
  pulldown = updateinsert = updstatline = zoom = false;
  pagenumber = temppagenum = savepagenum = 1;
  for (int i = 0; i < 10; ++i) ResetMacro(i);
  newmacro = 1;
  tempmac = {};
  recording = false;
  StartMacro = false;
  Macrofile = "TAM.MAC";
  paramfile = "TAM.INI";
  beginlineno = endlineno = nullptr;
  Blockhide = true;
  NoSelection = 0;
  CurrSubmenu = 1;
  helpmenu = false;
  leftside = true;
  deletebuffer.clear();
  backspacebuffer.clear();
  Nextstream = 0;
  Notfound = Abortcmd = Aborting = Closing = Rundown = false;
  Searchstr.clear();
  Replacestr.clear();
  Optstr.clear();
  Undocount = 0;
  Undostack = Undoend = nullptr;
  Circin = Circout = i_EditUsercommandInput = 0;
  Updcurflag = false;
  Bordcolor = 0x70;
  for (std::string* s : {&CopySource, &CopyTarget, &DeleteString, &RenameString, &WorkFilename,
                         &OldFileName, &NewFileName, &BlockFilename, &WriteFilename,
                         &PrintFilename})
    s->clear();
  DirMask = "*.*";
  margincount = 1;
  // The screen is in the mode it started in; a parameter file's other height is switched to
  // once the first window exists (Init).
  Physcrrows = ModeScreenRows(VideoModeRows);
  Physcrcols = 80;
  Logscrrows = Physcrrows - 1;
  Logscrcols = 80;
  Logtopscr = 2;
  for (auto& row : Screen)
    for (Character& c : row) c = {0, 0};
  SavedWindowIndex = 0;
  EditMakeWindowPool();
  Window1 = Curwin = EditCrewindow(Logtopscr, Logscrrows, "NONAME", 1, 1);
  Curwin->Fwdlink = Curwin->Backlink = Curwin;
  for (Plinedesc& m : Marker) m = nullptr;
  Intrflag = Intrpt;
  readmacro(false);
}

void Init() {
  NotPrintInit = true;
  // The names given on the command line are the shell's: taken from the directory tam was
  // started in, not from the data directory the parameter file may change to.
  for (std::string& name : CommandLineArgs) ProcessFileName(name);
  Editinitialize();
  readparams(false);
  if (!newfilepath.empty() && !DosChdir(newfilepath)) {
    if (!DosMkdir(newfilepath) || !DosChdir(newfilepath)) ErrorCheck(3);
  }
  justifyflag = justifyon;
  SecondWindow = false;
  WorkFilename.clear();
  XPosition = YPosition = 1;
  CurrWindow = 1;
  // Linux names are case-sensitive: the name is kept as typed (made a full path above).
  if (!CommandLineArgs.empty()) WorkFilename = CommandLineArgs[0];
  EditChangeFlag = TempChangeFlag = SaveChangeFlag = MacroChangeFlag = false;
  NoWorkfile = true;
  // A defined macro 0 does what the user recorded instead; the text it makes is no file's, and
  // the name given is only offered when a file is opened.
  // The text is painted once, below, with the settings applied: painting it here too would walk
  // a long text for the scroll bar twice before anything is shown.
  if (!StartMacro) {
    OpenFile(CommandLineArgs.empty(), false);
  } else {
    OfferedFilename = WorkFilename;
    WorkFilename.clear();
  }
  SetCursorMode(CursorOn);
  ApplyDefaultModes();
  Curwin->Colno = Lmargindef;
  // The preferred height (a parameter file's) against the mode the screen is in. A terminal too
  // small for the tall mode starts in 25 lines without a word: the file may come from a taller
  // one, and a message at every start would only be in the way.
  if (EgaInstalled() && (Defnorows > 42) != EgaIn43LineMode()) Toggle43lines();
  Defnorows = VideoModeRows;
  Flags = Graphics ? 1 : 0;
  getflags();
  if (Mouse_Installed) {
    ShowMouse();
    setmouseposition(1, 1);
  }
  // A second name opens in the second window as ^O O opens one; the first file's window is
  // the current one again afterwards.
  if (CommandLineArgs.size() > 1 && !StartMacro) {
    OpenWindowOn(CommandLineArgs[1]);
    togglewindow();
  }
  EditBackground();
  updstatline = true;
}

// The terminal changed size. A mode that no longer fits gives way to the largest that does,
// and in 25-line mode the screen has 24 or 25 rows depending on the terminal; the windows are
// re-divided then. Everything is painted again in any case.
void ScreenResized() {
  if (FitVideoModeToTerminal()) return;
  rulerline(Tabdef);
  EditBackground();
}

namespace {
// Due five minutes (by the minute field alone) after the last one. The 16-bit wrap makes the
// first check of a run, with 201 stored, always due.
bool AutoSaveDue(uint16_t m) {
  if (LastSaveMinute > m) return uint16_t(m + 60 - LastSaveMinute) >= AutoSaveMinutes;
  return uint16_t(m - LastSaveMinute) >= AutoSaveMinutes;
}
}  // namespace

// Only the first automatic save of a run makes a backup, so the backup keeps the text as it
// was before this session rather than as it was five minutes ago. Input already waiting is no
// answer to the save: a playing macro would lose its rest to a message, and the keys of a text
// that has no name yet (typed or pasted ahead, or played) would become the name it asks for.
// The save waits for them.
void EditAutoSave() {
  if (!b_TimedSaves || Printing || !EditChangeFlag) return;
  uint16_t m = uint16_t(DosGetDateTime().minute);
  if (!AutoSaveDue(m) || pulldown) return;
  if (i_EditUsercommandInput > 0) return;
  bool unnamed = NoWorkfile || WorkFilename.empty();
  if (unnamed && (Circin != Circout || BiosKeyWaiting())) return;
  bool backups = b_DoBackups;
  if (LastSaveMinute < NoAutoSaveYet) b_DoBackups = false;
  std::string message = FileMsg;
  FileMsg = "Automatic Saving- Please wait ";
  // What the user types into the save's questions is no part of a macro being recorded: played
  // back, no save would be asking.
  bool wasRecording = recording;
  recording = false;
  Savefile(true);
  recording = wasRecording;
  if (recording) DispFileName();
  FileMsg = message;
  b_DoBackups = backups;
  LastSaveMinute = m;
}

namespace {
// A command that changed the cursor line may have put a form feed into its column 1 or taken
// one out: the page counts follow (the text store asks this of every such change; the cursor
// lines are by far the most common, so they are settled here once for every command).
void SettleCursorLines() {
  ForEachWindow([](Pwindesc w) { EditColumn1Changed(w->Curline); });
}
}  // namespace

void EditSchedule() {
  if (VideoTakeResize()) ScreenResized();
  EditAutoSave();
  if (uint8_t a = mousework()) {
    EditMouseAction(a);
    return;
  }
  if (EditKeypressed()) {
    EditClsinp();
    SettleCursorLines();
    return;
  }
  VideoFlush();
  EditGenlineno();
  if (updstatline) {
    Userstatusline(Curwin);
    updstatline = false;
  }
  // The idle wait; a print job keeps it short and sends its bytes meanwhile.
  if (!EditKeypressed()) PrintIdle();
}

// 1. With one window and macros recorded since they were last saved or loaded: save them (Y),
//    leave them (N) or stay (Esc).
// 2. Changed text: save it (Y), leave it (N) or stay (Esc). With two windows the command then
//    closes the current window; the program ends only from a single window.
// 3. A running print job may be aborted or kept (which keeps the editor running).
// 4. The screen and the start directory are put back, the parameter file in use gets the
//    prompts' last answers, and the user's cursor is put back.
// A save that fails (or is not made after Y) keeps the editor running: ending then would lose
// the text or the macros.
void exitfile() {
  if (!SecondWindow && MacroChangeFlag) {
    char answer = Boolprompt(PromptRow, "Macros have changed. Save (Y/N)?");
    if (answer == 27) return;
    if (answer == 'Y') {
      savemacro();
      if (MacroChangeFlag) return;
    }
  }
  if (EditChangeFlag) {
    char answer = Boolprompt(PromptRow, "Text file has changed. Save (Y/N)?");
    if (answer == 27) return;
    if (answer == 'Y') {
      bool saved = Savefile();
      if (SecondWindow) {
        CloseWindow();
        return;
      }
      if (!saved) return;
    }
  }
  if (SecondWindow) {
    CloseWindow();
    return;
  }
  if (Printing && Boolprompt(PromptRow, "Abort Printing (Y/N)?") != 'Y') return;
  PrintStop();
  setmouseposition(1, 1);
  HideMouse();
  ClearVideo(0x07);
  DosChdir(StartFilePath);
  if (gotparamfile) SaveDefault(false, true);
  BiosSetCursorPos(24, 1);
  SetCursorMode(CursorOn);
  Rundown = true;
}

bool ProgramMemoryFits() {
  Plinedesc trial = EditMaktxtdes(16);
  if (!trial) return false;
  EditDestxtdes(trial);
  return true;
}

void ProgramStart(const std::vector<std::string>& args) {
  CommandLineArgs = args;
  Mouse_Error = InitMouse();
  Mouse_Installed = Mouse_Error == MousePresent;
  ResetPrinting();
  i_PrintCount = 0;
  i_NumCopies = 1;
  preinit();
  StartFilePath = DosGetCwd();
  FilePath = StartFilePath;
  Init();
  if (StartMacro) playmacro(0);
}

void ProgramRun() {
  while (!Rundown) EditSchedule();
}

void ProgramEnd() {
  HideMouse();
  VideoFlush();
}
