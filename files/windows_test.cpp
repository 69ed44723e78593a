/*
 * Drives the whole editor with typed keys and checks its windows through the global state, the
 * text lines, the files on disk and the rows on the screen. A fixture gives a test its own
 * directory; the test writes files there, starts the editor on them or on none, and sends keys.
 * Where a prompt has to stay open for a look, the keys are queued and the editor runs only until
 * it waits. The current window's name, changed flag and page stand in one set of globals and the
 * other window's in a second set, and switching exchanges them. Screen rows and columns count from
 * 1.
 */
#include "files/windows.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "commandloop/spine.h"
#include "commandloop/testkit/harness.h"
#include "files/files.h"
#include "screen/menustate.h"
#include "screen/screen.h"
#include "screen/testkit/screenshot.h"
#include "settings/settings.h"
#include "textstore/textstore.h"

namespace {
using Lines = std::vector<std::string>;

// A string shorter than the prefix gives false, since compare clips the range to what is there.
bool StartsWith(const std::string& s, const std::string& prefix) {
  return s.compare(0, prefix.size(), prefix) == 0;
}

std::string Repeat(const std::string& s, int n) {
  std::string r;
  for (int i = 0; i < n; ++i) r += s;
  return r;
}

// The ruler row as a new window draws it: L in column 1, R in column 75, and a tab mark at columns
// 9, 17 and so on to 73, where c % 8 is 1. Past the R there are no marks, so 77 and 79 are as
// plain as 80.
std::string Ruler() {
  std::string r = "L";
  for (int c = 2; c <= 80; ++c) r += c == 75 ? "R" : (c < 75 && c % 8 == 1) ? "┬" : "─";
  return r;
}

// The text must lie within one row; a message broken over two rows is not found.
bool ScreenShows(const std::string& text) {
  for (int r = 1; r <= 25; ++r)
    if (VideoRowBytes(r).find(text) != std::string::npos) return true;
  return false;
}

// The windows form a ring through Fwdlink, and a lone window links to itself. The test therefore
// comes after the step, so that one window counts as 1; a ring that did not lead back to Window1
// would never end the loop.
int WindowCount() {
  int n = 0;
  Pwindesc w = Window1;
  do {
    ++n;
    w = w->Fwdlink;
  } while (w != Window1);
  return n;
}

// Holds the temporary directory and the helpers for files in it. Starting the editor is left to
// the test, because the arguments, the terminal height and the memory differ.
class Windows : public ::testing::Test {
 protected:
  std::string dir;

  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/tamwinXXXXXX";
    dir = mkdtemp(tmpl);
  }
  // Removes the files the editor saved as well as those the test wrote.
  void TearDown() override { std::system(("rm -rf " + dir).c_str()); }

  std::string Path(const std::string& name) { return dir + "/" + name; }
  // Binary mode keeps the line ends as the test spells them. The stream is a temporary that closes
  // at the end of its statement, so the contents are on disk before the path is handed to the
  // editor.
  std::string Write(const std::string& name, const std::string& contents) {
    std::ofstream(Path(name), std::ios::binary) << contents;
    return Path(name);
  }
  // A file that cannot be opened reads as an empty string, the same as an empty file.
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Starts on a file named on the command line.
  void StartOn(const std::string& path, int rows = 25) {
    EditorStart start;
    start.args = {path};
    start.termRows = rows;
    StartEditor(start);
  }
  // ^O O, answering the prompt with name (Esc for none).
  void OpenSecond(const std::string& answer) { Type("{^O}o" + answer); }
};

TEST_F(Windows, CommandLineFileIsOpenedUnderItsOwnName) {
  std::string path = Write("Mixed.Case.txt", "first line\r\nsecond\r\n");
  StartOn(path);
  EXPECT_EQ(WorkFilename, path) << "the case of the name is kept";
  EXPECT_EQ(TextLines(), (Lines{"first line", "second"}));
  EXPECT_FALSE(EditChangeFlag);
  EXPECT_FALSE(NoWorkfile);
  EXPECT_TRUE(FileExist);
  EXPECT_TRUE(StartsWith(VideoLine(1), "File: " + path));
  // The two blanks after the words would not be there if the carriage return had stayed in the
  // line.
  EXPECT_TRUE(StartsWith(VideoLine(3), "first line  "));
}

