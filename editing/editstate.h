// Settings and buffers of the editing commands that live for the whole run.
#pragma once
#include <string>

extern bool Replast;               // the last search was a replace
extern bool Notfound;              // the last search found nothing
extern std::string Searchstr, Replacestr, Optstr;
extern bool IgnCase, WholeWord;   // options U and W of the search that runs
extern std::string deletebuffer;   // characters removed by delete-right and delete-word
extern std::string backspacebuffer;
extern int margincount;
extern bool Updcurflag;
extern int TargetLine, TargetColumn, TargetMarker;  // last answers of the go-to prompts
extern int i_TimeStampOptions;     // tens digit date format, units digit time format

void ResetEditState();
