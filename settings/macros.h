// Keystroke macros: ten recorded sequences of type-ahead codes, numbered 0 to 9, each with a
// name; recorded from what enters the type-ahead queue (Pokechr's tap), played back by pushing
// the codes into it again, kept in the macro file TAM.MAC. Macro 0, when defined, runs at
// start-up.
#pragma once
#include <cstdint>
#include <string>

struct macrorecord {
  std::string name;  // up to 25 characters; a name given at recording is padded to 25 blanks
  std::string code;  // up to 255: the macro's digit, then the recorded codes (Enter as 254)
};

constexpr int MacroNameMax = 25;
constexpr size_t MaxRecordedCodes = 254;   // a recording holds at most this many codes
constexpr uint8_t RecordedEnter = 254;     // Enter (13) as a macro stores it

extern macrorecord macro[10];
extern macrorecord tempmac;   // what is being recorded
extern bool recording;
extern int newmacro;          // number offered when a recording ends: 1, then the last chosen
extern std::string Macrofile; // "TAM.MAC" until found or named; then a full path
// Where the recording stood when the menu opened (its keys after this are the menu's); -1 when
// the menu opened without a recording.
extern int MenuRecordMark;
// Macro 0 runs by itself at start-up: it is defined and came from the configuration directory,
// or the user said so for a file found elsewhere.
extern bool StartMacro;

void ResetMacros();
// The undefined state of macro i: no name, code = its own digit.
void ResetMacro(int i);
// A macro is defined when its code holds at least one keystroke after its digit.
bool MacroDefined(int i);

// Alt-M: starts a recording, or ends the running one.
//   Start: the recording is emptied and on, MacroChangeFlag set, the status line says so.
//   End: 1. Off, the status line back; the last two codes (the Alt-M, or at the size limit the
//           last two keystrokes) are dropped.
//        2. A box lists the ten macros; "Select macro number: " asks 0..9 from newmacro and
//           "Name: " up to 25 characters from the macro's name. Esc, or an empty name,
//           discards the recording and the macro keeps what it had.
//        3. The macro takes the digit, the codes and the name padded to 25.
void recordmacro();
// The menu's "Define a macro": as Alt-M, except that a recording ends where it stood before
// the key that opened the menu, so the menu's keys are not part of the macro.
void DefineMacroFromMenu();
// Called when the menu opens: notes MenuRecordMark.
void MacroMenuOpened();
// Alt-0 .. Alt-9: pushes macro n's keystrokes into the type-ahead queue as played input, calls
// of other macros (^N and a digit) replaced by their keystrokes; recording pauses meanwhile.
// Nothing for an undefined macro. When the whole expansion does not fit into the queue,
// message 21 and nothing is pushed.
void playmacro(int n);
// The ten Macros menu entries from the macros: the digit, a blank and the name, or the digit
// and "     (Not defined)        ".
void updatemacronames();

// ---- The macro file TAM.MAC: the ten records in order, 282 bytes each ----------------------
//   0  26  name: length byte 0..25, the characters ('0' after them)
//  26 256  code: length byte 1..255, the macro's digit, the codes ('0' after them)
// A shorter file of whole records holds the first macros; the others are undefined.
constexpr int MacroRecordSize = 282;
constexpr int MacroFileSize = 10 * MacroRecordSize;
// The ten macros as the file holds them.
std::string MacroFileBytes();
// The macros a file's bytes hold (the ones missing from a shorter file reset); false when they
// are not a macro file: no whole record, more than ten, a name or code whose length does not
// fit, a code that does not start with its record's digit or that holds the abort key (^U).
bool ParseMacroFile(const std::string& bytes, macrorecord out[10]);

// "Save macros": asks for the file name (the configuration directory's TAM.MAC unless one was
// found or named), whether to replace an existing file, and writes the ten records through the
// safe replacement, so a failed save leaves the old file whole. MacroChangeFlag is cleared
// only when the file was written.
void savemacro();
// Start-up (silent): TAM.MAC is looked for along the support-file search; not found, or not a
// macro file: nothing changes. A macro 0 from a file outside the configuration directory (the
// directory tam starts in may be anyone's) runs only after "Run macro 0 of FILE (Y/N)?"; it is
// kept either way. StartMacro says whether it runs. "Read macros" (interactive): asks for the name; a file that
// cannot be read gets message 215, one that is not a macro file message 209, and the macros
// stay as they were. Only a file read whole replaces all ten macros.
void readmacro(bool interactive);
