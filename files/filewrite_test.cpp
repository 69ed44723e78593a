// The writer: the bytes of each kind of line, saving with backups, links and permissions, the
// block and save-as commands, and failed saves that must leave the old file and backup alone.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "commandloop/spine.h"
#include "commandloop/testkit/harness.h"
#include "files/files.h"
#include "files/testkit/filefixture.h"
#include "screen/popup.h"
#include "screen/screen.h"
#include "settings/settings.h"
#include "textstore/textstore.h"

namespace {
// The current window's text with a work file, as opening an existing file leaves it.
void Working(const std::string& path, const std::vector<std::string>& lines, bool existed = true) {
  SetText(lines);
  WorkFilename = path;
  NoWorkfile = false;
  FileExist = existed;
  FileForm = TextForm{};
  FileForm.disk = DosStampOf(path);
  EditChangeFlag = true;
}

void SetSoft(int lineIndex) {
  Plinedesc l = Curwin->Topline;
  for (int i = 0; i < lineIndex; ++i) l = l->Fwdlink;
  l->Txt[0] = 0;
}

Plinedesc Line(int index) {
  Plinedesc l = Curwin->Topline;
  for (int i = 0; i < index; ++i) l = l->Fwdlink;
  return l;
}

// Only the names the test made: no temporary file left behind.
void ExpectOnly(const ScratchDir& dir, std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  EXPECT_EQ(Listing(dir.path), names);
}

TEST(WriteFormat, LinesWithoutTrailingBlanksEachEndedByCrLf) {
  ScratchDir dir;
  StartEditor();
  SetText({"  lead", "trail   ", "", "     ", "\x01\x8d\xe9\x0c", "last"});
  EXPECT_TRUE(EditBlockWrite(Curwin->Topline, dir / "out"));
  EXPECT_EQ(ReadBytes(dir / "out"), "  lead\r\ntrail\r\n\r\n\r\n\x01\x8d\xe9\x0c\r\nlast\r\n");
}

TEST(WriteFormat, WordStarModeWritesSoftReturnsOnSoftEndedLinesOnly) {
  ScratchDir dir;
  StartEditor();
  SetText({"a wrapped", "paragraph of", "text", "next"});
  SetSoft(0);
  SetSoft(1);
  wsfile = true;
  EXPECT_TRUE(EditBlockWrite(Curwin->Topline, dir / "ws"));
  EXPECT_EQ(ReadBytes(dir / "ws"), "a wrapped\x8d\nparagraph of\x8d\ntext\r\nnext\r\n");
  wsfile = false;
  EXPECT_TRUE(EditBlockWrite(Curwin->Topline, dir / "plain"));
  EXPECT_EQ(ReadBytes(dir / "plain"), "a wrapped\r\nparagraph of\r\ntext\r\nnext\r\n");
}

TEST(WriteFormat, SoftReturnsSurviveAReadAndAWordStarSave) {
  ScratchDir dir;
  std::string ws = "one\x8d\ntwo\x8d\nend\r\n";
  WriteBytes(dir / "ws", ws);
  StartEditor();
  EditFileRead(dir / "ws");
  wsfile = true;
  EXPECT_TRUE(EditBlockWrite(Curwin->Topline, dir / "again"));
  EXPECT_EQ(ReadBytes(dir / "again"), ws);
}

// A name as long as a file name may be has no room for ".BAK" after it: the backup keeps as
// much of the name as fits, and the save goes ahead.
TEST(Save, NameTooLongForTheSuffixStillGetsItsBackup) {
  ScratchDir dir;
  std::string name = std::string(253, 'n');
  WriteBytes(dir / name, "old\r\n");
  StartEditor();
  Working(dir / name, {"new"});
  Type("{^K}s");
  EXPECT_EQ(ReadBytes(dir / name), "new\r\n");
  EXPECT_FALSE(EditChangeFlag);
  std::string backup = BackupName(dir / name);
  EXPECT_EQ(ReadBytes(backup), "old\r\n");
  EXPECT_EQ(backup.substr(backup.size() - 4), ".BAK");
}

TEST(Save, BackupTakesTheOldVersionAndReplacesAnOlderBackup) {
  ScratchDir dir;
  WriteBytes(dir / "LETTER.TXT", "old\r\n");
  WriteBytes(dir / "LETTER.TXT.BAK", "older\r\n");
  WriteBytes(dir / "LETTER.BAK", "another file's\r\n");
  StartEditor();
  Working(dir / "LETTER.TXT", {"new"});
  Type("{^K}s");
  EXPECT_EQ(ReadBytes(dir / "LETTER.TXT"), "new\r\n");
  EXPECT_EQ(ReadBytes(dir / "LETTER.TXT.BAK"), "old\r\n");
  EXPECT_EQ(ReadBytes(dir / "LETTER.BAK"), "another file's\r\n");
  EXPECT_FALSE(EditChangeFlag);
  ExpectOnly(dir, {"LETTER.BAK", "LETTER.TXT", "LETTER.TXT.BAK"});
}

TEST(Save, BackupNamesAndWhenThereIsNone) {
  struct {
    const char* work;
    bool existed, backups;
    const char* bak;  // expected backup, or the name that must not appear
    bool made;
  } cases[] = {{"README", true, true, "README.BAK", true},
               {"my.dir/notes", true, true, "my.dir/notes.BAK", true},
               {"OLD.BAK", true, true, "OLD.BAK.BAK", false},
               {"x.BAK.d/file.txt", true, true, "x.BAK.d/file.txt.BAK", false},
               {"new.txt", false, true, "new.txt.BAK", false},
               {"off.txt", true, false, "off.txt.BAK", false}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.work);
    ScratchDir dir;
    mkdir((dir / "my.dir").c_str(), 0755);
    mkdir((dir / "x.BAK.d").c_str(), 0755);
    WriteBytes(dir / c.work, "before\r\n");
    StartEditor();
    b_DoBackups = c.backups;
    Working(dir / c.work, {"first"}, c.existed);
    EXPECT_TRUE(Savefile());
    EXPECT_EQ(ReadBytes(dir / c.bak), c.made ? "before\r\n" : "");
    Working(dir / c.work, {"after"}, c.existed);
    EXPECT_TRUE(Savefile());  // a second save: a new file still gets no backup
    EXPECT_EQ(ReadBytes(dir / c.work), "after\r\n");
    EXPECT_EQ(Exists(dir / c.bak), c.made);
    if (c.made) {
      EXPECT_EQ(ReadBytes(dir / c.bak), "first\r\n");
    }
  }
}

