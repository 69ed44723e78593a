// Rescue copies made when the editor is ended from outside: where they go, that they never
// replace anything, which texts get one, and how opening the file offers the newest one back.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <ctime>

#include "commandloop/spine.h"
#include "commandloop/testkit/harness.h"
#include "files/files.h"
#include "files/testkit/filefixture.h"
#include "textstore/textstore.h"

namespace {
// Runs the rescue against a real editor session and real files in a scratch directory, with
// XDG_CONFIG_HOME pointing into it while a test runs. The first tests set the editor's globals,
// call EmergencySave directly, then compare its report and the bytes on disk. The tests on
// RescueOfferTest go the other way: they place copies with chosen write times beside a file, start
// the editor on it, and look at the question row or at the text that was loaded. The last test
// does both, rescuing a text and then opening its file.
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
    // Only the path is set here; the directory comes into being when RescueText makes it, which
    // the test of unchanged texts relies on.
    config = dir / "config/tam";
    StartEditor();
  }
  void TearDown() override {
    if (hadConfig) setenv("XDG_CONFIG_HOME", oldConfig.c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
  }
};

TEST_F(RescueTest, UnnamedTextGoesToTheConfigurationDirectoryUnderANewNameEachTime) {
  // The two blanks after the first word are missing from the expected bytes, because a line is
  // written only up to its last non-blank column.
  SetText({"typed  ", "text"});
  EditChangeFlag = true;
  EXPECT_EQ(EmergencySave(),
            std::vector<std::string>{"tam: the unnamed text was saved in " + config + "/NONAME.tam-saved"});
  EXPECT_EQ(ReadBytes(config + "/NONAME.tam-saved"), "typed\r\ntext\r\n");
  // The change flag is still set, so a second copy is made. NONAME.tam-saved now exists, creating
  // it anew gives NameTaken, and the loop goes on to .1.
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
  // For an unnamed text the directory is made before the copy is tried, so its absence shows that
  // no rescue was even begun.
  EXPECT_FALSE(Exists(config));
}

TEST_F(RescueTest, TheOtherWindowsChangedTextIsSavedUnderItsOwnName) {
  Pwindesc second = EditCrewindow(14, 12, "NONAME", 1, 1);
  ASSERT_NE(second, nullptr);
  Window1->Fwdlink = Window1->Backlink = second;
  second->Fwdlink = second->Backlink = Window1;
  ReplaceText(second, {"other text"});
  // Goes into the first window, so it must come before Curwin is moved to the second.
  SetText({"current text"});
  SecondWindow = true;
  WorkFilename = dir / "current.txt";
  OldFileName = dir / "other.txt";
  EditChangeFlag = true;
  SaveChangeFlag = true;
  Curwin = second;  // the lower window is current: its pair is in WorkFilename
  // WorkFilename and EditChangeFlag belong to the current window, OldFileName and SaveChangeFlag
  // to the other. The names therefore change places along with Curwin; the flags need not, as both
  // are true.
  std::swap(WorkFilename, OldFileName);
  std::vector<std::string> report = EmergencySave();
  ASSERT_EQ(report.size(), 2u);
  EXPECT_EQ(ReadBytes(dir / "other.txt.tam-saved"), "other text\r\n");
  EXPECT_EQ(ReadBytes(dir / "current.txt.tam-saved"), "current text\r\n");
  // Now only the current window's text counts as changed. It is saved once more, as
  // other.txt.tam-saved.1, since the plain name was taken by the first call.
  SaveChangeFlag = false;
  EXPECT_EQ(EmergencySave().size(), 1u);
  Curwin = Window1;
}

TEST_F(RescueTest, AFileInADirectoryThatCannotBeWrittenIsRescuedToTheConfigurationDirectory) {
  SetText({"rescued"});
  WorkFilename = "/proc/doc.txt";  // no one creates files there
  EditChangeFlag = true;
  // A failure other than a taken name ends the tries beside the file at once, and the copy goes to
  // the configuration directory under the file's base name.
  EXPECT_EQ(EmergencySave(), std::vector<std::string>{"tam: the changed text of /proc/doc.txt was saved in " +
                                                      config + "/doc.txt.tam-saved"});
  EXPECT_EQ(ReadBytes(config + "/doc.txt.tam-saved"), "rescued\r\n");
}

