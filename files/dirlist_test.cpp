// The directory list through its keys: what a mask lists, the columns and pages, the selection
// keys, opening the file chosen.
#include "files/dirlist.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "commandloop/testkit/harness.h"
#include "files/files.h"
#include "files/testkit/filefixture.h"
#include "platform/platform.h"
#include "screen/popup.h"
#include "screen/screen.h"
#include "screen/testkit/screenshot.h"
#include "textstore/textstore.h"

namespace {
using Names = std::vector<std::string>;

// A directory as a user has one: plain names, a long one, one without an extension, a UTF-8
// one, a dot file, a subdirectory with a file of its own.
struct SmallDir {
  // Members are built before the constructor's body runs, so the directory is there when the files
  // are written into it.
  ScratchDir dir;
  // Each file holds "text of " and its own name, so a test can tell from the text alone which file
  // was opened.
  SmallDir() {
    for (const char* name : {"notes.txt", "b.c", "README", "a-very-long-file-name.txt",
                             "\xc3\xa9t\xc3\xa9.txt", ".profile"})
      WriteBytes(dir / name, std::string("text of ") + name + "\r\n");
    // The subdirectory must be made before the file that goes into it.
    mkdir((dir / "sub").c_str(), 0755);
    WriteBytes(dir / "sub/inner.c", "int x;\r\n");
  }
};

// n files f000, f001, ... (no extension), each holding its own name.
void Numbered(const ScratchDir& dir, int n) {
  for (int i = 0; i < n; ++i) {
    char name[8];
    // Zero padding makes byte order the same as number order up to f999: f010 sorts after f009,
    // and a place in the list is the number in the name.
    std::snprintf(name, sizeof name, "f%03d", i);
    WriteBytes(dir / name, std::string(name) + "\r\n");
  }
}

// The name cell at list row r (0-based), column c of a 25-row screen.
std::string Cell(int r, int c, int top = 13) {
  // A column takes 14 screen columns, of which the name has 12: column 1 runs from 19 to 30, and
  // 31 and 32 are the gap.
  return VideoText(top + r, top + r, 5 + 14 * c, 16 + 14 * c)[0];
}

// Only the cell's first character is looked at: 'r' is the highlighted name, 'F' a plain one.
char CellAttr(int r, int c, int top = 13) {
  return VideoAttrs(top + r, top + r, 5 + 14 * c, 5 + 14 * c)[0][0];
}

// Changes the working directory of the whole process for one scope. Declared after the directory
// it enters, it is destroyed first, so the process has left before that directory's object goes.
class CurrentDirectory {
 public:
  explicit CurrentDirectory(const std::string& dir) : old_(DosGetCwd()) {
    // A fatal ASSERT cannot be used in a constructor or destructor, since it returns a value-less
    // result from the function; EXPECT records the failure and goes on.
    EXPECT_EQ(chdir(dir.c_str()), 0);
  }
  ~CurrentDirectory() { EXPECT_EQ(chdir(old_.c_str()), 0); }

