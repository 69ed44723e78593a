/*
 * Gives tests a private set of directories and builds the expected bytes of the parameter and
 * macro files. One table of names, offsets and sizes drives the parameter record: setters look a
 * field up by name and write into the image, getters read it back, and the comparison walks the
 * same table to name what differs. Setters return the image so that calls can be chained. The
 * working directory and the environment belong to the whole process, so a place changes them for
 * all code until it is destroyed.
 */
#include "settings/testkit/settingsfixture.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/dosfile.h"
#include "platform/platform.h"

namespace {
// An unset variable and an empty one both give an empty string, as getenv's null must not reach
// std::string.
std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// An empty saved value means the variable is removed, so one that was set but empty before the
// test ends up unset.
void PutBack(const char* name, const std::string& value) {
  if (value.empty()) unsetenv(name);
  else setenv(name, value.c_str(), 1);
}

using K = FieldKind;
}  // namespace

// The old directory and variables are saved before anything changes. Only dir/config is made, not
// the tam directory inside it, so a test starts without a configuration directory and can see it
// being created.
SettingsPlace::SettingsPlace() {
  oldCwd = DosGetCwd();
  oldConfig = Env("XDG_CONFIG_HOME");
  oldHome = Env("HOME");
  for (const char* d : {"cwd", "config", "home"}) DosMakePath(dir / d);
  DosChdir(Cwd());
  setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
  setenv("HOME", Home().c_str(), 1);
}

// The member dir is destroyed after this body has run, so the process has already left dir/cwd by
// then.
SettingsPlace::~SettingsPlace() {
  DosChdir(oldCwd);
  PutBack("XDG_CONFIG_HOME", oldConfig);
  PutBack("HOME", oldHome);
}

// The record as its layout gives it, field after field.
const std::vector<IniField> IniFields = {
    {"idstring", 0, 30, K::Str},         {"searchstr", 30, 81, K::Str},
    {"optstr", 111, 81, K::Str},         {"dirmask", 192, 67, K::Str},
    {"TargetLine", 259, 2, K::Int},      {"CopySource", 261, 67, K::Str},
    {"CopyTarget", 328, 67, K::Str},     {"DeleteString", 395, 67, K::Str},
    {"RenameString", 462, 67, K::Str},   {"BlockFilename", 529, 67, K::Str},
    {"WriteFilename", 596, 67, K::Str},  {"PrintFilename", 663, 67, K::Str},
    {"st21", 730, 30, K::Zero},          {"st2g", 760, 30, K::Str},
    {"st22", 790, 30, K::Str},           {"st23", 820, 30, K::Str},
    {"st24", 850, 38, K::Str},           {"st25", 888, 30, K::Str},
    {"st26a", 918, 30, K::Str},          {"st27", 948, 30, K::Str},
    {"st28", 978, 30, K::Str},           {"st29", 1008, 30, K::Str},
    {"st2a", 1038, 30, K::Str},          {"st2b", 1068, 30, K::Str},
    {"unusedst2c", 1098, 30, K::Zero},   {"st41", 1128, 30, K::Str},
    {"st42", 1158, 30, K::Str},          {"st43", 1188, 30, K::Str},
    {"st44", 1218, 30, K::Str},          {"st45", 1248, 30, K::Str},
    {"st46", 1278, 30, K::Str},          {"st47", 1308, 30, K::Str},
    {"st48", 1338, 30, K::Str},          {"st4k", 1368, 30, K::Str},
    {"st49", 1398, 30, K::Str},          {"st4a", 1428, 30, K::Str},
    {"st4bx", 1458, 30, K::Str},         {"st19a", 1488, 30, K::Str},
    {"st4m", 1518, 30, K::Str},          {"st4c", 1548, 30, K::Str},
    {"st4d", 1578, 30, K::Str},          {"st4e", 1608, 30, K::Str},
    {"st4f", 1638, 30, K::Str},          {"Insertdef", 1668, 1, K::Bool},
    {"Wordwpdef", 1669, 1, K::Bool},     {"Autoindef", 1670, 1, K::Bool},
    {"Graphics", 1671, 1, K::Bool},      {"justifyon", 1672, 1, K::Bool},
    {"wsfile", 1673, 1, K::Bool},        {"printpause", 1674, 1, K::Bool},
    {"doublespace", 1675, 1, K::Bool},   {"Tabdef", 1676, 2, K::Int},
    {"Undodef", 1678, 2, K::Int},        {"Lmargindef", 1680, 2, K::Int},
    {"Rmargindef", 1682, 2, K::Int},     {"topmargin", 1684, 2, K::Int},
    {"bottommargin", 1686, 2, K::Int},   {"pagelength", 1688, 2, K::Int},
    {"Windowlines", 1690, 2, K::Int},    {"newfilepath", 1692, 67, K::Str},
    {"prdfile1", 1759, 67, K::Str},      {"prdfile2", 1826, 67, K::Str},
    {"prdfile3", 1893, 67, K::Str},      {"prdfile4", 1960, 67, K::Str},
    {"Defnorows", 2027, 1, K::Byte},     {"DummySt", 2028, 11, K::Zero},
    {"scrollbar", 2039, 1, K::Bool},     {"ruler", 2040, 1, K::Bool},
    {"Txtcolor", 2041, 2, K::Int},       {"Blockcolor", 2043, 2, K::Int},
    {"colorcode", 2045, 2, K::Int},      {"rulercolor", 2047, 2, K::Int},
    {"statcolor", 2049, 2, K::Int},      {"PNormColor", 2051, 2, K::Int},
    {"PLowColor", 2053, 2, K::Int},      {"PFrameColor", 2055, 2, K::Int},
    {"WNormColor", 2057, 2, K::Int},     {"WLowColor", 2059, 2, K::Int},
    {"WFrameColor", 2061, 2, K::Int},    {"i_Device", 2063, 2, K::Int},
    {"b_PrintToFile", 2065, 1, K::Bool}, {"s_PrintOutFile", 2066, 67, K::Str},
    {"i_StartPage", 2133, 2, K::Int},    {"i_StopPage", 2135, 2, K::Int},
    {"reserved2137", 2137, 2, K::Zero},  {"i_NumCopies", 2139, 2, K::Int},
    {"b_DoBackups", 2141, 1, K::Bool},   {"b_FinalFormFeed", 2142, 1, K::Bool},
    {"b_ReformatOptions", 2143, 1, K::Bool}, {"i_TimeStampOptions", 2144, 2, K::Int},
    {"b_TimedSaves", 2146, 1, K::Bool},  {"reserved2147", 2147, 10, K::Zero},
};

