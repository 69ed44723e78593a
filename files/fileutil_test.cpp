// Copy, rename, delete and the logged directory through their prompts.
#include "files/fileutil.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "commandloop/spine.h"
#include "commandloop/testkit/harness.h"
#include "files/files.h"
#include "files/testkit/filefixture.h"
#include "files/utilprompt.h"
#include "platform/platform.h"
#include "screen/menustate.h"
#include "screen/popup.h"
#include "screen/testkit/screenshot.h"
#include "settings/settings.h"

namespace {
using Names = std::vector<std::string>;

// The tests name files relative to a scratch directory made current for them.
class Utilities : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, and members are destroyed only after TearDown,
  // so the process has left this directory before the object goes.
  ScratchDir dir;
  // The current directory belongs to the whole process, so it is noted before the change and put
  // back for the tests that follow.
  std::string oldCwd;
  void SetUp() override {
    oldCwd = DosGetCwd();
    chmod(dir.path.c_str(), 0755);  // so that another user may look in (see AsOrdinaryUser)
    // A fatal failure here keeps the test body from running, so relative names are not typed in
    // some other directory.
    ASSERT_EQ(chdir(dir.path.c_str()), 0);
    StartEditor();
  }
  void TearDown() override { EXPECT_EQ(chdir(oldCwd.c_str()), 0); }
};

// Gives CopyFile the plain void() shape that RenameFile and DeleteFile already have, so all three
// fit one table or loop. The result is dropped; callers look at the message and the files instead.
void Copy() { CopyFile(true, CopySource, CopyTarget); }