TEST_F(Windows, NoFileNamedAsksWithTheOpenFilePrompt) {
  EditorStart start;
  // With no keys to read, the start stops at the first prompt, which is then still on the screen
  // to be compared.
  start.startKeys = "";
  ASSERT_TRUE(StartEditorUntilWait(start));
  EXPECT_TRUE(RowsMatch(VideoText(21, 24, 1, 79),
                        {"┌" + Repeat("─", 77) + "┐",
                         "│ Open File:" + std::string(66, ' ') + "│",
                         "│ Enter file name, <ENTER>, or <ESC>" + std::string(42, ' ') + "│",
                         "└" + Repeat("─", 77) + "┘"}));

  std::string path = Write("chosen.txt", "hello\n");
  start.startKeys = path + "{Enter}";
  StartEditor(start);
  EXPECT_EQ(WorkFilename, path);
  EXPECT_EQ(TextLines(), Lines{"hello"});
}

TEST_F(Windows, NewFileIsCreatedOnlyWhenTheUserSaysSo) {
  struct Case {
    std::string name;
    const char* answer;
    bool named;
  } cases[] = {
      {"new.txt", "y", true},
      {"new.txt", "N", false},
      {"missing/dir/new.txt", "Y", true},  // path not found asks too
  };
  // Each case starts the editor twice: once to see the question, and once more from the beginning
  // with the answer in the keys.
  for (const Case& c : cases) {
    EditorStart start;
    start.startKeys = Path(c.name) + "{Enter}";
    ASSERT_TRUE(StartEditorUntilWait(start));
    EXPECT_TRUE(ScreenShows("File is new. Create the file? (Y/N):")) << c.name;

    start.startKeys = Path(c.name) + "{Enter}x" + c.answer;  // other keys are ignored
    StartEditor(start);
    // A refused name is dropped altogether; the window is then as unnamed as if no name had been
    // given.
    EXPECT_EQ(WorkFilename, c.named ? Path(c.name) : "") << c.answer;
    EXPECT_EQ(NoWorkfile, !c.named) << c.answer;
    EXPECT_FALSE(FileExist) << "a new file gets no backup";
    EXPECT_FALSE(EditChangeFlag);
    EXPECT_EQ(TextLines(), Lines{""});
    EXPECT_FALSE(DosFileExists(Path(c.name))) << "nothing is written before a save";
  }
}

TEST_F(Windows, WildcardNameOpensTheDirectoryListOnThatMask) {
  Write("one.txt", "first\r\n");
  Write("two.txt", "second\r\n");
  // By name this falls between the two .txt files, so in a sorted list that ignored the mask the
  // Down below would land on it instead of on two.txt.
  Write("other.c", "int x;\r\n");
  EditorStart start;
  start.startKeys = Path("*.txt") + "{Enter}";
  ASSERT_TRUE(StartEditorUntilWait(start));
  // The mask is offered for confirmation first, which is why the key strings below have a second
  // Enter before the list.
  EXPECT_TRUE(ScreenShows("Directory mask:   " + Path("*.txt")));
  // Esc in the list leaves the window empty: the mask is no file name.
  start.startKeys = Path("*.txt") + "{Enter}{Enter}{Esc}";
  StartEditor(start);
  EXPECT_EQ(DirMask, Path("*.txt"));
  EXPECT_EQ(WorkFilename, "");
  EXPECT_TRUE(NoWorkfile);
  // Down and Enter open the second name.
  start.startKeys = Path("*.txt") + "{Enter}{Enter}{Down}{Enter}";
  StartEditor(start);
  EXPECT_EQ(WorkFilename, Path("two.txt"));
  EXPECT_EQ(TextLines(), Lines{"second"});
}

