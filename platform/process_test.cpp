#include "platform/process.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <string>

#include "files/testkit/filefixture.h"

namespace {
// The standard signals (1..31) that /proc/<pid>/status lists under field ("SigIgn", "SigBlk"),
// as a mask. (32 and up are the C library's own.)
unsigned long StandardSignals(const std::string& status, const std::string& field) {
  size_t at = status.find("\n" + field + ":");
  if (at == std::string::npos) return ~0ul;
  return std::stoul(status.substr(at + field.size() + 3, 16), nullptr, 16) & 0x7ffffffful;
}

TEST(PosixProcess, RunsAProgramAndWaitsForItWhateverItsStatus) {
  ScratchDir dir;
  PosixProcess p;
  EXPECT_EQ(p.Run("sh", {"-c", "echo ran > '" + (dir / "out") + "'; exit 3"}), 0);
  EXPECT_EQ(ReadBytes(dir / "out"), "ran\n") << "found along PATH, and done when Run returns";
}

TEST(PosixProcess, AFailedStartGivesItsDosNumber) {
  ScratchDir dir;
  WriteBytes(dir / "plain", "not a program");
  WriteBytes(dir / "garbage", "\x7f\x45\x4c\x46 broken");
  chmod((dir / "garbage").c_str(), 0755);
  PosixProcess p;
  EXPECT_EQ(p.Run(dir / "missing", {}), 2);
  EXPECT_EQ(p.Run("no-such-program-anywhere", {}), 2);
  EXPECT_EQ(p.Run(dir / "plain", {}), 5);
  EXPECT_EQ(p.Run(dir.path, {}), 5);
  EXPECT_EQ(p.Run(dir / "garbage", {}), 11);
}

// The editor ignores SIGPIPE and the keys' signals, and keeps some blocked at times: the program
// must start with none of that, and the editor must get its own handling back afterwards.
TEST(PosixProcess, TheProgramStartsWithDefaultSignalsAndTheEditorKeepsItsOwn) {
  ScratchDir dir;
  struct sigaction ignore {}, oldPipe, oldInt;
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &oldPipe);
  struct sigaction mine {};
  mine.sa_handler = [](int) {};
  sigaction(SIGINT, &mine, &oldInt);
  sigset_t block, oldMask;
  sigemptyset(&block);
  sigaddset(&block, SIGUSR1);
  sigprocmask(SIG_BLOCK, &block, &oldMask);

  PosixProcess p;
  EXPECT_EQ(p.Run("sh", {"-c", "cat /proc/self/status > '" + (dir / "status") + "'"}), 0);
  struct sigaction after;
  sigaction(SIGINT, nullptr, &after);
  EXPECT_EQ(after.sa_handler, mine.sa_handler);

  sigprocmask(SIG_SETMASK, &oldMask, nullptr);
  sigaction(SIGINT, &oldInt, nullptr);
  sigaction(SIGPIPE, &oldPipe, nullptr);
  std::string status = ReadBytes(dir / "status");
  EXPECT_EQ(StandardSignals(status, "SigIgn"), 0ul);
  EXPECT_EQ(StandardSignals(status, "SigBlk"), 0ul);
}
}  // namespace
