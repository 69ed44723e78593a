#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commandloop/input.h"
#include "commandloop/spine.h"
#include "commandloop/testkit/harness.h"
#include "files/files.h"
#include "platform/dosfile.h"
#include "screen/menustate.h"
#include "settings/macros.h"
#include "settings/settings.h"
#include "settings/testkit/settingsfixture.h"

namespace {
using Lines = std::vector<std::string>;

std::string Padded(const std::string& name) { return name + std::string(25 - name.size(), ' '); }

void Define(int i, const std::string& name, const std::string& keys) {
  macro[i] = {Padded(name), std::string(1, char('0' + i)) + keys};
}

std::string TopRow() { return VideoRowBytes(1).substr(0, 40); }

// Starts the editor with no file, a prompt for one answered by Esc.
void Start() { StartEditor(); }
}  // namespace

TEST(Macros, RecordingKeepsTheKeysWithEnterAs254UnderTheNumberAndNameGiven) {
  SettingsPlace place;
  Start();
  Type("{Alt-M}");
  EXPECT_TRUE(recording);
  EXPECT_EQ(TopRow(), "      Recording Macro: Alt-M to end     ");
  EXPECT_TRUE(MacroChangeFlag);
  RunWithSteps("abc{Enter}{Alt-M}", {{[] {
                                         EXPECT_EQ(VideoRowBytes(4).substr(28, 25), "Currently defined Macros:");
                                         EXPECT_EQ(VideoRowBytes(6).substr(28, 27), "0     (Not defined)        ");
                                         EXPECT_EQ(VideoRowBytes(17).substr(28, 21), "Select macro number: ");
                                       },
                                       "3{Enter}Test{Enter}"}});
  EXPECT_FALSE(recording);
  EXPECT_EQ(macro[3].code, "3abc\xFE");
  EXPECT_EQ(macro[3].name, Padded("Test"));
  EXPECT_EQ(MacroMenuItem(3), "3 " + Padded("Test"));
  EXPECT_EQ(newmacro, 3);
  EXPECT_EQ(TopRow().substr(0, 5), "File:") << "the notice goes with the recording";
  EXPECT_EQ(TextLines(), (Lines{"abc", ""}));

  // Played back, the 254 is Enter again.
  SetText({""});
  Type("{Alt-3}");
  EXPECT_EQ(TextLines(), (Lines{"abc", ""}));
}

// Recording pauses while a macro plays, so the call is kept, not what it played; played back,
// every call plays where it stands, a call inside a called macro too, and keys typed after a
// call come after what it plays: a macro does what it did while it was recorded.
TEST(Macros, CallsOfOtherMacrosPlayInPlace) {
  SettingsPlace place;
  Start();
  Define(6, "Six", "six");
  Type("{Alt-M}x{Alt-6}y{Alt-M}5{Enter}Five{Enter}");
  EXPECT_EQ(macro[5].code, "5x\x0E" "6y");
  Type("{Alt-M}a{Alt-5}b{Alt-M}2{Enter}Calls{Enter}");
  EXPECT_EQ(macro[2].code, "2a\x0E" "5b");
  EXPECT_EQ(TextLines(), (Lines{"xsixyaxsixyb"}));
  SetText({""});
  Type("{Alt-2}c");
  EXPECT_EQ(TextLines(), (Lines{"axsixybc"}));
}

// Alt-F5 is ^P ^N: the ^N is the marker's second key, and the digits typed after it are text.
TEST(Macros, ASecondKeyThatIsCtrlNIsNoCall) {
  SettingsPlace place;
  Start();
  Define(1, "One", "one");
  Type("{Alt-M}{Alt-F5}12{Alt-M}3{Enter}Code{Enter}");
  EXPECT_EQ(macro[3].code, "3\x10\x0E" "12");
  SetText({""});
  Type("{Alt-3}");
  EXPECT_EQ(TextLines(), (Lines{"\x0E" "12"}));
}

