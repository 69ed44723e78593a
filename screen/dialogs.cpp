// The colour and time-stamp dialogs, and the date/time stamp.
#include "screen/dialogs.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "editing/editstate.h"
#include "screen/popup.h"
#include "screen/screen.h"
#include "screen/textroutines.h"
#include "textstore/textstore.h"

namespace {
const char* const InitialColorItems[5] = {
    "Text color                 7 ", "Block color               14 ",
    "Hilite menucolor         112 ", "Normal menucolor          15 ",
    "Frame menucolor           15 ",
};
const char* const ColorPrompts[5] = {
    "New text color: ", "New block color: ", "New Menu hilite color: ", "New Menu color: ",
    "New Menu frame color: ",
};
const char* const ChartHead[2] = {
    " COLORS:  Enter a color code from the chart below to set your ",
    "          choice for the text, block, and menu colors.        ",
};
// Numbered from 1 to match what ListBox returns, 0 being left for Esc; the tables above are
// therefore indexed with item - 1.
enum ColorItem { TextItem = 1, BlockItem, HiliteItem, MenuItem, FrameItem };
constexpr int ListX = 8, ListY = 16, ListW = 32, ListH = 7;
// The chart fills rows 2..15 and the item list starts at row 16, so the list stays in view while a
// colour is asked for.
constexpr int ChartX = 8, ChartY = 2, ChartW = 66, ChartH = 14;
constexpr int PromptX = 20, PromptY = 14;
constexpr int MinColor = 1, MaxColor = 127;

const char* const StampItems[2] = {"Time format... ", "Date format... "};
const char* const TimeItems[3] = {"- no time - ", " 11:30 P.M. ", "   23:30    "};
const char* const DateItems[5] = {"   - no date -    ", " January 31, 1999 ", " 31 January, 1999 ",
                                  "     01/31/99     ", "     31/01/99     "};
constexpr int StampX = 40, StampY = 17, StampW = 18, StampH = 4;
// The two format lists open one and two rows below the top of the stamp box and overlap its right
// part, which ChooseFrom restores.
constexpr int TimeX = 53, TimeY = 18, TimeW = 15, TimeH = 5;
constexpr int DateX = 53, DateY = 19, DateW = 21, DateH = 7;

constexpr uint8_t FormFeed = 12;
constexpr int LineTooLongMsg = 41, NoMemoryMsg = 35;

// Hands out the global string itself, not a copy, so that the prompt in AskColor can change the
// item shown in the list. The item must be 1..5; it is not checked.
std::string* ColorItemText(int item) {
  std::string* items[5] = {&st4bx, &st4c, &st4d, &st4e, &st4f};
  return items[item - 1];
}

// Colour words keep the attribute in the high byte: 0x0E00 gives 14.
int Attr(uint16_t color) { return color >> 8; }

int CurrentColor(int item) {
  switch (item) {
    case TextItem: return Attr(Txtcolor);
    case BlockItem: return Attr(Blockcolor);
    case HiliteItem: return Attr(PLowColor);
    case MenuItem: return Attr(PNormColor);
    default: return Attr(PFrameColor);
  }
}

// Text and block attributes always differ, so a block stays visible on the text.
void ApplyColor(int item, int v) {
  switch (item) {
    case TextItem:
      // With a block colour of 14, a text colour of 14 becomes 15. The comparison comes before the
      // store, so Txtcolor and colorcode get the same adjusted value.
      if (v == Attr(Blockcolor)) ++v;
      Txtcolor = uint16_t(v << 8);
      // The mask keeps the block half: text 7 with block 14 gives 0x0E07.
      colorcode = uint16_t((colorcode & 0xFF00) | v);
      break;
    case BlockItem:
      if (v == Attr(Txtcolor)) ++v;
      Blockcolor = uint16_t(v << 8);
      colorcode = uint16_t((colorcode & 0x00FF) | (v << 8));
      statcolor = rulercolor = Blockcolor;
      break;
    case HiliteItem:
      PLowColor = uint16_t(v << 8);
      break;
    case MenuItem:
      PNormColor = uint16_t(v << 8);
      WLowColor = WNormColor = WFrameColor = PNormColor;
      break;
    default:
      PFrameColor = uint16_t(v << 8);
      break;
  }
}

// The chart: background b down, foreground f across, code b * 16 + f written in itself.
void DrawColorChart() {
  for (int i = 0; i < 2; ++i) EdFastWrite(ChartHead[i], ChartY + 1 + i, ChartX + 1, Attr(WNormColor));
  for (int b = 0; b < 8; ++b)
    for (int f = 0; f < 16; ++f) {
      // Background 1 and foreground 14 give code 30, drawn at row 6, column 65. Cells are four
      // wide and four apart, so the colours form an unbroken field, and the largest code is 7 * 16
      // + 15 = 127.
      int code = b * 16 + f;
      EdFastWrite(RightAligned(code, 4), b + 5, f * 4 + 9, code);
    }
}

// Starts from the colour in use and applies a new one only when GetInteger returns true. The chart
// is taken down either way; if its box cannot open, nothing changes.
void AskColor(int item) {
  if (!OpenPopup(ChartX, ChartY, ChartW, ChartH)) return;
  DrawColorChart();
  int v = CurrentColor(item);
  if (GetInteger(v, MinColor, MaxColor, PromptX, PromptY, ColorPrompts[item - 1],
                 *ColorItemText(item)))
    ApplyColor(item, v);
  RestoreWindow(ChartX, ChartY, ChartW, ChartH);
}

// A list of fixed items in its own box; the choice (1..count), 0 for Esc.
int ChooseFrom(int x, int y, int w, int h, const char* const* texts, int count, int initial) {
  // A box that cannot open gives 0 as Esc does, so callers keep the present format.
  if (!OpenPopup(x, y, w, h)) return 0;
  // Room for five texts, as many as the date list has; a longer list needs a larger array.
  std::string items[5];
  for (int i = 0; i < count; ++i) items[i] = texts[i];
  int choice = ListBox(x, y, w, h, items, initial, count);
  RestoreWindow(x, y, w, h);
  return choice;
}

std::string TwoDigits(int n) {
  char buf[8];
  // The remainder cuts a year to its last two digits: 1999 gives "99" and 2005 gives "05".
  std::snprintf(buf, sizeof buf, "%02d", std::abs(n) % 100);
  return buf;
}

std::string DatePart(const DosDateTime& d, int format) {
  std::string day = std::to_string(d.day), year = std::to_string(d.year);
  // A month outside 1..12 gives an empty name instead of an index outside the table.
  std::string month = d.month >= 1 && d.month <= 12 ? MonthNames[d.month - 1] : "";
  switch (format) {
    case 1: return month + " " + day + ", " + year + " ";
    case 2: return day + " " + month + ", " + year + " ";
    case 3: return TwoDigits(d.month) + "/" + TwoDigits(d.day) + "/" + TwoDigits(d.year) + " ";
    case 4: return TwoDigits(d.day) + "/" + TwoDigits(d.month) + "/" + TwoDigits(d.year) + " ";
    default: return "";
  }
}

// The 12-hour form counts 12, 1, ..., 11 in each half of the day: 00:05 is 12:05AM.
std::string TimePart(const DosDateTime& d, int format) {
  switch (format) {
    case 1: {
      // Hours 0 and 12 both leave remainder 0 and show as 12; AM or PM is decided from the full
      // hour, so 12:30 is PM.
      int hour = d.hour % 12 == 0 ? 12 : d.hour % 12;
      return std::to_string(hour) + ":" + TwoDigits(d.minute) + (d.hour < 12 ? "AM" : "PM") + " ";
    }
    case 2: return TwoDigits(d.hour) + ":" + TwoDigits(d.minute) + " ";
    default: return "";
  }
}

}  // namespace

