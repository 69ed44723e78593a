#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <functional>
#include <string>
#include <vector>

#include "commandloop/spine.h"
#include "commandloop/testkit/harness.h"
#include "editing/deleting.h"
#include "editing/editstate.h"
#include "editing/reformat.h"
#include "files/files.h"
#include "platform/dosfile.h"
#include "printing/drivers.h"
#include "printing/printing.h"
#include "screen/dialogs.h"
#include "screen/menustate.h"
#include "screen/screen.h"
#include "screen/status.h"
#include "screen/videomodes.h"
#include "settings/paramfile.h"
#include "settings/settings.h"
#include "settings/testkit/settingsfixture.h"

namespace {
// Every setting and history value away from its default, each item showing its own.
void SetOtherValues(const SettingsPlace& place) {
  Searchstr = "needle";
  Optstr = "GU";
  DirMask = "*.TXT";
  TargetLine = 123;
  CopySource = "/a/src";
  CopyTarget = "/a/dst";
  DeleteString = "/a/del";
  RenameString = "/a/ren";
  BlockFilename = "/a/blk";
  WriteFilename = "rel.txt";
  PrintFilename = "/a/prn";
  Curwin->Insertflag = Typeover;
  Curwin->WW = Curwin->AI = false;
  Graphics = false;
  justifyon = wsfile = printpause = doublespace = true;
  scrollbar = ruler = false;
  b_DoBackups = b_ReformatOptions = false;
  b_FinalFormFeed = b_TimedSaves = true;
  SetTimedSaveMenuItem();
  Tabdef = 4, Undodef = 30, Lmargindef = 5, Rmargindef = 70;
  topmargin = 3, bottommargin = 2, pagelength = 60, Windowlines = 17;
  for (auto [item, n] : {std::pair{&st49, 4}, {&st4a, 30}, {&st2a, 5}, {&st2b, 70}, {&st27, 3},
                         {&st28, 2}, {&st29, 60}, {&st4bx, 23}, {&st4c, 46}, {&st4d, 48},
                         {&st4e, 31}, {&st4f, 79}})
    SetNumberItem(*item, n);
  newfilepath = place.Cwd() + "/data";
  Defnorows = 50;
  Txtcolor = 0x1700, Blockcolor = 0x2E00, colorcode = 0x2E17;
  PNormColor = 0x1F00, PLowColor = 0x3000, PFrameColor = 0x4F00;
  i_Device = 2, b_PrintToFile = true, s_PrintOutFile = "/a/out.prn";
  i_StartPage = 3, i_StopPage = 9, i_NumCopies = 2;
  for (auto [item, n] : {std::pair{&st2g, 2}, {&st22, 3}, {&st23, 9}}) SetNumberItem(*item, n);
  prdfile[0] = "/drv/A.PRD", prdfile[1] = "/drv/B.PRD", prdfile[2] = "/drv/LASER.PRD";
  prdfile[3] = "/drv/pdf.PRD";
  SetDeviceEntry(true, 2);
  i_TimeStampOptions = 42;
  getflags();
}

// The same values as the layout puts them.
IniImage OtherValuesImage(const SettingsPlace& place) {
  IniImage im = DefaultIni();
  im.Str("searchstr", "needle").Str("optstr", "GU").Str("dirmask", "*.TXT").Int("TargetLine", 123);
  im.Str("CopySource", "/a/src").Str("CopyTarget", "/a/dst").Str("DeleteString", "/a/del");
  im.Str("RenameString", "/a/ren").Str("BlockFilename", "/a/blk").Str("WriteFilename", "rel.txt");
  im.Str("PrintFilename", "/a/prn");
  const std::pair<const char*, const char*> texts[] = {
      {"st2g", "nuMber of copies           2 "}, {"st22", "fiRst page                 3 "},
      {"st23", "Last page                  9 "}, {"st24", "deviCe                  FILE pdf     "},
      {"st25", "priNter pause             ON "}, {"st26a", "fInal form feed           ON "},
      {"st27", "Top margin                 3 "}, {"st28", "Bottom margin              2 "},
      {"st29", "paGe length               60 "}, {"st2a", "lEft margin      Alt-L     5 "},
      {"st2b", "Right margin     Alt-R    70 "}, {"st41", "Insert           Ins     OFF "},
      {"st42", "Word wrap        ^OW     OFF "}, {"st43", "Auto indent      ^QI     OFF "},
      {"st44", "Graphics       Alt-G     OFF "}, {"st46", "Justify text   Alt-J      ON "},
      {"st47", "Format wordstar           ON "}, {"st48", "Scroll bar               OFF "},
      {"st4k", "Make backup files        OFF "}, {"st49", "Tab size                   4 "},
      {"st4a", "Undo limit                30 "}, {"st4bx", "Text color                23 "},
      {"st19a", "auto saVe          ON "},       {"st4m", "refOrmat options         OFF "},
      {"st4c", "Block color               46 "}, {"st4d", "Hilite menucolor          48 "},
      {"st4e", "Normal menucolor          31 "}, {"st4f", "Frame menucolor           79 "},
  };
  for (const auto& [field, text] : texts) im.Str(field, text);
  for (const char* b : {"Insertdef", "Wordwpdef", "Autoindef", "Graphics", "scrollbar", "ruler",
                        "b_DoBackups", "b_ReformatOptions"})
    im.Bool(b, false);
  for (const char* b : {"justifyon", "wsfile", "printpause", "doublespace", "b_FinalFormFeed",
                        "b_TimedSaves", "b_PrintToFile"})
    im.Bool(b, true);
  im.Int("Tabdef", 4).Int("Undodef", 30).Int("Lmargindef", 5).Int("Rmargindef", 70);
  im.Int("topmargin", 3).Int("bottommargin", 2).Int("pagelength", 60).Int("Windowlines", 17);
  im.Str("newfilepath", place.Cwd() + "/data").Byte("Defnorows", 50);
  im.Str("prdfile1", "/drv/A.PRD").Str("prdfile2", "/drv/B.PRD").Str("prdfile3", "/drv/LASER.PRD");
  im.Str("prdfile4", "/drv/pdf.PRD");
  im.Int("Txtcolor", 0x1700).Int("Blockcolor", 0x2E00).Int("colorcode", 0x2E17);
  im.Int("rulercolor", 0x2E00).Int("statcolor", 0x2E00);
  im.Int("PNormColor", 0x1F00).Int("PLowColor", 0x3000).Int("PFrameColor", 0x4F00);
  im.Int("WNormColor", 0x1F00).Int("WLowColor", 0x1F00).Int("WFrameColor", 0x1F00);
  im.Int("i_Device", 2).Str("s_PrintOutFile", "/a/out.prn");
  im.Int("i_StartPage", 3).Int("i_StopPage", 9).Int("i_NumCopies", 2);
  im.Int("i_TimeStampOptions", 42);
  return im;
}

void ExpectOtherValues(const SettingsPlace& place) {
  EXPECT_EQ(Searchstr, "needle");
  EXPECT_EQ(Optstr, "GU");
  EXPECT_EQ(DirMask, "*.TXT");
  EXPECT_EQ(TargetLine, 123);
  for (auto [value, expected] : {std::pair{&CopySource, "/a/src"}, {&CopyTarget, "/a/dst"},
                                 {&DeleteString, "/a/del"}, {&RenameString, "/a/ren"},
                                 {&BlockFilename, "/a/blk"}, {&WriteFilename, "rel.txt"},
                                 {&PrintFilename, "/a/prn"}, {&s_PrintOutFile, "/a/out.prn"}})
    EXPECT_EQ(*value, expected);
  // Start-up applies the modes to the window and takes them as the defaults again.
  EXPECT_EQ(Curwin->Insertflag, Typeover);
  EXPECT_FALSE(Curwin->WW);
  EXPECT_FALSE(Curwin->AI);
  EXPECT_FALSE(Insertdef || Wordwpdef || Autoindef || Graphics || scrollbar || ruler);
  EXPECT_FALSE(b_DoBackups || b_ReformatOptions);
  EXPECT_TRUE(justifyon && justifyflag && wsfile && printpause && doublespace);
  EXPECT_TRUE(b_FinalFormFeed && b_TimedSaves && b_PrintToFile);
  EXPECT_EQ(Flags & 1, 0);
  EXPECT_EQ(Tabdef, 4);
  EXPECT_EQ(Undodef, 30);
  EXPECT_EQ(Undolimit, 30);
  EXPECT_EQ(Curwin->Lmargin, 5);
  EXPECT_EQ(Curwin->Rmargin, 70);
  EXPECT_EQ(topmargin, 3);
  EXPECT_EQ(bottommargin, 2);
  EXPECT_EQ(pagelength, 60);
  EXPECT_EQ(Windowlines, 17);
  EXPECT_EQ(newfilepath, place.Cwd() + "/data");
  EXPECT_EQ(DosGetCwd(), place.Cwd() + "/data") << "start-up goes to the data directory";
  EXPECT_EQ(VideoModeRows, 50);
  EXPECT_EQ(Txtcolor, 0x1700);
  EXPECT_EQ(Blockcolor, 0x2E00);
  EXPECT_EQ(colorcode, 0x2E17);
  EXPECT_EQ(rulercolor, 0x2E00);
  EXPECT_EQ(statcolor, 0x2E00);
  EXPECT_EQ(PNormColor, 0x1F00);
  EXPECT_EQ(PLowColor, 0x3000);
  EXPECT_EQ(PFrameColor, 0x4F00);
  EXPECT_EQ(WNormColor, 0x1F00);
  EXPECT_EQ(WLowColor, 0x1F00);
  EXPECT_EQ(WFrameColor, 0x1F00);
  EXPECT_EQ(i_Device, 2);
  EXPECT_EQ(i_StartPage, 3);
  EXPECT_EQ(i_StopPage, 9);
  EXPECT_EQ(i_NumCopies, 2);
  EXPECT_EQ(i_TimeStampOptions, 42);
  EXPECT_EQ(st41, "Insert           Ins     OFF ");
  EXPECT_EQ(st4k, "Make backup files        OFF ");
  EXPECT_EQ(st19a, "auto saVe          ON ");
  EXPECT_EQ(st49, "Tab size                   4 ");
  EXPECT_EQ(st4c, "Block color               46 ");
  EXPECT_EQ(st2b, "Right margin     Alt-R    70 ");
  EXPECT_EQ(st23, "Last page                  9 ");
  EXPECT_EQ(st24, "deviCe                  FILE pdf     ");
  EXPECT_EQ(prdfile[2], "/drv/LASER.PRD");
  EXPECT_EQ(prdfile[3], "/drv/pdf.PRD");
}

EditorStart Rows(int rows) {
  EditorStart s;
  s.termRows = rows;
  return s;
}
}  // namespace

