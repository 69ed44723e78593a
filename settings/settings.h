// The user's defaults: compiled in, overridden at start-up by the parameter file (TAM.INI,
// settings/paramfile.h), which also keeps the last answers of several prompts.
#pragma once
#include <string>

extern bool Insertdef, Wordwpdef, Autoindef;  // modes of a new window
extern int Lmargindef, Rmargindef;
extern int Tabdef;                            // tab width
extern int Undodef;                           // undo limit
extern int Defnorows;                         // preferred screen rows: 25, 43 or 50
extern bool wsfile;                           // WordStar file format
extern bool printpause, doublespace;
extern int topmargin, bottommargin, pagelength;
extern int Windowlines;                       // rows of a second window
extern std::string newfilepath;               // directory to change to at start
extern std::string paramfile;                 // "TAM.INI" until found or named; then a full path
extern bool gotparamfile;                     // a parameter file was read or written
extern bool b_Got17;                          // the file being read has the older layout

void ResetSettings();
