// The file and window commands' state, and the reader, the writer and file-name expansion that
// the rest of the editor calls.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/dosfile.h"
#include "textstore/textstore.h"

extern bool b_DoBackups;          // rename the old file to .BAK before saving
extern bool b_TimedSaves;         // automatic saves every five minutes
extern bool SecondWindow;         // a second window is open
extern int CurrWindow;            // 1 or 2
extern bool Closing;              // a window is being closed: clearing its text keeps its name
extern int iocode;                // result of the last open probe
extern int64_t savepagenum, temppagenum;  // page number of the other window / for the swap
extern std::string WorkFilename, OldFileName, NewFileName;
// A name the next "Open File:" prompt offers when the text has none: the file named at start,
// when macro 0 runs in its place.
extern std::string OfferedFilename;
extern std::string CopySource, CopyTarget, DeleteString, RenameString;
extern std::string BlockFilename, WriteFilename;
extern std::string DirMask;
extern std::string FileMsg;       // progress text shown while a file is written
extern bool FileExist;            // the work file existed when it was opened: backups only then
extern bool SaveFileExist;        // the same for the other window's file
extern bool writeblock;           // a block write has started

// How a text goes back to disk: the way the file it was read from was written, so that a file
// saved unchanged is the same file byte for byte.
struct TextForm {
  bool lfOnly = false;    // hard line ends are LF alone (otherwise CR LF)
  bool utf8 = false;      // the text, code page 437, was read from UTF-8 and is saved as UTF-8
  bool endsOpen = false;  // the file's last line had no line end: none is written after it
  bool wasEmpty = false;  // read from an empty file: a text of one blank line stays empty
  int askFirst = 0;       // the message that names what the first save changes; 0 for none
  DosFileStamp disk;      // the work file as last read or saved; not present: it was not there
};
extern TextForm FileForm;      // the current window's text
extern TextForm SaveFileForm;  // the other window's (swapped with FileExist)

// What the last EditFileRead found out about its file.
struct ReadReport {
  TextForm form;           // how the file was written (askFirst: the first change it names)
  bool shownAsBytes = false;  // valid UTF-8 with characters code page 437 lacks: read as bytes
  bool partial = false;    // not all of the file is in the text (message shown)
};
extern ReadReport LastRead;

// Texts of the questions a save asks before it writes.
extern const char* const ChangedOnDiskQuestion;
extern const char* const DeletedOnDiskQuestion;
extern const char* const FormQuestionEnd;  // after the message that names the change
// The question opening a file asks when a rescue copy is newer: the first %s is the copy's
// name, the second its date and time.
extern const char* const RescueOfferQuestion;

void ResetFiles();

// ---- Reading ---------------------------------------------------------------------------------
// Reads the file into the current window's text: into its one blank line, or after the cursor
// line, the cursor staying on the first line read. Lines end at LF, a CR or soft return (141)
// before it dropped (the soft return makes the line soft-ended, end mark 0; a valid UTF-8 file
// has none); longer lines are cut into 255-column lines; the first ^Z ends the data, with
// message 251 when other data follows it. A UTF-8 file that code page 437 holds is read as its
// letters into an empty text or a text read that way. An empty name does nothing. A window
// named "NONAME" takes the name. Sets EditChangeFlag and realigns. Failures show their
// message; lines read before a failure, ^U or the memory running short stay. LastRead tells
// how the file was written and what a save would change.
void EditFileRead(const std::string& name);
// ^K R: asks for a file name and reads that file in after the cursor line.
void ReadBlock();
// Clears bit 7 of the end mark and every column of first and all lines after it. True when any
// byte changed.
bool WS2ASCII(Plinedesc first);
// ^Q W: the whole text of the current window to 7-bit characters, then a repaint.
void ConvertWordStarText();

// ---- Writing ---------------------------------------------------------------------------------
// Writes first and every line after it to name: each line without its trailing blanks, then
// CR LF, or LF alone for a text read from such a file (141 before the LF of a soft-ended line
// when wsfile), in UTF-8 for a text read from UTF-8. The old file is replaced only once the new
// text is completely on disk. Failures show their numbered message; false then.
bool EditBlockWrite(Plinedesc first, const std::string& name);
// ^K S, ^K D, F2: saves the current text under WorkFilename (asking for a name when it has
// none) in its FileForm, keeping the old version as the ".BAK" when b_DoBackups and FileExist.
// Before writing it asks when the file changed on disk since it was read or saved, and when
// this first save changes what was read (FileForm.askFirst). True when saved.
// A timed save asks nothing: where a save would ask first, it skips with a message.
bool Savefile(bool timed = false);
// ^K W (block true): writes the marked block to a file asked for. ^N L, Ctrl-F2 (block false):
// saves the text under a name asked for, which becomes WorkFilename. True when written.
bool WriteFile(bool block);
// A typed file name to an absolute, normalised path ('~' expanded; case kept). Empty stays
// empty.
void ProcessFileName(std::string& name);
// path with suffix appended to its last part; where that would pass the 255 bytes a file name
// may hold, the last part keeps what fits of its start (whole letters) and a mark made from all
// of it ("~" and eight hex digits) before the suffix: always the same name for the same path.
std::string SuffixedName(const std::string& path, const std::string& suffix);
// The backup name: the whole name with ".BAK" appended (as SuffixedName fits it).
std::string BackupName(const std::string& name);

// ---- Rescue when the editor is ended from outside ---------------------------------------------
// Writes each changed text (current window, and the other one when SecondWindow) to a new file
// beside its work file, "<name>.tam-saved" (".1", ".2" ... added when taken); an unnamed text
// goes to the configuration directory as "NONAME.tam-saved". Never replaces a file and never
// shows a message. Returns one line per text for the user.
std::vector<std::string> EmergencySave();
// The terminate hook: EmergencySave, the terminal given back, the lines on stderr, the end.
void EmergencyEnd(int sig);
// The fatal hook, run after a fatal signal with the terminal already given back (in a child
// process of the dying editor): EmergencySave and the lines on stderr.
void EmergencyRescue(int sig);
// The newest rescue copy of path (path + ".tam-saved", ".1" ...) written later than path, or
// any when path does not exist: its name and modification time (nanoseconds since 1970).
// False when there is none.
bool NewerRescueCopy(const std::string& path, std::string& copy, int64_t& when);
// On opening path: when NewerRescueCopy finds a copy, asks on the open box's question row
// whether to open it instead, naming it and its time. True (copy set) for Y; N or Esc: false.
bool OfferRescueCopy(const std::string& path, std::string& copy);