// A full save from the menu puts every field where the layout says, zeros between; started again,
// the editor has every setting back.
TEST(ParamFile, SavedWholeAndReadBackAtStart) {
  SettingsPlace place;
  StartEditor();
  SetOtherValues(place);
  RunWithSteps("{F10}dv", {{[&] {
                              EXPECT_EQ(VideoRowBytes(19).substr(2, 9), "Filename:");
                              EXPECT_EQ(VideoRowBytes(19).substr(12, place.ConfigIni().size()),
                                        place.ConfigIni());
                            },
                            "{Enter}"}});
  ExpectSameFields(ReadBytes(place.ConfigIni()), OtherValuesImage(place).bytes);
  EXPECT_TRUE(gotparamfile);
  EXPECT_EQ(paramfile, place.ConfigIni());

  StartEditor(Rows(50));
  EXPECT_TRUE(gotparamfile);
  EXPECT_EQ(paramfile, place.ConfigIni());
  ExpectOtherValues(place);
}

// The Print list saves the same record.
TEST(ParamFile, SaveSettingsFromThePrintListAsksBeforeReplacing) {
  SettingsPlace place;
  DosMakePath(place.ConfigDir());
  WriteBytes(place.ConfigIni(), "other");
  StartEditor();
  Type("{F10}pv{Enter}n");
  EXPECT_EQ(ReadBytes(place.ConfigIni()), "other");
  EXPECT_FALSE(gotparamfile);
  Type("{F10}pv{Enter}y");
  ExpectSameFields(ReadBytes(place.ConfigIni()), DefaultIni().bytes);
}

