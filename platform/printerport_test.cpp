// The real printer ports: commands fed through a pipe, devices, the print file, and the
// failures that must never hang the editor or pass for success.
#include "platform/printerport.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "files/testkit/filefixture.h"
#include "platform/platform.h"

namespace {
// Polls the service until cond holds or two seconds pass.
template <class F>
bool Eventually(F cond) {
  for (int i = 0; i < 400; ++i) {
    if (cond()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return cond();
}

struct PortFixture : ::testing::Test {
  ScratchDir dir;
  PrinterService& p = RealPrinter();
  std::string saved[PrnPorts];
  void SetUp() override {
    for (int i = 0; i < PrnPorts; ++i) saved[i] = PrinterPort(i);
  }
  void TearDown() override {
    p.Shutdown(0);
    for (int i = 0; i < PrnPorts; ++i) PrinterSetPort(i, saved[i]);
  }
  void SendAll(const std::string& s) {
    for (char c : s) ASSERT_EQ(p.Send(uint8_t(c)) & PrnIoError, 0);
  }
};
}  // namespace

TEST(PrinterCommandLine, SplitsWordsWithoutAShell) {
  struct Case {
    const char* line;
    std::vector<std::string> words;
  } cases[] = {
      {"lp", {"lp"}},
      {"lp -d  office", {"lp", "-d", "office"}},
      {"lp -t 'my letter' -o \"a b\"", {"lp", "-t", "my letter", "-o", "a b"}},
      {"lp a\\ b $HOME;rm", {"lp", "a b", "$HOME;rm"}},  // no expansion, no second command
  };
  for (const Case& c : cases) {
    std::vector<std::string> w;
    ASSERT_TRUE(PrinterSplitCommand(c.line, w)) << c.line;
    EXPECT_EQ(w, c.words) << c.line;
  }
  std::vector<std::string> w;
  EXPECT_FALSE(PrinterSplitCommand("lp 'open", w));
}

TEST_F(PortFixture, CommandGetsTheBytesAndTheJobEndsWithoutWaiting) {
  PrinterSetPort(1, "/usr/bin/tee " + dir / "out");  // a program's path with arguments: a command
  ASSERT_EQ(p.Open(1, "", true), 0);
  EXPECT_EQ(p.Status(), PrnReady);
  SendAll("hello\r\n");
  EXPECT_EQ(p.Close(), 0);
  EXPECT_TRUE(Eventually([&] { return p.Poll() == 0 && !p.Pending(); }));
  EXPECT_EQ(ReadBytes(dir / "out"), "hello\r\n");
}

// A path alone that names a program (an executable file, such as /usr/bin/lp) runs it: the
// print goes into the program, never onto its file.
TEST_F(PortFixture, APathToAProgramRunsItInsteadOfWritingIntoIt) {
  std::string program = dir / "printer";
  std::string script = "#!/bin/sh\ncat > '" + (dir / "out") + "'\n";
  WriteBytes(program, script);
  ASSERT_EQ(chmod(program.c_str(), 0755), 0);
  PrinterSetPort(1, program);
  ASSERT_EQ(p.Open(1, "", true), 0);
  SendAll("hello\r\n");
  EXPECT_EQ(p.Close(), 0);
  EXPECT_TRUE(Eventually([&] { return p.Poll() == 0 && !p.Pending(); }));
  EXPECT_EQ(ReadBytes(program), script);
  EXPECT_EQ(ReadBytes(dir / "out"), "hello\r\n");
}

TEST_F(PortFixture, CommandThatCannotStartIsNotReady) {
  PrinterSetPort(1, dir / "no-such-program");
  ASSERT_EQ(p.Open(1, "", true), 0);
  EXPECT_EQ(p.Status() & PrnNotBusy, 0);
  PrinterSetPort(1, "tam-no-such-command-anywhere");
  ASSERT_EQ(p.Open(1, "", true), 0);
  EXPECT_EQ(p.Status() & PrnNotBusy, 0);
  PrinterSetPort(1, "");
  ASSERT_EQ(p.Open(1, "", true), 0);
  EXPECT_EQ(p.Status() & PrnNotBusy, 0);
  PrinterSetPort(1, "|" + dir / "no-such-program");
  ASSERT_EQ(p.Open(1, "", true), 0);
  EXPECT_EQ(p.Status() & PrnNotBusy, 0);
  p.Close();
}

// A command that closes its input early: the next bytes fail with an I/O error, never a hang
// or a signal.
TEST_F(PortFixture, PipeClosedByTheCommandIsAnError) {
  PrinterSetPort(1, "true");
  ASSERT_EQ(p.Open(1, "", true), 0);
  std::string block(8192, 'x');
  EXPECT_TRUE(Eventually([&] { return (p.Write(block.data(), block.size()) & PrnIoError) != 0; }));
  EXPECT_NE(p.Status() & PrnIoError, 0);
  p.Close();
}

// One that takes all of its input and then fails is reported after the job, once.
TEST_F(PortFixture, CommandFailingAfterTheJobIsReportedLater) {
  PrinterSetPort(1, "sh -c 'cat >/dev/null; exit 3'");
  ASSERT_EQ(p.Open(1, "", true), 0);
  SendAll("data");
  EXPECT_EQ(p.Close(), 0);
  EXPECT_TRUE(Eventually([&] { return p.Poll() == PrnIoError; }));
  EXPECT_EQ(p.Poll(), 0);
}

// A command that never reads: the port turns busy instead of blocking, and the end of the run
// stops it rather than waiting for ever.
TEST_F(PortFixture, StalledCommandIsBusyNeverBlocking) {
  PrinterSetPort(1, "sleep 30");
  ASSERT_EQ(p.Open(1, "", true), 0);
  auto start = std::chrono::steady_clock::now();
  std::string block(4096, 'x');
  for (int i = 0; i < 64 && (p.Status() & PrnNotBusy); ++i) p.Write(block.data(), block.size());
  EXPECT_EQ(p.Status(), PrnSelected);
  p.Close();
  EXPECT_TRUE(p.Pending());
  p.Shutdown(100);
  EXPECT_FALSE(p.Pending());
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST_F(PortFixture, DevicePathIsWrittenInPlaceAndAMissingOneIsNotReady) {
  WriteBytes(dir / "device", "before:");
  PrinterSetPort(2, dir / "device");
  ASSERT_EQ(p.Open(2, "", true), 0);
  EXPECT_EQ(p.Status(), PrnReady);
  SendAll("bytes");
  p.Close();
  EXPECT_TRUE(Eventually([&] { return p.Poll() == 0 && !p.Pending(); }));
  EXPECT_EQ(ReadBytes(dir / "device"), "before:bytes");
  PrinterSetPort(2, dir / "missing");
  ASSERT_EQ(p.Open(2, "", true), 0);
  EXPECT_EQ(p.Status(), 0);
  p.Close();
}

TEST_F(PortFixture, PrintFileIsCreatedOrAppendedTo) {
  ASSERT_EQ(p.Open(PrnFile, dir / "f", true), 0);
  SendAll("one");
  EXPECT_EQ(p.Close(), 0);
  ASSERT_EQ(p.Open(PrnFile, dir / "f", false), 0);
  SendAll("two");
  EXPECT_EQ(p.Close(), 0);
  EXPECT_EQ(ReadBytes(dir / "f"), "onetwo");
  ASSERT_EQ(p.Open(PrnFile, dir / "f", true), 0);
  EXPECT_EQ(p.Close(), 0);
  EXPECT_EQ(ReadBytes(dir / "f"), "");
  EXPECT_EQ(p.Open(PrnFile, dir / "no/such/dir/f", true), 3);
}
