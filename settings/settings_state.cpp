/*
 * Defines the shared settings with their defaults and puts those defaults back on request.
 */
#include "settings/settings.h"

bool Insertdef = true, Wordwpdef = true, Autoindef = true;
int Lmargindef = 1, Rmargindef = 75;
int Tabdef = 8;
int Undodef = 20;
int Defnorows = 25;
bool wsfile = false;
bool printpause = false, doublespace = false;
int topmargin = 0, bottommargin = 0, pagelength = 66;
int Windowlines = 10;
std::string newfilepath;
std::string paramfile = "TAM.INI";
bool gotparamfile = false;
bool b_Got17 = false;

// Repeats the initial values above by hand, so a new setting or a changed default has to be
// entered in both places, or a reset would differ from a fresh start.
void ResetSettings() {
  Insertdef = Wordwpdef = Autoindef = true;
  Lmargindef = 1;
  Rmargindef = 75;
  Tabdef = 8;
  Undodef = 20;
  Defnorows = 25;
  wsfile = printpause = doublespace = false;
  topmargin = bottommargin = 0;
  pagelength = 66;
  Windowlines = 10;
  newfilepath.clear();
  paramfile = "TAM.INI";
  gotparamfile = false;
  b_Got17 = false;
}
