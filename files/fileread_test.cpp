// The file reader: byte fixtures of the format's corners, chunk boundaries, where the lines go,
// names, ^U, the memory budget, ^K R and ^Q W.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "commandloop/input.h"
#include "commandloop/spine.h"
#include "commandloop/testkit/harness.h"
#include "files/files.h"
#include "files/testkit/filefixture.h"
#include "screen/popup.h"
#include "textstore/textstore.h"

namespace {
std::string Repeat(char c, size_t n) { return std::string(n, c); }

struct ReadCase {
  const char* name;
  std::string bytes;
  std::vector<TextLine> lines;
};

class ReadFormatTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadFormatTest, GivesTheLines) {
  ScratchDir dir;
  WriteBytes(dir / "f", GetParam().bytes);
  StartEditor();
  Keys("{Pause}{Esc}");  // for the message of data after a ^Z
  EditFileRead(dir / "f");
  EXPECT_EQ(CurrentText(), GetParam().lines);
  EXPECT_EQ(CurrentText(), ModelRead(GetParam().bytes));
  EXPECT_TRUE(EditChangeFlag);
}

const std::string x255 = Repeat('x', 255);

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadFormatTest,
    ::testing::Values(
        ReadCase{"crlfWithoutFinalLf", "a\r\nb", {{"a", false}, {"b", false}}},
        ReadCase{"crlfWithFinalLf", "a\r\nb\r\n", {{"a", false}, {"b", false}}},
        ReadCase{"bareLf", "a\n\nb\n", {{"a", false}, {"", false}, {"b", false}}},
        ReadCase{"exactly255", x255 + "\r\n", {{x255, false}}},
        ReadCase{"exactly255Soft", x255 + "\x8d\n", {{x255, true}}},
        ReadCase{"columns256", x255 + "y\r\n", {{x255, false}, {"y", false}}},
        ReadCase{"columns256BareLf", x255 + "y\n", {{x255, false}, {"y", false}}},
        ReadCase{"columns600", Repeat('x', 510) + Repeat('z', 90) + "\r\n",
                 {{x255, false}, {x255, false}, {Repeat('z', 90), false}}},
        ReadCase{"longSoftLineEndsSoft", x255 + "ab\x8d\n", {{x255, false}, {"ab", true}}},
        ReadCase{"longLastLineNoLf", x255 + "ab", {{x255, false}, {"ab", false}}},
        ReadCase{"ctrlZEndsTheData", "ab\r\ncd\x1a" "ef\r\ngh\r\n", {{"ab", false}, {"cd", false}}},
        ReadCase{"ctrlZFirst", "\x1a" "abc\r\n", {{"", false}}},
        ReadCase{"softReturns", "one\x8d\ntwo\x8d\nend\r\n",
                 {{"one", true}, {"two", true}, {"end", false}}},
        ReadCase{"loneCrKept", "a\rb\r\nc\r", {{"a\rb", false}, {"c\r", false}}},
        ReadCase{"crCrLf", "a\r\r\n", {{"a\r", false}}},
        ReadCase{"highBitAndControlsKept", "\xe9t\xe9\t\x01\x8d\xff\r\n",
                 {{"\xe9t\xe9\t\x01\x8d\xff", false}}},
        ReadCase{"blanksKept", "  a  b  \r\n", {{"  a  b", false}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Lines that cross the 32512-byte chunks in every way: CR at a chunk's end with its LF in the
// next, long lines over the boundary, soft returns; compared with the plain model.
TEST(ReadChunks, LinesAcrossChunkBoundariesAreCutAsIfReadAtOnce) {
  std::string crAtEdge = Repeat('a', 32511 - 2) + "\r\n" + "b\r\n";  // LF ends the first chunk
  std::string lfAfterEdge = Repeat('a', 100) + "\r\n" + Repeat('c', 32510 - 102) + "\r\n";
  std::mt19937 rng(7);
  std::string random;
  const char* ends[] = {"\r\n", "\n", "\x8d\n", "\r", ""};
  while (random.size() < 300000) {
    size_t len = rng() % 700;
    for (size_t i = 0; i < len; ++i) random += char(' ' + rng() % 95);
    random += ends[rng() % 5];
  }
  for (const std::string& bytes : {crAtEdge, lfAfterEdge, random}) {
    ScratchDir dir;
    WriteBytes(dir / "f", bytes);
    StartEditor();
    EditFileRead(dir / "f");
    EXPECT_EQ(CurrentText(), ModelRead(bytes));
  }
}

TEST(ReadPlace, EmptyWindowTakesTheFileAndItsName) {
  ScratchDir dir;
  WriteBytes(dir / "letter.txt", "one\r\ntwo\r\n");
  StartEditor();
  EditFileRead(dir / "letter.txt");
  EXPECT_EQ(Curwin->Filename, dir / "letter.txt");
  EXPECT_EQ(TextLines(), (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(Curwin->Curline, Curwin->Topline);
  EXPECT_EQ(Curwin->Lineno, 1);
}

TEST(ReadPlace, NonEmptyTextGetsTheFileAfterTheCursorLineWithTheCursorOnItsFirstLine) {
  ScratchDir dir;
  WriteBytes(dir / "part", "P1\r\nP2\r\n");
  StartEditor();
  SetText({"alpha", "beta", "gamma"});
  Curwin->Filename = "MINE";
  Curwin->Curline = Curwin->Topline->Fwdlink;  // on "beta"
  Curwin->Lineno = 2;
  EditFileRead(dir / "part");
  EXPECT_EQ(TextLines(), (std::vector<std::string>{"alpha", "beta", "P1", "P2", "gamma"}));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(Curwin->Curline->Txt + 1), 2), "P1");
  EXPECT_EQ(Curwin->Lineno, 3);
  EXPECT_EQ(Curwin->Filename, "MINE");
}

TEST(ReadPlace, NothingReadIntoATextAddsNoLine) {
  ScratchDir dir;
  WriteBytes(dir / "eof", "\x1a" "after the end\r\n");
  StartEditor();
  SetText({"alpha", "beta"});
  Keys("{Pause}{Esc}");
  EditFileRead(dir / "eof");
  EXPECT_EQ(TextLines(), (std::vector<std::string>{"alpha", "beta"}));
  EXPECT_EQ(Curwin->Curline, Curwin->Topline);
  EXPECT_EQ(Curwin->Lineno, 1);
}

// A file of /proc says it is empty and holds text: it is read. A device that says so is not.
TEST(ReadPlace, AFileThatHidesItsSizeIsReadADeviceIsNot) {
  StartEditor();
  EditFileRead("/proc/self/status");
  EXPECT_EQ(TextLines()[0].rfind("Name:", 0), 0u) << TextLines()[0];
  EXPECT_FALSE(LastRead.form.wasEmpty);
  StartEditor();
  EditFileRead("/dev/zero");
  EXPECT_EQ(TextLines(), (std::vector<std::string>{""}));
  EXPECT_TRUE(LastRead.form.wasEmpty);
  ResetAllSubsystems();
}

TEST(ReadPlace, EmptyFileAndEmptyNameChangeNothing) {
  ScratchDir dir;
  WriteBytes(dir / "empty", "");
  StartEditor();
  EditFileRead("");
  EXPECT_FALSE(EditChangeFlag);
  EditFileRead(dir / "empty");
  EXPECT_EQ(TextLines(), (std::vector<std::string>{""}));
  EXPECT_EQ(Curwin->Filename, "NONAME");
}

TEST(ReadErrors, MissingFileAndMissingDirectoryShowTheirMessages) {
  ScratchDir dir;
  StartEditor();
  Keys("{Esc}");
  EditFileRead(dir / "nothere");
  EXPECT_EQ(IOSave, 2);
  Keys("{Esc}");
  EditFileRead(dir / "nodir/nothere");
  EXPECT_EQ(IOSave, 3);
  Keys("{Esc}");
  EditFileRead(dir.path);  // a directory
  EXPECT_EQ(IOSave, 5);
  ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
  EditFileRead(dir / "pipe");  // no writer: nothing to read, and no wait for one
  EXPECT_EQ(TextLines(), (std::vector<std::string>{""}));
}

// A pipe (a shell's <(command), a named pipe) has no size: what its writer sends is read,
// however slowly it comes, up to the writer's end.
TEST(ReadPipes, WhatTheWriterSendsIsReadEvenWithPausesBetween) {
  int p[2];
  ASSERT_EQ(pipe(p), 0);
  pid_t writer = fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) {
    close(p[0]);
    if (write(p[1], "one\r\ntw", 7) != 7) _exit(1);
    usleep(300000);  // the reader finds nothing there for a while
    if (write(p[1], "o\r\n", 3) != 3) _exit(1);
    _exit(0);
  }
  close(p[1]);
  std::string name = "/dev/fd/" + std::to_string(p[0]);
  StartEditor();
  EditFileRead(name);
  close(p[0]);
  int status = 0;
  waitpid(writer, &status, 0);
  EXPECT_EQ(TextLines(), (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(IOSave, 0);
  EXPECT_EQ(Curwin->Filename, name);
}

TEST(ReadErrors, MessageWaitsOnScreen) {
  ScratchDir dir;
  StartEditor();
  EXPECT_THROW(EditFileRead(dir / "nothere"), KeyScriptEmpty);
  EXPECT_EQ(VideoRowBytes(1).substr(0, 27), "File not found - Press ESC ");
}

// A budget too small for the whole file: the message, and every line read before it kept
// exactly (a prefix of the file's lines).
TEST(ReadMemory, FileTooBigKeepsWhatWasRead) {
  ScratchDir dir;
  std::string bytes;
  for (int i = 0; i < 20000; ++i) bytes += "line " + std::to_string(i) + " of a long text\r\n";
  WriteBytes(dir / "big", bytes);
  StartEditor({.args = {}, .memory = 512 * 1024, .startKeys = {}});
  Keys("{Pause}{Esc}");  // the reader polls the keyboard: the Esc must wait for the message
  EditFileRead(dir / "big");
  EXPECT_EQ(IOSave, 40);
  std::vector<TextLine> got = CurrentText(), all = ModelRead(bytes);
  ASSERT_GT(got.size(), 100u);
  ASSERT_LT(got.size(), all.size());
  EXPECT_TRUE(std::equal(got.begin(), got.end(), all.begin()));
}

TEST(ReadMemory, NoRoomForTheReadBufferReadsNothing) {
  ScratchDir dir;
  WriteBytes(dir / "f", "abc\r\n");
  StartEditor({.args = {}, .memory = 512 * 1024, .startKeys = {}});
  MemSetLimit(MemAllocated() + 3000);
  Keys("{Esc}");
  EditFileRead(dir / "f");
  EXPECT_EQ(IOSave, 35);
  EXPECT_EQ(TextLines(), (std::vector<std::string>{""}));
}

// ^U between chunks stops the read after the chunk; what was read stays. (The first poll takes
// the 'x', the second the ^U.)
TEST(ReadAbort, CtrlUStopsAfterTheCurrentChunk) {
  ScratchDir dir;
  std::string bytes;
  for (int i = 0; i < 10000; ++i) bytes += "text line " + std::to_string(i) + "\r\n";
  WriteBytes(dir / "f", bytes);
  StartEditor();
  Keys("x{^U}{Esc}");
  EditFileRead(dir / "f");
  EXPECT_TRUE(Abortcmd);
  EXPECT_EQ(IOSave, 37);
  std::vector<TextLine> got = CurrentText(), all = ModelRead(bytes);
  EXPECT_GT(got.size(), 1000u);  // one chunk of 32512 bytes
  EXPECT_LT(got.size(), 4000u);
  EXPECT_TRUE(std::equal(got.begin(), got.end(), all.begin()));
}

TEST(ReadBlockCommand, CtrlKRReadsTheNamedFileAfterTheCursorLine) {
  ScratchDir dir;
  WriteBytes(dir / "insert.txt", "new\r\n");
  StartEditor();
  SetText({"old"});
  Type("{^K}r" + dir.path + "/insert.txt{Enter}");
  EXPECT_EQ(TextLines(), (std::vector<std::string>{"old", "new"}));
  EXPECT_EQ(BlockFilename, dir / "insert.txt");
  // The prompt offers the name again; Esc reads nothing.
  Type("{^K}r{Esc}");
  EXPECT_EQ(TextLines(), (std::vector<std::string>{"old", "new"}));
}

// Data after a ^Z in a file read into a text with ^K R: the text keeps its name (its own file
// is not the one cut short), and the message does not say otherwise.
TEST(ReadBlockCommand, DataAfterCtrlZIsNamedWithoutUnnamingTheText) {
  ScratchDir dir;
  WriteBytes(dir / "part", "kept\r\n\x1a" "lost\r\n");
  StartEditor();
  SetText({"old"});
  WorkFilename = dir / "mine.txt";
  NoWorkfile = false;
  std::string shown;
  RunWithSteps("{^K}r" + dir.path + "/part{Enter}",
               {{[&] { shown = VideoRowBytes(1); }, "{Esc}"}});
  EXPECT_EQ(shown.substr(0, 35), "Data after ^Z not read - Press ESC ");
  EXPECT_EQ(TextLines(), (std::vector<std::string>{"old", "kept"}));
  EXPECT_EQ(WorkFilename, dir / "mine.txt");
  EXPECT_FALSE(NoWorkfile);
}

TEST(ReadBlockCommand, PromptLooksAsDesigned) {
  StartEditor();
  Keys("{^K}r");
  EXPECT_TRUE(RunUntilWait());
  EXPECT_EQ(VideoRowBytes(11).substr(2, 9), "Filename:");
}

TEST(WordStarConversion, CtrlQWClearsBit7OfTheWholeTextAndMarksItChanged) {
  StartEditor();
  SetText({"\xe8\xefme", "n\xef"});  // 'h'|0x80 'o'|0x80 ...
  Curwin->Curline = Curwin->Topline->Fwdlink;
  Curwin->Topline->Txt[0] = 0;  // soft end mark: stays
  EditChangeFlag = false;
  Type("{^Q}w");
  EXPECT_EQ(TextLines(), (std::vector<std::string>{"home", "no"}));
  EXPECT_EQ(Curwin->Topline->Txt[0], 0);
  EXPECT_TRUE(EditChangeFlag);
}

TEST(WordStarConversion, OneLineTextAndPlainText) {
  StartEditor();
  SetText({"\xc1" "bc"});
  EXPECT_TRUE(WS2ASCII(Curwin->Topline));
  EXPECT_EQ(TextLines(), (std::vector<std::string>{"Abc"}));
  EXPECT_FALSE(WS2ASCII(Curwin->Topline));
}

TEST(FileNames, ProcessFileNameGivesFullNormalisedPathsKeepingCase) {
  std::string cwd = DosGetCwd();
  std::string home = DosGetEnv("HOME");
  struct {
    std::string in, out;
  } cases[] = {{"Letter.TXT", cwd + "/Letter.TXT"},
               {"a/./b/../My File+1,2.txt", cwd + "/a/My File+1,2.txt"},
               {"/x//y/", "/x/y"},
               {"~/notes", home + "/notes"},
               {"", ""}};
  for (auto& c : cases) {
    std::string name = c.in;
    ProcessFileName(name);
    EXPECT_EQ(name, c.out) << c.in;
  }
}

TEST(FileNames, BackupNameKeepsTheWholeName) {
  struct {
    const char* in;
    const char* out;
  } cases[] = {{"/d/LETTER.TXT", "/d/LETTER.TXT.BAK"}, {"/d/README", "/d/README.BAK"},
               {"/d.x/README", "/d.x/README.BAK"},    {"/d/a.b.c", "/d/a.b.c.BAK"},
               {"/d/a.c", "/d/a.c.BAK"},              {"/d/.profile", "/d/.profile.BAK"}};
  for (auto& c : cases) EXPECT_EQ(BackupName(c.in), c.out) << c.in;
}

// A file name holds at most 255 bytes: a longer backup name keeps the name's start, cut on a
// letter's edge, and a mark made from the whole name, so that long names that differ only at
// their end still get backups of their own.
TEST(FileNames, BackupOfANameTooLongForTheSuffixFitsAndStaysItsOwn) {
  std::string ab = "/d/" + std::string(251, 'a') + "b", ac = "/d/" + std::string(251, 'a') + "c";
  std::string utf8 = "/d/" + std::string(250, 'x') + "\xc3\xa9\xc3\xa9";
  for (const std::string& name : {ab, ac, utf8}) {
    std::string backup = BackupName(name);
    EXPECT_EQ(backup.substr(0, 3), "/d/");
    EXPECT_LE(backup.size() - 3, 255u);
    EXPECT_EQ(backup.substr(backup.size() - 4), ".BAK");
    EXPECT_EQ(BackupName(name), backup);  // always the same
    std::string kept = backup.substr(3, backup.find('~', 3) - 3);
    EXPECT_EQ(name.substr(3, kept.size()), kept);
  }
  EXPECT_NE(BackupName(ab), BackupName(ac));
  std::string cut = BackupName(utf8);
  EXPECT_NE(uint8_t(cut[cut.find('~') - 1]), 0xC3);  // not in the middle of the é
}
}  // namespace

// Names are bytes on disk (UTF-8) and letters on the screen, both ways.
TEST(FileNames, NonAsciiNamesShowAsThemselvesAndTypedOnesNameTheirFile) {
  ScratchDir dir;
  WriteBytes(dir / "caf\xc3\xa9.txt", "x\n");
  StartEditor({.args = {dir / "caf\xc3\xa9.txt"}, .startKeys = ""});
  EXPECT_NE(VideoRowBytes(1).find("caf\x82.txt"), std::string::npos) << VideoRowBytes(1);
  // Typed letters past ASCII go into the name, which the file then has in UTF-8.
  Type("{Ctrl-F2}" + dir.path + "/r\xc3\xa9sum\xc3\xa9 \xc3\xbc.txt{Enter}");
  std::string typed = dir / "r\xc3\xa9sum\xc3\xa9 \xc3\xbc.txt";
  EXPECT_EQ(WorkFilename, typed);
  EXPECT_EQ(ReadBytes(typed), "x\n");
  EXPECT_NE(VideoRowBytes(1).find("r\x82sum\x82 \x81.txt"), std::string::npos);
}

TEST(FileNames, ANameThatDoesNotConvertKeepsItsBytes) {
  ScratchDir dir;
  std::string name = dir / "\xe4\xb8\x8d-caf\xe9.txt";  // a CJK letter and a Latin-1 byte
  WriteBytes(name, "old\n");
  StartEditor({.args = {name}, .startKeys = ""});
  Type("new {F2}");
  EXPECT_EQ(ReadBytes(name), "new old\n");
  // Offered again when the text is abandoned, and taken as it stands, it opens the same file.
  Type("{^K}q{Enter}");
  EXPECT_EQ(WorkFilename, name);
  EXPECT_EQ(TextLines(), std::vector<std::string>{"new old"});
}