// ---- The offer on opening ------------------------------------------------------------------

void SetWritten(const std::string& path, time_t when) {
  // Access time and modification time, in whole seconds. The search for copies compares
  // modification times to the nanosecond, so the tests set them rather than depend on how fast
  // files are written.
  timespec times[2] = {{when, 0}, {when, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// Local time, as the question shows it, so the expected text holds in whatever time zone the tests
// run.
std::string Shown(time_t when) {
  tm t{};
  localtime_r(&when, &t);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M", &t);
  return buf;
}

std::string Question(const std::string& name, time_t when) {
  std::string q = "Open rescue copy " + name + " of " + Shown(when) + " instead (Y/N)?";
  // The question is padded with blanks to its full 76 columns, so the comparison covers the rest
  // of the row's field too.
  q.resize(76, ' ');
  return q;
}

constexpr time_t Noon = 1766400000;  // a day in December 2025

class RescueOfferTest : public RescueTest {
 protected:
  std::string doc;
  void SetUp() override {
    RescueTest::SetUp();
    doc = dir / "doc.txt";
    WriteBytes(doc, "on disk\n");
    SetWritten(doc, Noon);
  }
  // Starts the editor on doc, stopping where it waits at the question (if it asks).
  bool AsksOnOpening() {
    EditorStart start;
    start.args = {doc};
    start.startKeys = "";
    return StartEditorUntilWait(start);
  }
};

TEST_F(RescueOfferTest, TheNewestCopyLaterThanTheFileIsOfferedByNameAndTime) {
  // Traced through the search: the plain name is 60 seconds newer than the file and is taken
  // first, .1 is a gap, .2 is newer still and replaces it, and .3 is older than the file and is
  // passed over. One gap does not end the search; eight in a row would.
  WriteBytes(doc + ".tam-saved", "first rescue\r\n");
  SetWritten(doc + ".tam-saved", Noon + 60);
  WriteBytes(doc + ".tam-saved.2", "newest rescue\r\n");  // .1 was deleted by hand
  SetWritten(doc + ".tam-saved.2", Noon + 3600);
  WriteBytes(doc + ".tam-saved.3", "older than the file\r\n");
  SetWritten(doc + ".tam-saved.3", Noon - 60);
  ASSERT_TRUE(AsksOnOpening());
  // The question starts at screen column 3, counted from 1, which is index 2 in the row's bytes.
  EXPECT_EQ(VideoRowBytes(23).substr(2, 76), Question("doc.txt.tam-saved.2", Noon + 3600));
}

// A copy's name too long for the question loses its front, which repeats the file's own name.
TEST_F(RescueOfferTest, ALongCopyNameKeepsItsEndInTheQuestion) {
  std::string base = std::string(60, 'l') + ".txt";
  doc = dir / base;
  WriteBytes(doc, "on disk\n");
  SetWritten(doc, Noon);
  WriteBytes(doc + ".tam-saved.1", "rescue\r\n");
  SetWritten(doc + ".tam-saved.1", Noon + 60);
  ASSERT_TRUE(AsksOnOpening());
  // 64 characters of file name and 12 of suffix make 76, far over the 24 columns left for the
  // name. The tail that stays is lllll.txt.tam-saved.1.
  std::string copy = base + ".tam-saved.1";
  // 76 columns less the question's 52 of its own: "..." and the last 21 characters.
  EXPECT_EQ(VideoRowBytes(23).substr(2, 76), Question("..." + copy.substr(copy.size() - 21), Noon + 60));
}

TEST_F(RescueOfferTest, YesBringsTheCopysTextUnderTheFilesNameToBeSaved) {
  WriteBytes(doc + ".tam-saved", "rescued\r\ntext\r\n");
  SetWritten(doc + ".tam-saved", Noon + 60);
  EditorStart start;
  start.args = {doc};
  start.startKeys = "y";
  StartEditor(start);
  EXPECT_EQ(TextLines(), (std::vector<std::string>{"rescued", "text"}));
  EXPECT_EQ(WorkFilename, doc);
  EXPECT_TRUE(EditChangeFlag) << "the file does not hold this text yet";
  Type("{F2}");
  // The file had LF ends before; it now has the CR LF of the copy, whose form came in with its
  // text.
  EXPECT_EQ(ReadBytes(doc), "rescued\r\ntext\r\n");
  EXPECT_EQ(ReadBytes(BackupName(doc)), "on disk\n");
  EXPECT_EQ(ReadBytes(doc + ".tam-saved"), "rescued\r\ntext\r\n") << "the copy stays";
}

TEST_F(RescueOfferTest, NoOrEscapeOpensTheFileAndLeavesTheCopy) {
  WriteBytes(doc + ".tam-saved", "rescued\r\n");
  SetWritten(doc + ".tam-saved", Noon + 60);
  // Both rounds open the same file beside the same copy, so the bytes checked at the end have
  // outlived two refusals.
  for (const char* answer : {"n", "{Esc}"}) {
    EditorStart start;
    start.args = {doc};
    start.startKeys = std::string("x") + answer;  // other keys do not answer
    StartEditor(start);
    EXPECT_EQ(TextLines(), (std::vector<std::string>{"on disk"})) << answer;
    EXPECT_FALSE(EditChangeFlag) << answer;
  }
  EXPECT_EQ(ReadBytes(doc + ".tam-saved"), "rescued\r\n");
}

TEST_F(RescueOfferTest, NoCopyOrOnlyOlderOnesOpenTheFileWithoutAsking) {
  EXPECT_FALSE(AsksOnOpening());
  WriteBytes(doc + ".tam-saved", "old rescue\r\n");
  // One second older is enough to be passed over: a copy must be strictly later than a file that
  // exists.
  SetWritten(doc + ".tam-saved", Noon - 1);
  EXPECT_FALSE(AsksOnOpening());
  EXPECT_EQ(TextLines(), (std::vector<std::string>{"on disk"}));
}

TEST_F(RescueOfferTest, AFileNeverSavedIsOfferedItsCopyInsteadOfBeingCreatedEmpty) {
  std::string fresh = dir / "fresh.txt";
  // No write time is set, because without a file to compare with, a copy of any age qualifies.
  WriteBytes(fresh + ".tam-saved", "typed before the hang-up\r\n");
  EditorStart start;
  start.args = {fresh};
  start.startKeys = "y";
  StartEditor(start);
  EXPECT_EQ(TextLines(), (std::vector<std::string>{"typed before the hang-up"}));
  EXPECT_EQ(WorkFilename, fresh);
  Type("{F2}");
  EXPECT_EQ(ReadBytes(fresh), "typed before the hang-up\r\n");
  // There was no earlier file for the save to keep as a backup.
  EXPECT_FALSE(Exists(BackupName(fresh)));
}
TEST_F(RescueTest, ANameTooLongForTheSuffixIsRescuedBesideItsFileAndOfferedBack) {
  std::string doc = dir / std::string(250, 'n');
  WriteBytes(doc, "on disk\r\n");
  // The copy gets the clock's time when it is written, so dating the file back makes the copy the
  // later one.
  SetWritten(doc, Noon);
  SetText({"changed"});
  WorkFilename = doc;
  EditChangeFlag = true;
  std::vector<std::string> said = EmergencySave();
  ASSERT_EQ(said.size(), 1u);
  // The name is taken from the report, 14 being the length of the words searched for, because 250
  // characters plus the 10 of .tam-saved exceed the usual limit of 255 and the copy's name cannot
  // be the plain sum.
  std::string saved = said[0].substr(said[0].find(" was saved in ") + 14);
  EXPECT_EQ(saved.substr(0, dir.path.size()), dir.path);
  EXPECT_EQ(ReadBytes(saved), "changed\r\n");
  EditorStart start;
  start.args = {doc};
  start.startKeys = "";
  // Rescue and search build their names through the same CopyName, which is how the copy is found
  // again.
  EXPECT_TRUE(StartEditorUntilWait(start));  // the question about the copy
  EXPECT_NE(VideoRowBytes(23).find("Open rescue copy"), std::string::npos);
}

}  // namespace
