/*
 * Defines the variables that the editing commands share; ResetEditState puts each one back to the
 * value its definition gives, so a new default has to be entered in both places.
 */
#include "editing/editstate.h"

bool Replast = false;
bool Notfound = false;
std::string Searchstr, Replacestr, Optstr;
bool IgnCase = false, WholeWord = false;
std::string deletebuffer, backspacebuffer;
int margincount = 1;
bool Updcurflag = false;
int TargetLine = 1, TargetColumn = 1, TargetMarker = 1;
int i_TimeStampOptions = 11;

void ResetEditState() {
  Replast = Notfound = false;
  Searchstr.clear();
  Replacestr.clear();
  Optstr.clear();
  IgnCase = WholeWord = false;
  deletebuffer.clear();
  backspacebuffer.clear();
  margincount = 1;
  Updcurflag = false;
  TargetLine = TargetColumn = TargetMarker = 1;
  i_TimeStampOptions = 11;
}
