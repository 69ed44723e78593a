// Files opened and saved back as they were: a table of byte files, each opened through the
// editor, saved with F2 and compared with the original by cmp; the message a load shows for
// what it cannot keep, the question the first save asks, and the text a UTF-8 file shows.
#include <gtest/gtest.h>

#include <cstdlib>

#include "commandloop/spine.h"
#include "commandloop/testkit/harness.h"
#include "files/files.h"
#include "files/testkit/filefixture.h"
#include "screen/popup.h"
#include "settings/settings.h"
#include "textstore/textstore.h"

namespace {
std::string Repeat(const std::string& s, size_t n) {
  std::string out;
  for (size_t i = 0; i < n; ++i) out += s;
  return out;
}

bool SameBytes(const std::string& a, const std::string& b) {
  return std::system(("cmp -s '" + a + "' '" + b + "'").c_str()) == 0;
}

struct FormCase {
  const char* name;
  std::string bytes;
  int message = 0;      // what the load says, 0 for nothing
  std::string saved{};  // the file after a save; empty: the bytes as they were
  bool keepable() const { return saved.empty(); }
};

// The line-end and blank rules, and UTF-8 files shown in their own letters.
const FormCase FormCases[] = {
    {"lfLines", "one\ntwo\n"},
    {"crlfLines", "one\r\ntwo\r\n"},
    {"lfWithoutFinalLf", "one\ntwo"},
    {"crlfWithoutFinalLf", "one\r\ntwo"},
    {"emptyFile", ""},
    {"oneEmptyLine", "\n"},
    {"blankLinesLf", "\n\n\nx\n\n"},
    {"loneCrInsideLines", "a\rb\r\nc\r\n"},
    {"shortCrOnlyFile", "a\rb\rc\r"},
    {"controlsAndHighBytes", "\x01\x7f\xb3\xff\t|\n"},
    {"latin1IsBytes", "caf\xe9\n"},
    {"trailingBlanks", "keep\nblanks  \nhere\n", 245, "keep\nblanks\nhere\n"},
    {"allBlankLine", "a\n   \n", 245, "a\n\n"},
    {"longLine", Repeat("x", 300) + "\n", 246, Repeat("x", 255) + "\n" + Repeat("x", 45) + "\n"},
    {"crOnlyLongFile", Repeat("line\r", 60), 247,
     Repeat("line\r", 51) + "\r\n" + Repeat("line\r", 9)},
    {"mixedLineEnds", "a\r\nb\nc\r\n", 248, "a\r\nb\r\nc\r\n"},
    {"softReturns", "wrapped\x8d\nend\r\n", 249, "wrapped\r\nend\r\n"},
    {"ctrlZEndMark", "a\r\n\x1a\x1a", 250, "a\r\n"},
    {"utf8Letters", "caf\xc3\xa9 \xe2\x95\x94\xe2\x95\x90\xc2\xb5\n"},
    {"utf8Crlf", "\xc3\xa9t\xc3\xa9\r\nna\xc3\xafve"},
    {"utf8LongLine", Repeat("\xc3\xa9", 300) + "\n", 246,
     Repeat("\xc3\xa9", 255) + "\n" + Repeat("\xc3\xa9", 45) + "\n"},
    {"utf8SoftReturnByteIsText", "\xc4\x8d\n\xc3\xa9\xc4\x8d\n", 252},
    {"utf8CjkEndingIn141", "\xe4\xb8\x8d\n", 252},
    {"utf8Euro", "\xe2\x82\xac 5\n", 252},
    {"utf8ControlGlyph", "\xe2\x98\xba\n", 252},
    {"utf8ByteOrderMark", "\xef\xbb\xbfhello\n", 252},
};

class FormTest : public ::testing::TestWithParam<FormCase> {};

TEST_P(FormTest, SavedBackAsItWasOrAsTheLoadSaid) {
  const FormCase& c = GetParam();
  ScratchDir dir;
  std::string path = dir / "file", original = dir / "original";
  WriteBytes(path, c.bytes);
  WriteBytes(original, c.bytes);
  StartEditor({.args = {path}, .startKeys = c.message ? "{Pause}{Esc}" : ""});
  EXPECT_EQ(IOSave, c.message);
  EXPECT_EQ(WorkFilename, path);
  bool asks = c.message != 0 && c.message != 252;
  EXPECT_EQ(FileForm.askFirst, asks ? c.message : 0);
  Type(std::string("{F2}") + (asks ? "{Pause}y" : ""));
  EXPECT_FALSE(EditChangeFlag);
  if (c.keepable()) {
    EXPECT_TRUE(SameBytes(path, original)) << ReadBytes(path);
  } else {
    EXPECT_EQ(ReadBytes(path), c.saved);
  }
  // Once saved, the file is what the editor writes: the next save asks nothing.
  Type("{F2}");
  EXPECT_EQ(FileForm.askFirst, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, FormTest, ::testing::ValuesIn(FormCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FormQuestion, NoToTheFirstSaveWritesNothingAndAsksAgainNextTime) {
  ScratchDir dir;
  WriteBytes(dir / "f", "blanks  \n");
  StartEditor({.args = {dir / "f"}, .startKeys = "{Pause}{Esc}"});
  Keys("{F2}");
  EXPECT_TRUE(RunUntilWait());
  EXPECT_NE(VideoRowBytes(11).find("Trailing blanks will not be saved. Save (Y/N)?"),
            std::string::npos);
  StartEditor({.args = {dir / "f"}, .startKeys = "{Pause}{Esc}"});
  Type("x{F2}{Pause}n");
  EXPECT_EQ(ReadBytes(dir / "f"), "blanks  \n");
  EXPECT_TRUE(EditChangeFlag);
  EXPECT_EQ(FileForm.askFirst, 245);
  Type("{F2}{Pause}y");
  EXPECT_EQ(ReadBytes(dir / "f"), "xblanks\n");
}

TEST(FormLoad, TheMessageNamesTheFirstChangeInTheFile) {
  ScratchDir dir;
  WriteBytes(dir / "f", "a\nb\r\n" + Repeat("x", 300) + "\nc  \n");
  StartEditor({.args = {dir / "f"}, .startKeys = "{Pause}{Esc}"});
  EXPECT_EQ(IOSave, 248);
  WriteBytes(dir / "g", "a  \n" + Repeat("x", 300) + "\n");
  StartEditor({.args = {dir / "g"}, .startKeys = "{Pause}{Esc}"});
  EXPECT_EQ(IOSave, 245);
}

// A ^Z with data after it ends what is read, as a partly read file does: the text keeps no
// name, so that no save can cut the file short there.
TEST(FormLoad, DataAfterCtrlZLeavesTheTextUnnamed) {
  ScratchDir dir;
  std::string binary;
  for (int i = 0; i < 20000; ++i) binary += char((i * 7919 + 13) % 251 + 1);
  binary[233] = '\x1a';
  WriteBytes(dir / "bin", binary);
  StartEditor({.args = {dir / "bin"}, .startKeys = "{Pause}{Esc}"});
  EXPECT_EQ(IOSave, 251);
  EXPECT_EQ(WorkFilename, "");
  EXPECT_TRUE(NoWorkfile);
  Keys("{F2}");
  EXPECT_TRUE(RunUntilWait());  // a save asks for a name
  EXPECT_EQ(VideoRowBytes(10).substr(2, 9), "Filename:");
  EXPECT_EQ(ReadBytes(dir / "bin"), binary);
}

TEST(FormLoad, Utf8TextShowsInItsOwnLetters) {
  ScratchDir dir;
  WriteBytes(dir / "f", "caf\xc3\xa9 \xe2\x95\x94\xe2\x95\x90\n");
  StartEditor({.args = {dir / "f"}, .startKeys = ""});
  EXPECT_EQ(VideoRowBytes(3).substr(0, 8), "caf\x82 \xc9\xcd ");
  EXPECT_TRUE(FileForm.utf8);
  // What is typed there goes back as UTF-8 too.
  Type("\xc3\xbc{F2}");  // u with diaeresis
  EXPECT_EQ(ReadBytes(dir / "f"), "\xc3\xbc" "caf\xc3\xa9 \xe2\x95\x94\xe2\x95\x90\n");
}

// ^K R brings a file into a text in the text's own form: a UTF-8 file into a UTF-8 text is
// read as letters, into a text of bytes as its bytes.
TEST(FormLoad, ReadBlockFollowsTheTextsForm) {
  ScratchDir dir;
  WriteBytes(dir / "part", "\xc3\xa9t\xc3\xa9\n");
  WriteBytes(dir / "utf8", "caf\xc3\xa9\n");
  WriteBytes(dir / "bytes", "caf\x82\r\n");
  StartEditor({.args = {dir / "utf8"}, .startKeys = ""});
  Type("{^K}r" + dir.path + "/part{Enter}{F2}");
  EXPECT_EQ(ReadBytes(dir / "utf8"), "caf\xc3\xa9\n\xc3\xa9t\xc3\xa9\n");
  StartEditor({.args = {dir / "bytes"}, .startKeys = ""});
  Type("{^K}r" + dir.path + "/part{Enter}{F2}");
  EXPECT_EQ(ReadBytes(dir / "bytes"), "caf\x82\r\n\xc3\xa9t\xc3\xa9\r\n");
}

// A text of ASCII alone has no way with letters yet: a UTF-8 file read into it shows its
// letters, and the text is saved as UTF-8 from then on, what is typed into it included.
TEST(FormLoad, ReadBlockIntoAnAsciiTextTakesTheLetters) {
  ScratchDir dir;
  WriteBytes(dir / "part", "\xc3\xa9t\xc3\xa9\n");
  WriteBytes(dir / "ascii", "plain\n");
  StartEditor({.args = {dir / "ascii"}, .startKeys = ""});
  Type("{^K}r" + dir.path + "/part{Enter}");
  EXPECT_EQ(TextLines(), (std::vector<std::string>{"plain", "\x82t\x82"}));
  Type("\xc3\xbc{F2}");  // u with diaeresis, typed where the cursor is: the line read in
  EXPECT_EQ(ReadBytes(dir / "ascii"), "plain\n\xc3\xbc\xc3\xa9t\xc3\xa9\n");
}
}  // namespace

namespace {
// A rescue copy is what a save would have written.
TEST(FormRescue, TheCopyHasTheTextsLineEndsAndEncoding) {
  ScratchDir dir;
  WriteBytes(dir / "f", "caf\xc3\xa9\nend");
  StartEditor({.args = {dir / "f"}, .startKeys = ""});
  Type("x");
  EXPECT_EQ(EmergencySave().size(), 1u);
  EXPECT_EQ(ReadBytes(dir / "f.tam-saved"), "xcaf\xc3\xa9\nend");
}
}  // namespace

namespace {
// Each window's text keeps its own form through the switches between them.
TEST(FormWindows, EachTextIsSavedItsOwnWay) {
  ScratchDir dir;
  WriteBytes(dir / "lf", "top\n");
  WriteBytes(dir / "crlf", "caf\xc3\xa9\r\nbottom");
  StartEditor({.args = {dir / "lf", dir / "crlf"}, .startKeys = ""});
  Type("2{F2}{Alt-W}1{F2}{Alt-W}3{F2}");  // the first file's window is current at the start
  EXPECT_EQ(ReadBytes(dir / "lf"), "23top\n");
  EXPECT_EQ(ReadBytes(dir / "crlf"), "1caf\xc3\xa9\r\nbottom");
}
}  // namespace

namespace {
// A UTF-8 text saved in WordStar format has soft returns (141 before the line feed) among its
// letters: read back in WordStar mode it is letters again, with the same soft-ended lines, and
// saves as it was. Where a 141 before a line feed could also be a letter's, the file stays
// bytes, every byte where it was.
TEST(FormWordStar, Utf8TextWithSoftReturnsReadsAsLettersAndSavesAsItWas) {
  struct Case {
    const char* name;
    std::string bytes;
    bool letters;
    std::vector<bool> soft;  // which lines end soft
  } cases[] = {
      {"lettersAndSoftReturns", "caf\xc3\xa9 au\x8d\nlait\x8d\nend\n", true, {true, true, false}},
      {"iGraveBeforeASoftReturn", "cos\xc3\xac\x8d\nend\n", true, {true, false}},
      {"iGraveEndingALine", "cos\xc3\xac\nwrapped\x8d\nend\n", false, {false, true, false}},
      {"cCaronEndingALine", "\xc4\x8d\nwrapped\x8d\nend\n", false, {false, false, false}},
      {"141NotBeforeALineFeed", "caf\xc3\xa9\x8dx\n", false, {false}},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    WriteBytes(dir / "f", c.bytes);
    StartEditor();
    wsfile = true;
    EditFileRead(dir / "f");
    FileForm = LastRead.form;
    EXPECT_EQ(FileForm.utf8, c.letters) << c.name;
    std::vector<bool> soft;
    for (Plinedesc l = Curwin->Topline; l; l = l->Fwdlink) soft.push_back(l->Txt[0] == 0);
    EXPECT_EQ(soft, c.soft) << c.name;
    if (c.letters) {
      EXPECT_EQ(Curwin->Topline->Txt[4], c.name[0] == 'l' ? 0x82 : 0x8D) << c.name;
    }
    EXPECT_TRUE(EditBlockWrite(Curwin->Topline, dir / "saved")) << c.name;
    EXPECT_EQ(ReadBytes(dir / "saved"), c.bytes) << c.name;
  }
  ResetAllSubsystems();
}
}  // namespace
