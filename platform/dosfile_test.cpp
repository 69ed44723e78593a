// DOS error numbers from errno, and the safe replacement's handling of what is not a plain file.
#include "platform/dosfile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>

#include "files/testkit/filefixture.h"

namespace {
TEST(DosErrors, ErrnoGivesTheDosNumbers) {
  ScratchDir dir;
  struct {
    int err;
    DosOp op;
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
               {EROFS, DosOp::Open, "", 150}};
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
  EXPECT_TRUE(S_ISCHR(st.st_mode));
  EXPECT_FALSE(Exists("/dev/null.BAK"));
}

TEST(DosSave, AbandonedSaveLeavesNothingBehind) {
  ScratchDir dir;
  WriteBytes(dir / "f", "old");
  DosSaveFile f;
  ASSERT_EQ(DosSaveBegin(dir / "f", dir / "f.BAK", nullptr, f), 0);
  EXPECT_EQ(DosSaveWrite(f, "new", 3), 0);
  DosSaveAbandon(f);
  DosSaveAbandon(f);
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
