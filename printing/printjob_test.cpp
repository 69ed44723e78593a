// Print jobs through their keys: the refusals at the start with their messages, errors while
// printing, the background job while typing, aborting, the dialogs and their prompts.
#include <gtest/gtest.h>

#include <functional>

#include "commandloop/testkit/harness.h"
#include "files/files.h"
#include "files/testkit/filefixture.h"
#include "platform/platform.h"
#include "printing/drivers.h"
#include "printing/printing.h"
#include "printing/testkit/printfixture.h"
#include "screen/screen.h"
#include "settings/settings.h"

namespace {
struct RefusalCase {
  const char* name;
  std::function<void(const ScratchDir&)> setup;
  const char* keys;
  const char* message;
};

class JobRefused : public ::testing::TestWithParam<RefusalCase> {};

// The job does not start: the message shows, and nothing was printed.
TEST_P(JobRefused, ShowsItsMessageAndOpensNothing) {
  ScratchDir dir;
  StartForPrinting({"text"});
  GetParam().setup(dir);
  Keys(GetParam().keys);
  ASSERT_TRUE(RunUntilWait());
  EXPECT_EQ(TopRow().rfind(std::string(GetParam().message) + " - Press ESC", 0), 0u) << TopRow();
  EXPECT_FALSE(Printing);
  EXPECT_EQ(TestPrinter().taken, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JobRefused,
    ::testing::Values(
        RefusalCase{"NoDriver", [](const ScratchDir&) { prdfile[0].clear(); }, "{^K}pP",
                    "PRD file not found"},
        RefusalCase{"ShortDriver",
                    [](const ScratchDir& d) {
                      WriteBytes(d / "short.prd", std::string(1572, '\0'));
                      prdfile[0] = d / "short.prd";
                    },
                    "{^K}pP", "Invalid PRD file"},
        RefusalCase{"PortNotReady", [](const ScratchDir&) { TestPrinter().status = 0; }, "{^K}pP",
                    "Printer not ready"},
        RefusalCase{"PaperOut",
                    [](const ScratchDir&) { TestPrinter().status = PrnPaperOut | PrnSelected; },
                    "{^K}pP", "Printer out of paper"},
        RefusalCase{"LowMemory", [](const ScratchDir&) { MemSetLimit(MemAllocated() + 9000); },
                    "{^K}pP", "No more memory available"},
        RefusalCase{"MissingFile",
                    [](const ScratchDir& d) { PrintFilename = d / "missing.txt"; }, "{F9}P",
                    "File not found"},
        RefusalCase{"ChangedFileInTheWindow",
                    [](const ScratchDir& d) {
                      WriteBytes(d / "doc.txt", "text\r\n");
                      WorkFilename = d / "doc.txt";
                      EditChangeFlag = true;
                    },
                    "{F9}P", "Save file before printing"},
        RefusalCase{"OutputOverTheFilePrinted",
                    [](const ScratchDir& d) {
                      WriteBytes(d / "doc.txt", "text\r\n");
                      PrintFilename = d / "doc.txt";
                      b_PrintToFile = true;
                      s_PrintOutFile = d / "doc.txt";
                    },
                    "{F9}P", "File access denied"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JobErrors, OutputErrorEndsTheJob) {
  StartForPrinting(NumberedLines(3));
  TestPrinter().failAfter = 5;
  Type("{^K}pP{Pause}{Esc}");
  EXPECT_FALSE(Printing);
  EXPECT_EQ(Lpt1(), "line ");
  EXPECT_EQ(TestConsole().beeps, 1);
}

// Paper out is said once per stop; the job goes on when paper is back, losing nothing.
TEST(JobErrors, PaperOutIsReportedOnceAndTheJobGoesOn) {
  ScratchDir dir;
  StartForPrinting({""}, {3, 0, 0});
  WriteBytes(dir / "in.txt", "abcdef\r\n");
  PrintFilename = dir / "in.txt";
  TestPrinter().paperOutAt = 3;
  TestPrinter().paperOutFor = 4;
  Type("{F9}P{Pause}{Esc}");
  FinishPrinting();
  EXPECT_EQ(Lpt1(), "abcdef\r\n" + LineFeeds(2));
  EXPECT_EQ(TestConsole().beeps, 1);
}

// The file job prints while the user types; the typed text and the output are both whole.
TEST(BackgroundJob, PrintsWhileTheUserTypes) {
  ScratchDir dir;
  StartForPrinting({"first line"}, {66, 0, 0});
  std::string file;
  for (int i = 0; i < 200; ++i) file += "printed line " + std::to_string(i) + "\r\n";
  WriteBytes(dir / "in.txt", file);
  PrintFilename = dir / "in.txt";
  TestPrinter().busyAt = 1;  // a slow printer: the job cannot end before the typing
  TestPrinter().busyFor = 50;
  Type("{F9}P");
  EXPECT_TRUE(Printing);
  Type("typed ");
  Type("{Pause}more ");
  FinishPrinting();
  EXPECT_EQ(TextLines()[0], "typed more first line");
  std::string expected = file;
  for (int i = 200; i % 66 != 0; ++i) expected += "\n";
  EXPECT_EQ(Lpt1(), expected);
}

// Names typed into the print prompts with letters past ASCII name the files on disk (UTF-8),
// the file to print and the output file alike.
TEST(PrintPrompts, TypedLettersNameTheFilesOnDisk) {
  ScratchDir dir;
  StartForPrinting({""});
  WriteBytes(dir / "caf\xc3\xa9.txt", "menu\r\n");
  PrintFilename.clear();
  s_PrintOutFile.clear();
  Type("{F9}F" + std::string(dir / "caf") + "\xc3\xa9.txt{Enter}CF" + std::string(dir / "s") +
       "\xc3\xbc{Enter}{Esc}");
  EXPECT_EQ(PrintFilename, dir / "caf\xc3\xa9.txt");
  EXPECT_TRUE(b_PrintToFile);
  EXPECT_EQ(s_PrintOutFile, dir / "s\xc3\xbc");
  // The dialog shows the name in its letters.
  Keys("{F9}");
  ASSERT_TRUE(RunUntilWait());
  EXPECT_NE(VideoRowBytes(12).find("caf\x82.txt"), std::string::npos) << VideoRowBytes(12);
  Type("{Esc}");
}

TEST(BackgroundJob, PrintCommandDuringAJobOffersToAbortIt) {
  ScratchDir dir;
  StartForPrinting({""});
  WriteBytes(dir / "in.txt", "abc\r\n");
  PrintFilename = dir / "in.txt";
  TestPrinter().busyAt = 1;
  TestPrinter().busyFor = 1000000;
  Type("{F9}P");
  ASSERT_TRUE(Printing);
  Type("{F9}{Pause}N");
  EXPECT_TRUE(Printing);
  b_FinalFormFeed = true;
  Type("{^K}p{Pause}Y");
  EXPECT_FALSE(Printing);
  EXPECT_EQ(Lpt1(), "a\r\n\f");  // the byte sent before the printer stalled, then the end
}

// A memory job holds the editor; a key asks whether to abort, and the key itself is dropped.
TEST(MemoryJob, KeyAsksToAbort) {
  StartForPrinting({"text"});
  TestPrinter().busyAt = 1;
  TestPrinter().busyFor = 1000000;
  Type("{^K}pP{Pause}x{Pause}Y");
  EXPECT_FALSE(Printing);
  EXPECT_EQ(Lpt1(), "t\r\n");
  EXPECT_EQ(TextLines(), std::vector<std::string>{"text"});
}

// The job's double spacing starts from the setting and leaves it as it was.
TEST(MemoryJob, DoubleSpacingSettingStaysAsItWas) {
  StartForPrinting({"\x04" "a", "b"}, {6, 0, 0});
  Type("{^K}pP");
  EXPECT_EQ(Lpt1(), "a\r\n\nb\r\n\n" + LineFeeds(2));
  EXPECT_FALSE(doublespace);
}

TEST(MemoryJob, WordStarDotCommandsAndHighBitsAreNotPrinted) {
  StartForPrinting({".pa", "x\xe9"}, {3, 0, 0});
  wsfile = true;
  Graphics = false;
  Type("{^K}pP");
  EXPECT_EQ(Lpt1(), "xi\r\n" + LineFeeds(1));
}

TEST(PrintDialogs, FileDialogEntries) {
  ScratchDir dir;
  StartForPrinting({"text"});
  WorkFilename = dir / "doc.txt";
  Keys("{F9}");
  ASSERT_TRUE(RunUntilWait());
  EXPECT_EQ(VideoRowBytes(7).substr(11, 49), "Print from file" + std::string(34, ' '));
  EXPECT_EQ(VideoRowBytes(8).substr(11, 29), "nuMber of copies           1 ");
  EXPECT_EQ(VideoRowBytes(10).substr(11, 29), "Last page               1000 ");
  EXPECT_EQ(VideoRowBytes(11).substr(11, 37), "deviCe                  LPT1 PLAIN   ");
  EXPECT_NE(VideoRowBytes(12).find("Filename: " + WorkFilename), std::string::npos);
}

// The prompts take their ranges and rewrite their entries; a first page past the last one
// takes the last one along.
TEST(PrintDialogs, NumberPrompts) {
  StartForPrinting({"text"});
  Type("{F9}M3{Enter}R7{Enter}L5{Enter}{Backspace}9{Enter}{Esc}");
  EXPECT_EQ(i_NumCopies, 3);
  EXPECT_EQ(i_StartPage, 7);
  EXPECT_EQ(i_StopPage, 9);
  EXPECT_EQ(st2g, "nuMber of copies           3 ");
  EXPECT_EQ(st22, "fiRst page                 7 ");
  EXPECT_EQ(st23, "Last page                  9 ");
  EXPECT_EQ(TestConsole().beeps, 1);  // 5 is below the first page
  Type("{F9}R20{Enter}{Esc}");
  EXPECT_EQ(i_StopPage, 20);
  EXPECT_EQ(st23, "Last page                 20 ");
  EXPECT_TRUE(TestPrinter().jobs.empty());
}

// FILE keeps the port, whose driver then governs the codes written to the file; an existing
// file is replaced only after Y.
TEST(PrintDialogs, DeviceListAndThePrintFile) {
  ScratchDir dir;
  WriteBytes(dir / "old.prn", "keep");
  StartForPrinting({"text"});
  Type("{^K}pC{Down}{Enter}{Esc}");
  EXPECT_EQ(i_Device, 1);
  EXPECT_FALSE(b_PrintToFile);
  EXPECT_EQ(st24.substr(23), " LPT2         ");
  Type("{^K}pCF" + dir / "old.prn" + "{Enter}{Pause}N{Esc}");
  EXPECT_FALSE(b_PrintToFile);
  Type("{^K}pCF" + dir / "new.prn" + "{Enter}{Esc}");
  EXPECT_TRUE(b_PrintToFile);
  EXPECT_EQ(s_PrintOutFile, dir / "new.prn");
  EXPECT_EQ(i_Device, 1);
  EXPECT_EQ(st24.substr(23), " FILE         ");
}
}  // namespace

// The Print list's items run the print commands.
TEST(PrintMenu, ItemsOpenThePrintCommands) {
  struct Case {
    const char* keys;
    const char* shows;
  } cases[] = {
      {"{F10}pp", "Print from file"},
      {"{F10}pc", "Load printer driver"},
      {"{F10}ps", " LPT1 PLAIN"},
      {"{F10}pm", "Save file before printing"},  // an unnamed text is no form letter
      {"{F10}pa", "Up/Down arrow key to move, ENTER to set"},
  };
  for (const Case& c : cases) {
    StartForPrinting(NumberedLines(70));
    Keys(c.keys);
    ASSERT_TRUE(RunUntilWait()) << c.keys;
    bool found = false;
    for (int r = 1; r <= 25; ++r) found = found || VideoRowBytes(r).find(c.shows) != std::string::npos;
    EXPECT_TRUE(found) << c.keys;
  }
}
