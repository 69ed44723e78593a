// What a save keeps of the file it replaces: hard links, owner and group, extended attributes
// and ACLs; and a file changed on disk by another program, which is never overwritten silently.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

#include "commandloop/spine.h"
#include "commandloop/testkit/harness.h"
#include "files/files.h"
#include "files/testkit/filefixture.h"
#include "screen/popup.h"
#include "textstore/textstore.h"

namespace {
// Serves as the user named in the sample ACL, and as both the group and user id the child process
// takes on to save without root's rights.
constexpr uid_t Nobody = 65534;

// The result is zeroed first, so a file that cannot be examined reads as inode 0 and mode 0 rather
// than as leftover memory.
struct stat StatOf(const std::string& path) {
  struct stat st {};
  stat(path.c_str(), &st);
  return st;
}

std::string Attribute(const std::string& path, const char* name) {
  char buf[256];
  ssize_t n = getxattr(path.c_str(), name, buf, sizeof buf);
  return n < 0 ? "<none>" : std::string(buf, size_t(n));
}

// An access ACL as the kernel stores it: the owner rw, user nobody rw, the group r, mask rw,
// others r.
std::string SampleAcl() {
  // Two 16-bit fields and one 32-bit field make 8 bytes without padding, so the array can be
  // appended as raw memory: 4 bytes of version and 5 entries give 44 bytes. The id 0xFFFFFFFF
  // marks an entry that names no particular user.
  struct Entry {
    uint16_t tag, perm;
    uint32_t id;
  } entries[] = {{0x01, 6, 0xFFFFFFFF}, {0x02, 6, Nobody}, {0x04, 4, 0xFFFFFFFF},
                 {0x10, 6, 0xFFFFFFFF}, {0x20, 4, 0xFFFFFFFF}};
  uint32_t version = 2;
  std::string acl(reinterpret_cast<const char*>(&version), 4);
  acl.append(reinterpret_cast<const char*>(entries), sizeof entries);
  return acl;
}

TEST(SaveKeeps, AFileWithTwoHardLinksIsSavedInPlaceAfterItsBackup) {
  ScratchDir dir;
  WriteBytes(dir / "doc.txt", "old\n");
  ASSERT_EQ(link((dir / "doc.txt").c_str(), (dir / "other-name").c_str()), 0);
  ino_t inode = StatOf(dir / "doc.txt").st_ino;
  StartEditor({.args = {dir / "doc.txt"}, .startKeys = ""});
  Type("new {F2}");
  EXPECT_FALSE(EditChangeFlag);
  EXPECT_EQ(ReadBytes(dir / "doc.txt"), "new old\n");
  EXPECT_EQ(ReadBytes(dir / "other-name"), "new old\n");
  // The inode is what proves a save in place. Had a new file been renamed over doc.txt, that name
  // would have a new inode and other-name would still read "old".
  EXPECT_EQ(StatOf(dir / "doc.txt").st_ino, inode);
  EXPECT_EQ(ReadBytes(dir / "doc.txt.BAK"), "old\n");
  EXPECT_EQ(Listing(dir.path), (std::vector<std::string>{"doc.txt", "doc.txt.BAK", "other-name"}));
  // A shorter text leaves nothing of the longer one behind it.
  Type("{^Y}x{F2}");
  // The file held the 8 bytes "new old\n" before. Writing the 2 new bytes over them without
  // cutting the file would leave "x\nw old\n".
  EXPECT_EQ(ReadBytes(dir / "other-name"), "x\n");
}

// Root's file that another user may write: that user's save keeps it root's, in place.
TEST(SaveKeeps, AnOwnerANewFileCouldNotHaveIsKept) {
  if (!RunningAsRoot()) GTEST_SKIP() << "needs root to give the file to another owner";
  ScratchDir dir;
  // The scratch directory is made for its owner alone. Without this the child, no longer root,
  // could neither reach the file nor create the backup beside it.
  chmod(dir.path.c_str(), 0777);
  WriteBytes(dir / "shared.txt", "old\n");
  chmod((dir / "shared.txt").c_str(), 0666);
  ino_t inode = StatOf(dir / "shared.txt").st_ino;
  StartEditor({.args = {dir / "shared.txt"}, .startKeys = ""});
  Type("new ");
  // Giving up root cannot be undone, so a child does it and the test process stays root. The child
  // inherits the editor's memory, with "new " already typed, and saves from that.
  pid_t pid = fork();
  if (pid == 0) {
    int code = 99;
    // The group has to change first, since after setuid the process has no right to change it. The
    // exit code carries the outcome back: 0 for a save, IOSave for a failed one, 99 when the
    // identity could not be changed.
    if (setgid(Nobody) == 0 && setuid(Nobody) == 0) code = Savefile() ? 0 : IOSave;
    // Leaves at once, so the child runs neither the rest of the test nor the destructor that would
    // delete the directory the parent still checks.
    _exit(code);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_NE(WEXITSTATUS(status), 99) << "cannot become another user to try it";
  EXPECT_EQ(WEXITSTATUS(status), 0);
  struct stat st = StatOf(dir / "shared.txt");
  EXPECT_EQ(st.st_uid, 0u);
  EXPECT_EQ(st.st_gid, 0u);
  EXPECT_EQ(st.st_ino, inode);
  EXPECT_EQ(st.st_mode & 07777, 0666u);
  EXPECT_EQ(ReadBytes(dir / "shared.txt"), "new old\n");
  EXPECT_EQ(ReadBytes(dir / "shared.txt.BAK"), "old\n");
}

TEST(SaveKeeps, ExtendedAttributesAndTheAclGoToTheNewFile) {
  ScratchDir dir;
  std::string path = dir / "doc.txt";
  WriteBytes(path, "old\n");
  std::string acl = SampleAcl();
  if (setxattr(path.c_str(), "user.note", "kept", 4, 0) != 0 ||
      setxattr(path.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0)
    GTEST_SKIP() << "the scratch directory's file system has no extended attributes: "
                 << std::strerror(errno);
  std::string aclBefore = Attribute(path, "system.posix_acl_access");
  // Read after the ACL is set, because setting it rewrites the permission bits: the group bits
  // then show the mask, so owner 6, mask 6 and others 4 give 0664.
  mode_t modeBefore = StatOf(path).st_mode;
  StartEditor({.args = {path}, .startKeys = ""});
  Type("new {F2}");
  EXPECT_EQ(ReadBytes(path), "new old\n");
  EXPECT_EQ(Attribute(path, "user.note"), "kept");
  EXPECT_EQ(Attribute(path, "system.posix_acl_access"), aclBefore);
  EXPECT_EQ(StatOf(path).st_mode, modeBefore);
  EXPECT_EQ(Attribute(dir / "doc.txt.BAK", "user.note"), "kept");
}

// A save in place that the disk cannot hold stops before it writes a byte (a file-size limit
// stands in for a full disk).
TEST(SaveKeeps, NoRoomForASaveInPlaceChangesNothing) {
  ScratchDir dir;
  WriteBytes(dir / "doc.txt", "old\n");
  WriteBytes(dir / "doc.txt.BAK", "older\n");
  // The second name is what makes the save work in place.
  ASSERT_EQ(link((dir / "doc.txt").c_str(), (dir / "link").c_str()), 0);
  StartEditor({.args = {dir / "doc.txt"}, .startKeys = ""});
  std::vector<std::string> big;
  // These lines hold 64,890 characters before their line ends, far beyond the 4096 bytes allowed
  // below.
  for (int i = 0; i < 2000; ++i) big.push_back("a much longer new text, line " + std::to_string(i));
  SetText(big);
  EditChangeFlag = true;
  struct sigaction ignore {}, oldAction {};
  // By default this signal ends the process when a write passes the size limit. Ignored, it lets
  // the write fail with an error that the save can report.
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &oldAction);
  rlimit oldLimit;
  getrlimit(RLIMIT_FSIZE, &oldLimit);
  rlimit small = oldLimit;
  // Only the soft limit is lowered. The hard limit stays, so the old value can be put back without
  // special rights.
  small.rlim_cur = 4096;
  setrlimit(RLIMIT_FSIZE, &small);
  // Savefile is called directly below, so the key that dismisses its message has to be queued
  // beforehand.
  Keys("{Esc}");
  bool saved = Savefile();
  // The limit holds for the whole process, so it is lifted before the checks, whose outcome must
  // not keep it in force for later tests.
  setrlimit(RLIMIT_FSIZE, &oldLimit);
  sigaction(SIGXFSZ, &oldAction, nullptr);
  EXPECT_FALSE(saved);
  EXPECT_EQ(IOSave, 101);
  EXPECT_TRUE(EditChangeFlag);
  EXPECT_EQ(ReadBytes(dir / "doc.txt"), "old\n");
  // The earlier backup survives too, so a save that fails for lack of room has not already
  // replaced it.
  EXPECT_EQ(ReadBytes(dir / "doc.txt.BAK"), "older\n");
  EXPECT_EQ(Listing(dir.path), (std::vector<std::string>{"doc.txt", "doc.txt.BAK", "link"}));
}

// Another program wrote, replaced or deleted the file since it was read: the save asks.
TEST(ChangedOnDisk, ASaveAsksBeforeWritingOverIt) {
  struct {
    const char* what;
    void (*change)(const std::string& path);
    const char* question;
  } cases[] = {
      {"written", [](const std::string& p) { WriteBytes(p, "theirs, longer\n"); },
       "File was changed on disk. Save over it (Y/N)?"},
      {"replaced",
       [](const std::string& p) {
         // The new file has the same 5 bytes as the one that was read, so neither length nor
         // content gives the change away; the file's identity differs.
         WriteBytes(p + ".new", "mine\n");
         rename((p + ".new").c_str(), p.c_str());
       },
       "File was changed on disk. Save over it (Y/N)?"},
      {"deleted", [](const std::string& p) { unlink(p.c_str()); },
       "File was deleted on disk. Save it again (Y/N)?"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    std::string path = dir / "doc.txt";
    WriteBytes(path, "mine\n");
    StartEditor({.args = {path}, .startKeys = ""});
    Type("x");
    c.change(path);
    std::string theirs = ReadBytes(path);
    Keys("{F2}");
    EXPECT_TRUE(RunUntilWait());
    EXPECT_NE(VideoRowBytes(11).find(c.question), std::string::npos) << VideoRowBytes(11);
    // The first round ends with the question still open. The file is put back and the editor
    // started afresh, so that the second round can answer it, first with n and then with y.
    WriteBytes(path, "mine\n");
    StartEditor({.args = {path}, .startKeys = ""});
    Type("x");
    c.change(path);
    theirs = ReadBytes(path);
    Type("{F2}{Pause}n");
    // For the deleted case both sides are empty strings, because ReadBytes gives "" for a missing
    // file.
    EXPECT_EQ(ReadBytes(path), theirs);
    EXPECT_TRUE(EditChangeFlag);
    Type("{F2}{Pause}y");
    EXPECT_EQ(ReadBytes(path), "xmine\n");
    EXPECT_FALSE(EditChangeFlag);
    Type("y{F2}");  // the file is now as this save left it: no question
    EXPECT_EQ(ReadBytes(path), "xymine\n");
  }
}

// A timed save cannot ask: it passes the text by, saying why.
TEST(ChangedOnDisk, ATimedSaveSkipsWithAMessage) {
  struct {
    const char* what;
    std::string bytes;
    bool changeOnDisk;
    int message;
  } cases[] = {{"changed on disk", "mine\n", true, 253},
               {"first save would change the file", "blanks  \n", false, 254}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    std::string path = dir / "doc.txt";
    WriteBytes(path, c.bytes);
    // The file with trailing blanks shows a message on loading, which the Esc after the pause
    // dismisses; the other file loads without one.
    StartEditor({.args = {path}, .startKeys = c.changeOnDisk ? "" : "{Pause}{Esc}"});
    Type("x");
    if (c.changeOnDisk) WriteBytes(path, "theirs\n");
    b_TimedSaves = true;
    // Taken after the outside change, so in the first case it is "theirs\n": the skipped save must
    // leave the other program's bytes, not the ones first read.
    std::string before = ReadBytes(path);
    // The clock moves only after timed saves are switched on and the text is changed; the key that
    // follows lets the editor's loop notice the time.
    TestClock().now.minute = 30;
    Keys("y");
    EXPECT_TRUE(RunUntilWait());
    EXPECT_EQ(IOSave, c.message);
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_TRUE(EditChangeFlag);
  }
}
}  // namespace
