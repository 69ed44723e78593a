// The option dialogs of the Defaults menu (colours, time-stamp formats) and the date/time stamp.
#pragma once
#include <string>

#include "platform/platform.h"

// The colour dialog's five items (29 characters; the value right-aligned in the five before the
// last). They show the number the user typed, and the parameter file stores them as shown.
extern std::string st4bx;  // "Text color                 7 "
extern std::string st4c;   // "Block color               14 "
extern std::string st4d;   // "Hilite menucolor         112 "
extern std::string st4e;   // "Normal menucolor          15 "
extern std::string st4f;   // "Frame menucolor           15 "

// Month names, January .. December (MonthNames[0] is January).
extern const char* const MonthNames[12];

void ResetDialogs();

// The colour dialog: "Press ESC to exit menu" on row 1, the five items in a list. A choice opens
// the colour chart (each code 0..127 drawn in its own attribute) and asks for a code 1..127:
//   - text colour: Txtcolor and colorcode's low byte; one more when it equals the block colour;
//   - block colour: Blockcolor, colorcode's high byte, statcolor and rulercolor; one more when it
//     equals the text colour;
//   - menu highlight: PLowColor; menu colour: PNormColor and the pop-up colours WLowColor,
//     WNormColor, WFrameColor; menu frame: PFrameColor.
// The item shows the number typed. Esc in the list ends the dialog; what is painted next shows
// the new colours.
void GetColorOptions();
// The time-stamp dialog: a list of "Time format..." and "Date format...", each opening a list of
// formats with the current one lit; a choice sets the units (time) or tens (date) digit of
// i_TimeStampOptions. Esc in the first list ends the dialog.
void TimeStampOptions();
// The stamp for `now` in the formats of `options` (tens digit date 0..4, units digit time 0..2),
// each part followed by a blank; "" for formats 0 and 0:
//   date 1 "March 5, 1999 ", 2 "5 March, 1999 ", 3 "03/05/99 ", 4 "05/03/99 ";
//   time 1 "1:07PM " (12-hour: midnight and noon are 12), 2 "13:07 ".
// A digit outside these ranges gives no part.
std::string TimeStampText(const DosDateTime& now, int options);
// ^Q T: the stamp for the local time, inserted at the cursor (which stays where it is); block
// marks on the line move with the text. Refused with message 41 when the line would pass 255
// columns and 35 when memory is short; a page-break line takes none.
void InsertTimeStamp();
