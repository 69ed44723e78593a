// The parameter file's record: its bytes, the values in effect, the ranges a file's values must
// keep, and taking them over.
#include <algorithm>
#include <cstring>
#include <utility>

#include "editing/editstate.h"
#include "editing/reformat.h"
#include "files/files.h"
#include "commandloop/spine.h"
#include "platform/platform.h"
#include "printing/drivers.h"
#include "printing/printing.h"
#include "screen/dialogs.h"
#include "screen/menustate.h"
#include "screen/screen.h"
#include "screen/status.h"
#include "settings/paramfile.h"
#include "settings/settings.h"
#include "settings/settingsfile.h"
#include "textstore/textstore.h"

// Settings globals are turned into a fixed-layout byte image and back. For a save, CurrentParams
// gathers the globals into a paramrec and EncodeParams lays it out; for a load, DecodeParams fills
// a paramrec, CheckParams judges it and TakeParams writes it over the globals. TakeParams checks
// nothing itself, so it must run only on a record that decoded true and checked 0; until then no
// global is touched, which lets a bad file be refused whole. The menu texts share one index across
// TextItems, menutext and TextOffset.
const char* const ParamFileId = "ZORVAN TAM      ";
const char* const OlderParamFileId = "WONT FIND THIS  ";

namespace {
constexpr int NameField = 67;    // a path: length byte and 66 characters
constexpr int SearchField = 81;  // the search string and options: 80 characters
constexpr int TextField = 30;    // a menu text: 29 characters
constexpr int DeviceField = 38;  // the print dialog's device entry: 37 characters
constexpr int FirstPrintText = 760, DeviceTextAt = 850, FirstPrintMenuText = 888;
constexpr int FirstOptionText = 1128;
// The texts lie in three runs: 760 + 3 * 30 = 850, then the wider device entry up to 888, then
// seven texts ending at 1098. One spare slot of 30 bytes follows before 1128. The asserts stop a
// changed count or size from sliding texts over the fields at 1668.
static_assert(DeviceTextAt == FirstPrintText + 3 * TextField);
static_assert(FirstPrintMenuText == DeviceTextAt + DeviceField);
static_assert(FirstPrintMenuText + 7 * TextField + TextField == FirstOptionText);
static_assert(FirstOptionText + (MenuTextCount - Text41) * TextField == 1668);

// Text24 needs a case of its own because its 38 bytes break the 30-byte step. Text25 gives 888,
// Text2b gives 888 + 6 * 30 = 1068, and Text41 starts afresh at 1128.
int TextOffset(int k) {
  if (k <= Text23) return FirstPrintText + k * TextField;
  if (k == Text24) return DeviceTextAt;
  if (k <= Text2b) return FirstPrintMenuText + (k - Text25) * TextField;
  return FirstOptionText + (k - Text41) * TextField;
}
int TextSize(int k) { return k == Text24 ? DeviceField : TextField; }

// Every field the record reads and writes, by offset, for one visitor: the writer and the reader
// walk the same list. (The fields written as copies of others are the writer's own.)
template <class P, class V>
void Fields(P& p, V& v) {
  // P is const for the writer and mutable for the reader, so a field added here works both ways.
  // Offsets are written out by hand and must not overlap: 30 + 81 = 111, 111 + 81 = 192, 192 + 67
  // = 259.
  v.Str(0, 30, p.idstring);
  v.Str(30, SearchField, p.searchstr);
  v.Str(111, SearchField, p.optstr);
  v.Str(192, NameField, p.dirmask);
  v.Int(259, p.TargetLine);
  v.Str(261, NameField, p.CopySource);
  v.Str(328, NameField, p.CopyTarget);
  v.Str(395, NameField, p.DeleteString);
  v.Str(462, NameField, p.RenameString);
  v.Str(529, NameField, p.BlockFilename);
  v.Str(596, NameField, p.WriteFilename);
  v.Str(663, NameField, p.PrintFilename);
  for (int k = 0; k < MenuTextCount; ++k) v.Str(TextOffset(k), TextSize(k), p.menutext[k]);
  // The order of the pointers is the file's layout, so reordering them would swap settings in
  // existing files. Eight one-byte flags fill 1668 to 1675.
  int at = 1668;
  for (auto* f : {&p.Insertdef, &p.Wordwpdef, &p.Autoindef, &p.Graphics, &p.justifyon, &p.wsfile,
                  &p.printpause, &p.doublespace})
    v.Bool(at++, *f);
  // Eight two-byte numbers run from 1676 up to 1692, where newfilepath begins.
  at = 1676;
  for (auto* n : {&p.Tabdef, &p.Undodef, &p.Lmargindef, &p.Rmargindef, &p.topmargin,
                  &p.bottommargin, &p.pagelength, &p.Windowlines}) {
    v.Int(at, *n);
    at += 2;
  }
  v.Str(1692, NameField, p.newfilepath);
  // The four names start at 1759, 1826, 1893 and 1960, and the last ends just before Defnorows at
  // 2027.
  for (int i = 0; i < 4; ++i) v.Str(1759 + i * NameField, NameField, p.prdfile[i]);
  v.Byte(2027, p.Defnorows);
  v.Bool(2039, p.scrollbar);
  v.Bool(2040, p.ruler);
  v.Word(2041, p.Txtcolor);
  v.Word(2043, p.Blockcolor);
  v.Word(2045, p.colorcode);
  v.Word(2051, p.PNormColor);
  v.Word(2053, p.PLowColor);
  v.Word(2055, p.PFrameColor);
  v.Int(2063, p.i_Device);
  v.Bool(2065, p.b_PrintToFile);
  v.Str(2066, NameField, p.s_PrintOutFile);
  v.Int(2133, p.i_StartPage);
  v.Int(2135, p.i_StopPage);
  v.Int(2139, p.i_NumCopies);
  v.Bool(2141, p.b_DoBackups);
  v.Bool(2142, p.b_FinalFormFeed);
  v.Bool(2143, p.b_ReformatOptions);
  v.Int(2144, p.i_TimeStampOptions);
  v.Bool(2146, p.b_TimedSaves);
}

// Writes only the bytes a value needs; the tail of a short string keeps what the buffer held, so
// EncodeParams clears the buffer first.
struct Writer {
  ParamBytes& b;
  void Str(int at, int size, const std::string& s) {
    // An overlong string is cut here to keep it out of the next field. Paths and search texts are
    // fitted or emptied beforehand by Stored and Whole, so that a cut name does not reach the
    // file.
    size_t n = std::min(s.size(), size_t(size - 1));
    b[size_t(at)] = uint8_t(n);
    std::memcpy(&b[size_t(at) + 1], s.data(), n);
  }
  void Byte(int at, uint8_t x) { b[size_t(at)] = x; }
  void Bool(int at, bool x) { b[size_t(at)] = x ? 1 : 0; }
  // Low byte first, whatever the machine's own order: 0x0E00 is stored as 00 0E.
  void Word(int at, uint16_t x) {
    b[size_t(at)] = uint8_t(x);
    b[size_t(at) + 1] = uint8_t(x >> 8);
  }
  // A negative number keeps its bit pattern: -1 is stored as FF FF, and the reader's Int turns it
  // back into -1.
  void Int(int at, int16_t x) { Word(at, uint16_t(x)); }
};

// Offset of b_DoBackups, the first of the options that TakeParams skips for an older file.
constexpr int LaterOptionsAt = 2141;

// A bad field clears ok and the walk goes on, so one failure anywhere makes the whole decode fail,
// however many good fields follow.
struct Reader {
  const ParamBytes& b;
  bool older;  // the later options' bytes have no meaning: anything goes there
  bool ok = true;
  void Str(int at, int size, std::string& s) {
    size_t n = b[size_t(at)];
    // The length byte can say up to 255, so it is tested before any copying. In the 81-byte search
    // field 80 passes and 81 fails, leaving s as it was.
    if (n > size_t(size - 1)) ok = false;
    else s.assign(reinterpret_cast<const char*>(&b[size_t(at) + 1]), n);
  }
  void Byte(int at, uint8_t& x) { x = b[size_t(at)]; }
  void Bool(int at, bool& x) {
    // Only 0 and 1 are accepted, except at 2141 and beyond in an older file. There any other byte
    // simply reads as false, and the value is not taken over later.
    if (b[size_t(at)] > 1 && !(older && at >= LaterOptionsAt)) ok = false;
    x = b[size_t(at)] == 1;
  }
  void Word(int at, uint16_t& x) { x = uint16_t(b[size_t(at)] | (b[size_t(at) + 1] << 8)); }
  void Int(int at, int16_t& x) {
    uint16_t w;
    Word(at, w);
    x = int16_t(w);
  }
};

// ---- The menu texts -------------------------------------------------------------------------
enum ValueKind { OnOff, Number, TimedSave, Device };

// item() gives the address of the live global string, so the same table serves for saving,
// checking and overwriting a text.
struct TextItem {
  std::string* (*item)();
  ValueKind kind;
};

// The position in this table is the text's index: the fourth entry has to be st24, since
// TextOffset and TextSize give index Text24 the wide device field. A new item needs its place
// here, in the index and in the layout together.
const TextItem TextItems[MenuTextCount] = {
    {[] { return &st2g; }, Number}, {[] { return &st22; }, Number},
    {[] { return &st23; }, Number}, {[] { return &st24; }, Device},
    {[] { return &st25; }, OnOff},  {[] { return &st26a; }, OnOff},
    {[] { return &st27; }, Number}, {[] { return &st28; }, Number},
    {[] { return &st29; }, Number}, {[] { return &st2a; }, Number},
    {[] { return &st2b; }, Number}, {[] { return &st41; }, OnOff},
    {[] { return &st42; }, OnOff},  {[] { return &st43; }, OnOff},
    {[] { return &st44; }, OnOff},  {[] { return &st45; }, OnOff},
    {[] { return &st46; }, OnOff},  {[] { return &st47; }, OnOff},
    {[] { return &st48; }, OnOff},  {[] { return &st4k; }, OnOff},
    {[] { return &st49; }, Number}, {[] { return &st4a; }, Number},
    {[] { return &st4bx; }, Number}, {[] { return &st19a; }, TimedSave},
    {[] { return &st4m; }, OnOff},  {[] { return &st4c; }, Number},
    {[] { return &st4d; }, Number}, {[] { return &st4e; }, Number},
    {[] { return &st4f; }, Number},
};

// Where an item shows its value: [from, from + width).
void ValueColumns(ValueKind kind, size_t size, size_t& from, size_t& width) {
  switch (kind) {
    case OnOff: from = 25, width = 3; break;
    case TimedSave: from = 18, width = 3; break;
    case Number: from = size - 6, width = 5; break;
    case Device: from = 23, width = size - 23; break;
  }
}

bool ValueShown(ValueKind kind, const std::string& v) {
  switch (kind) {
    case OnOff:
    case TimedSave: return v == " ON" || v == "OFF";
    // Leading blanks and then digits up to the end: "    4" passes, while an all-blank value, "
    // -1" and "  4  " fail. The number is not compared with its setting, because TakeParams writes
    // the items anew from the settings.
    case Number: {
      size_t digits = v.find_first_not_of(' ');
      return digits != std::string::npos && v.find_first_not_of("0123456789", digits) == std::string::npos;
    }
    case Device:  // a port or FILE and the driver's name
      for (char c : v)
        if (uint8_t(c) < 32 || uint8_t(c) == 127) return false;
      return true;
  }
  return false;
}

// The stored text is the item as this editor has it, a value of the item's kind in its place.
bool TextFits(const TextItem& t, const std::string& stored) {
  const std::string& now = *t.item();
  if (stored.size() != now.size() || now.size() < 6) return false;
  size_t from = 0, width = 0;
  ValueColumns(t.kind, now.size(), from, width);
  return stored.compare(0, from, now, 0, from) == 0 &&
         stored.compare(from + width, std::string::npos, now, from + width) == 0 &&
         ValueShown(t.kind, stored.substr(from, width));
}

// ---- Ranges ---------------------------------------------------------------------------------
constexpr int OutOfRangeMsg = 208, NotAParamFileMsg = 242;
constexpr int MaxUndoLimit = 255, MaxWindowlines = 48, MaxPrintPage = 1000, MaxCopies = 1000;
constexpr int MinColor = 1, MaxMenuColor = 127, MaxTextColor = 128;  // text and block: one more

bool In(int v, int lo, int hi) { return v >= lo && v <= hi; }

// The colour number sits in the high byte and the low byte must be zero. 0x8000 is colour 128:
// allowed for text and block, refused for the menu colours, whose limit is 127.
bool ColorIn(uint16_t c, int hi) { return (c & 0xFF) == 0 && In(c >> 8, MinColor, hi); }

// colorcode holds the block colour above the text colour, and must agree with the two separate
// fields: text 0x0700 and block 0x0E00 require 0x0E07. Equal text and block colours are refused,
// as a marked block would not stand out.
bool ColorsFit(const paramrec& p) {
  int text = p.Txtcolor >> 8, block = p.Blockcolor >> 8;
  return ColorIn(p.Txtcolor, MaxTextColor) && ColorIn(p.Blockcolor, MaxTextColor) && text != block &&
         p.colorcode == ((block << 8) | text) && ColorIn(p.PNormColor, MaxMenuColor) &&
         ColorIn(p.PLowColor, MaxMenuColor) && ColorIn(p.PFrameColor, MaxMenuColor);
}

// Date format 0..4 in the tens, time format 0..2 in the units.
bool StampFits(int v) { return In(v / 10, 0, 4) && In(v % 10, 0, 2) && v >= 0; }

// Some limits depend on other fields. The left margin must be below the right one, the last page
// not before the first, and the margins must leave at least one line: 33 and 33 on a page of 66
// are refused. The time stamp is skipped for an older file, whose bytes there mean nothing.
bool SettingsFit(const paramrec& p, bool older) {
  return In(p.Tabdef, 0, Maxlinelength) && In(p.Undodef, 1, MaxUndoLimit) &&
         p.Lmargindef >= 1 && p.Lmargindef < p.Rmargindef && p.Rmargindef <= Maxlinelength &&
         p.topmargin >= 0 && p.bottommargin >= 0 &&
         p.topmargin + p.bottommargin < p.pagelength && In(p.Windowlines, 1, MaxWindowlines) &&
         (p.Defnorows == 25 || p.Defnorows == 43 || p.Defnorows == 50) && ColorsFit(p) &&
         p.TargetLine >= 0 && In(p.i_Device, 0, 2) && In(p.i_StartPage, 1, MaxPrintPage) &&
         In(p.i_StopPage, p.i_StartPage, MaxPrintPage) && In(p.i_NumCopies, 1, MaxCopies) &&
         (older || StampFits(p.i_TimeStampOptions));
}

// ---- Paths ----------------------------------------------------------------------------------
bool FitsField(const std::string& s) { return s.size() < size_t(NameField); }

// A path may have a shorter form naming the same file, so it gets a chance to fit. "~/" and a
// 60-character name take 62 of the 66 characters, however long the home directory is.
std::string Stored(const std::string& path) { return FittingPath(path, FitsField); }

// A stored ~/... names the file under the home directory.
std::string Expanded(const std::string& path) {
  // Only a leading "~/" counts; an empty path, or a ~ further on, comes back unchanged.
  return path.rfind("~/", 0) == 0 ? DosFullPath(path) : path;
}

// A text longer than its field is left out rather than cut.
std::string Whole(const std::string& s, int field) { return s.size() < size_t(field) ? s : ""; }
}  // namespace