 private:
  std::string old_;
};

TEST(DirectoryArray, MasksNameWhatIsListed) {
  SmallDir d;
  CurrentDirectory here(d.dir.path);
  const char* home = std::getenv("HOME");
  // Copied at once, because the setenv below may invalidate the pointer that getenv gave; the test
  // for null is needed as a string cannot be built from one.
  std::string oldHome = home ? home : "";
  setenv("HOME", d.dir.path.c_str(), 1);
  // Byte order with bytes taken as unsigned: 'R' (0x52) comes before 'a' (0x61), and 0xC3 comes
  // last. The dot file and the subdirectory are not listed.
  Names all = {"README", "a-very-long-file-name.txt", "b.c", "notes.txt", "\xc3\xa9t\xc3\xa9.txt"};
  struct Case {
    // Masks are relative to the working directory unless they say otherwise. "*." matches names
    // without an extension, and a mask in a directory that does not exist still reports that
    // directory's full path, with no names.
    std::string mask;
    Names names;
    std::string directory;
  } cases[] = {
      {"", all, d.dir.path},
      {"*.*", all, d.dir.path},
      {d.dir.path, all, d.dir.path},  // a directory lists its "*.*"
      {d.dir.path + "/", all, d.dir.path},
      {"~/", all, d.dir.path},
      {"*.txt", {"a-very-long-file-name.txt", "notes.txt", "\xc3\xa9t\xc3\xa9.txt"}, d.dir.path},
      {"*.", {"README"}, d.dir.path},
      {"sub", {"inner.c"}, d.dir / "sub"},
      {"sub/../sub/*.c", {"inner.c"}, d.dir / "sub"},
      {"nothing*", {}, d.dir.path},
      {"missing/*.*", {}, d.dir / "missing"},
  };
  for (const Case& c : cases) {
    Names names;
    std::string directory;
    GetDirectoryArray(c.mask, names, directory);
    EXPECT_EQ(names, c.names) << "mask " << c.mask;
    EXPECT_EQ(directory, c.directory) << "mask " << c.mask;
  }
  setenv("HOME", oldHome.c_str(), 1);
}

// The limit must apply after sorting and filtering. ".hidden" and "a-directory" both sort before
// "f000", so either would show up at the front if it were counted; f300 is the one name dropped.
TEST(DirectoryArray, ThreeHundredAndOneFilesListTheFirstThreeHundred) {
  ScratchDir dir;
  Numbered(dir, 301);
  WriteBytes(dir / ".hidden", "x");
  mkdir((dir / "a-directory").c_str(), 0755);
  Names names;
  std::string directory;
  GetDirectoryArray(dir.path, names, directory);
  ASSERT_EQ(names.size(), size_t(MaxFiles));
  EXPECT_EQ(names.front(), "f000");
  EXPECT_EQ(names.back(), "f299");
}

TEST(DirectoryList, ColumnsHighlightAndTheLineOfFreeSpace) {
  SmallDir d;
  StartEditor();
  std::vector<std::string> list, status, help;
  char lit = 0, plain = 0;
  // The step looks at the screen while the list is still open; only then is Esc sent to close it.
  RunWithSteps("{F4}" + d.dir.path + "{Enter}", {{[&] {
                 list = VideoText(13, 17, 5, 16);
                 status = VideoText(22, 22, 4, 73);
                 help = VideoText(23, 23, 5, 68);
                 lit = CellAttr(0, 0);
                 plain = CellAttr(1, 0);
               }, "{Esc}"}});
  // The long name is cut to 11 letters and the mark, filling the 12 columns. The accented name is
  // padded by its 7 letters, not by its 9 bytes.
  EXPECT_TRUE(RowsMatch(list, {"README      ", "a-very-long►", "b.c         ", "notes.txt   ",
                               "été.txt     "}));
  EXPECT_EQ(lit, 'r') << "the first name starts lit";
  EXPECT_EQ(plain, 'F');
  EXPECT_NE(status[0].find(" bytes of disk space free"), std::string::npos) << status[0];
  // The amount is asked for after the list has closed and must equal the one shown inside it.
  EXPECT_NE(status[0].find(std::to_string(MemMaxAvail()) + " bytes of memory free"),
            std::string::npos)
      << status[0];
  EXPECT_EQ(help[0], "↑ ↓ → ← to move, ◄─┘ to select, PgDn for next page, Esc to exit.");
  // The mask is remembered even though the list was left with Esc.
  EXPECT_EQ(DirMask, d.dir.path);
  EXPECT_TRUE(VideoMatchesScreen(1, 25)) << "the box is gone";
}

// A large disk and a large memory make figures too long for the row together: they stop at
// the box's frame, which stays whole, and nothing is written outside the box.
TEST(DirectoryList, FreeSpaceFiguresTooLongForTheRowStopAtTheFrame) {
  SmallDir d;
  EditorStart start;
  // 2 to the 50th is 1125899906842624, a figure of 16 digits that helps push the status text past
  // the row's width.
  start.memory = size_t(1) << 50;
  StartEditor(start);
  std::vector<std::string> row;
  uint8_t frame = 0, outside = 0;
  RunWithSteps("{F4}" + d.dir.path + "{Enter}", {{[&] {
                 row = VideoText(22, 22, 3, 80);
                 frame = VideoCell(22, 74).Ch;
                 outside = VideoCell(22, 75).Ch;
               }, "{Esc}"}});
  ASSERT_EQ(row.size(), 1u);
  EXPECT_NE(row[0].find(" bytes of disk space free"), std::string::npos) << row[0];
  // 0xB3 is the vertical line of code page 437, the box's right side at column 74; column 75 is
  // already outside.
  EXPECT_EQ(frame, 0xB3) << row[0];
  EXPECT_EQ(outside, ' ') << row[0];
  EXPECT_TRUE(VideoMatchesScreen(1, 25)) << "the box is gone";
}

TEST(DirectoryList, PagesTurnRoundAndTheLastShowsTheFreeSpace) {
  ScratchDir dir;
  Numbered(dir, 100);  // pages of 45: f000.., f045.., f090..f099
  StartEditor();
  struct Page {
    const char* keys;
    const char* first;  // the name at the top of the first column
    const char* second;  // the top of the second column
    bool last;
  } pages[] = {
      {"", "f000", "f009", false},
      {"{PgDn}", "f045", "f054", false},
      {"{PgDn}{PgDn}", "f090", "f099", true},
      {"{PgDn}{PgDn}{PgDn}", "f000", "f009", false},
      {"{PgUp}", "f090", "f099", true},
  };
  for (const Page& p : pages) {
    SCOPED_TRACE(p.keys);
    std::string first, second, status;
    // The list is opened anew for each case, so the keys count from the first page.
    RunWithSteps("{F4}" + dir.path + "{Enter}" + p.keys, {{[&] {
                   first = Cell(0, 0);
                   second = Cell(0, 1);
                   status = VideoText(22, 22, 4, 73)[0];
                 }, "{Esc}"}});
    // The eight blanks fill the cell to 12 columns, so remains of a longer text there would fail
    // too.
    EXPECT_EQ(first, std::string(p.first) + "        ");
    EXPECT_EQ(second, std::string(p.second) + "        ");
    bool more = status.find("Press PgDn for more........") == 40;  // column 44
    EXPECT_EQ(more, !p.last) << status;
    EXPECT_EQ(status.find("bytes of disk space free") != std::string::npos, p.last) << status;
  }
}

TEST(DirectoryList, KeysMoveOverNamesOnlyAndEnterOpensTheNameLit) {
  ScratchDir dir;
  Numbered(dir, 100);
  struct Case {
    // Right adds 9 and Down adds 1, so {Right}{Down} gives f010. Five times Right stops at the
    // fifth column, 4 * 9 = 36, and Down makes it f037.
    const char* keys;
    const char* opened;
  } cases[] = {
      {"{Enter}", "f000"},
      {"{Right}{Down}{Enter}", "f010"},
      {"{Left}{Up}{Enter}", "f000"},                            // nothing above or left
      {"{Right}{Right}{Right}{Right}{Right}{Down}{Enter}", "f037"},  // five columns
      {"{PgDn}{PgDn}{Right}{Down}{Enter}", "f099"},             // the cell below f099 is blank
      {"{PgDn}{PgDn}{End}{Enter}", "f099"},
      {"{PgDn}{PgDn}{End}{Home}{Enter}", "f090"},
      {"{Down}{PgDn}{Enter}", "f045"},                          // a new page starts at its first
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    StartEditor();
    Type("{F4}" + dir.path + "{Enter}" + c.keys);
    EXPECT_EQ(WorkFilename, dir / c.opened);
    EXPECT_EQ(TextLines(), Names{c.opened});
  }
}

TEST(DirectoryList, TheMouseLightsANameOpensItTurnsPagesAndLeaves) {
  ScratchDir dir;
  Numbered(dir, 100);  // the list on rows 13-21, names at columns 5, 19, 33, 47, 61
  struct Case {
    // A click at column 20, row 14 is the second column and second row: 9 + 1 = f010. Column 46,
    // row 21 still belongs to the third column: 18 + 8 = f026.
    const char* keys;
    const char* opened;  // nullptr: the list was left
  } cases[] = {
      {"{Click 20 14}", "f010"},
      {"{Press 6 13}{Move 35 17}{Release 35 17}", "f022"},  // the highlight follows the button
      {"{QuickClick 46 21}", "f026"},                        // the gap after a name is its
      {"{Click 10 22}{Click 6 13}", "f045"},                 // below the list: the next page
      {"{WheelDown 30 15}{WheelDown 30 15}{Click 6 13}", "f090"},
      {"{PgDn}{PgDn}{Click 50 14}{Enter}", "f090"},          // a blank cell chooses nothing
      {"{Click 30 11}{Enter}", "f000"},                      // the mask's row: nothing
      {"{Click 2 14}", nullptr},                             // left of the box
      {"{Click 40 5}", nullptr},                             // above it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    StartEditor();
    Type("{F4}" + dir.path + "{Enter}" + c.keys);
    // The editor starts afresh for each case, so a list that was left must leave the file name
    // empty.
    EXPECT_EQ(WorkFilename, c.opened ? dir / c.opened : std::string());
    EXPECT_EQ(SavedWindowIndex, 0) << "the box is closed";
  }
}

// A macro recorded with the mouse in the list keeps the keys the mouse stood for, so it opens
// the same name when played.
TEST(DirectoryList, AMacroRecordedWithTheMouseOpensTheSameName) {
  ScratchDir dir;
  Numbered(dir, 100);
  struct Case {
    const char* keys;
    const char* opened;
  } cases[] = {
      {"{Click 20 14}", "f010"},
      {"{Press 48 21}{Move 6 14}{Move 35 17}{Release 35 17}", "f022"},
      {"{Click 10 22}{Click 20 13}", "f054"},
      {"{WheelDown 30 15}{WheelDown 30 15}{Click 6 13}", "f090"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    StartEditor();
    Type("{Alt-M}{F4}" + dir.path + "{Enter}" + c.keys + "{Pause}{Alt-M}1{Enter}Mouse{Enter}");
    ASSERT_EQ(WorkFilename, dir / c.opened);
    // Another file is opened first, so that the macro must really change the file for the last
    // check to pass.
    Type("{F4}" + dir.path + "{Enter}{Enter}");
    ASSERT_EQ(WorkFilename, dir / "f000");
    Type("{Alt-1}");
    EXPECT_EQ(WorkFilename, dir / c.opened);
  }
}

TEST(DirectoryList, ALongNameShownCutOpensUnderItsFullName) {
  SmallDir d;
  StartEditor();
  Type("{F4}" + d.dir.path + "/*.txt{Enter}{Enter}");
  EXPECT_EQ(WorkFilename, d.dir / "a-very-long-file-name.txt");
  EXPECT_EQ(TextLines(), Names{"text of a-very-long-file-name.txt"});
  EXPECT_EQ(DirMask, d.dir.path + "/*.txt");
}

TEST(DirectoryList, AUtf8NameShowsAsItsLettersAndOpensByItsBytes) {
  SmallDir d;
  StartEditor();
  // Sorted by bytes, the accented name is third of the three matches, hence two Downs.
  Type("{F4}" + d.dir.path + "/*.txt{Enter}{Down}{Down}{Enter}");
  EXPECT_EQ(WorkFilename, d.dir / "\xc3\xa9t\xc3\xa9.txt");
  // The text is converted on reading, each accented letter becoming the single byte 0x82, while
  // the file name above keeps its UTF-8 bytes.
  EXPECT_EQ(TextLines(), Names{"text of \x82t\x82.txt"});
  EXPECT_EQ(VideoText(1, 1, 1, 6)[0], "File: ");
  EXPECT_NE(VideoLine(1).find("été.txt"), std::string::npos) << VideoLine(1);
}

TEST(DirectoryList, ChangedTextIsAbandonedOnlyWhenTheUserSaysSo) {
  SmallDir d;
  StartEditor();
  Type("typed");
  ASSERT_TRUE(EditChangeFlag);
  std::string question;
  RunWithSteps("{F4}" + d.dir.path + "/b.c{Enter}{Enter}",
               {{[&] { question = VideoLine(11); }, "n"}});
  EXPECT_NE(question.find("│ Abandon changes (Y/N)?   │"), std::string::npos) << question;
  EXPECT_EQ(TextLines(), Names{"typed"});
  EXPECT_EQ(WorkFilename, "");
  // The prompt offers the mask used before, so Enter alone lists b.c again; this time the question
  // is answered with y.
  Keys("{F4}{Enter}{Enter}{Pause}y");
  RunEditor();
  EXPECT_EQ(TextLines(), Names{"text of b.c"});
  EXPECT_EQ(WorkFilename, d.dir / "b.c");
  EXPECT_FALSE(EditChangeFlag);
}

TEST(DirectoryList, EscapeLeavesEverythingAsItWas) {
  SmallDir d;
  EditorStart start;
  start.args = {d.dir / "notes.txt"};
  // One case for each stage Esc can leave from: the mask prompt, the fresh list, and the list
  // after the highlight has moved.
  for (const char* keys : {"{F4}{Esc}", "{F4}{Enter}{Esc}", "{F4}{Enter}{Down}{Esc}"}) {
    SCOPED_TRACE(keys);
    StartEditor(start);
    Type(keys);
    EXPECT_EQ(WorkFilename, d.dir / "notes.txt");
    EXPECT_EQ(TextLines(), Names{"text of notes.txt"});
    EXPECT_TRUE(VideoMatchesScreen(1, 25));
  }
}

TEST(DirectoryList, NoMatchSaysSoAndEnterOpensNothing) {
  SmallDir d;
  StartEditor();
  std::string row;
  // The second Enter is pressed in the empty list, and the message is read after it: the list must
  // still be open then.
  RunWithSteps("{F4}" + d.dir.path + "/*.pdf{Enter}{Enter}",
               {{[&] { row = VideoText(15, 15, 8, 21)[0]; }, "{Esc}"}});
  EXPECT_EQ(row, "No entry found");
  EXPECT_EQ(WorkFilename, "");
}

TEST(DirectoryList, TallScreenShowsTwentyFiveRowsAColumn) {
  ScratchDir dir;
  // More than the 125 names (5 columns of 25) of a tall page, so the first page is not the last.
  Numbered(dir, 130);
  EditorStart start;
  start.termRows = 50;
  StartEditor(start);
  Type("{Alt-E}");
  ASSERT_EQ(VideoModeRows, 50);
  std::string top, bottom, second, status, help;
  RunWithSteps("{F4}" + dir.path + "{Enter}", {{[&] {
                 // In this mode the list starts at row 14 rather than 13; its 25 rows end at 38,
                 // with the status on 39 and the help on 40.
                 top = Cell(0, 0, 14);
                 bottom = Cell(24, 0, 14);
                 second = Cell(0, 1, 14);
                 status = VideoText(39, 39, 4, 73)[0];
                 help = VideoLine(40);
               }, "{Esc}"}});
  EXPECT_EQ(top, "f000        ");
  EXPECT_EQ(bottom, "f024        ");
  EXPECT_EQ(second, "f025        ");
  EXPECT_EQ(status.find("Press PgDn for more........"), 40u) << "125 names a page";
  EXPECT_NE(help.find("to select"), std::string::npos);
}
}  // namespace