TEST_F(Windows, APartlyReadFileIsNotSavedOverTheWholeOne) {
  std::string line(70, 'x');
  std::string big;
  // 20000 lines of 71 bytes make 1,420,000 bytes, well over the 524,288 that the start below
  // allows.
  for (int i = 0; i < 20000; ++i) big += line + "\n";
  std::string path = Write("big.txt", big);
  EditorStart start;
  start.args = {path};
  start.memory = 512 << 10;
  start.startKeys = "";
  ASSERT_TRUE(StartEditorUntilWait(start));
  EXPECT_TRUE(ScreenShows("File too big! Partial file read - Press ESC"));
  start.startKeys = "{Pause}{Esc}";
  StartEditor(start);
  EXPECT_GT(TextLines().size(), 1u) << "the lines read stay";
  EXPECT_LT(TextLines().size(), 20000u);
  // The name is dropped together with the rest of the file: with it, a plain save would replace
  // 20000 lines by the part that was read.
  EXPECT_EQ(WorkFilename, "");
  EXPECT_TRUE(NoWorkfile);
  MemSetLimit(size_t(64) << 20);  // room for the save's prompt
  Keys("{F2}");
  ASSERT_TRUE(RunUntilWait());
  EXPECT_TRUE(ScreenShows("Filename:")) << "a save asks for a name";
  EXPECT_EQ(Read(path), big);
}

TEST_F(Windows, ADirectoryIsRefusedAndTheWindowStaysUnnamed) {
  EditorStart start;
  start.args = {dir};
  ASSERT_TRUE(StartEditorUntilWait(start));
  EXPECT_TRUE(ScreenShows("File access denied - Press ESC"));
  start.startKeys = "{Pause}{Esc}";
  StartEditor(start);
  // The same refusal as in the message, left behind as an error code.
  EXPECT_EQ(iocode, 5);
  EXPECT_EQ(WorkFilename, "");
  EXPECT_TRUE(NoWorkfile);
  EXPECT_EQ(TextLines(), Lines{""});
}

TEST_F(Windows, SecondWindowTakesTheBottomElevenRows) {
  StartOn(Write("a.txt", ""));
  Lines text;
  for (int i = 1; i <= 20; ++i) text.push_back("line " + std::to_string(i));
  SetText(text);
  // The cursor on line 15 (row 17), below the first window's coming bottom.
  Curwin->Curline = Curwin->Topline;
  for (int i = 1; i < 15; ++i) Curwin->Curline = Curwin->Curline->Fwdlink;
  Curwin->Lineno = 15;
  // Kept to show that the split leaves the first window's record in place as the head of the ring.
  Pwindesc first = Curwin;
  OpenSecond("{Esc}");

  ASSERT_TRUE(SecondWindow);
  EXPECT_EQ(WindowCount(), 2);
  EXPECT_EQ(CurrWindow, 2);
  EXPECT_EQ(Window1, first);
  EXPECT_EQ(first->Firstlineno, 2);
  EXPECT_EQ(first->Lastlineno, 14);
  EXPECT_EQ(first->Lineno, 12) << "the cursor moved up with the window's new bottom";
  // Txt counts from 1: the l is at 1, the blank at 5, and the digits of 12 at 6 and 7.
  EXPECT_EQ(first->Curline->Txt[7], '2') << "on line 12";
  EXPECT_EQ(Curwin, first->Fwdlink);
  EXPECT_EQ(Curwin->Firstlineno, 15);
  EXPECT_EQ(Curwin->Lastlineno, 25);
  EXPECT_EQ(Curwin->Insertflag, Insert) << "the new window has the default modes";
  EXPECT_EQ(Curwin->Lmargin, Lmargindef);
  EXPECT_EQ(Curwin->Rmargin, Rmargindef);
  // The name of the window that was left moves here, and the current name is empty until a file is
  // opened.
  EXPECT_EQ(OldFileName, Path("a.txt"));
  EXPECT_EQ(WorkFilename, "");

  // The seams of the split: the first window's last row with the lower arrow of its scroll bar,
  // the new ruler, and the new window's first text row with the upper arrow.
  EXPECT_TRUE(RowsMatch(VideoText(14, 16, 1, 80),
                        {"line 12" + std::string(72, ' ') + "↓", Ruler(),
                         std::string(79, ' ') + "↑"}));
  EXPECT_EQ(VideoLine(1).substr(0, 12), "File: <None>");
  EXPECT_EQ(TestConsole().cursorRow, 16);
}

TEST_F(Windows, ANewSecondWindowCountsItsEmptyTextWhileItAsksForAFile) {
  // The first window's cursor on page 2, line 2.
  StartOn(Write("a.txt", "one\n\f\ntwo\nthree\n"));
  Type("{Down}{Down}{Down}");
  // The counters take the last 22 columns, 59 to 80; substr counts from 0.
  ASSERT_EQ(VideoLine(1).substr(58), "Pg   2 Ln    2 Col   1");
  Keys("{^O}o");
  ASSERT_TRUE(RunUntilWait());
  EXPECT_TRUE(ScreenShows("Open File:"));
  // The prompt is still open, so no file has been read yet that could have reset the counters.
  EXPECT_EQ(VideoLine(1).substr(58), "Pg   1 Ln    1 Col   1");
}

