// Rescue copies made when the editor is ended from outside: where they go, that they never
// replace anything, and which texts get one.
#include <gtest/gtest.h>

#include <cstdlib>

#include "commandloop/spine.h"
#include "commandloop/testkit/harness.h"
#include "files/files.h"
#include "files/testkit/filefixture.h"
#include "textstore/textstore.h"

namespace {
class RescueTest : public ::testing::Test {
 protected:
  ScratchDir dir;
  std::string config;
  std::string oldConfig;
  bool hadConfig = false;

  void SetUp() override {
    if (const char* v = std::getenv("XDG_CONFIG_HOME")) {
      hadConfig = true;
      oldConfig = v;
    }
    setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    config = dir / "config/tam";
    StartEditor();
  }
  void TearDown() override {
    if (hadConfig) setenv("XDG_CONFIG_HOME", oldConfig.c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
  }
};

TEST_F(RescueTest, UnnamedTextGoesToTheConfigurationDirectoryUnderANewNameEachTime) {
  SetText({"typed  ", "text"});
  EditChangeFlag = true;
  EXPECT_EQ(EmergencySave(),
            std::vector<std::string>{"tam: the unnamed text was saved in " + config + "/NONAME.tam-saved"});
  EXPECT_EQ(ReadBytes(config + "/NONAME.tam-saved"), "typed\r\ntext\r\n");
  SetText({"second"});
  EXPECT_EQ(EmergencySave(),
            std::vector<std::string>{"tam: the unnamed text was saved in " + config + "/NONAME.tam-saved.1"});
  EXPECT_EQ(ReadBytes(config + "/NONAME.tam-saved"), "typed\r\ntext\r\n");
  EXPECT_EQ(ReadBytes(config + "/NONAME.tam-saved.1"), "second\r\n");
}

TEST_F(RescueTest, NamedTextGoesBesideItsFileNeverOverIt) {
  WriteBytes(dir / "doc.txt", "on disk\r\n");
  WriteBytes(dir / "doc.txt.tam-saved", "an earlier rescue\r\n");
  SetText({"changed"});
  WorkFilename = dir / "doc.txt";
  EditChangeFlag = true;
  EXPECT_EQ(EmergencySave(), std::vector<std::string>{"tam: the changed text of " + (dir / "doc.txt") +
                                                      " was saved in " + (dir / "doc.txt.tam-saved.1")});
  EXPECT_EQ(ReadBytes(dir / "doc.txt"), "on disk\r\n");
  EXPECT_EQ(ReadBytes(dir / "doc.txt.tam-saved"), "an earlier rescue\r\n");
  EXPECT_EQ(ReadBytes(dir / "doc.txt.tam-saved.1"), "changed\r\n");
}

TEST_F(RescueTest, UnchangedTextsGetNothing) {
  SetText({"same"});
  EditChangeFlag = false;
  EXPECT_TRUE(EmergencySave().empty());
  EXPECT_FALSE(Exists(config));
}

TEST_F(RescueTest, TheOtherWindowsChangedTextIsSavedUnderItsOwnName) {
  Pwindesc second = EditCrewindow(14, 12, "NONAME", 1, 1);
  ASSERT_NE(second, nullptr);
  Window1->Fwdlink = Window1->Backlink = second;
  second->Fwdlink = second->Backlink = Window1;
  ReplaceText(second, {"other text"});
  SetText({"current text"});
  SecondWindow = true;
  WorkFilename = dir / "current.txt";
  OldFileName = dir / "other.txt";
  EditChangeFlag = true;
  SaveChangeFlag = true;
  Curwin = second;  // the lower window is current: its pair is in WorkFilename
  std::swap(WorkFilename, OldFileName);
  std::vector<std::string> report = EmergencySave();
  ASSERT_EQ(report.size(), 2u);
  EXPECT_EQ(ReadBytes(dir / "other.txt.tam-saved"), "other text\r\n");
  EXPECT_EQ(ReadBytes(dir / "current.txt.tam-saved"), "current text\r\n");
  SaveChangeFlag = false;
  EXPECT_EQ(EmergencySave().size(), 1u);
  Curwin = Window1;
}

TEST_F(RescueTest, AFileInADirectoryThatCannotBeWrittenIsRescuedToTheConfigurationDirectory) {
  SetText({"rescued"});
  WorkFilename = "/proc/doc.txt";  // no one creates files there
  EditChangeFlag = true;
  EXPECT_EQ(EmergencySave(), std::vector<std::string>{"tam: the changed text of /proc/doc.txt was saved in " +
                                                      config + "/doc.txt.tam-saved"});
  EXPECT_EQ(ReadBytes(config + "/doc.txt.tam-saved"), "rescued\r\n");
}
}  // namespace