// A linear search by exact name. An unknown name fails the test without stopping it, and the first
// field is returned so that the reference stays valid; the caller then works on idstring.
const IniField& IniFieldNamed(const std::string& name) {
  for (const IniField& f : IniFields)
    if (name == f.name) return f;
  ADD_FAILURE() << "no field " << name;
  return IniFields.front();
}

IniImage& IniImage::Str(const std::string& field, const std::string& s) {
  const IniField& f = IniFieldNamed(field);
  // The length byte takes one place, so a 30-byte field holds at most 29 characters.
  EXPECT_LT(int(s.size()), f.size) << field;
  // The whole field is zeroed first, so a shorter text leaves nothing of a longer one behind.
  // Setting dirmask to *.* puts 3 at 192, the characters at 193 to 195 and zeros up to 258.
  bytes.replace(size_t(f.offset), size_t(f.size), std::string(size_t(f.size), '\0'));
  bytes[size_t(f.offset)] = char(s.size());
  bytes.replace(size_t(f.offset) + 1, s.size(), s);
  return *this;
}

IniImage& IniImage::Bool(const std::string& field, bool b) { return Byte(field, b ? 1 : 0); }

// Keeps the low 16 bits, low byte first: i_StopPage 1000 is 0x03E8, stored as E8 at 2135 and 03 at
// 2136.
IniImage& IniImage::Int(const std::string& field, int v) {
  const IniField& f = IniFieldNamed(field);
  bytes[size_t(f.offset)] = char(v & 0xFF);
  bytes[size_t(f.offset) + 1] = char((v >> 8) & 0xFF);
  return *this;
}

// Writes one byte whatever the field's kind, so on a two-byte field the high byte would keep its
// old value.
IniImage& IniImage::Byte(const std::string& field, int v) {
  bytes[size_t(IniFieldNamed(field).offset)] = char(v);
  return *this;
}

// The length byte alone decides how much is taken; it is read as unsigned so that a value above
// 127 does not turn negative.
std::string IniImage::StrOf(const std::string& field) const {
  const IniField& f = IniFieldNamed(field);
  return bytes.substr(size_t(f.offset) + 1, uint8_t(bytes[size_t(f.offset)]));
}

// Both bytes are made unsigned before they are joined. With a signed char, E8 03 would otherwise
// give -24 instead of 1000. The final int16_t restores the sign, so FF FF reads back as -1.
int IniImage::IntOf(const std::string& field) const {
  const IniField& f = IniFieldNamed(field);
  return int16_t(uint8_t(bytes[size_t(f.offset)]) | (uint8_t(bytes[size_t(f.offset) + 1]) << 8));
}