std::string st4bx = InitialColorItems[0];
std::string st4c = InitialColorItems[1];
std::string st4d = InitialColorItems[2];
std::string st4e = InitialColorItems[3];
std::string st4f = InitialColorItems[4];

const char* const MonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                    "July",    "August",   "September", "October", "November", "December"};

// Puts back the item texts only; the colours in use are not touched.
void ResetDialogs() {
  for (int i = 1; i <= 5; ++i) *ColorItemText(i) = InitialColorItems[i - 1];
}

void GetColorOptions() {
  DispESC();
  if (!OpenPopup(ListX, ListY, ListW, ListH)) return;
  int last = TextItem;
  for (;;) {
    // Copied afresh on every pass, so the list shows the number just typed, with the last chosen
    // item lit again.
    std::string items[5];
    for (int i = 1; i <= 5; ++i) items[i - 1] = *ColorItemText(i);
    int choice = ListBox(ListX, ListY, ListW, ListH, items, last, 5);
    if (choice == 0) break;
    last = choice;
    AskColor(choice);
  }
  RestoreWindow(ListX, ListY, ListW, ListH);
}

void TimeStampOptions() {
  if (!OpenPopup(StampX, StampY, StampW, StampH)) return;
  std::string items[2] = {StampItems[0], StampItems[1]};
  int last = 1;
  for (;;) {
    int choice = ListBox(StampX, StampY, StampW, StampH, items, last, 2);
    if (choice == 0) break;
    last = choice;
    // Split again on every pass, since the previous choice may have changed either digit.
    int date = i_TimeStampOptions / 10 % 10, time = i_TimeStampOptions % 10;
    if (choice == 1) {
      int k = ChooseFrom(TimeX, TimeY, TimeW, TimeH, TimeItems, 3, time + 1);
      // List positions count from 1 and formats from 0. With options 21, choosing the third time
      // format gives 2 * 10 + 3 - 1 = 22, and the date digit is kept.
      if (k > 0) i_TimeStampOptions = date * 10 + k - 1;
    } else {
      int k = ChooseFrom(DateX, DateY, DateW, DateH, DateItems, 5, date + 1);
      if (k > 0) i_TimeStampOptions = (k - 1) * 10 + time;
    }
  }
  RestoreWindow(StampX, StampY, StampW, StampH);
}