TEST_F(Windows, TwoNamesOnTheCommandLineOpenOneInEachWindow) {
  std::string a = Write("a.txt", "alpha\n"), b = Write("b.txt", "beta\n");
  EditorStart start;
  start.args = {a, b};
  StartEditor(start);
  ASSERT_TRUE(SecondWindow);
  EXPECT_EQ(Curwin, Window1) << "the first file's window is current";
  EXPECT_EQ(CurrWindow, 1);
  EXPECT_EQ(WorkFilename, a);
  EXPECT_EQ(OldFileName, b);
  EXPECT_EQ(TextLines(), Lines{"alpha"});
  EXPECT_EQ(Window1->Lastlineno, 14) << "the second window as ^O O makes it";
  EXPECT_TRUE(StartsWith(VideoLine(1), "File: " + a + " "));
  EXPECT_TRUE(StartsWith(VideoLine(3), "alpha "));
  EXPECT_EQ(VideoLine(15), Ruler());
  EXPECT_TRUE(StartsWith(VideoLine(16), "beta "));
  EXPECT_EQ(TestConsole().cursorRow, 3);
  // Leaves the first window for the second, to look at its text and name through the same globals.
  Type("{Alt-W}");
  EXPECT_EQ(TextLines(), Lines{"beta"});
  EXPECT_EQ(WorkFilename, b);
  EXPECT_FALSE(EditChangeFlag);
  Type("X{F2}");
  EXPECT_TRUE(StartsWith(Read(b), "Xbeta")) << "saved under its own name";

  // A second name that does not exist yet asks, as a first one does.
  start.args = {a, Path("new.txt")};
  // Both names come from the arguments, so the editor stops at the question about the second one
  // without any key.
  start.startKeys = "";
  ASSERT_TRUE(StartEditorUntilWait(start));
  EXPECT_TRUE(ScreenShows("File is new. Create the file? (Y/N):"));
  start.startKeys = "y";
  StartEditor(start);
  EXPECT_TRUE(SecondWindow);
  EXPECT_EQ(OldFileName, Path("new.txt"));
}

TEST_F(Windows, SecondWindowHeightFollowsTheScreenMode) {
  struct Case {
    int rows, windowLines;
  } cases[] = {{25, 10}, {43, 17}, {50, 20}};
  for (const Case& c : cases) {
    StartOn(Write("a.txt", ""), c.rows);
    // The 43/50-line switch is the video commands' job: stand in for it.
    VideoModeRows = Physcrrows = c.rows;
    // The window was laid out before the height was changed, so its bottom has to be moved to the
    // new last row too; the second window is measured from there.
    Curwin->Lastlineno = c.rows;
    OpenSecond("{Esc}");
    EXPECT_EQ(Windowlines, c.windowLines) << c.rows;
    // The ruler takes one row more than the text lines: in 43 rows, 17 lines of text fill 27 to 43
    // and the ruler is on 43 - 17 = 26.
    EXPECT_EQ(Curwin->Firstlineno, c.rows - c.windowLines) << c.rows;
    EXPECT_EQ(Curwin->Lastlineno, c.rows) << c.rows;
  }
}

TEST_F(Windows, ThirdWindowAndTooSmallWindowAreRefused) {
  StartOn(Write("a.txt", ""));
  OpenSecond("{Esc}");
  Keys("{^O}o");
  ASSERT_TRUE(RunUntilWait());
  EXPECT_TRUE(StartsWith(VideoLine(1), "Maximum of two windows allowed - Press ESC "));
  Type("{Esc}");
  // The refusal must come before a third record is linked into the ring.
  EXPECT_EQ(WindowCount(), 2);

  StartOn(Write("a.txt", ""));
  // With 10 text lines the new ruler would fall on row 12 - 10 = 2, where the first window has its
  // own.
  Curwin->Lastlineno = 12;  // leaves the first window no text row
  Keys("{^O}o");
  ASSERT_TRUE(RunUntilWait());
  EXPECT_TRUE(StartsWith(VideoLine(1), "Window size too small - Press ESC "));
  Type("{Esc}");
  EXPECT_FALSE(SecondWindow);
  EXPECT_EQ(WindowCount(), 1);
}