// The current directory's file comes first; it may be anyone's (it names files to write and the
// directory to work in), so it is used only when the user says so, and otherwise nothing is
// taken from it (and nothing written to it at the end).
TEST(ParamFile, TheCurrentDirectorysFileComesFirstWhenTheUserSaysSo) {
  SettingsPlace place;
  DosMakePath(place.ConfigDir());
  WriteBytes(place.ConfigIni(), DefaultIni().Int("Tabdef", 5).Str("st49", "Tab size                   5 ").bytes);
  std::string file = place.Cwd() + "/TAM.INI";
  WriteBytes(file, DefaultIni().Int("Tabdef", 6).Str("st49", "Tab size                   6 ").bytes);
  EditorStart start;
  start.startKeys = "";
  ASSERT_TRUE(StartEditorUntilWait(start));
  EXPECT_NE(VideoRowBytes(11).find("Use parameter file " + file + " (Y/N)?"), std::string::npos)
      << VideoRowBytes(11);

  for (const char* answer : {"n", "{Esc}"}) {
    SCOPED_TRACE(answer);
    start.startKeys = std::string(answer) + "{Esc}";  // then Esc for "Open File:"
    StartEditor(start);
    EXPECT_EQ(Tabdef, 8);
    EXPECT_FALSE(gotparamfile);
    EXPECT_EQ(paramfile, "TAM.INI");
  }
  start.startKeys = "y{Esc}";
  StartEditor(start);
  EXPECT_EQ(Tabdef, 6);
  EXPECT_EQ(paramfile, file);
}