TEST(Macros, ARecordingEndsAtItsLimitOf253CodesAndTheKeyStillCounts) {
  SettingsPlace place;
  Start();
  Type("{^O}w");  // no word wrap: the word is longer than the margins
  RunWithSteps("{Alt-M}" + std::string(254, 'a') + "b",
               {{[] { EXPECT_EQ(TopRow(), "Max. Macro size of 253 chars reached - P"); }, "{Esc}"},
                {[] {}, "4{Enter}Long{Enter}"}});
  EXPECT_FALSE(recording);
  EXPECT_EQ(macro[4].code, "4" + std::string(252, 'a'));
  EXPECT_EQ(macro[4].code.size(), 253u);
  // The message emptied the queue of what was typed ahead; the key after the limit came later.
  ASSERT_EQ(TextLines().size(), 1u);
  EXPECT_EQ(TextLines()[0].back(), 'b');
}

TEST(Macros, EscOrNoNameLeavesTheMacroAsItWas) {
  for (const char* answers : {"{Esc}", "3{Enter}{Esc}", "7{Enter}{Enter}"}) {
    SCOPED_TRACE(answers);
    SettingsPlace place;
    Start();
    Define(3, "Old", "old");
    Type(std::string("{Alt-M}xy{Alt-M}") + answers);
    EXPECT_FALSE(recording);
    EXPECT_EQ(macro[3].code, "3old");
    EXPECT_EQ(macro[7].code, "7");
    EXPECT_EQ(macro[7].name, "");
  }
}

// The keys that open the menu and choose "Define a macro" are not part of the macro.
TEST(Macros, EndingARecordingFromTheMenuLeavesTheMenusKeysOut) {
  for (const char* menuKeys : {"{F10}md", "{^N}h{Right}{Left}md", "{F1}{Left}{Up}{Up}{Up}{Up}{Enter}",
                               "{Click 66 1}{Click 60 15}{Pause}"}) {
    SCOPED_TRACE(menuKeys);
    SettingsPlace place;
    Start();
    Type(std::string("{Alt-M}hi") + menuKeys + "6{Enter}Menu{Enter}");
    EXPECT_EQ(macro[6].code, "6hi");
  }
  // Started from the menu, the recording begins after it.
  SettingsPlace place;
  Start();
  Type("{F10}mdok{Alt-M}1{Enter}Ok{Enter}");
  EXPECT_EQ(macro[1].code, "1ok");
}

TEST(Macros, TheMenuListsTheMacrosAndPlaysThem) {
  SettingsPlace place;
  Start();
  Define(0, "Alpha", "alpha");
  RunWithSteps("{F10}m", {{[] {
                             EXPECT_EQ(MacroMenuItem(0), "0 " + Padded("Alpha"));
                             EXPECT_EQ(MacroMenuItem(1), "1     (Not defined)        ");
                           },
                           "a"}});  // the hot letter of "0 Alpha"
  EXPECT_FALSE(pulldown);
  EXPECT_EQ(TextLines(), (Lines{"alpha"}));
  // N, the hot letter of every undefined macro, plays the first of them: nothing.
  Type("{F10}mn");
  EXPECT_FALSE(pulldown);
  EXPECT_EQ(TextLines(), (Lines{"alpha"}));
}