TEST_F(Windows, SwitchingSwapsNamePageAndChangedFlag) {
  std::string a = Write("a.txt", "alpha\n"), b = Write("b.txt", "one\n\f\ntwo\n");
  StartOn(a);
  Type("X");  // window 1 changed
  OpenSecond(b + "{Enter}");
  // Puts the cursor on "two", behind the form feed, without any keys; the run below then brings
  // the page number and the top row up to date.
  Curwin->Curline = Curwin->Topline->Fwdlink->Fwdlink;
  Curwin->Lineno = 3;
  RunEditor();
  ASSERT_EQ(WorkFilename, b);
  EXPECT_FALSE(EditChangeFlag);
  // The other window's side of the pairs: SaveChangeFlag goes with EditChangeFlag, savepagenum
  // with pagenumber and OldFileName with WorkFilename.
  EXPECT_TRUE(SaveChangeFlag);
  EXPECT_EQ(pagenumber, 2);
  EXPECT_TRUE(StartsWith(VideoLine(1), "File: " + b + " "));

  Type("{Alt-W}");
  EXPECT_EQ(CurrWindow, 1);
  EXPECT_EQ(Curwin, Window1);
  EXPECT_EQ(WorkFilename, a);
  EXPECT_EQ(OldFileName, b);
  EXPECT_TRUE(EditChangeFlag);
  EXPECT_FALSE(SaveChangeFlag);
  EXPECT_EQ(pagenumber, 1);
  EXPECT_EQ(savepagenum, 2);
  EXPECT_EQ(TextLines(), Lines{"Xalpha"});
  EXPECT_TRUE(StartsWith(VideoLine(1), "File: " + a + " "));
  // Column 2, because the X typed before the second window was opened moved the cursor.
  EXPECT_EQ(VideoLine(1).substr(58), "Pg   1 Ln    1 Col   2");
  EXPECT_EQ(TestConsole().cursorRow, 3);

  // The other way to switch. It goes back to window 2, where the cursor was left on the first line
  // of page 2.
  Type("{^O}h");
  EXPECT_EQ(CurrWindow, 2);
  EXPECT_EQ(WorkFilename, b);
  EXPECT_FALSE(EditChangeFlag);
  EXPECT_EQ(VideoLine(1).substr(58), "Pg   2 Ln    1 Col   1");
}

TEST_F(Windows, EachWindowKeepsWhetherItsFileIsNamedAndExisted) {
  // A new file on top, an existing one below: a save in either window must see its own file.
  EditorStart start;
  start.args = {Path("new.txt")};
  start.startKeys = "y";
  StartEditor(start);
  // A file the user agreed to create counts as not existing until it is saved; the next window
  // must not change that for this one.
  ASSERT_FALSE(FileExist);
  OpenSecond(Write("old.txt", "kept\n") + "{Enter}");
  EXPECT_TRUE(FileExist);
  Type("{Alt-W}");
  EXPECT_FALSE(FileExist) << "new.txt did not exist";
  EXPECT_FALSE(NoWorkfile);
  Type("{Alt-W}");
  EXPECT_TRUE(FileExist) << "old.txt did";

  // An unnamed window on top: switching back to the named one must not leave it unnamed.
  StartEditor();
  OpenSecond(Path("old.txt") + "{Enter}");
  Type("{Alt-W}");
  EXPECT_EQ(WorkFilename, "");
  Type("{Alt-W}");
  EXPECT_EQ(WorkFilename, Path("old.txt"));
  EXPECT_FALSE(NoWorkfile);
  // Closes the named window while it is current, so NoWorkfile has to be taken from the unnamed
  // one that remains.
  Type("{^O}y");
  EXPECT_TRUE(NoWorkfile) << "the window left has no name";
}

TEST_F(Windows, SwitchingTakesTheNewWindowsModesAsDefaults) {
  StartOn(Write("a.txt", ""));
  OpenSecond("{Esc}");
  Type("{Ins}");  // the bottom window types over
  // Ins changes the current window's mode and the default together; switching must then load the
  // default from the window entered.
  EXPECT_FALSE(Insertdef);
  Type("{Alt-W}");
  EXPECT_TRUE(Insertdef) << "the top window still inserts";
  EXPECT_EQ(TestConsole().cursorShape, 0x0007) << "insert shape";
  Type("{Alt-W}");
  EXPECT_FALSE(Insertdef);
  EXPECT_EQ(TestConsole().cursorShape, 0x0607) << "typeover shape";
}