// The data directory is where names typed later are taken from; the names given on the
// command line are the shell's, from the directory tam was started in.
TEST(ParamFile, TheDataDirectoryLeavesTheCommandLinesNamesAsTheShellMeantThem) {
  SettingsPlace place;
  std::string data = place.Home() + "/data";
  DosMakePath(data);
  DosMakePath(place.ConfigDir());
  WriteBytes(place.ConfigIni(), DefaultIni().Str("newfilepath", data).bytes);
  WriteBytes(place.Cwd() + "/a.txt", "here\n");
  WriteBytes(place.Cwd() + "/b.txt", "here too\n");
  WriteBytes(data + "/a.txt", "there\n");
  EditorStart start;
  start.args = {"a.txt", "b.txt"};
  StartEditor(start);
  EXPECT_EQ(DosGetCwd(), data);
  EXPECT_EQ(TextLines(), (std::vector<std::string>{"here"}));
  Type("{Alt-W}");
  EXPECT_EQ(TextLines(), (std::vector<std::string>{"here too"}));
  Type("{F3}{Pause}a.txt{Enter}");
  EXPECT_EQ(TextLines(), (std::vector<std::string>{"there"}));
}

// The older id: everything but the five later options, which keep their values.
TEST(ParamFile, AnOlderFileGivesAllButTheFiveLaterOptions) {
  SettingsPlace place;
  IniImage im = DefaultIni();
  im.Str("idstring", "WONT FIND THIS  ").Int("Tabdef", 4).Str("st49", "Tab size                   4 ");
  im.Bool("b_DoBackups", false).Bool("b_FinalFormFeed", true).Bool("b_ReformatOptions", false);
  im.Int("i_TimeStampOptions", 99).Byte("b_TimedSaves", 7);  // no meaning here: never read
  DosMakePath(place.ConfigDir());
  WriteBytes(place.ConfigIni(), im.bytes);
  StartEditor();
  EXPECT_TRUE(gotparamfile);
  EXPECT_TRUE(b_Got17);
  EXPECT_EQ(Tabdef, 4);
  EXPECT_TRUE(b_DoBackups);
  EXPECT_FALSE(b_FinalFormFeed);
  EXPECT_TRUE(b_ReformatOptions);
  EXPECT_EQ(i_TimeStampOptions, 11);
  EXPECT_FALSE(b_TimedSaves);
}


