/*
 * Exercises the DOS mask matcher and the directory, rename, same-file and free-space calls against
 * real entries in a scratch directory. The mask cases are a plain table of strings; the other
 * tests build files, links and a pipe first, then compare the DOS error numbers and results that
 * come back. Expected values rest on byte order and on how errno is mapped, so a change to either
 * shows up here.
 */
#include "platform/dosdir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "files/testkit/filefixture.h"
#include "platform/platform.h"

namespace {
using Names = std::vector<std::string>;

TEST(DosMask, MatchesAsDosMasksDoOnPosixNames) {
  // Both sides split at their last dot: "a.tar.gz" against "*.tar.gz" compares "a.tar" with
  // "*.tar", then "gz" with "gz".
  struct Case {
    const char* name;
    const char* mask;
    bool match;
  } cases[] = {
      {"notes.txt", "*.*", true},
      {"README", "*.*", true},          // no extension: still every file
      {"README", "*.", true},           // "*." is the files without one
      {"notes.txt", "*.", false},
      {"notes.txt", "*.txt", true},
      {"notes.txt.bak", "*.txt", false},  // the extension is after the last dot
      {"a.tar.gz", "*.tar.gz", true},
      {"notes.txt", "notes*", true},    // no dot in the mask: the whole name
      {"NOTES.TXT", "*.txt", false},    // case counts
      {"ab.c", "a?.c", true},
      {"a.c", "a?.c", true},            // trailing '?'s may match nothing
      {"abc.c", "a?.c", false},
      {"ab", "a?b", false},             // a '?' inside must match a character
      {"axb", "a?b", true},
      {"r\xc3\xa9sum\xc3\xa9.txt", "r*.txt", true},  // bytes of a UTF-8 name
      {"x", "", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DosMaskMatch(c.name, c.mask), c.match) << c.name << " against " << c.mask;
  // Stars that could each take any part of a long name are tried in linear time.
  EXPECT_FALSE(DosMaskMatch(std::string(2000, 'a'), "*a*a*a*a*a*a*a*a*a*b"));
}

TEST(DosFind, ListsNormalFilesOnlySortedAndAtMostMax) {
  ScratchDir dir;
  // Starting at 1000 keeps every number four digits long, so byte order is also numeric order.
  for (int i = 0; i < 301; ++i) WriteBytes(dir / ("f" + std::to_string(1000 + i) + ".txt"), "x");
  WriteBytes(dir / "README", "x");
  WriteBytes(dir / ".hidden.txt", "x");
  WriteBytes(dir / "a-very-long-file-name.txt", "x");
  WriteBytes(dir / "\xc3\xa9t\xc3\xa9.txt", "x");
  mkdir((dir / "sub.txt").c_str(), 0755);
  mkfifo((dir / "pipe.txt").c_str(), 0644);
  ASSERT_EQ(symlink("README", (dir / "link.txt").c_str()), 0);
  // The link's target does not exist, so the stat that follows it fails and the name is left out.
  ASSERT_EQ(symlink("gone", (dir / "dangling.txt").c_str()), 0);

  Names names;
  ASSERT_EQ(DosFindFiles(dir.path, "*.txt", 1000, names), 0);
  ASSERT_EQ(names.size(), 304u) << "301 numbered, the long name, the link, the UTF-8 name";
  EXPECT_EQ(names.front(), "a-very-long-file-name.txt");
  EXPECT_EQ(names[1], "f1000.txt");
  EXPECT_EQ(names[303], "\xc3\xa9t\xc3\xa9.txt") << "byte order puts UTF-8 last";
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  for (const char* absent : {".hidden.txt", "sub.txt", "pipe.txt", "dangling.txt"})
    EXPECT_EQ(std::count(names.begin(), names.end(), absent), 0) << absent;
  EXPECT_EQ(std::count(names.begin(), names.end(), "link.txt"), 1);

  // A cap keeps the first in byte order, whatever order the directory holds them in.
  ASSERT_EQ(DosFindFiles(dir.path, "*.*", 300, names), 0);
  ASSERT_EQ(names.size(), 300u);
  EXPECT_EQ(names.front(), "README");
  EXPECT_EQ(names[1], "a-very-long-file-name.txt");
  // Upper case sorts before lower case, so README and the long name take two of the 300 places;
  // the other 298 run from f1000 to f1297.
  EXPECT_EQ(names.back(), "f1297.txt");

  EXPECT_EQ(DosFindFiles(dir / "missing", "*.*", 300, names), 3);
  EXPECT_EQ(DosFindFiles(dir / "README", "*.*", 300, names), 3);
  // The list is cleared before the directory is opened, so the 300 names of the earlier call do
  // not survive a failure.
  EXPECT_TRUE(names.empty());
}

TEST(DosRename, NeverReplacesAFile) {
  ScratchDir dir;
  WriteBytes(dir / "a", "first");
  WriteBytes(dir / "b", "second");
  EXPECT_EQ(DosRename(dir / "a", dir / "b"), 80);
  EXPECT_EQ(ReadBytes(dir / "a"), "first");
  EXPECT_EQ(ReadBytes(dir / "b"), "second");
  EXPECT_EQ(DosRename(dir / "a", dir / "c"), 0);
  EXPECT_FALSE(Exists(dir / "a"));
  EXPECT_EQ(ReadBytes(dir / "c"), "first");
  // The missing source gives ENOENT, and the directory of the new name decides the number: it
  // exists here, so 2; in the next case "no" is missing, so 3.
  EXPECT_EQ(DosRename(dir / "a", dir / "d"), 2);
  EXPECT_EQ(DosRename(dir / "c", dir / "no/d"), 3);
}

TEST(DosSameFile, OneFileUnderEverySpelling) {
  ScratchDir dir;
  WriteBytes(dir / "a", "x");
  WriteBytes(dir / "b", "x");
  // The path "sub/../a" resolves only if sub really exists.
  mkdir((dir / "sub").c_str(), 0755);
  ASSERT_EQ(link((dir / "a").c_str(), (dir / "hard").c_str()), 0);
  ASSERT_EQ(symlink("a", (dir / "soft").c_str()), 0);
  EXPECT_TRUE(DosSameFile(dir / "a", dir / "sub/../a"));
  EXPECT_TRUE(DosSameFile(dir / "a", dir / "./hard"));
  EXPECT_TRUE(DosSameFile(dir / "soft", dir / "a"));
  // Equal contents do not count; the inodes differ.
  EXPECT_FALSE(DosSameFile(dir / "a", dir / "b"));
  EXPECT_FALSE(DosSameFile(dir / "a", dir / "missing"));
}

TEST(DosDirectories, ChangeDirAndFreeSpace) {
  ScratchDir dir;
  WriteBytes(dir / "file", "x");
  std::string before = DosGetCwd();
  EXPECT_EQ(DosChangeDir(dir / "missing"), 3);
  EXPECT_EQ(DosChangeDir(dir / "file"), 3);
  EXPECT_EQ(DosChangeDir(dir.path), 0);
  EXPECT_TRUE(DosIsDirectory("."));
  EXPECT_FALSE(DosIsDirectory(dir / "file"));
  // The current directory belongs to the whole process, so it is put back for whatever runs next.
  ASSERT_EQ(chdir(before.c_str()), 0);
  uint64_t free = 0;
  EXPECT_EQ(DosDiskFree(dir.path, free), 0);
  EXPECT_GT(free, 0u);
  // Directory calls turn ENOENT straight into 3, even though the parent exists.
  EXPECT_EQ(DosDiskFree(dir / "missing", free), 3);
}
}  // namespace