TEST_F(Windows, JumpingToAMarkerInTheOtherWindowSwitchesToIt) {
  std::string a = Write("a.txt", "one\ntwo\nthree\n");
  StartOn(a);
  Type("{Down}{Down}{^K}3");
  OpenSecond(Write("b.txt", "bravo\n") + "{Enter}");
  Type("{^Q}3");
  EXPECT_EQ(CurrWindow, 1);
  EXPECT_EQ(Curwin, Window1);
  EXPECT_EQ(WorkFilename, a);
  EXPECT_EQ(Curwin->Curline, Marker[3]);
  // The marked line becomes the top line, although all three lines would fit in the window.
  EXPECT_EQ(Curwin->Topline, Marker[3]);
}

TEST_F(Windows, SwitchingWithOneWindowOpensTheSecond) {
  StartOn(Write("a.txt", ""));
  // The Esc answers the file prompt, which comes up here just as it does after ^O O.
  Type("{Alt-W}{Esc}");
  EXPECT_TRUE(SecondWindow);
  EXPECT_EQ(CurrWindow, 2);
}

TEST_F(Windows, ClosingAChangedWindowAsksAndKeepsBothOnNo) {
  std::string a = Write("a.txt", "alpha\n"), b = Write("b.txt", "bravo\n");
  StartOn(a);
  OpenSecond(b + "{Enter}");
  Type("Z");
  Keys("{^O}y");
  ASSERT_TRUE(RunUntilWait());
  EXPECT_TRUE(ScreenShows("Abandon changes (Y/N)? "));

  // The run above still stands at its question, so the refusal is tried from a fresh start.
  StartOn(a);
  OpenSecond(b + "{Enter}");
  Type("Z{^O}y{Pause}n");
  EXPECT_TRUE(SecondWindow);
  EXPECT_EQ(WindowCount(), 2);
  EXPECT_EQ(TextLines(), Lines{"Zbravo"});
  EXPECT_TRUE(EditChangeFlag);
  EXPECT_EQ(Curwin->Filename, b);
  Type("{Alt-W}");
  EXPECT_EQ(TextLines(), Lines{"alpha"});
}

TEST_F(Windows, ClosingTheBottomWindowGivesTheTopOneTheScreen) {
  std::string a = Write("a.txt", "alpha\n"), b = Write("b.txt", "bravo\n");
  StartOn(a);
  // Changes the top text as well, so that closing the bottom window can be seen to bring back a
  // set flag and not merely clear its own.
  Type("X");
  OpenSecond(b + "{Enter}");
  Type("Z{^O}y{Pause}y");
  EXPECT_FALSE(SecondWindow);
  EXPECT_EQ(WindowCount(), 1);
  EXPECT_EQ(CurrWindow, 1);
  EXPECT_EQ(Curwin, Window1);
  EXPECT_EQ(Curwin->Firstlineno, 2);
  EXPECT_EQ(Curwin->Lastlineno, 25);
  EXPECT_EQ(WorkFilename, a);
  EXPECT_EQ(OldFileName, "");
  EXPECT_TRUE(EditChangeFlag) << "the top window's own flag";
  EXPECT_EQ(TextLines(), Lines{"Xalpha"});
  // Code 0x19 is the down arrow, which stood on row 14 while there were two windows.
  EXPECT_EQ(VideoCell(25, 80).Ch, 0x19) << "the scroll bar runs to the bottom again";
  // Row 16 was the closed window's first text row; now only the track of the longer scroll bar is
  // left there.
  EXPECT_EQ(VideoLine(16), std::string(79, ' ') + "▒") << "the closed window's rows are blank";
  EXPECT_EQ(Read(b), "bravo\n") << "the file is left alone";
}