// Read from the menu, the values take effect at once: the window's modes and margins, the
// screen height, the colours (ruler and status line in the block colour, the pop-ups in the menu
// colour, whatever their own fields say).
TEST(ParamFile, ReadFromTheMenuTakesEffectAtOnce) {
  SettingsPlace place;
  IniImage im = DefaultIni();
  im.Byte("Defnorows", 50).Int("Lmargindef", 10).Int("Rmargindef", 60).Int("Undodef", 5);
  im.Bool("Insertdef", false).Bool("Wordwpdef", false).Bool("Graphics", false);
  im.Str("st2a", "lEft margin      Alt-L    10 ").Str("st2b", "Right margin     Alt-R    60 ");
  im.Int("Blockcolor", 0x2E00).Int("colorcode", 0x2E07).Int("rulercolor", 0x1100).Int("statcolor", 0x1200);
  im.Int("PNormColor", 0x1F00).Int("WNormColor", 0x0100).Int("WLowColor", 0x0200).Int("WFrameColor", 0x0300);
  std::string name = place.Cwd() + "/OTHER.INI";
  WriteBytes(name, im.bytes);
  StartEditor(Rows(50));
  ASSERT_EQ(VideoModeRows, 25);
  Type("{F10}dr" + name + "{Enter}");
  EXPECT_EQ(VideoModeRows, 50);
  EXPECT_EQ(Curwin->Lastlineno, 50);
  EXPECT_EQ(Curwin->Lmargin, 10);
  EXPECT_EQ(Curwin->Rmargin, 60);
  EXPECT_EQ(Undolimit, 5);
  EXPECT_EQ(Curwin->Insertflag, Typeover);
  EXPECT_FALSE(Curwin->WW);
  EXPECT_EQ(Flags & 1, 0);
  EXPECT_EQ(st41, "Insert           Ins     OFF ");
  EXPECT_EQ(st45, "EGA-VGA 43/50  Alt-E      ON ");
  EXPECT_EQ(rulercolor, 0x2E00);
  EXPECT_EQ(statcolor, 0x2E00);
  EXPECT_EQ(WNormColor, 0x1F00);
  EXPECT_EQ(WLowColor, 0x1F00);
  EXPECT_EQ(WFrameColor, 0x1F00);
  EXPECT_EQ(VideoCell(1, 60).Color, 0x2E) << "the status line is painted in the new colour";
  EXPECT_EQ(paramfile, name);
  EXPECT_TRUE(gotparamfile);

  // On a terminal too small for 50 rows, the file's height gives way to 25 without a word.
  StartEditor();
  Type("{F10}dr" + name + "{Enter}");
  EXPECT_EQ(VideoModeRows, 25);
  EXPECT_EQ(Defnorows, 25);
}

// At the end of the run the file's history group gets the last answers; every other byte stays
// as it is on disk, settings changed meanwhile included.
TEST(ParamFile, LeavingUpdatesOnlyTheHistoryGroup) {
  SettingsPlace place;
  IniImage im = DefaultIni();
  im.Str("searchstr", "old").Int("TargetLine", 7);
  im.bytes.replace(730, 30, std::string(30, 'Z'));  // bytes of no meaning here stay too
  im.bytes[2148] = 'Q';
  DosMakePath(place.ConfigDir());
  WriteBytes(place.ConfigIni(), im.bytes);
  StartEditor();
  ASSERT_TRUE(gotparamfile);
  SetText({"a word"});
  Type("{F5}word{Enter}{Enter}{Alt-L}5{Enter}");
  ASSERT_EQ(Lmargindef, 5);
  EditChangeFlag = false;
  Type("{Alt-X}");
  ASSERT_TRUE(Rundown);
  IniImage expected = im;
  expected.Str("searchstr", "word");
  ExpectSameFields(ReadBytes(place.ConfigIni()), expected.bytes);

  // A file of the older layout keeps its id and the bytes it has in place of the later options.
  im.Str("idstring", "WONT FIND THIS  ").Byte("b_TimedSaves", 9);
  WriteBytes(place.ConfigIni(), im.bytes);
  StartEditor();
  ASSERT_TRUE(gotparamfile);
  SetText({"a word"});
  Type("{F5}word{Enter}{Enter}");
  EditChangeFlag = false;
  Type("{Alt-X}");
  expected = im;
  expected.Str("searchstr", "word");
  ExpectSameFields(ReadBytes(place.ConfigIni()), expected.bytes);

  // A file that is no longer a parameter file when the run ends is left alone.
  WriteBytes(place.ConfigIni(), im.bytes);
  StartEditor();
  WriteBytes(place.ConfigIni(), "replaced");
  Type("{F5}new{Enter}{Enter}{Pause}{Esc}{Pause}{Alt-X}");  // "Not found" waits for Esc
  EXPECT_EQ(ReadBytes(place.ConfigIni()), "replaced");

  // No file read or written: nothing is made at the end.
  DosErase(place.ConfigIni());
  StartEditor();
  Type("{Alt-X}");
  EXPECT_FALSE(Exists(place.ConfigIni()));
}
