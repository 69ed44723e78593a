// The parameter file TAM.INI: one record of the user's defaults, the menu texts that show them,
// and the last answers of several prompts (the history group).
//
// The record, l_IniSize bytes: 16-bit integers little-endian and signed, booleans one byte 0
// or 1, strings a length byte and room for their most characters (zeros after the length).
//      0  id, 16 characters (30)
//     30  history: search string, options (81 each), directory mask (67), target line (2),
//         copy source and target, delete and rename names, block read and written, file
//         printed (67 each)
//    730  zero (30)
//    760  print-dialog texts st2g, st22, st23 (30 each), st24 (38)
//    888  menu texts st25, st26a, st27, st28, st29, st2a, st2b (30 each)
//   1098  zero (30)
//   1128  menu texts st41 .. st48, st4k, st49, st4a, st4bx, st19a, st4m, st4c .. st4f
//   1668  Insertdef, Wordwpdef, Autoindef, Graphics, justifyon, wsfile, printpause, doublespace
//   1676  Tabdef, Undodef, Lmargindef, Rmargindef, topmargin, bottommargin, pagelength,
//         Windowlines (history)
//   1692  newfilepath (67), 1759 the four printer drivers (67 each)
//   2027  Defnorows (1), 2028 zero (11), 2039 scrollbar, ruler
//   2041  Txtcolor, Blockcolor, colorcode, rulercolor and statcolor (as Blockcolor),
//         PNormColor, PLowColor, PFrameColor, WNormColor .. WFrameColor (as PNormColor)
//   2063  i_Device, b_PrintToFile, s_PrintOutFile (67), i_StartPage, i_StopPage, zero (2),
//         i_NumCopies
//   2141  b_DoBackups, b_FinalFormFeed, b_ReformatOptions, i_TimeStampOptions, b_TimedSaves
//   2147  zero (10)
// A file with the older id has the same layout but no meaning in the five fields at 2141-2146.
#pragma once
#include <array>
#include <cstdint>
#include <string>

constexpr int l_IniSize = 2157;
using ParamBytes = std::array<uint8_t, l_IniSize>;
extern const char* const ParamFileId;       // "ZORVAN TAM      "
extern const char* const OlderParamFileId;  // "WONT FIND THIS  "

// The record's fields as values. Menu texts are kept by their place in the record (MenuText).
enum MenuText : int {
  Text2g, Text22, Text23, Text24, Text25, Text26a, Text27, Text28, Text29, Text2a, Text2b,
  Text41, Text42, Text43, Text44, Text45, Text46, Text47, Text48, Text4k, Text49, Text4a,
  Text4bx, Text19a, Text4m, Text4c, Text4d, Text4e, Text4f, MenuTextCount
};
struct paramrec {
  std::string idstring;
  std::string searchstr, optstr, dirmask;
  int16_t TargetLine = 0;
  std::string CopySource, CopyTarget, DeleteString, RenameString;
  std::string BlockFilename, WriteFilename, PrintFilename;
  std::string menutext[MenuTextCount];
  bool Insertdef = false, Wordwpdef = false, Autoindef = false, Graphics = false;
  bool justifyon = false, wsfile = false, printpause = false, doublespace = false;
  int16_t Tabdef = 0, Undodef = 0, Lmargindef = 0, Rmargindef = 0;
  int16_t topmargin = 0, bottommargin = 0, pagelength = 0, Windowlines = 0;
  std::string newfilepath;
  std::string prdfile[4];
  uint8_t Defnorows = 0;
  bool scrollbar = false, ruler = false;
  uint16_t Txtcolor = 0, Blockcolor = 0, colorcode = 0;
  uint16_t PNormColor = 0, PLowColor = 0, PFrameColor = 0;
  int16_t i_Device = 0;
  bool b_PrintToFile = false;
  std::string s_PrintOutFile;
  int16_t i_StartPage = 0, i_StopPage = 0, i_NumCopies = 0;
  bool b_DoBackups = false, b_FinalFormFeed = false, b_ReformatOptions = false;
  int16_t i_TimeStampOptions = 0;
  bool b_TimedSaves = false;
};

// The record's bytes: zeros wherever the layout has nothing.
void EncodeParams(const paramrec& p, ParamBytes& out);
// The fields of a record's bytes; false when they are not a record: a string longer than its
// field, a boolean neither 0 nor 1 (of the later options only when not older).
bool DecodeParams(const ParamBytes& in, bool older, paramrec& p);
// The values in effect, with the current id. A path that does not fit its field is stored in
// a shorter form that names the same file (~/...), or left empty; never cut.
paramrec CurrentParams();
// 0 when every setting of p (the five later options too, unless older) lies in its range and
// every menu text is its item with a value in the value's place; else the message number.
int CheckParams(const paramrec& p, bool older);
// Makes p's values the ones in effect (in the order the file is read: history, menu texts,
// options, margins, paths, screen, colours, the later options unless older, the print job's).
// p must have passed CheckParams.
void TakeParams(const paramrec& p, bool older);

// Start-up (silent): TAM.INI is looked for along the support-file search; a file that is not
// found, cannot be read, has another id or is refused changes nothing and says nothing. "Read
// parameter file" (interactive): asks for the name; a file that cannot be read gets its error,
// one that is not a parameter file message 242, one with a setting out of range message 208,
// and nothing changes. A file read whole becomes paramfile, sets gotparamfile, and (when
// interactive) is applied at once: directory, window modes, margins, undo limit, ruler,
// screen height, colours.
void readparams(bool interactive);
// The current window takes the default modes (word wrap, auto-indent, insert), margins, undo
// limit and tab ruler: at start-up, and for a parameter file read from the menu.
void ApplyDefaultModes();
// Full save ("saVe parameter file", "saVe settings"): asks for the name (the configuration
// directory's TAM.INI unless one was found or named) and whether to replace an existing file,
// then writes the whole record through the safe replacement. Written: it becomes paramfile and
// gotparamfile is set; failed: its error, and the old file and both globals stay as they were.
// Partial (the end of the run): the history group and the id of the file read or written are
// brought up to date, every other byte as it is on disk; a file that is no longer a parameter
// file of the right size is left alone, and a file of the older layout keeps its id (the
// fields it lacks would otherwise be read from it next time).
void SaveDefault(bool interactive, bool partial);