TEST_F(Windows, ClosingTheTopWindowMovesTheBottomOneUp) {
  std::string a = Write("a.txt", "alpha\n"), b = Write("b.txt", "bravo\n");
  StartOn(a);
  OpenSecond(b + "{Enter}");
  // Opening b left window 2 current, so the switch goes up to the top one first. Its text is
  // unchanged and closes without a question.
  Type("{Alt-W}{^O}y");
  EXPECT_EQ(WindowCount(), 1);
  // The head of the ring was closed, so Window1 has to move on to the record that remains.
  EXPECT_EQ(Curwin, Window1);
  EXPECT_EQ(Curwin->Filename, b);
  EXPECT_EQ(Curwin->Firstlineno, 2);
  EXPECT_EQ(Curwin->Lastlineno, 25);
  EXPECT_EQ(WorkFilename, b);
  EXPECT_EQ(TextLines(), Lines{"bravo"});
  EXPECT_EQ(VideoLine(3).substr(0, 5), "bravo");
  EXPECT_EQ(VideoLine(2)[0], 'L') << "its ruler is on the top row";
}

TEST_F(Windows, ExitWithTwoWindowsClosesTheCurrentOne) {
  std::string a = Write("a.txt", "alpha\n"), b = Write("b.txt", "bravo\n");
  StartOn(a);
  OpenSecond(b + "{Enter}");
  Type("{^K}x");
  // While there are two windows, ^K X closes one and the editor goes on; only on the last window
  // does it set Rundown.
  EXPECT_FALSE(Rundown);
  EXPECT_FALSE(SecondWindow);
  EXPECT_EQ(WorkFilename, a);
  Type("{^K}x");
  EXPECT_TRUE(Rundown);
}

TEST_F(Windows, ExitWithTwoWindowsAndNoSaveAsksBeforeAbandoning) {
  std::string a = Write("a.txt", "alpha\n"), b = Write("b.txt", "bravo\n");
  StartOn(a);
  OpenSecond(b + "{Enter}");
  // The first n declines to save and the second declines to abandon the changes, so nothing is
  // closed.
  Type("Z{^K}x{Pause}n{Pause}n");
  EXPECT_FALSE(Rundown);
  EXPECT_TRUE(SecondWindow) << "no to abandoning keeps the window";
  EXPECT_EQ(TextLines(), Lines{"Zbravo"});
  // Esc at the first question calls the whole exit off, without a second question.
  Type("{^K}x{Pause}{Esc}");
  EXPECT_TRUE(SecondWindow);
  EXPECT_EQ(Read(b), "bravo\n");
}

TEST_F(Windows, AbandonThenOpenAnotherFile) {
  std::string a = Write("a.txt", "alpha\n"), b = Write("b.txt", "bravo\n");
  StartOn(a);
  Type("X{F3}{Pause}n");
  EXPECT_EQ(TextLines(), Lines{"Xalpha"}) << "no keeps the changes";
  EXPECT_TRUE(EditChangeFlag);

  Keys("{F3}{Pause}y");
  ASSERT_TRUE(RunUntilWait());
  EXPECT_TRUE(ScreenShows("Open File:"));
  EXPECT_TRUE(ScreenShows(a.substr(0, 30))) << "the old name is offered";

  StartOn(a);
  // ^K Q takes the same way as F3: once the changes are given up, the name typed next is opened in
  // the same window.
  Type("X{^K}q{Pause}y" + b + "{Enter}");
  EXPECT_EQ(TextLines(), Lines{"bravo"});
  EXPECT_EQ(WorkFilename, b);
  EXPECT_EQ(Curwin->Filename, b);
  EXPECT_FALSE(EditChangeFlag);
  EXPECT_EQ(Read(a), "alpha\n");

  Type("{F3}{Esc}");  // unchanged text goes without a question
  EXPECT_EQ(TextLines(), Lines{""});
  EXPECT_EQ(WorkFilename, "");
  // An unnamed window keeps this word in its record, while WorkFilename is empty and the top row
  // shows <None>.
  EXPECT_EQ(Curwin->Filename, "NONAME");
  EXPECT_TRUE(NoWorkfile);
  EXPECT_EQ(VideoLine(1).substr(0, 12), "File: <None>");
}

