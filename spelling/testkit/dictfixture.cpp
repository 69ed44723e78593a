/*
 * Moves a test into a scratch tree: the constructor saves the current directory and
 * XDG_CONFIG_HOME and redirects both, and the destructor restores them. Word lists are joined into
 * text, one word a line, and parsed by ReadWordList. The builder's output goes to the tree's data
 * directory or back to the caller as bytes.
 */
#include "spelling/testkit/dictfixture.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/dosfile.h"
#include "platform/platform.h"
#include "spelling/mkdict.h"

namespace {
std::string Joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\n";
  return s;
}
}  // namespace

SpellPlace::SpellPlace() {
  oldCwd = DosGetCwd();
  // Copied at once, since the setenv below may invalidate the pointer; hadConfig tells an unset
  // variable from an empty one.
  if (const char* v = std::getenv("XDG_CONFIG_HOME")) {
    hadConfig = true;
    oldConfig = v;
  }
  for (const char* d : {"cwd", "config", "data"}) DosMakePath(dir / d);
  DosChdir(Cwd());
  setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
  PlatformSetDataDir(DataDir());
}

SpellPlace::~SpellPlace() {
  DosChdir(oldCwd);
  if (hadConfig)
    setenv("XDG_CONFIG_HOME", oldConfig.c_str(), 1);
  else
    unsetenv("XDG_CONFIG_HOME");
  PlatformSetDataDir("");
}

void SpellPlace::MakeDictionaries(const std::vector<std::string>& lines,
                                  const std::vector<std::string>& frequent) {
  WordListStats stats;
  std::vector<std::string> words = ReadWordList(Joined(lines), stats);
  std::vector<std::string> often = ReadWordList(Joined(frequent), stats);
  std::string mainDict, error;
  MainDictStats mainStats;
  // A failed build leaves only this function, before either file is written; the calling test goes
  // on.
  ASSERT_TRUE(BuildMainDict(words, mainDict, error, mainStats)) << error;
  RamDictStats ramStats;
  WriteBytes(DataDir() + "/ZORMAIN.DIC", mainDict);
  WriteBytes(DataDir() + "/ZORRAM.DIC", BuildRamDict(words, often, ramStats));
}

// EXPECT rather than ASSERT, because a fatal assertion cannot return from a function that has a
// result.
std::string MainDictBytes(const std::vector<std::string>& lines) {
  WordListStats stats;
  std::string mainDict, error;
  MainDictStats mainStats;
  EXPECT_TRUE(BuildMainDict(ReadWordList(Joined(lines), stats), mainDict, error, mainStats)) << error;
  return mainDict;
}