void EncodeParams(const paramrec& p, ParamBytes& out) {
  // Bytes that no field covers, and the tails of short strings, become zero, so equal records give
  // equal images that can be compared byte by byte.
  out.fill(0);
  Writer w{out};
  Fields(p, w);
  // These copies are not read back: TakeParams derives the same colours from Blockcolor and
  // PNormColor.
  for (int at : {2047, 2049}) w.Word(at, p.Blockcolor);               // rulercolor, statcolor
  for (int at : {2057, 2059, 2061}) w.Word(at, p.PNormColor);         // the pop-up colours
}

// On false, p is partly filled and must be thrown away. The id is read but not compared; whether
// the file is an older one is for the caller to say.
bool DecodeParams(const ParamBytes& in, bool older, paramrec& p) {
  Reader r{in, older};
  Fields(p, r);
  return r.ok;
}

paramrec CurrentParams() {
  paramrec p;
  p.idstring = ParamFileId;
  p.searchstr = Whole(Searchstr, SearchField);
  p.optstr = Whole(Optstr, SearchField);
  p.dirmask = Stored(DirMask);
  p.TargetLine = int16_t(TargetLine);
  p.CopySource = Stored(CopySource);
  p.CopyTarget = Stored(CopyTarget);
  p.DeleteString = Stored(DeleteString);
  p.RenameString = Stored(RenameString);
  p.BlockFilename = Stored(BlockFilename);
  p.WriteFilename = Stored(WriteFilename);
  p.PrintFilename = Stored(PrintFilename);
  for (int k = 0; k < MenuTextCount; ++k) p.menutext[k] = *TextItems[k].item();
  p.Insertdef = Insertdef;
  p.Wordwpdef = Wordwpdef;
  p.Autoindef = Autoindef;
  p.Graphics = Graphics;
  p.justifyon = justifyon;
  p.wsfile = wsfile;
  p.printpause = printpause;
  p.doublespace = doublespace;
  p.Tabdef = int16_t(Tabdef);
  p.Undodef = int16_t(Undodef);
  p.Lmargindef = int16_t(Lmargindef);
  p.Rmargindef = int16_t(Rmargindef);
  p.topmargin = int16_t(topmargin);
  p.bottommargin = int16_t(bottommargin);
  p.pagelength = int16_t(pagelength);
  p.Windowlines = int16_t(Windowlines);
  p.newfilepath = Stored(newfilepath);
  for (int i = 0; i < 4; ++i) p.prdfile[i] = Stored(prdfile[i]);
  p.Defnorows = uint8_t(Defnorows);
  p.scrollbar = scrollbar;
  p.ruler = ruler;
  p.Txtcolor = Txtcolor;
  p.Blockcolor = Blockcolor;
  p.colorcode = colorcode;
  p.PNormColor = PNormColor;
  p.PLowColor = PLowColor;
  p.PFrameColor = PFrameColor;
  p.i_Device = int16_t(i_Device);
  p.b_PrintToFile = b_PrintToFile;
  p.s_PrintOutFile = Stored(s_PrintOutFile);
  p.i_StartPage = int16_t(i_StartPage);
  p.i_StopPage = int16_t(i_StopPage);
  p.i_NumCopies = int16_t(i_NumCopies);
  p.b_DoBackups = b_DoBackups;
  p.b_FinalFormFeed = b_FinalFormFeed;
  p.b_ReformatOptions = b_ReformatOptions;
  p.i_TimeStampOptions = int16_t(i_TimeStampOptions);
  p.b_TimedSaves = b_TimedSaves;
  return p;
}