TEST_F(Windows, ClearingATextDropsItsBlockAndMarkersButNotTheOtherWindows) {
  StartOn(Write("a.txt", "one\ntwo\nthree\n"));
  Plinedesc second = Curwin->Topline->Fwdlink;
  Marker[3] = second;
  // A block that begins and ends on one line, columns 1 to 3, and a marker on that same line.
  beginlineno = second;
  endlineno = second;
  second->begincol = 1;
  second->endcol = 3;
  Blockhide = false;
  EditWindowDeleteText();
  // These pointed to a line that is now freed; left alone, they would lead the next block or
  // marker command into released memory.
  EXPECT_EQ(beginlineno, nullptr);
  EXPECT_EQ(endlineno, nullptr);
  EXPECT_EQ(Marker[3], nullptr);
  EXPECT_EQ(TextLines(), Lines{""});
  EXPECT_EQ(Curwin->Filename, "NONAME");
  // Clearing counts as a change in itself; it is for the caller to reset the flag where the text
  // was given up on purpose.
  EXPECT_TRUE(EditChangeFlag);
  EXPECT_EQ(Curwin->Lineno, 1);
  EXPECT_FALSE(ScreenShows("Clearing text buffer...")) << "the notice is gone again";

  StartOn(Write("a.txt", "one\ntwo\n"));
  OpenSecond(Write("b.txt", "bravo\n") + "{Enter}");
  Plinedesc top = Window1->Topline;
  beginlineno = endlineno = top;
  top->begincol = 1;
  top->endcol = 2;
  Marker[1] = top;
  // Set by hand to clear the text as closing does, and reset right after, because it is global and
  // would reach into whatever runs next.
  Closing = true;
  EditWindowDeleteText();
  Closing = false;
  EXPECT_EQ(beginlineno, top) << "a block in the other text survives";
  EXPECT_EQ(Marker[1], top);
  EXPECT_EQ(Curwin->Filename, Path("b.txt")) << "a closing window keeps its name";
}

TEST_F(Windows, ClosingAWindowFreesItsText) {
  StartOn(Write("a.txt", "alpha\n"));
  // Taken with the first text already loaded, so the figure covers everything that should remain
  // after the close.
  size_t before = MemAllocated();
  OpenSecond(Write("b.txt", std::string(100, 'b') + "\n" + std::string(100, 'c') + "\n") +
             "{Enter}");
  Plinedesc line = Curwin->Topline;
  Marker[2] = line;
  Type("{^O}y");
  EXPECT_EQ(Marker[2], nullptr);
  EXPECT_EQ(MemAllocated(), before) << "lines and the window record are all given back";
}

TEST_F(Windows, FindWindowLooksInEveryText) {
  StartOn(Write("a.txt", "one\ntwo\nthree\n"));
  OpenSecond(Write("b.txt", "x\ny\n") + "{Enter}");
  Plinedesc inTop = Window1->Topline->Fwdlink->Fwdlink;
  Plinedesc inBottom = Curwin->Topline->Fwdlink;
  EXPECT_EQ(FindWindow(inTop), Window1);
  EXPECT_EQ(FindWindow(inBottom), Curwin);
  // A line above the top line of the window is found too.
  Window1->Topline = inTop;
  EXPECT_EQ(FindWindow(inTop->Backlink->Backlink), Window1);
  // A line linked into no text. The test made it, so the test also has to free it.
  Plinedesc stray = EditMaktxtdes(16);
  EXPECT_EQ(FindWindow(stray), nullptr);
  EditDestxtdes(stray);
}

TEST_F(Windows, PopUpCornerKeepsAwayFromTheCursor) {
  StartOn(Write("a.txt", ""));
  struct Case {
    int colno, lineno, word, x, y;
  } cases[] = {
      {10, 1, 0, 51, 17},   // top left: bottom right corner
      {60, 1, 0, 1, 17},    // right half: left edge
      {44, 1, 10, 51, 17},  // the word's middle is in the left half
      {10, 20, 0, 51, 2},   // lower half: the window's top
  };
  for (const Case& c : cases) {
    Curwin->Colno = c.colno;
    Curwin->Lineno = c.lineno;
    // Neither value is an expected answer, so both have to be set by the call.
    int x = 0, y = 0;
    // For a box 30 wide and 9 high the far corner is column 80 - 30 + 1 = 51 and row 25 - 9 + 1 =
    // 17. A word ending at column 44 with length 10 has its middle near 44 - 5 = 39, so the box
    // still goes to the right, although column 44 by itself is in the right half.
    SetWindowPos(x, y, 30, 9, c.word);
    EXPECT_EQ(x, c.x) << c.colno << "," << c.lineno;
    EXPECT_EQ(y, c.y) << c.colno << "," << c.lineno;
  }
}

}  // namespace
