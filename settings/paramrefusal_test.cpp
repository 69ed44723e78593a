// Files that must not do harm: refused whole, a save that fails, paths that do not fit.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <functional>
#include <string>
#include <vector>

#include "commandloop/testkit/harness.h"
#include "editing/editstate.h"
#include "files/files.h"
#include "platform/dosfile.h"
#include "printing/printing.h"
#include "settings/paramfile.h"
#include "settings/settings.h"
#include "settings/testkit/settingsfixture.h"

namespace {
// The tests run the editor in a settings place of their own, feed it a spoilt parameter file, a
// write that cannot finish or paths too long to store, and then look at what is left. They drive
// the menu with typed keys and judge the outcome by the globals, the encoded record, the bytes on
// disk and the start of screen row 1, where messages appear. StartEditor must come after the files
// are in place, since it reads them.
std::string TopRow() { return VideoRowBytes(1).substr(0, 40); }
}  // namespace

// Nothing is taken from a file refused: at start-up silently, from the menu with its message.
TEST(ParamFile, BadFilesAreRefusedWholeAndChangeNothing) {
  // Starts from a valid image with tab size 4 in both the setting and its menu text, then applies
  // one change. Had a file been taken in spite of its fault, Tabdef would be 4 instead of the
  // default 8.
  auto with = [](const std::function<void(IniImage&)>& change) {
    IniImage im = DefaultIni();
    im.Int("Tabdef", 4).Str("st49", "Tab size                   4 ");  // shows when taken
    change(im);
    return im.bytes;
  };
  constexpr int NotIni = 242, OutOfRange = 208;
  // Each row aims at one rule, so a row may change a second field to keep the other rules
  // satisfied: "black text" also sets colorcode to 0x0E00, leaving the text colour 0 as the only
  // fault. A full image has 2157 bytes, hence the cut at 2156.
  struct Case {
    const char* what;
    std::string bytes;
    int message;
  } cases[] = {
      {"empty", "", NotIni},
      {"one byte short", with([](IniImage&) {}).substr(0, 2156), NotIni},
      {"one byte over", with([](IniImage&) {}) + "x", NotIni},
      {"another id", with([](IniImage& im) { im.Str("idstring", "ZORVAN TAM     X"); }), NotIni},
      {"a string past its field",
       with([](IniImage& im) { im.bytes[30] = char(81); }), NotIni},
      {"a boolean of 2", with([](IniImage& im) { im.Byte("scrollbar", 2); }), NotIni},
      {"a menu text of another item",
       with([](IniImage& im) { im.Str("st41", "Xnsert           Ins      ON "); }), NotIni},
      {"a menu text cut short", with([](IniImage& im) { im.Str("st48", "Scroll bar"); }), NotIni},
      {"a device entry of another item",
       with([](IniImage& im) { im.Str("st24", "Device                  LPT1         "); }), NotIni},
      {"a number item without a number",
       with([](IniImage& im) { im.Str("st49", "Tab size                 abc "); }), NotIni},
      {"left margin 0", with([](IniImage& im) { im.Int("Lmargindef", 0); }), OutOfRange},
      {"left margin at the right one", with([](IniImage& im) { im.Int("Lmargindef", 75); }), OutOfRange},
      {"right margin 256", with([](IniImage& im) { im.Int("Rmargindef", 256); }), OutOfRange},
      {"tab size 256", with([](IniImage& im) { im.Int("Tabdef", 256); }), OutOfRange},
      {"undo limit 0", with([](IniImage& im) { im.Int("Undodef", 0); }), OutOfRange},
      {"30 rows", with([](IniImage& im) { im.Byte("Defnorows", 30); }), OutOfRange},
      {"no second window rows", with([](IniImage& im) { im.Int("Windowlines", 0); }), OutOfRange},
      {"black text", with([](IniImage& im) { im.Int("Txtcolor", 0).Int("colorcode", 0x0E00); }), OutOfRange},
      {"block as text", with([](IniImage& im) { im.Int("Blockcolor", 0x0700).Int("colorcode", 0x0707); }), OutOfRange},
      {"packed colours of others", with([](IniImage& im) { im.Int("colorcode", 0x0000); }), OutOfRange},
      {"a menu colour past 127", with([](IniImage& im) { im.Int("PLowColor", 0x8000); }), OutOfRange},
      {"margins filling the page", with([](IniImage& im) { im.Int("topmargin", 33).Int("bottommargin", 33); }), OutOfRange},
      {"a negative bottom margin", with([](IniImage& im) { im.Int("bottommargin", -1); }), OutOfRange},
      {"time stamp format 35", with([](IniImage& im) { im.Int("i_TimeStampOptions", 35); }), OutOfRange},
      {"printer port 3", with([](IniImage& im) { im.Int("i_Device", 3); }), OutOfRange},
      {"no copies", with([](IniImage& im) { im.Int("i_NumCopies", 0); }), OutOfRange},
      {"last page before the first", with([](IniImage& im) { im.Int("i_StartPage", 10).Int("i_StopPage", 9); }), OutOfRange},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new place for every case, so no file or setting carries over from the one before.
    SettingsPlace place;
    WriteBytes(place.Cwd() + "/TAM.INI", c.bytes);
    StartEditor();
    EXPECT_EQ(Tabdef, 8);
    EXPECT_FALSE(gotparamfile);
    EXPECT_EQ(paramfile, "TAM.INI");

    // Neither the default 8 nor the file's 4, so both a reset and a partial take would show in the
    // comparison below.
    Tabdef = 3;
    ParamBytes before, after;
    // The encoded record stands for all the saved settings at once, including the menu texts.
    EncodeParams(CurrentParams(), before);
    std::string message = c.message == NotIni ? "Not a current TAMBREL INI file"
                                              : "Setting out of range in TAMBREL INI file";
    // The check runs while the message is still on the screen; {Esc} then dismisses it.
    RunWithSteps("{F10}dr{Enter}",
                 {{[&] { EXPECT_EQ(TopRow().substr(0, message.size()), message); }, "{Esc}"}});
    EncodeParams(CurrentParams(), after);
    EXPECT_TRUE(before == after);
    EXPECT_FALSE(gotparamfile);
    EXPECT_EQ(paramfile, "TAM.INI");
  }
}