// Returns 0 or a message number. The texts are judged first, so a record with both a foreign text
// and a bad number is reported as 242, not 208.
int CheckParams(const paramrec& p, bool older) {
  for (int k = 0; k < MenuTextCount; ++k)
    if (!TextFits(TextItems[k], p.menutext[k])) return NotAParamFileMsg;
  return SettingsFit(p, older) ? 0 : OutOfRangeMsg;
}

void TakeParams(const paramrec& p, bool older) {
  Windowlines = p.Windowlines;
  Searchstr = p.searchstr;
  Optstr = p.optstr;
  DirMask = Expanded(p.dirmask);
  TargetLine = p.TargetLine;
  CopySource = Expanded(p.CopySource);
  CopyTarget = Expanded(p.CopyTarget);
  DeleteString = Expanded(p.DeleteString);
  RenameString = Expanded(p.RenameString);
  BlockFilename = Expanded(p.BlockFilename);
  WriteFilename = Expanded(p.WriteFilename);
  PrintFilename = Expanded(p.PrintFilename);
  // Copies the texts with the values the file shows in them; the number items and the device entry
  // are written again at the end, so this loop has to come before that.
  for (int k = 0; k < MenuTextCount; ++k) *TextItems[k].item() = p.menutext[k];
  Insertdef = p.Insertdef;
  Wordwpdef = p.Wordwpdef;
  Autoindef = p.Autoindef;
  Graphics = p.Graphics;
  justifyon = p.justifyon;
  wsfile = p.wsfile;
  printpause = p.printpause;
  doublespace = p.doublespace;
  Tabdef = p.Tabdef;
  Undodef = p.Undodef;
  Lmargindef = p.Lmargindef;
  Rmargindef = p.Rmargindef;
  topmargin = p.topmargin;
  bottommargin = p.bottommargin;
  pagelength = p.pagelength;
  newfilepath = Expanded(p.newfilepath);
  for (int i = 0; i < 4; ++i) prdfile[i] = Expanded(p.prdfile[i]);
  NotPrintInit = true;  // the port's driver is loaded again before it is used
  Defnorows = p.Defnorows;
  scrollbar = p.scrollbar;
  ruler = p.ruler;
  Txtcolor = p.Txtcolor;
  // The ruler and status colours have no setting of their own and follow the block colour.
  Blockcolor = rulercolor = statcolor = p.Blockcolor;
  colorcode = p.colorcode;
  // All three W colours follow PNormColor, including WLowColor and WFrameColor, which do not take
  // the file's PLowColor and PFrameColor.
  PNormColor = WNormColor = WLowColor = WFrameColor = p.PNormColor;
  PLowColor = p.PLowColor;
  PFrameColor = p.PFrameColor;
  // For an older file the running values of these options stay in force.
  if (!older) {
    b_DoBackups = p.b_DoBackups;
    b_FinalFormFeed = p.b_FinalFormFeed;
    b_TimedSaves = p.b_TimedSaves;
    SetTimedSaveMenuItem();
    i_TimeStampOptions = p.i_TimeStampOptions;
    b_ReformatOptions = p.b_ReformatOptions;
  }
  i_Device = p.i_Device;
  b_PrintToFile = p.b_PrintToFile;
  s_PrintOutFile = Expanded(p.s_PrintOutFile);
  i_StartPage = p.i_StartPage;
  i_StopPage = p.i_StopPage;
  i_NumCopies = p.i_NumCopies;
  // The numbers the items show are the settings' own, and so is the device.
  const std::pair<std::string*, int> shown[] = {
      {&st49, Tabdef},        {&st4a, Undodef},      {&st2a, Lmargindef}, {&st2b, Rmargindef},
      {&st27, topmargin},     {&st28, bottommargin}, {&st29, pagelength}, {&st2g, i_NumCopies},
      {&st22, i_StartPage},   {&st23, i_StopPage}};
  // If a file says Tabdef 6 but its text shows 4, the item ends up showing 6.
  for (const auto& [item, value] : shown) SetNumberItem(*item, value);
  SetDeviceEntry(b_PrintToFile, i_Device);
}