// What the mouse does in the menus and prompts stands for keys, and the macro keeps those keys:
// played back, it opens the same list, runs the same item and answers its prompt.
TEST(Macros, MenuChoicesAndPromptAnswersMadeWithTheMouseAreRecordedAsTheirKeys) {
  struct Case {
    const char* what;
    const char* clicks;  // Defaults: "Tab size" the tenth item, on row 14
  } cases[] = {
      {"a click on an item", "{Click 30 1}{Click 35 14}"},
      {"a press held along the list", "{Press 30 1}{Move 35 8}{Move 35 14}{Release 35 14}"},
      {"the keyboard's menu, the mouse's item", "{F10}d{Click 35 14}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SettingsPlace place;
    Start();
    Type(std::string("{Alt-M}") + c.clicks + "{Pause}4{Click 40 20}{Pause}{Esc}{Esc}x{Alt-M}" +
         "1{Enter}Tab{Enter}");
    EXPECT_EQ(Tabdef, 4);
    EXPECT_EQ(TextLines(), (Lines{"x"}));
    Tabdef = 8;
    SetText({""});
    Type("{Alt-1}");
    EXPECT_EQ(Tabdef, 4) << "the macro set the tab size again";
    EXPECT_FALSE(pulldown);
    EXPECT_EQ(TextLines(), (Lines{"x"})) << "and typed only what was typed";
  }
}

// An automatic save that asks for a name while a macro is recorded: the answer is the save's,
// not the macro's.
TEST(Macros, TheAnswersToATimedSaveAreNotRecorded) {
  SettingsPlace place;
  Start();
  b_TimedSaves = true;
  RunWithSteps("{Alt-M}a", {{[] { EXPECT_EQ(VideoRowBytes(10).substr(2, 9), "Filename:"); },
                             "saved.txt{Enter}"}});
  EXPECT_EQ(TopRow(), "      Recording Macro: Alt-M to end     ");
  Type("b{Alt-M}1{Enter}Saved{Enter}");
  EXPECT_EQ(macro[1].code, "1ab");
  EXPECT_EQ(ReadBytes(place.Cwd() + "/saved.txt"), "a\r\n");
}

// A message would empty the queue after part of the macro is in it: nothing is pushed at all.
TEST(Macros, AMacroTooLongForTheQueueIsRefusedWhole) {
  SettingsPlace place;
  Start();
  std::string calls;
  for (int i = 0; i < 3; ++i) calls += "\x0E" "2";
  Define(1, "Calls", calls);
  Define(2, "Long", std::string(200, char(RecordedEnter)));
  RunWithSteps("{Alt-1}", {{[] { EXPECT_EQ(TopRow().substr(0, 25), "Typeahead buffer overflow"); },
                            "{Esc}"}});
  EXPECT_EQ(TextLines().size(), 1u);
  EXPECT_EQ(i_EditUsercommandInput, 0);

  Define(1, "Calls", calls.substr(0, 4));  // 400 codes fit
  Type("{Alt-1}");
  EXPECT_EQ(TextLines().size(), 401u);
}

// ---- The macro file ---------------------------------------------------------------------------

TEST(MacroFile, SavedAsTenRecordsOfNameAndCodeInTheConfigurationDirectory) {
  SettingsPlace place;
  Start();
  Type("{Alt-M}hi{Enter}{Alt-M}0{Enter}Zero{Enter}");
  Define(3, "Three", std::string("\x0E" "0", 2));
  RunWithSteps("{F10}ms", {{[&] {
                              EXPECT_EQ(VideoRowBytes(13).substr(2, 9), "Filename:");
                              EXPECT_EQ(VideoRowBytes(13).substr(12, place.ConfigMac().size()),
                                        place.ConfigMac());
                            },
                            "{Enter}"}});
  std::string expected = MacroRecord(Padded("Zero"), "0hi\xFE");
  for (int i = 1; i < 10; ++i)
    expected += i == 3 ? MacroRecord(Padded("Three"), "3\x0E" "0") : ResetMacroRecord(i);
  EXPECT_EQ(ReadBytes(place.ConfigMac()), expected);
  EXPECT_FALSE(MacroChangeFlag);
  EXPECT_EQ(Macrofile, place.ConfigMac());

  // Saving again asks before the file is replaced; only Y replaces it.
  Define(3, "Other", "x");
  Type("{F10}ms{Enter}n");
  EXPECT_EQ(ReadBytes(place.ConfigMac()), expected);
  Type("{F10}ms{Enter}y");
  EXPECT_NE(ReadBytes(place.ConfigMac()), expected);
}

// A file of two records defines macros 0 and 1; macro 0 runs at start, in place of the question
// for a file.
TEST(MacroFile, AShorterFileHoldsTheFirstMacrosAndMacro0RunsAtStart) {
  SettingsPlace place;
  DosMakePath(place.ConfigDir());
  WriteBytes(place.ConfigMac(), MacroRecord(Padded("Hello"), "0hello") + MacroRecord("", "1x"));
  EditorStart start;
  start.startKeys = "";
  StartEditor(start);
  RunEditor();
  EXPECT_EQ(TextLines(), (Lines{"hello"}));
  EXPECT_EQ(macro[1].code, "1x");
  for (int i = 2; i < 10; ++i) EXPECT_EQ(macro[i].code, std::string(1, char('0' + i)));
  EXPECT_EQ(Macrofile, place.ConfigMac());
  EXPECT_FALSE(MacroChangeFlag);
}

// Macro 0 runs in place of opening the file named at start: the text it makes is no file's
// until saved under a name, though that name is offered when the macro (or the user) opens one.
TEST(MacroFile, Macro0LeavesTheFileNamedAtStartUnreadAndItsNameOffered) {
  SettingsPlace place;
  DosMakePath(place.ConfigDir());
  WriteBytes(place.ConfigMac(), MacroRecord(Padded("Hello"), "0hello"));
  WriteBytes(place.Cwd() + "/b.txt", "keep me\n");
  EditorStart start;
  start.args = {"b.txt"};
  StartEditor(start);
  RunEditor();
  EXPECT_EQ(TextLines(), (Lines{"hello"}));
  EXPECT_EQ(TopRow().substr(0, 12), "File: <None>");
  // A second window and back: the text is still no file's, and a save asks for a name.
  RunWithSteps("{^O}o{Esc}{Alt-W}{F2}{Pause}",
               {{[] { EXPECT_EQ(VideoRowBytes(10).substr(2, 9), "Filename:"); }, "{Esc}"}});
  EXPECT_EQ(ReadBytes(place.Cwd() + "/b.txt"), "keep me\n");
  
  StartEditor(start);
  RunEditor();
  RunWithSteps("{F3}{Pause}y", {{[&] {
                            EXPECT_EQ(VideoRowBytes(22).substr(13, place.Cwd().size() + 6),
                                      place.Cwd() + "/b.txt");
                          },
                          "{Enter}"}});
  EXPECT_EQ(TextLines(), (Lines{"keep me"}));
}

// A TAM.MAC in the directory tam starts in may be anyone's: its macro 0 runs only when allowed,
// and stays defined either way.
TEST(MacroFile, Macro0FromOutsideTheConfigurationDirectoryRunsOnlyWhenAllowed) {
  SettingsPlace place;
  std::string file = place.Cwd() + "/TAM.MAC";
  WriteBytes(file, MacroRecord(Padded("Hello"), "0hello"));
  EditorStart start;
  start.startKeys = "";
  ASSERT_TRUE(StartEditorUntilWait(start));
  EXPECT_NE(VideoRowBytes(11).find("Run macro 0 of " + file + " (Y/N)?"), std::string::npos)
      << VideoRowBytes(11);

  start.startKeys = "n{Esc}";  // then Esc for "Open File:"
  StartEditor(start);
  RunEditor();
  EXPECT_EQ(TextLines(), (Lines{""}));
  EXPECT_EQ(macro[0].code, "0hello");

  start.startKeys = "y";
  StartEditor(start);
  RunEditor();
  EXPECT_EQ(TextLines(), (Lines{"hello"}));
}

TEST(MacroFile, BadFilesAreRefusedWholeAndChangeNoMacro) {
  std::string good = MacroRecord(Padded("Hello"), "0hello");
  std::string longName = good, noCode = good, wrongDigit = good, abortKey = good;
  longName[0] = 26;
  noCode[26] = 0;
  wrongDigit[27] = '5';
  abortKey[29] = 21;
  std::string elevenRecords;
  for (int i = 0; i < 11; ++i) elevenRecords += ResetMacroRecord(i % 10);
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"a record cut short", good.substr(0, 200)},
      {"a record and a half", good + good.substr(0, 141)},
      {"eleven records", elevenRecords},
      {"a name longer than its field", longName},
      {"a code without its digit", noCode},
      {"a code of another number", wrongDigit},
      {"a code holding the abort key", abortKey},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SettingsPlace place;
    WriteBytes(place.Cwd() + "/TAM.MAC", c.bytes);
    Start();  // silent at start-up: nothing taken, macro 0 not run
    EXPECT_EQ(macro[0].code, "0");
    EXPECT_EQ(Macrofile, "TAM.MAC");

    Define(2, "Mine", "mine");
    RunWithSteps("{F10}mr{Enter}",
                 {{[] { EXPECT_EQ(TopRow().substr(0, 32), "Not a current TAMBREL macro file"); },
                   "{Esc}"}});
    EXPECT_EQ(macro[2].code, "2mine");
    EXPECT_EQ(macro[0].code, "0");
  }
  SettingsPlace place;
  Start();
  Define(2, "Mine", "mine");
  RunWithSteps("{F10}mr" + place.Cwd() + "/NONE.MAC{Enter}",
               {{[] { EXPECT_EQ(TopRow().substr(0, 24), "Error reading macro file"); }, "{Esc}"}});
  EXPECT_EQ(macro[2].code, "2mine");
}