// Runs op with keys and gives the number of the last message it showed (0 for none). With
// asOther, and the tests running as root, who may write anywhere, op runs in a child process
// as the ordinary user "nobody", to whom a directory root made read-only is read-only.
int RunShown(const std::function<void()>& op, const std::string& keys, bool asOther) {
  // Without a change of user the operation runs in this process, where IOSave can be read
  // directly.
  if (!asOther || !RunningAsRoot()) {
    Keys(keys);
    op();
    return IOSave;
  }
  // The child inherits the started editor as a copy. Its changes to files are seen by the parent,
  // but its memory, IOSave included, is not, so the message number has to travel back as the exit
  // status.
  pid_t pid = fork();
  if (pid == 0) {
    // Stays 99 when the change of user fails. With 98 for an exception and 97 for a child that did
    // not exit normally, these values must stay apart from the message numbers the cases expect.
    int code = 99;
    // The group goes first: once the user is no longer root, the process may not change its group.
    if (setgid(65534) == 0 && setuid(65534) == 0) {
      try {
        Keys(keys);
        op();
        code = IOSave;
      } catch (...) {
        code = 98;
      }
    }
    // Leaves without running the exit handlers or flushing the stream buffers copied from the
    // parent; a plain return would carry on with the tests in the child as well.
    _exit(code);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 97;
}

TEST_F(Utilities, FailuresShowTheirMessageAndChangeNothing) {
  WriteBytes(dir / "a", "alpha");
  WriteBytes(dir / "b", "beta");
  mkdir((dir / "sub").c_str(), 0755);
  mkdir((dir / "ro").c_str(), 0755);
  // Written before the directory loses its write permission, since an ordinary user could not
  // create it afterwards.
  WriteBytes(dir / "ro/kept", "kept");
  // As root the directory stays 0755, which already shuts out the other user the case runs as;
  // otherwise 0555 is needed to stop the owner, who is running the tests.
  chmod((dir / "ro").c_str(), RunningAsRoot() ? 0755 : 0555);
  // A second name for the same file on disk, with nothing in its path to show it; comparing
  // spellings alone would not catch this copy onto itself.
  ASSERT_EQ(link((dir / "a").c_str(), (dir / "hard").c_str()), 0);
  Names before = Listing(dir.path);
  struct Case {
    const char* what;
    std::function<void()> op;
    const char* keys;
    int message;
    bool asOther;
  } cases[] = {
      {"copy: no source", Copy, "missing{Enter}t{Enter}", 2, false},
      {"copy: onto itself, spelt another way", Copy, "a{Enter}sub/../a{Enter}", 43, false},
      {"copy: onto a link of itself", Copy, "a{Enter}./hard{Enter}", 43, false},
      {"copy: onto itself in its directory", Copy, "a{Enter}.{Enter}", 43, false},
      {"copy: target exists, not overwritten", Copy, "a{Enter}b{Enter}n", 0, false},
      {"copy: read-only directory", Copy, "a{Enter}ro/new{Enter}", 5, true},
      {"copy: no such directory", Copy, "a{Enter}nodir/new{Enter}", 3, false},
      {"rename: no source", RenameFile, "missing{Enter}t{Enter}", 2, false},
      {"rename: target exists", RenameFile, "a{Enter}b{Enter}", 42, false},
      {"rename: read-only directory", RenameFile, "ro/kept{Enter}ro/moved{Enter}", 42, true},
      {"rename: no such directory", RenameFile, "a{Enter}nodir/a{Enter}", 42, false},
      {"delete: no such file", DeleteFile, "missing{Enter}y", 2, false},
      {"delete: read-only directory", DeleteFile, "ro/kept{Enter}y", 5, true},
      {"delete: a directory", DeleteFile, "sub{Enter}y", 5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartEditor();
    // A message box needs an Esc to close it, so one is added only where a message is expected.
    // The declined overwrite expects 0 and gets none.
    int shown = RunShown(c.op, std::string(c.keys) + (c.message ? "{Esc}" : ""), c.asOther);
    ASSERT_NE(shown, 99) << "running as root and cannot become another user to try it";
    EXPECT_EQ(shown, c.message);
    EXPECT_EQ(Listing(dir.path), before);
    EXPECT_EQ(Listing(dir / "ro"), Names{"kept"});
    EXPECT_EQ(Listing(dir / "sub"), Names{});
    EXPECT_EQ(ReadBytes(dir / "a"), "alpha");
    EXPECT_EQ(ReadBytes(dir / "b"), "beta");
    EXPECT_EQ(SavedWindowIndex, 0) << "every box closed";
  }
  // Entries can be removed from a directory only with write permission on it, so that is given
  // back at the end.
  chmod((dir / "ro").c_str(), 0755);
}

TEST_F(Utilities, CopyReportsWholeKilobytesAndWritesTheSameBytes) {
  // 5000 bytes are 4 whole kilobytes (4096) and a dropped remainder of 904; 300 bytes give 0, the
  // case without a notice.
  std::string big(5000, 'x'), small(300, 'y');
  big[4999] = '\n';
  WriteBytes(dir / "big", big);
  WriteBytes(dir / "small", small);
  std::string shown;
  int64_t kb = -1;
  Keys("big{Enter}copy{Enter}");
  // The step reads the notice while it is on the screen, then its "x" dismisses it. Columns 12 to
  // 44 are 33 cells, exactly the length of the expected text.
  CallWithSteps([&] { kb = CopyFile(true, CopySource, CopyTarget); },
                {{[&] { shown = VideoText(9, 9, 12, 44)[0]; }, "x"}});
  EXPECT_EQ(kb, 4);
  EXPECT_EQ(shown, "4 KByte(s) copied - press any key");
  EXPECT_EQ(ReadBytes(dir / "copy"), big);
  EXPECT_EQ(CopySource, "big");
  EXPECT_EQ(CopyTarget, "copy");

  // Under a kilobyte nothing is said and no key is waited for; an existing target is
  // replaced after Y.
  Keys("small{Enter}copy{Enter}y");
  EXPECT_EQ(CopyFile(true, CopySource, CopyTarget), 0);
  EXPECT_EQ(ReadBytes(dir / "copy"), small);
  EXPECT_EQ(Listing(dir.path), (Names{"big", "copy", "small"})) << "nothing left beside it";
}

TEST_F(Utilities, ANameThatIsADirectoryTakesTheFileUnderItsOwnName) {
  WriteBytes(dir / "a", "alpha");
  WriteBytes(dir / "b", "beta");
  mkdir((dir / "sub").c_str(), 0755);
  Keys("a{Enter}sub{Enter}");
  EXPECT_EQ(CopyFile(true, CopySource, CopyTarget), 0);
  EXPECT_EQ(ReadBytes(dir / "sub/a"), "alpha");
  // The trailing slash is a second spelling of a directory target. The "x" answers the rename's
  // notice; the copy above needed no such key, as 5 bytes are under a kilobyte.
  Keys("b{Enter}sub/{Enter}x");
  RenameFile();
  EXPECT_FALSE(Exists(dir / "b"));
  EXPECT_EQ(ReadBytes(dir / "sub/b"), "beta");
}

TEST_F(Utilities, RenameAndDeleteSayWhatTheyDid) {
  WriteBytes(dir / "a", "alpha");
  std::string renamed, deleted, sure;
  Keys("a{Enter}c{Enter}");
  CallWithSteps(RenameFile, {{[&] { renamed = VideoText(10, 10, 12, 39)[0]; }, "x"}});
  EXPECT_EQ(renamed, "File renamed - press any key");
  EXPECT_EQ(Listing(dir.path), Names{"c"});
  EXPECT_EQ(ReadBytes(dir / "c"), "alpha");
  // The old name is the one remembered, not the new name "c".
  EXPECT_EQ(RenameString, "a");

  Keys("c{Enter}n");
  DeleteFile();
  EXPECT_EQ(Listing(dir.path), Names{"c"}) << "N keeps it";
  Keys("{Enter}");  // the last name is offered
  // Two stops in one call: the question is read and answered with "y", then the notice is read and
  // dismissed.
  CallWithSteps(DeleteFile, {{[&] { sure = VideoText(11, 11, 12, 31)[0]; }, "y"},
                             {[&] { deleted = VideoText(11, 11, 12, 39)[0]; }, "x"}});
  EXPECT_EQ(sure, "Are you sure (Y/N): ");
  EXPECT_EQ(deleted, "File deleted - press any key");
  EXPECT_EQ(Listing(dir.path), Names{});
}

TEST_F(Utilities, NamesTypedInTheScreensLettersNameTheFilesBytes) {
  WriteBytes(dir / "\xc3\xa9t\xc3\xa9.txt", "summer");
  Keys("été.txt{Enter}copy{Enter}");
  EXPECT_EQ(CopyFile(true, CopySource, CopyTarget), 0);
  EXPECT_EQ(ReadBytes(dir / "copy"), "summer");
  Keys("copy{Enter}ça{Enter}x");
  RenameFile();
  // The literal is split because a hex escape takes every hex digit after it, and the "a" would be
  // read as part of \xa7.
  EXPECT_EQ(Listing(dir.path), (Names{"\xc3\xa7""a", "\xc3\xa9t\xc3\xa9.txt"}));
  // The name last given is offered again, shown in its letters, and kept as its bytes.
  Keys("été.txt{Enter}n");
  DeleteFile();
  EXPECT_EQ(DeleteString, "\xc3\xa9t\xc3\xa9.txt");
  // {Pause} holds the "x" back until the notice is shown.
  Keys("{Enter}y{Pause}x");
  DeleteFile();
  EXPECT_EQ(Listing(dir.path), (Names{"\xc3\xa7""a"}));
}

TEST_F(Utilities, EscapeOrAnEmptyNameDoesNothing) {
  WriteBytes(dir / "a", "alpha");
  // Three ways out: Esc at the first prompt, a name erased before Enter, and Esc at the second
  // prompt, which for a delete is the Y/N question and counts as no.
  for (const char* keys : {"{Esc}", "a{Backspace}{Enter}", "a{Enter}{Esc}"}) {
    SCOPED_TRACE(keys);
    StartEditor();
    for (auto op : {Copy, RenameFile, DeleteFile}) {
      Keys(keys);
      op();
    }
    EXPECT_EQ(Listing(dir.path), Names{"a"});
    EXPECT_EQ(IOSave, 0);
    EXPECT_EQ(SavedWindowIndex, 0);
  }
}

TEST_F(Utilities, LoggedDirectoryBecomesCurrentAndOnRequestTheStartDirectory) {
  mkdir((dir / "sub").c_str(), 0755);
  FilePath = dir.path;
  Keys("sub{Enter}");
  SetLoggedDrive(false);
  EXPECT_EQ(FilePath, dir / "sub");
  EXPECT_EQ(DosGetCwd(), dir / "sub");
  EXPECT_EQ(newfilepath, "");

  // Going up from "sub" must store the plain path of the scratch directory, not one ending in
  // "sub/..".
  Keys("..{Enter}");
  SetLoggedDrive(true);
  EXPECT_EQ(FilePath, dir.path);
  EXPECT_EQ(newfilepath, dir.path);

  // The Esc closes message 3. The failed change must leave the logged directory as it was.
  Keys("missing{Enter}{Esc}");
  SetLoggedDrive(true);
  EXPECT_EQ(IOSave, 3);
  EXPECT_EQ(FilePath, dir.path);

  Keys(" {Backspace}{Enter}");  // an empty answer forgets the start directory
  SetLoggedDrive(true);
  EXPECT_EQ(newfilepath, "");
  EXPECT_EQ(DosGetCwd(), dir.path);
}

// The menus reach every utility: those that stay in the list run over it, the others after it.
TEST_F(Utilities, TheMenusReachTheUtilities) {
  WriteBytes(dir / "a", "alpha");
  mkdir((dir / "sub").c_str(), 0755);
  struct Case {
    const char* keys;
    bool listStaysOpen;
    std::function<void()> check;
  } cases[] = {
      {"{F10}fd{Enter}{Enter}", false, [&] { EXPECT_EQ(WorkFilename, dir / "a"); }},
      {"{F10}fya{Enter}b{Enter}", true, [&] { EXPECT_EQ(ReadBytes(dir / "b"), "alpha"); }},
      {"{F10}fna{Enter}c{Enter}x", true, [&] { EXPECT_EQ(ReadBytes(dir / "c"), "alpha"); }},
      {"{F10}fea{Enter}y{Pause}x", true, [&] { EXPECT_FALSE(Exists(dir / "a")); }},
      {"{F10}flsub{Enter}", true, [&] { EXPECT_EQ(FilePath, dir / "sub"); }},
      {"{F10}ddsub{Enter}", true, [&] { EXPECT_EQ(newfilepath, dir / "sub"); }},
      {"{F10}bn{Pause}{Esc}", false, [] {}},
      {"{F10}wd", false, [] { EXPECT_EQ(TestProcess().calls.size(), 1u); }},
      {"{F10}wrls{Enter}{Pause}x", false, [] {
         // The size is asserted first because a fatal failure leaves the lambda before the element
         // is indexed.
         ASSERT_EQ(TestProcess().calls.size(), 1u);
         EXPECT_EQ(TestProcess().calls[0].args.back(), "ls");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    // Undoes what earlier cases did: the rename and the delete take "a" away, and the
    // logged-directory cases move into "sub".
    WriteBytes(dir / "a", "alpha");
    ASSERT_EQ(chdir(dir.path.c_str()), 0);
    StartEditor();
    FilePath = dir.path;
    if (c.listStaysOpen) {
      // The check runs while the list is still open, which pulldown confirms; the two Escs then
      // close what is left, so the test after the branch holds for both kinds.
      RunWithSteps(c.keys, {{[&] {
                              EXPECT_TRUE(pulldown);
                              c.check();
                            }, "{Esc}{Esc}"}});
    } else {
      Type(c.keys);
      c.check();
    }
    EXPECT_FALSE(pulldown);
  }
}

TEST(ProposedName, ANameIsOfferedWholeOrNotAtAll) {
  std::string oldHome = DosGetEnv("HOME");
  setenv("HOME", "/home/someone", 1);
  EXPECT_EQ(ProposedName("/tmp/a", 10), "/tmp/a");
  // "~/projects/x" is exactly 12 characters and just fits; the next name comes to 13 and is
  // refused rather than cut.
  EXPECT_EQ(ProposedName("/home/someone/projects/x", 12), "~/projects/x");
  EXPECT_EQ(ProposedName("/home/someone/projects/xy", 12), "");
  // HOME must match up to a path separator. Taken as a bare prefix it would give "~else/a", 7
  // characters that fit but name another place.
  EXPECT_EQ(ProposedName("/home/someoneelse/a", 12), "");
  setenv("HOME", oldHome.c_str(), 1);
}
}  // namespace