TEST(Save, PermissionBitsAreKept) {
  ScratchDir dir;
  WriteBytes(dir / "script.sh", "echo old\n");
  chmod((dir / "script.sh").c_str(), 0751);
  StartEditor();
  Working(dir / "script.sh", {"echo new"});
  EXPECT_TRUE(Savefile());
  struct stat st;
  ASSERT_EQ(stat((dir / "script.sh").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0751u);
  ASSERT_EQ(stat((dir / "script.sh.BAK").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0751u);
}

TEST(Save, ALinkedWorkFileIsSavedThroughToItsTarget) {
  ScratchDir dir;
  mkdir((dir / "real").c_str(), 0755);
  WriteBytes(dir / "real/target.txt", "old\r\n");
  ASSERT_EQ(symlink("real/target.txt", (dir / "link.txt").c_str()), 0);
  StartEditor();
  Working(dir / "link.txt", {"new"});
  EXPECT_TRUE(Savefile());
  struct stat st;
  ASSERT_EQ(lstat((dir / "link.txt").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(ReadBytes(dir / "real/target.txt"), "new\r\n");
  EXPECT_EQ(ReadBytes(dir / "real/target.txt.BAK"), "old\r\n");
  ExpectOnly(dir, {"link.txt", "real"});
}

TEST(Save, ANewFileIsCreatedWithTheText) {
  ScratchDir dir;
  StartEditor();
  Working(dir / "fresh.txt", {"hello"}, false);
  EXPECT_TRUE(Savefile());
  EXPECT_EQ(ReadBytes(dir / "fresh.txt"), "hello\r\n");
  ExpectOnly(dir, {"fresh.txt"});
}

TEST(Save, WithoutANameItAsksForOne) {
  ScratchDir dir;
  StartEditor();
  SetText({"unnamed"});
  EditChangeFlag = true;
  Type("{F2}" + dir.path + "/named.txt{Enter}");
  EXPECT_EQ(ReadBytes(dir / "named.txt"), "unnamed\r\n");
  EXPECT_EQ(WorkFilename, dir / "named.txt");
  EXPECT_FALSE(NoWorkfile);
  EXPECT_FALSE(EditChangeFlag);
  EXPECT_EQ(VideoRowBytes(1).substr(0, 6), "File: ");
}

// A text that has taken all the memory there is must still be saved, and the save must not say
// "No more memory available" on the way: its notice, the name prompt and the question at the
// end each need their box.
TEST(Save, ATextThatHasFilledTheMemoryIsSavedWithoutAMessage) {
  ScratchDir dir;
  StartEditor();
  Working(dir / "full.txt", {"one", "two"});
  MemSetLimit(MemAllocated() + 4096);  // not even a line more
  Type("{F2}");
  EXPECT_EQ(ReadBytes(dir / "full.txt"), "one\r\ntwo\r\n");
  EXPECT_FALSE(EditChangeFlag);
  EXPECT_EQ(IOSave, 0);
  EXPECT_EQ(TestConsole().beeps, 0) << "no message";

  StartEditor();
  SetText({"unnamed"});
  EditChangeFlag = true;
  MemSetLimit(MemAllocated() + 4096);
  Type("{^K}xy" + dir.path + "/named.txt{Enter}");
  EXPECT_EQ(ReadBytes(dir / "named.txt"), "unnamed\r\n");
  EXPECT_TRUE(Rundown);
  EXPECT_EQ(TestConsole().beeps, 0) << "no message";
}

TEST(SaveAs, ExistingFileAsksAndNLeavesEverything) {
  ScratchDir dir;
  WriteBytes(dir / "taken", "theirs\r\n");
  StartEditor();
  Working(dir / "mine", {"text"});
  Keys("{Ctrl-F2}" + dir.path + "/taken{Enter}");
  EXPECT_TRUE(RunUntilWait());
  EXPECT_EQ(VideoRowBytes(11).substr(2, 31), "File exists. Continue (Y/N)?   ");

  StartEditor();
  Working(dir / "mine", {"text"});
  Type("{Ctrl-F2}" + dir.path + "/taken{Enter}n");
  EXPECT_EQ(ReadBytes(dir / "taken"), "theirs\r\n");
  EXPECT_EQ(WorkFilename, dir / "mine");
  EXPECT_TRUE(EditChangeFlag);
  Type("{^N}l{Enter}y");  // the name is offered again
  EXPECT_EQ(ReadBytes(dir / "taken"), "text\r\n");
  EXPECT_EQ(WorkFilename, dir / "taken");
  EXPECT_FALSE(EditChangeFlag);
  ExpectOnly(dir, {"taken"});
}

TEST(SaveAs, EscapeWritesNothing) {
  ScratchDir dir;
  StartEditor();
  Working(dir / "mine", {"text"});
  Type("{^N}l{Esc}");
  ExpectOnly(dir, {});
  EXPECT_TRUE(EditChangeFlag);
}

struct BlockCase {
  const char* name;
  int beginLine, beginCol, endLine, endCol;
  std::string written;
};

class BlockWriteTest : public ::testing::TestWithParam<BlockCase> {};

TEST_P(BlockWriteTest, WritesTheMarkedColumnsOnly) {
  const BlockCase& c = GetParam();
  ScratchDir dir;
  StartEditor();
  SetText({"first line", "second line", "third line"});
  beginlineno = Line(c.beginLine);
  endlineno = Line(c.endLine);
  for (int i = c.beginLine; i <= c.endLine; ++i) {
    Line(i)->begincol = uint8_t(i == c.beginLine ? c.beginCol : 1);
    Line(i)->endcol = uint8_t(i == c.endLine ? c.endCol : Line(i)->BuffLen);
  }
  Blockhide = false;
  std::vector<std::string> before = TextLines();
  Type("{^K}w" + dir.path + "/block{Enter}");
  EXPECT_EQ(ReadBytes(dir / "block"), c.written);
  EXPECT_EQ(TextLines(), before);
  EXPECT_TRUE(writeblock);
  EXPECT_EQ(WorkFilename, "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BlockWriteTest,
    ::testing::Values(BlockCase{"insideOneLine", 0, 7, 0, 10, "line\r\n"},
                      BlockCase{"threeLines", 0, 7, 2, 5, "line\r\nsecond line\r\nthird\r\n"},
                      BlockCase{"endsAtColumnZero", 0, 1, 2, 0, "first line\r\nsecond line\r\n"},
                      BlockCase{"twoLines", 1, 8, 2, 3, "line\r\nthi\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BlockWrite, WithoutABlockSaysSo) {
  StartEditor();
  Keys("{^K}w");
  EXPECT_TRUE(RunUntilWait());
  EXPECT_EQ(VideoRowBytes(1).substr(0, 32), "No block is defined - Press ESC ");
  // An end before the beginning is no block either (and would not end the walk).
  StartEditor();
  SetText({"one", "two"});
  beginlineno = Line(1);
  endlineno = Line(0);
  Keys("{^K}w");
  EXPECT_TRUE(RunUntilWait());
  EXPECT_EQ(VideoRowBytes(1).substr(0, 32), "No block is defined - Press ESC ");
}

// ---- Failed saves -----------------------------------------------------------------------------

// The work file and its backup, byte for byte, before a save that must fail.
struct Before {
  std::string work, bak;
  std::vector<std::string> names;
};

Before Prepare(const ScratchDir& dir) {
  WriteBytes(dir / "doc.txt", "version two\r\n");
  WriteBytes(dir / "doc.txt.BAK", "version one\r\n");
  StartEditor();
  std::vector<std::string> big;
  for (int i = 0; i < 2000; ++i) big.push_back("a much longer new text, line " + std::to_string(i));
  Working(dir / "doc.txt", big);
  return {ReadBytes(dir / "doc.txt"), ReadBytes(dir / "doc.txt.BAK"), Listing(dir.path)};
}

void ExpectUntouched(const ScratchDir& dir, const Before& b) {
  EXPECT_EQ(ReadBytes(dir / "doc.txt"), b.work);
  EXPECT_EQ(ReadBytes(dir / "doc.txt.BAK"), b.bak);
  EXPECT_EQ(Listing(dir.path), b.names);
  EXPECT_TRUE(EditChangeFlag);
}

constexpr uid_t Nobody = 65534;

// Saves in a forked child that runs as an ordinary user ("nobody"), for whom a directory it
// does not own is read-only even when the tests run as root. The child's exit status is the
// message number the save showed (96 when a failed save left the text marked unchanged); -1
// when no such user can be taken.
int SaveAsNobody() {
  pid_t pid = fork();
  if (pid == 0) {
    int code = 99;
    if (setgid(Nobody) == 0 && setuid(Nobody) == 0) {
      try {
        Keys("{Esc}");
        code = Savefile() ? 0 : EditChangeFlag ? IOSave : 96;
      } catch (...) {
        code = 98;
      }
    }
    _exit(code);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  int code = WIFEXITED(status) ? WEXITSTATUS(status) : 97;
  return code == 99 ? -1 : code;
}

TEST(SaveFailure, ReadOnlyDirectoryReportsAccessDeniedAndChangesNothing) {
  ScratchDir dir;
  Before b = Prepare(dir);
  if (RunningAsRoot()) {
    // Root writes anywhere: the save runs as another user, to whom the directory is read-only.
    chmod(dir.path.c_str(), 0755);
    int code = SaveAsNobody();
    if (code < 0) GTEST_SKIP() << "running as root and cannot become another user to try it";
    EXPECT_EQ(code, 5);
  } else {
    chmod(dir.path.c_str(), 0555);
    Keys("{Esc}");
    EXPECT_FALSE(Savefile());
    EXPECT_EQ(IOSave, 5);
    chmod(dir.path.c_str(), 0755);
  }
  ExpectUntouched(dir, b);
}

TEST(SaveFailure, AReadOnlyFileIsNotReplaced) {
  ScratchDir dir;
  Before b = Prepare(dir);
  chmod(dir.path.c_str(), 0777);  // the directory would allow a rename over the file
  chmod((dir / "doc.txt").c_str(), 0444);
  int code;
  if (RunningAsRoot()) {
    code = SaveAsNobody();  // root may write any file; another user may not write this one
    if (code < 0) GTEST_SKIP() << "running as root and cannot become another user to try it";
  } else {
    Keys("{Esc}");
    EXPECT_FALSE(Savefile());
    code = IOSave;
  }
  EXPECT_EQ(code, 5);
  chmod(dir.path.c_str(), 0755);
  ExpectUntouched(dir, b);
}

// A file-size limit makes the write fail half-way, as a full disk would.
TEST(SaveFailure, FileSizeLimitReportsAWriteErrorAndChangesNothing) {
  ScratchDir dir;
  Before b = Prepare(dir);
  struct sigaction ignore {}, oldAction {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &oldAction);
  rlimit oldLimit;
  getrlimit(RLIMIT_FSIZE, &oldLimit);
  rlimit small = oldLimit;
  small.rlim_cur = 4096;
  setrlimit(RLIMIT_FSIZE, &small);
  Keys("{Esc}");
  bool saved = Savefile();
  int code = IOSave;
  setrlimit(RLIMIT_FSIZE, &oldLimit);
  sigaction(SIGXFSZ, &oldAction, nullptr);
  EXPECT_FALSE(saved);
  EXPECT_EQ(code, 101);
  ExpectUntouched(dir, b);
}

// The old version must be safe under the backup name before anything replaces it: when the
// backup name cannot be taken, the save fails and changes nothing.
TEST(SaveFailure, ABackupNameThatIsADirectoryStopsTheSave) {
  ScratchDir dir;
  WriteBytes(dir / "doc.txt", "version two\r\n");
  mkdir((dir / "doc.txt.BAK").c_str(), 0755);
  WriteBytes(dir / "doc.txt.BAK/inside", "kept");
  StartEditor();
  Working(dir / "doc.txt", {"version three"});
  Keys("{Esc}");
  EXPECT_FALSE(Savefile());
  EXPECT_EQ(IOSave, 212);
  EXPECT_TRUE(EditChangeFlag);
  EXPECT_EQ(ReadBytes(dir / "doc.txt"), "version two\r\n");
  EXPECT_EQ(ReadBytes(dir / "doc.txt.BAK/inside"), "kept");
  ExpectOnly(dir, {"doc.txt", "doc.txt.BAK"});
}

// In a sticky directory (as /tmp is) a backup name that another user owns cannot be replaced.
TEST(SaveFailure, ABackupNameAnotherUserOwnsInAStickyDirectoryStopsTheSave) {
  if (!RunningAsRoot()) GTEST_SKIP() << "needs root to give the backup name to another user";
  ScratchDir dir;
  Before b = Prepare(dir);
  chmod(dir.path.c_str(), 01777);
  ASSERT_EQ(chown((dir / "doc.txt").c_str(), Nobody, Nobody), 0);  // the saver's own file
  int code = SaveAsNobody();
  ASSERT_GE(code, 0) << "cannot become another user to try it";
  EXPECT_EQ(code, 212);
  chmod(dir.path.c_str(), 0755);
  ExpectUntouched(dir, b);
}

// A backup name that is another link to the work file: the old version still ends up there,
// and no link made on the way is left behind.
TEST(Save, ABackupNameLinkedToTheFileTakesTheOldVersionAndLeavesNoStrayLink) {
  ScratchDir dir;
  WriteBytes(dir / "doc.txt", "old\r\n");
  ASSERT_EQ(link((dir / "doc.txt").c_str(), (dir / "doc.txt.BAK").c_str()), 0);
  StartEditor();
  Working(dir / "doc.txt", {"new"});
  EXPECT_TRUE(Savefile());
  EXPECT_EQ(ReadBytes(dir / "doc.txt"), "new\r\n");
  EXPECT_EQ(ReadBytes(dir / "doc.txt.BAK"), "old\r\n");
  ExpectOnly(dir, {"doc.txt", "doc.txt.BAK"});
}

TEST(SaveFailure, ProbeErrorEndsTheSave) {
  ScratchDir dir;
  StartEditor();
  Working(dir / "nodir/file.txt", {"x"});
  Keys("{Esc}");
  EXPECT_FALSE(Savefile());  // the probe finds no path: the create then fails
  EXPECT_EQ(IOSave, 3);
  EXPECT_TRUE(EditChangeFlag);
  ExpectOnly(dir, {});
}
}  // namespace
