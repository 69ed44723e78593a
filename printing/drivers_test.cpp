// Drivers in the editor: the print-code menu (^Q P) editing and saving codes, a new driver made
// from the prompt, the device and driver choice, and the translation table KEYBOARD.INI.
#include "printing/drivers.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "commandloop/spine.h"
#include "commandloop/testkit/harness.h"
#include "files/testkit/filefixture.h"
#include "platform/dosfile.h"
#include "printing/printing.h"
#include "printing/testkit/printfixture.h"

namespace {
int Word(const std::string& b, size_t at) { return int16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8); }

// KEYBOARD.INI is looked for as a support file: here in a configuration directory of the
// test's own.
struct ConfigDir {
  ScratchDir dir;
  std::string old;
  bool had;
  ConfigDir() {
    const char* o = std::getenv("XDG_CONFIG_HOME");
    had = o != nullptr;
    if (had) old = o;
    setenv("XDG_CONFIG_HOME", dir.path.c_str(), 1);
    DosMakePath(dir / "tam");
  }
  ~ConfigDir() {
    if (had) setenv("XDG_CONFIG_HOME", old.c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
  }
  std::string operator/(const std::string& name) const { return dir / ("tam/" + name); }
};
}  // namespace

TEST(PrintCodeMenu, ListsTheAttributesAndTheDriverEntries) {
  StartForPrinting({"text"}, {66, 0, 0, "EPSON.PRD"});
  Keys("{^Q}p");
  ASSERT_TRUE(RunUntilWait());
  EXPECT_EQ(VideoRowBytes(8).substr(40, 20), "alt-B  bold         ");
  EXPECT_EQ(VideoRowBytes(14).substr(40, 20), "alt-f2 condensed    ");
  EXPECT_EQ(VideoRowBytes(21).substr(40, 20), "Load printer driver ");
  EXPECT_EQ(VideoRowBytes(22).substr(40, 20), "Save printer driver ");
}

// Codes typed as decimal text and a new description are saved into the driver file, which
// then loads with them.
TEST(PrintCodeMenu, EditedCodesAndDescriptionAreSaved) {
  ScratchDir dir;
  StartForPrinting({"text"});
  Type("{^Q}pB" "C27\\69\\{Enter}" "O27\\70\\{Enter}" "Dheavy{Enter}{Esc}"
       "S" + dir / "mine.prd" + "{Enter}{Esc}");
  std::string b = ReadBytes(dir / "mine.prd");
  ASSERT_EQ(b.size(), l_PRDSize);
  EXPECT_EQ(Word(b, 0), 27);
  EXPECT_EQ(Word(b, 2), 69);
  EXPECT_EQ(Word(b, 4), 255);
  EXPECT_EQ(Word(b, 50), 27);
  EXPECT_EQ(Word(b, 52), 70);
  EXPECT_EQ(b.substr(1301, 20), "alt-B  heavy        ");
  EXPECT_EQ(prdfile[0], dir / "mine.prd");
  initprinter(prdfile[0]);
  EXPECT_FALSE(NotPrintInit);
  EXPECT_EQ(CodesToText(ar_printcodes[1].oncode), "27\\69\\");
}

// Saving over an existing file asks first; N leaves it as it was.
TEST(PrintCodeMenu, SavingOverAFileAsksFirst) {
  ScratchDir dir;
  WriteBytes(dir / "old.prd", "old");
  StartForPrinting({"text"});
  Type("{^Q}pS" + dir / "old.prd" + "{Enter}{Pause}N{Esc}");
  EXPECT_EQ(ReadBytes(dir / "old.prd"), "old");
}

// A driver that does not exist is made on request: every sequence empty, the names in use.
TEST(PrintCodeMenu, NewDriverHasEmptyCodesAndTheCurrentNames) {
  ScratchDir dir;
  StartForPrinting({"text"}, {66, 0, 0, "EPSON.PRD"});
  Type("{^Q}pL" + dir / "new.prd" + "{Enter}{Pause}Y{Esc}");
  std::string b = ReadBytes(dir / "new.prd");
  ASSERT_EQ(b.size(), l_PRDSize);
  EXPECT_EQ(b.substr(0, 1300), std::string(1300, '\0'));
  EXPECT_EQ(b.substr(1300 + 6 * 21 + 1, 20), "alt-f2 condensed    ");
  EXPECT_EQ(prdfile[0], dir / "new.prd");
  EXPECT_FALSE(NotPrintInit);
  for (int n = 1; n <= NumCodes; ++n) EXPECT_EQ(CodeCount(ar_printcodes[n].oncode), 0);
}

