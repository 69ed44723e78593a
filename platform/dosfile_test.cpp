// DOS error numbers from errno, and the safe replacement's handling of what is not a plain file.
#include "platform/dosfile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "files/testkit/filefixture.h"

namespace {
// Checks the save calls against real files, a device and a pipe, by the DOS code they return and
// by what is on disk afterwards. The save tests go through DosSaveBegin and DosSaveWrite to either
// DosSaveCommit or DosSaveAbandon. The first test feeds errno values straight into the
// translation, where one errno can give different codes depending on the operation or the path.
TEST(DosErrors, ErrnoGivesTheDosNumbers) {
  ScratchDir dir;
  struct {
    int err;
    DosOp op;
    // Only the ENOENT rows need a real path: the scratch directory exists, so its missing file
    // gives 2, while the absent nodir gives 3.
    std::string path;
    int dos;
  } cases[] = {{ENOENT, DosOp::Open, dir / "missing", 2},
               {ENOENT, DosOp::Open, dir / "nodir/missing", 3},
               {ENOTDIR, DosOp::Open, "", 3},
               {EMFILE, DosOp::Open, "", 4},
               {ENFILE, DosOp::Open, "", 4},
               {EACCES, DosOp::Open, "", 5},
               {EPERM, DosOp::Other, "", 5},
               {EISDIR, DosOp::Open, "", 5},
               {EXDEV, DosOp::Other, "", 17},
               {EIO, DosOp::Read, "", 100},
               {EIO, DosOp::Write, "", 101},
               {ENOSPC, DosOp::Write, "", 101},
               {EFBIG, DosOp::Write, "", 101},
               {EROFS, DosOp::Open, "", 150},
               {ENXIO, DosOp::Open, "", 152}};
  for (auto& c : cases) EXPECT_EQ(DosErrorFromErrno(c.err, c.op, c.path), c.dos) << c.err;
}

TEST(DosSave, ADeviceIsWrittenInPlaceNotReplaced) {
  DosSaveFile f;
  ASSERT_EQ(DosSaveBegin("/dev/null", "/dev/null.BAK", nullptr, f), 0);
  EXPECT_TRUE(f.inPlace);
  EXPECT_EQ(DosSaveWrite(f, "abc", 3), 0);
  EXPECT_EQ(DosSaveCommit(f), 0);
  struct stat st;
  ASSERT_EQ(stat("/dev/null", &st), 0);
  // A rename over the name would have left a regular file here.
  EXPECT_TRUE(S_ISCHR(st.st_mode));
  EXPECT_FALSE(Exists("/dev/null.BAK"));
}

TEST(DosSave, APipeNobodyReadsIsRefusedAtOnceAndOneWithAReaderIsWritten) {
  ScratchDir dir;
  std::string fifo = dir / "pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  alarm(10);  // were the open to wait for a reader, the test ends here
  DosSaveFile f;
  EXPECT_EQ(DosSaveBegin(fifo, "", nullptr, f), 152);
  // Opened non-blocking so that the reader's own open does not wait for a writer.
  int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  ASSERT_EQ(DosSaveBegin(fifo, "", nullptr, f), 0);
  alarm(0);
  EXPECT_TRUE(f.inPlace);
  EXPECT_EQ(fcntl(f.handle, F_GETFL) & O_NONBLOCK, 0) << "writes wait for a slow reader";
  EXPECT_EQ(DosSaveWrite(f, "abc", 3), 0);
  EXPECT_EQ(DosSaveCommit(f), 0);
  char got[8] = {};
  EXPECT_EQ(read(reader, got, sizeof got), 3);
  EXPECT_STREQ(got, "abc");
  close(reader);
}

TEST(DosSave, AbandonedSaveLeavesNothingBehind) {
  ScratchDir dir;
  WriteBytes(dir / "f", "old");
  DosSaveFile f;
  ASSERT_EQ(DosSaveBegin(dir / "f", dir / "f.BAK", nullptr, f), 0);
  EXPECT_EQ(DosSaveWrite(f, "new", 3), 0);
  DosSaveAbandon(f);
  // The second call must do nothing: the first has already cleared the handle and the temporary
  // name.
  DosSaveAbandon(f);
  // No f.BAK either: a save that writes beside the old file makes its backup only at commit.
  EXPECT_EQ(Listing(dir.path), std::vector<std::string>{"f"});
  EXPECT_EQ(ReadBytes(dir / "f"), "old");
}

TEST(DosSave, CreateNewNeverReplaces) {
  ScratchDir dir;
  WriteBytes(dir / "taken", "keep");
  DosHandle h;
  EXPECT_EQ(DosCreateNew(dir / "taken", h), 80);
  EXPECT_EQ(ReadBytes(dir / "taken"), "keep");
  ASSERT_EQ(DosCreateNew(dir / "free", h), 0);
  EXPECT_EQ(DosWriteBlock(h, "x", 1), 0);
  EXPECT_EQ(DosClose(h), 0);
  struct stat st;
  ASSERT_EQ(stat((dir / "free").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}
}  // namespace