TEST(MacroFile, ReadFromTheMenuReplacesAllTen) {
  SettingsPlace place;
  WriteBytes(place.Cwd() + "/MY.MAC", MacroRecord(Padded("Zero"), "0z") + ResetMacroRecord(1) +
                                          MacroRecord(Padded("Two"), "2two"));
  Start();
  Define(5, "Five", "five");
  Type("{F10}mr" + place.Cwd() + "/MY.MAC{Enter}");
  EXPECT_EQ(macro[0].code, "0z");
  EXPECT_EQ(macro[2].name, Padded("Two"));
  EXPECT_EQ(macro[5].code, "5");
  EXPECT_EQ(Macrofile, place.Cwd() + "/MY.MAC");
  EXPECT_EQ(MacroMenuItem(2), "2 " + Padded("Two"));
}

// ---- Leaving with macros recorded -------------------------------------------------------------

TEST(MacroFile, LeavingAsksAboutRecordedMacros) {
  struct Case {
    const char* answers;
    bool ends;
    bool saved;
  } cases[] = {
      {"{Esc}", false, false},
      {"n", true, false},
      {"y{Enter}", true, true},
      {"y{Esc}", false, false},  // no file written: the macros would be lost
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers);
    SettingsPlace place;
    Start();
    Type("{Alt-M}{End}{Alt-M}1{Enter}M{Enter}");  // a macro that changes no text
    Type(std::string("{Alt-X}{Pause}") + c.answers);
    EXPECT_EQ(Rundown, c.ends);
    EXPECT_EQ(Exists(place.ConfigMac()), c.saved);
  }
  // Saved while a recording ran: the macro recorded afterwards is a change still to save.
  {
    SettingsPlace place;
    Start();
    Type("{Alt-M}{End}{F10}ms{Enter}{Alt-M}1{Enter}M{Enter}");
    ASSERT_TRUE(Exists(place.ConfigMac()));
    Type("{Alt-X}{Pause}{Esc}");
    EXPECT_FALSE(Rundown) << "the question was asked";
  }
  // Nothing recorded: nothing asked.
  SettingsPlace place;
  Start();
  Type("{Alt-X}");
  EXPECT_TRUE(Rundown);
}