// Starts from an all-zero record and sets only what differs from zero, so switches that are off,
// such as wsfile and printpause, are not mentioned. The menu texts and the binary fields are set
// separately and have to agree: a new page length means changing both st29 and pagelength.
IniImage DefaultIni() {
  IniImage im;
  im.Str("idstring", "ZORVAN TAM      ").Str("dirmask", "*.*").Int("TargetLine", 1);
  const std::pair<const char*, const char*> texts[] = {
      {"st2g", "nuMber of copies           1 "}, {"st22", "fiRst page                 1 "},
      {"st23", "Last page               1000 "}, {"st24", "deviCe                  LPT1         "},
      {"st25", "priNter pause            OFF "}, {"st26a", "fInal form feed          OFF "},
      {"st27", "Top margin                 0 "}, {"st28", "Bottom margin              0 "},
      {"st29", "paGe length               66 "}, {"st2a", "lEft margin      Alt-L     1 "},
      {"st2b", "Right margin     Alt-R    75 "}, {"st41", "Insert           Ins      ON "},
      {"st42", "Word wrap        ^OW      ON "}, {"st43", "Auto indent      ^QI      ON "},
      {"st44", "Graphics       Alt-G      ON "}, {"st45", "EGA-VGA 43/50  Alt-E     OFF "},
      {"st46", "Justify text   Alt-J     OFF "}, {"st47", "Format wordstar          OFF "},
      {"st48", "Scroll bar                ON "}, {"st4k", "Make backup files         ON "},
      {"st49", "Tab size                   8 "}, {"st4a", "Undo limit                20 "},
      {"st4bx", "Text color                 7 "}, {"st19a", "auto saVe         OFF "},
      {"st4m", "refOrmat options          ON "}, {"st4c", "Block color               14 "},
      {"st4d", "Hilite menucolor         112 "}, {"st4e", "Normal menucolor          15 "},
      {"st4f", "Frame menucolor           15 "},
  };
  for (const auto& [field, text] : texts) im.Str(field, text);
  for (const char* b : {"Insertdef", "Wordwpdef", "Autoindef", "Graphics", "scrollbar", "ruler",
                        "b_DoBackups", "b_ReformatOptions"})
    im.Bool(b, true);
  im.Int("Tabdef", 8).Int("Undodef", 20).Int("Lmargindef", 1).Int("Rmargindef", 75);
  im.Int("pagelength", 66).Int("Windowlines", 10).Byte("Defnorows", 25);
  // The colour numbers in the menu texts stand in the high byte here: text color 7 is 0x0700,
  // block color 14 is 0x0E00 and hilite 112 is 0x7000. colorcode holds 14 in its high byte and 7
  // in its low byte.
  im.Int("Txtcolor", 0x0700).Int("Blockcolor", 0x0E00).Int("colorcode", 0x0E07);
  im.Int("rulercolor", 0x0E00).Int("statcolor", 0x0E00);
  im.Int("PNormColor", 0x0F00).Int("PLowColor", 0x7000).Int("PFrameColor", 0x0F00);
  im.Int("WNormColor", 0x0F00).Int("WLowColor", 0x0F00).Int("WFrameColor", 0x0F00);
  im.Int("i_StartPage", 1).Int("i_StopPage", 1000).Int("i_NumCopies", 1);
  im.Int("i_TimeStampOptions", 11);
  return im;
}

void ExpectSameFields(const std::string& actual, const std::string& expected) {
  // Sizes come first because substr throws when a field starts past the end. A failed ASSERT
  // leaves only this function; the calling test goes on.
  ASSERT_EQ(actual.size(), expected.size());
  // EXPECT lets the loop continue, so one run reports each differing field. Bytes that no table
  // entry covers would not be compared, so the table must have no gaps.
  for (const IniField& f : IniFields) {
    std::string a = actual.substr(size_t(f.offset), size_t(f.size));
    std::string e = expected.substr(size_t(f.offset), size_t(f.size));
    EXPECT_EQ(a, e) << "field " << f.name << " at " << f.offset;
  }
}

// The name may have at most 25 characters, filling bytes 1 to 25 before the code's length at 26.
// The code has room for 255, bytes 27 to 281; a longer one would make the record grow beyond 282
// bytes.
std::string MacroRecord(const std::string& name, const std::string& code) {
  // The filler is the digit character '0', not a zero byte.
  std::string r(282, '0');
  r[0] = char(name.size());
  r.replace(1, name.size(), name);
  r[26] = char(code.size());
  r.replace(27, code.size(), code);
  return r;
}

// Has an empty name and a one-character code, the digit of i: for 3, byte 0 is 0, byte 26 is 1 and
// byte 27 is '3'. A single digit needs i from 0 to 9.
std::string ResetMacroRecord(int i) { return MacroRecord("", std::string(1, char('0' + i))); }