// Driver names typed with letters past ASCII name the files on disk, loading and saving.
TEST(PrintCodeMenu, TypedLettersInADriversNameNameItsFileOnDisk) {
  ScratchDir dir;
  StartForPrinting({"text"});
  Type("{^Q}pL" + dir / "n\xc3\xa9.prd" + "{Enter}{Pause}Y{Esc}");
  EXPECT_EQ(prdfile[0], dir / "n\xc3\xa9.prd");
  EXPECT_EQ(ReadBytes(dir / "n\xc3\xa9.prd").size(), l_PRDSize);
  Type("{^Q}pS" + dir / "s\xc3\xbc.prd" + "{Enter}{Esc}");
  EXPECT_EQ(ReadBytes(dir / "s\xc3\xbc.prd").size(), l_PRDSize);
}

// An invalid driver sends no codes: the job does not even start.
TEST(PrintCodeMenu, InvalidDriverIsRefused) {
  ScratchDir dir;
  WriteBytes(dir / "bad.prd", std::string(l_PRDSize - 1, '\0'));
  StartForPrinting({"text"});
  Type("{^Q}pL" + dir / "bad.prd" + "{Enter}{Pause}{Esc}{Pause}{Esc}");
  EXPECT_TRUE(nocode);
  EXPECT_TRUE(NotPrintInit);
  Type("{^K}pP{Pause}{Esc}{Pause}{Esc}");
  EXPECT_EQ(Lpt1(), "");
}

// "Set printer...": a port, then its driver by its bare name (the installed one is found).
TEST(SetPrinter, DeviceThenItsDriver) {
  StartForPrinting({"text"}, {66, 0, 0, ""});
  NotPrintInit = true;
  Keys("{Down}{Down}{Enter}HPPCL.PRD{Enter}");
  setoutputdevice();
  EXPECT_EQ(i_Device, 2);
  EXPECT_FALSE(NotPrintInit);
  EXPECT_NE(prdfile[2].find("/HPPCL.PRD"), std::string::npos);
  RefreshDeviceList();
  EXPECT_EQ(DeviceList[3], " LPT3 HPPCL   ");
  EXPECT_EQ(st24, "deviCe                  LPT3 HPPCL   ");
}

// A driver the user declines to create is not taken: the port keeps the driver it had.
TEST(SetPrinter, ADriverNotCreatedLeavesThePortsDriver) {
  ScratchDir dir;
  StartForPrinting({"text"}, {66, 0, 0, ""});
  NotPrintInit = true;
  Keys("{Enter}HPPCL.PRD{Enter}");
  setoutputdevice();
  std::string kept = prdfile[0];
  ASSERT_NE(kept.find("/HPPCL.PRD"), std::string::npos);
  for (const char* answer : {"N", "{Esc}"}) {
    Keys("{Enter}" + std::string(dir / "NOSUCH.PRD") + "{Enter}" + answer);
    setoutputdevice();
    EXPECT_EQ(prdfile[0], kept) << answer;
    EXPECT_FALSE(DosPathExists(dir / "NOSUCH.PRD")) << answer;
    EXPECT_FALSE(NotPrintInit) << answer;
  }
}

TEST(TranslateTable, FirstThreeCharactersOfEachLine) {
  ConfigDir config;
  WriteBytes(config / "KEYBOARD.INI", "090 zero\n12\nx65\n 66 blank first\r\n300\n");
  StartForPrinting({"text"});
  LoadTranslateTable();
  EXPECT_EQ(TranslateTable[0], 90);
  EXPECT_EQ(TranslateTable[1], 1);    // shorter than three characters
  EXPECT_EQ(TranslateTable[2], 2);    // not a number
  EXPECT_EQ(TranslateTable[3], 66);
  EXPECT_EQ(TranslateTable[4], 4);    // not a byte
  for (int n = 5; n < 256; ++n) EXPECT_EQ(TranslateTable[n], n);
}

TEST(TranslateTable, AppliesToPrintedCharacters) {
  ConfigDir config;
  std::string ini(65, '\n');
  ini += "066 A prints as B\n";
  WriteBytes(config / "KEYBOARD.INI", ini);
  StartForPrinting({"ABA"}, {1, 0, 0});
  Type("{^K}pP");
  EXPECT_EQ(Lpt1(), "BBB\r\n");
}