std::string TimeStampText(const DosDateTime& now, int options) {
  // A negative value would leave negative remainders, which match no format; -12 is read as 12,
  // date 1 and time 2.
  options = std::abs(options);
  return DatePart(now, options / 10 % 10) + TimePart(now, options % 10);
}

// 1. The stamp from the clock; nothing to do for an empty one or a page-break line.
// 2. Room at the cursor column (the text from there moves right), refused with its message.
// 3. The stamp goes in; the cursor stays; the window is repainted.
void InsertTimeStamp() {
  std::string stamp = TimeStampText(DosGetDateTime(), i_TimeStampOptions);
  Pwindesc w = Curwin;
  Plinedesc p = w->Curline;
  if (stamp.empty() || p->Txt[1] == FormFeed) return;
  int col = w->Colno, n = int(stamp.size());
  // Read before InsertRoom changes the line, because ShiftBlockColumns needs to know how it stood
  // before the insertion.
  bool fullLine = p->endcol == p->BuffLen;
  if (!InsertRoom(p, col, n)) {
    // A cursor beyond the text counts the gap as well: with text up to column 10, the cursor at
    // 250 and a stamp of 14, the line would end at 249 + 14 = 263, so the message is 41.
    EditErrormsg(std::max(LastCol(p), col - 1) + n > Maxlinelength ? LineTooLongMsg : NoMemoryMsg);
    return;
  }
  // Copies exactly the n bytes made free, without a terminating zero, which would overwrite the
  // text after the stamp.
  std::memcpy(p->Txt + col, stamp.data(), size_t(n));
  ShiftBlockColumns(p, col, n, fullLine);
  // Set only once the stamp is in, so a refused one does not mark the text as changed.
  EditChangeFlag = true;
  // Colno is left alone, so a second stamp at the same place goes in before the first.
  EditUpdwindow(w);
  EditPlaceCursor();
}