// A write that fails half-way (here at a file-size limit, as a full disk would) keeps the old
// file whole and leaves no other file; the file in use stays the one it was.
TEST(ParamFile, ASaveThatFailsLeavesTheOldFileWhole) {
  SettingsPlace place;
  std::string old = DefaultIni().Int("Tabdef", 4).Str("st49", "Tab size                   4 ").bytes;
  DosMakePath(place.ConfigDir());
  WriteBytes(place.ConfigIni(), old);
  StartEditor();
  // Differs from the 4 on disk, so a save that went through would change the file.
  Tabdef = 6;
  struct sigaction ignore {}, oldAction {};
  // The default action of SIGXFSZ ends the process. With it ignored, the write past the limit
  // returns an error that the editor can report.
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &oldAction);
  rlimit oldLimit;
  getrlimit(RLIMIT_FSIZE, &oldLimit);
  rlimit small = oldLimit;
  // Less than the 2157 bytes of a full image, so the write begins and then fails. Only the soft
  // limit is lowered, which allows it to be raised again afterwards.
  small.rlim_cur = 1000;
  setrlimit(RLIMIT_FSIZE, &small);
  std::string shown;
  // The row is only captured here and compared once the limit is lifted.
  RunWithSteps("{F10}dv{Enter}y", {{[&] { shown = TopRow(); }, "{Esc}"}});
  // The limit goes back before the signal action; the other way round, a long write in between
  // could end the test run.
  setrlimit(RLIMIT_FSIZE, &oldLimit);
  sigaction(SIGXFSZ, &oldAction, nullptr);
  EXPECT_EQ(shown.substr(0, 16), "Disk write error");
  EXPECT_EQ(ReadBytes(place.ConfigIni()), old);
  // A leftover temporary file would show up as a second entry.
  EXPECT_EQ(Listing(place.ConfigDir()), (std::vector<std::string>{"TAM.INI"}));
  EXPECT_TRUE(gotparamfile) << "the file read at start is still the one in use";
  EXPECT_EQ(paramfile, place.ConfigIni());
}

// A path that does not fit its field is stored in a form naming the same file, or not at all:
// never cut into the name of another.
TEST(ParamFile, PathsTooLongForTheirFieldsAreNeverCut) {
  SettingsPlace place;
  StartEditor();
  // With "~/" this makes 62 characters, within the 66 a path field holds.
  std::string name(60, 'n');
  BlockFilename = place.Home() + "/" + name;
  newfilepath = place.Home() + "/" + name;
  // The directory must exist, because the second start makes it the current one.
  DosMakePath(newfilepath);
  // 79 characters and not under the home directory, so no shorter form is left and the field is
  // stored empty.
  PrintFilename = "/nowhere/" + std::string(70, 'p');
  WriteFilename = "short.txt";
  Type("{F10}dv{Enter}");
  IniImage saved;
  saved.bytes = ReadBytes(place.ConfigIni());
  EXPECT_EQ(saved.StrOf("BlockFilename"), "~/" + name);
  EXPECT_EQ(saved.StrOf("newfilepath"), "~/" + name);
  EXPECT_EQ(saved.StrOf("PrintFilename"), "");
  EXPECT_EQ(saved.StrOf("WriteFilename"), "short.txt");

  // Starting again reads the saved file, which shows that the "~/" form leads back to the full
  // path.
  StartEditor();
  EXPECT_EQ(BlockFilename, place.Home() + "/" + name);
  EXPECT_EQ(DosGetCwd(), place.Home() + "/" + name);
}
