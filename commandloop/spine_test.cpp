/*
 * Drives the whole editor through start-up, single scheduler passes, timed saves and exit, and
 * checks what a user would see: screen cells, cursor, text lines and files on disk. StartEditor
 * builds a fresh editor, keys are fed in as a script, and the expectations then read the simulated
 * video memory and the program's own globals. Because those globals outlive a run, a test changes
 * switches such as b_TimedSaves only after StartEditor, and starts again where a case needs a
 * clean state. The AutoSave fixture adds a real file and a settable clock minute.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "commandloop/spine.h"
#include "commandloop/testkit/harness.h"
#include "files/files.h"
#include "printing/printing.h"
#include "screen/menustate.h"
#include "screen/cursor.h"
#include "screen/screen.h"
#include "settings/macros.h"
#include "settings/settings.h"
#include "textstore/textstore.h"

namespace {
using Lines = std::vector<std::string>;


// Gives two hex digits and a space for each cell, the space after the last one included, so
// attribute 0x0E of a single cell reads "0E ".
std::string Attrs(int row, int from, int to) {
  static const char hex[] = "0123456789ABCDEF";
  std::string s;
  for (int col = from; col <= to; ++col) {
    uint8_t a = VideoCell(row, col).Color;
    s += hex[a >> 4];
    s += hex[a & 15];
    s += ' ';
  }
  return s;
}
}  // namespace

TEST(Startup, FirstScreenShowsStatusRulerAndScrollBar) {
  StartEditor();
  // 12 characters and 28 blanks fill columns 1 to 40, so the menu hint starts in column 41, the
  // cell whose attribute is checked below.
  EXPECT_EQ(VideoRowBytes(1), std::string("File: <None>") + std::string(28, ' ') +
                        "F10:MENU    WW    Pg   1 Ln    1 Col   1");
  EXPECT_EQ(Attrs(1, 1, 1), "0E ");
  EXPECT_EQ(Attrs(1, 41, 41), "0E ") << "the menu hint in the block colour";

  std::string ruler(80, '\xC4');
  ruler[0] = 'L';
  // Columns count from 1 and string positions from 0: tab stops fall in columns 9, 17 and so on to
  // 73, and R marks the right margin in column 75.
  for (int c = 9; c < 75; c += 8) ruler[c - 1] = '\xC2';
  ruler[74] = 'R';
  EXPECT_EQ(VideoRowBytes(2), ruler);

  for (int r = 3; r <= 25; ++r) {
    // Column 80 is left out of the blank check because the scroll bar occupies it.
    EXPECT_EQ(VideoRowBytes(r).substr(0, 79), std::string(79, ' ')) << "row " << r;
    EXPECT_EQ(VideoCell(r, 1).Color, 0x07) << "row " << r;
    EXPECT_EQ(VideoCell(r, 80).Color, 0x70) << "row " << r;
  }
  EXPECT_EQ(VideoCell(3, 80).Ch, 0x18) << "up arrow";
  EXPECT_EQ(VideoCell(4, 80).Ch, 0xB0) << "elevator below the arrow on a one-line text";
  EXPECT_EQ(VideoCell(5, 80).Ch, 0xB1);
  EXPECT_EQ(VideoCell(25, 80).Ch, 0x19) << "down arrow";

  // Row 1 is the status line and row 2 the ruler, so the first text row is 3.
  EXPECT_EQ(TestConsole().cursorRow, 3);
  EXPECT_EQ(TestConsole().cursorCol, 1);
}

TEST(Startup, CompiledDefaultsApply) {
  StartEditor();
  EXPECT_EQ(Curwin->Insertflag, Insert);
  EXPECT_TRUE(Curwin->WW);
  EXPECT_TRUE(Curwin->AI);
  EXPECT_EQ(Curwin->Lmargin, 1);
  EXPECT_EQ(Curwin->Rmargin, 75);
  EXPECT_EQ(Undolimit, 20);
  EXPECT_EQ(Tabdef, 8);
  EXPECT_EQ(Physcrrows, 25);
  EXPECT_EQ(Curwin->Firstlineno, 2);
  EXPECT_EQ(Curwin->Lastlineno, 25);
  // With the 0 and 7 that preinit sets for insert mode, this is 0x0007, the full block.
  EXPECT_EQ(TestConsole().cursorShape, (topinsline << 8) | bottinsline);
  // If start-up left the flag set, leaving an untouched text would ask about saving it.
  EXPECT_FALSE(EditChangeFlag);
}

TEST(Startup, ATwentyFourRowTerminalGivesTwentyFourRows) {
  EditorStart start;
  start.termRows = 24;
  StartEditor(start);
  EXPECT_EQ(Physcrrows, 24);
  EXPECT_EQ(Curwin->Lastlineno, 24);
  EXPECT_EQ(VideoCell(24, 80).Ch, 0x19);
}

TEST(Startup, ResizingBetweenTwentyFourAndTwentyFiveRowsMovesTheBottom) {
  StartEditor();
  TestConsole().termRows = 24;
  TestConsole().resizePending = true;
  RunEditor();
  EXPECT_EQ(Physcrrows, 24);
  EXPECT_EQ(Curwin->Lastlineno, 24);
  EXPECT_EQ(VideoCell(24, 80).Ch, 0x19);

  // 30 rows are still fewer than the 43 a tall mode needs, so the screen returns to 25 rows and
  // the other five stay unused.
  TestConsole().termRows = 30;
  TestConsole().resizePending = true;
  RunEditor();
  EXPECT_EQ(Physcrrows, 25);
  EXPECT_EQ(Curwin->Lastlineno, 25);
  EXPECT_EQ(VideoCell(25, 80).Ch, 0x19);
}

TEST(Startup, TheMemoryCheckRefusesABudgetTooSmallForTheFirstWindow) {
  ResetAllSubsystems();
  MemSetLimit(4096);
  EXPECT_FALSE(ProgramMemoryFits());
  MemSetLimit(64 << 10);
  EXPECT_TRUE(ProgramMemoryFits());
  EXPECT_EQ(MemAllocated(), 0u) << "the check keeps nothing";
  // What passes the check starts: the first window is made, and the prompts that find no
  // room for their boxes say so instead.
  EditorStart start;
  // This lies between the two budgets tried above, close to the lower one, so start-up itself runs
  // short of room.
  start.memory = 6 << 10;
  start.startKeys = "{Esc}{Pause}{Esc}";
  StartEditor(start);
  ASSERT_NE(Curwin, nullptr);
}

TEST(Shutdown, ExitEndsTheRunAndClearsTheScreen) {
  StartEditor();
  Type("{^K}x");
  EXPECT_TRUE(Rundown);
  EXPECT_EQ(VideoRowBytes(1), std::string(80, ' '));
  EXPECT_EQ(TestConsole().cursorShape, CursorOn) << "the user's cursor is back";
}

TEST(Shutdown, ChangedTextAsksFirst) {
  StartEditor();
  Keys("abc{Alt-X}");
  // No answer is queued, so the run has to stop with the question still on the screen for the
  // search below.
  ASSERT_TRUE(RunUntilWait());
  bool found = false;
  for (int r = 1; r <= 25; ++r)
    found = found || VideoRowBytes(r).find("Text file has changed. Save (Y/N)?") != std::string::npos;
  EXPECT_TRUE(found);

  struct Case {
    const char* answer;
    bool ends;
  } cases[] = {{"n", true}, {"N", true}, {"{Esc}", false}, {"y{Esc}", false}};
  for (const Case& c : cases) {
    // Each case needs a new editor, since Rundown and the text would otherwise carry over from the
    // one before.
    StartEditor();
    // Y on an unnamed text asks for a name; Esc there saves nothing, so the editor stays.
    Type(std::string("abc{Alt-X}{Pause}") + c.answer);
    EXPECT_EQ(Rundown, c.ends) << c.answer;
    if (!c.ends) {
      EXPECT_EQ(TextLines(), Lines{"abc"}) << c.answer;
    }
  }
}

TEST(Scheduler, IdleStepSettlesPageAndLineOnTheStatusLine) {
  StartEditor();
  SetText({"a", "\f", "b", "c"});
  Curwin->Curline = Curwin->Topline->Fwdlink->Fwdlink->Fwdlink;
  Curwin->Lineno = 4;
  RunEditor();
  EXPECT_EQ(pagenumber, 2);
  EXPECT_EQ(Curwin->Clineno, 2);
  EXPECT_EQ(VideoRowBytes(1).substr(58, 22), "Pg   2 Ln    2 Col   1");
}

namespace {
// A text file in a fresh directory, opened from the command line, with timed saves on.
class AutoSave : public ::testing::Test {
 protected:
  std::string dir, path;

  void SetUp() override {
    // mkdtemp writes the unique ending into its argument, which therefore has to be a writable
    // array.
    char tmpl[] = "/tmp/tamsaveXXXXXX";
    dir = mkdtemp(tmpl);
    path = dir + "/notes.txt";
    std::ofstream(path, std::ios::binary) << "old\r\n";
    EditorStart start;
    start.args = {path};
    StartEditor(start);
    // Editinitialize switches timed saves off, so this has to follow StartEditor.
    b_TimedSaves = true;
  }
  void TearDown() override { std::system(("rm -rf " + dir).c_str()); }

  // Binary mode keeps the \r\n pairs visible to the comparisons. A file that does not exist reads
  // as an empty string.
  static std::string Read(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Types at clock minute m; true when an automatic save happened meanwhile. Each scheduler
  // pass saves before it takes its key, and the last pass is an idle one.
  bool SavedAt(int m, const std::string& keys) {
    TestClock().now.minute = m;
    // EditAutoSave stores the minute of its save here, so a changed value shows that one took
    // place.
    uint16_t before = LastSaveMinute;
    Type(keys);
    return LastSaveMinute != before;
  }
};
}  // namespace

TEST_F(AutoSave, FirstChangeIsSavedAtOnceThenFiveMinutesApart) {
  EXPECT_FALSE(SavedAt(9, "")) << "unchanged text is not saved";
  // The first pass finds unchanged text and takes the a; the next one saves. With 201 stored, 9 +
  // 60 - 201 wraps to 65404, far above five.
  ASSERT_TRUE(SavedAt(9, "a"));
  EXPECT_EQ(LastSaveMinute, 9);
  EXPECT_FALSE(EditChangeFlag);
  EXPECT_EQ(Read(path), "aold\r\n");
  // 13 - 9 is four minutes, one too few; at 14 the difference reaches five.
  EXPECT_FALSE(SavedAt(13, "b"));
  EXPECT_TRUE(SavedAt(14, "c")) << "saved before the c was taken";
  EXPECT_EQ(Read(path), "abold\r\n");
  EXPECT_TRUE(EditChangeFlag);
  // Over the hour: from minute 58, minute 2 is four minutes on and 3 is five.
  LastSaveMinute = 58;
  EXPECT_FALSE(SavedAt(2, ""));
  EXPECT_TRUE(SavedAt(3, ""));
  EXPECT_EQ(Read(path), "abcold\r\n");
  // Only the minute counts: minute 3 of the next hour is not due.
  TestClock().now.hour += 1;
  EXPECT_FALSE(SavedAt(3, "d"));
}

TEST_F(AutoSave, NoSaveWhileAMenuIsOpenOrPrintingOrWhenSwitchedOff) {
  struct Case {
    bool* flag;
    bool value;
    const char* what;
  } cases[] = {{&pulldown, true, "menu open"},
               {&Printing, true, "printing"},
               {&b_TimedSaves, false, "timed saves off"}};
  for (const Case& c : cases) {
    *c.flag = c.value;
    EXPECT_FALSE(SavedAt(20, "x")) << c.what;
    *c.flag = !c.value;
    EXPECT_TRUE(SavedAt(20, "")) << c.what << ", once it is over";
    // The save just made stored minute 20, which would hold back the next case by itself. With 201
    // a save is due again and only the flag under test can stop it.
    LastSaveMinute = 201;
  }
}

TEST_F(AutoSave, OnlyTheFirstAutomaticSaveOfARunMakesABackup) {
  b_DoBackups = true;
  ASSERT_TRUE(SavedAt(9, "a"));
  EXPECT_EQ(Read(dir + "/notes.txt.BAK"), "old\r\n");
  ASSERT_TRUE(SavedAt(14, "b"));
  EXPECT_EQ(Read(path), "abold\r\n");
  EXPECT_EQ(Read(dir + "/notes.txt.BAK"), "old\r\n") << "the text as it was before this run";
}

// A save that asks or says something while a macro plays would cut the macro short (a message
// empties the queue), and a text without a name would take the keys waiting as the name it
// asks for: the save waits until they are done.
TEST_F(AutoSave, WaitsForAPlayingMacroAndForKeysTypedIntoATextWithoutAName) {
  // The file is altered behind the editor so that the save has something to report. The message
  // may appear only after the whole macro has been typed.
  std::ofstream(path, std::ios::binary) << "changed by another program\r\n";
  macro[1] = {"Typing", "1abc"};
  TestClock().now.minute = 30;
  RunWithSteps("{Alt-1}", {{[] {
                             EXPECT_EQ(VideoRowBytes(1).substr(0, 15), "File changed on");
                           },
                           "{Esc}"}});
  EXPECT_EQ(TextLines(), Lines{"abcold"});

  std::string cwd = DosGetCwd();
  // A file named by stray keys would land in the current directory, so the test moves to the one
  // that TearDown removes.
  ASSERT_TRUE(DosChdir(dir));
  StartEditor();
  b_TimedSaves = true;
  macro[1] = {"Typing", "1abc"};
  // Without the wait, a save after the first a would take the rest up to Enter as its file name: b
  // in the first round, bc in the second.
  for (const char* keys : {"ab{Enter}cd", "{Alt-1}{Enter}ef"}) {
    SCOPED_TRACE(keys);
    RunWithSteps(keys, {{[] { EXPECT_EQ(VideoRowBytes(10).substr(2, 9), "Filename:"); }, "{Esc}"}});
    // The save given up with Esc has still stored its minute, so the next round needs this to be
    // due.
    LastSaveMinute = 201;
  }
  DosChdir(cwd);
  EXPECT_EQ(TextLines(), (Lines{"ab", "cdabc", "ef"}));
  for (const char* name : {"/b", "/bc"})
    EXPECT_FALSE(std::ifstream(dir + name).good()) << "no file is named after the keys typed";
}

using ExitOnAFile = AutoSave;

TEST_F(ExitOnAFile, ChangedTextIsSavedOnYes) {
  // The timed save already fires after the n; the letters that follow change the text again, so
  // the exit still has something to ask about.
  Type("new {^K}x{Pause}y");
  EXPECT_TRUE(Rundown);
  EXPECT_EQ(Read(path), "new old\r\n");
}

TEST_F(ExitOnAFile, AFailedSaveKeepsTheEditorRunning) {
  // Left on, the timed save would try to write to the missing directory after the first letter,
  // before the exit is reached.
  b_TimedSaves = false;
  // The file's directory goes away under the editor: the save cannot be made.
  std::system(("rm -rf " + dir).c_str());
  Type("new {^K}x{Pause}y{Pause}{Esc}");
  EXPECT_FALSE(Rundown) << "ending now would lose the text";
  EXPECT_EQ(TextLines(), Lines{"new old"});
  EXPECT_TRUE(EditChangeFlag);
}

TEST_F(AutoSave, TheSaveShowsItsOwnNoticeAndPutsTheUsualOneBack) {
  // A known text is set first, because the automatic save replaces FileMsg while it runs.
  FileMsg = "Writing the file. Please wait ";
  b_DoBackups = true;
  ASSERT_TRUE(SavedAt(9, "a"));
  EXPECT_EQ(FileMsg, "Writing the file. Please wait ");
  EXPECT_TRUE(b_DoBackups) << "the backup switch is put back";
}
