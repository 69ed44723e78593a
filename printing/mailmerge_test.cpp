// Mail merge: records split into fields, markers replaced (as tables), paragraphs reformatted,
// and the whole command with its step prompt.
#include "printing/mailmerge.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "commandloop/testkit/harness.h"
#include "files/files.h"
#include "files/testkit/filefixture.h"
#include "files/windows.h"
#include "platform/printerport.h"
#include "printing/printing.h"
#include "printing/testkit/printfixture.h"
#include "textstore/textstore.h"

namespace {
std::vector<std::string> Fields(const std::string& line) {
  std::string f[MaxMergeFields + 1];
  ParseMMData(line, f);
  return std::vector<std::string>(f + 1, f + 1 + MaxMergeFields);
}

std::vector<std::string> First(const std::vector<std::string>& f, size_t n) {
  return std::vector<std::string>(f.begin(), f.begin() + long(n));
}
}  // namespace

TEST(MergeRecords, FieldsTable) {
  struct Case {
    const char* line;
    std::vector<std::string> first;
  } cases[] = {
      {"Smith,\"Main St, 4\",Leeds", {"Smith", "Main St, 4", "Leeds", ""}},
      {"a,,c", {"a", "", "c", ""}},
      {"\"quoted\" tail,next", {"quoted tail", "next"}},
      {"a\"b,c\"d,e", {"ab,cd", "e"}},  // a quote anywhere toggles quoting
      {"", {"", ""}},
  };
  for (const Case& c : cases) EXPECT_EQ(First(Fields(c.line), c.first.size()), c.first) << c.line;

  std::string twenty;
  for (int i = 1; i <= 20; ++i) twenty += (i > 1 ? "," : "") + std::to_string(i);
  std::vector<std::string> f = Fields(twenty);
  EXPECT_EQ(f[0], "1");
  EXPECT_EQ(f[15], "16");  // 17 to 20 are not kept

  // 64 characters at most: the 65th is dropped and the rest begins the next field.
  f = Fields(std::string(64, 'x') + "YZ,w");
  EXPECT_EQ(f[0], std::string(64, 'x'));
  EXPECT_EQ(f[1], "Z");
  EXPECT_EQ(f[2], "w");
}

TEST(MergeMarkers, SubstitutionTable) {
  struct Case {
    const char* letter;
    const char* merged;
  } cases[] = {
      {"Dear |1,", "Dear Ann,"},
      {"|12 and |16", "twelve and sixteen"},
      {"|1a", "Anna"},        // field 1, then the letter a
      {"|17", "Ann7"},        // 17 is no field: field 1, then 7
      {"|25", "Bo5"},
      {"|0 |x |", "|0 |x |"},  // not markers: left as they are
      {"<|3>", "<  >"},       // an empty field leaves the marker's width in blanks
      {"|4 end", "|1|2 end"},  // a value's bars are text, not markers
  };
  std::string fields[MaxMergeFields + 1];
  fields[1] = "Ann";
  fields[2] = "Bo";
  fields[4] = "|1|2";
  fields[12] = "twelve";
  fields[16] = "sixteen";
  for (const Case& c : cases) {
    StartEditor();
    SetText({c.letter});
    SubstituteMarkers(fields);
    EXPECT_EQ(TextLines(), std::vector<std::string>{c.merged}) << c.letter;
  }
}

// A long value fills the line up to its 255 columns and no further.
TEST(MergeMarkers, ValueStopsAtTheLineLimit) {
  std::string fields[MaxMergeFields + 1];
  fields[1] = std::string(64, 'v');
  StartEditor();
  SetText({std::string(220, 'a') + "|1b"});
  SubstituteMarkers(fields);
  EXPECT_EQ(TextLines()[0], std::string(220, 'a') + std::string(34, 'v') + "b");
}

// Two bars reformat the marker's paragraph once its values are in; a paragraph without them
// keeps its lines.
TEST(MergeMarkers, TwoBarsReformatTheParagraph) {
  std::string fields[MaxMergeFields + 1];
  fields[1] = "a much longer name than the marker";
  StartEditor();
  SetText({"Hello ||1 and", "welcome.", "", "Keep |1", "as is."});
  Curwin->Rmargin = 30;
  SubstituteMarkers(fields);
  EXPECT_EQ(TextLines(), (std::vector<std::string>{"Hello a much longer name than", "the marker and welcome.", "",
                                                   "Keep a much longer name than the marker",
                                                   "as is."}));
}

class MailMergeCommand : public ::testing::Test {
 protected:
  ScratchDir dir;
  void SetUp() override {
    WriteBytes(dir / "letter.txt", "Dear |1,\r\n");
    WriteBytes(dir / "data.csv", "Ann,x\r\nBo,y\r\n\"Cy, Jr\",z\r\n");
    StartForPrinting({""}, {2, 0, 0});
    Type("{^K}q" + dir / "letter.txt" + "{Enter}");
    ASSERT_EQ(TextLines(), std::vector<std::string>{"Dear |1,"});
  }
};

// S skips a record and asks again before the next; the letters print one after another; the
// window shows the form letter again afterwards, unchanged.
TEST_F(MailMergeCommand, PrintsALetterPerRecordAsTheStepPromptSays) {
  Keys(dir / "data.csv" + "{Enter}P{Pause}S{Pause}P");
  MailMerge();
  EXPECT_EQ(Lpt1(), "Dear Ann,\r\n\nDear Cy, Jr,\r\n\n");
  EXPECT_EQ(TextLines(), std::vector<std::string>{"Dear |1,"});
  EXPECT_FALSE(EditChangeFlag);
  EXPECT_EQ(MailMergeFileName, dir / "data.csv");
}

TEST_F(MailMergeCommand, ContinueGoesToTheEndAndEscStops) {
  Keys(dir / "data.csv" + "{Enter}P{Pause}C");
  MailMerge();
  EXPECT_EQ(Lpt1(), "Dear Ann,\r\n\nDear Bo,\r\n\nDear Cy, Jr,\r\n\n");
  TestPrinter().output[0].clear();
  Keys("{Enter}P{Pause}{Esc}");  // the data file is offered again
  MailMerge();
  EXPECT_EQ(Lpt1(), "Dear Ann,\r\n\n");
}

// A print file that is the data file would be emptied by the first letter, and the records
// with it: the merge is refused as printing over the letter is.
TEST_F(MailMergeCommand, PrintFileThatIsTheDataFileIsRefused) {
  PlatformSetPrinter(&RealPrinter());
  b_PrintToFile = true;
  s_PrintOutFile = dir / "data.csv";
  std::string shown;
  auto none = [] {};
  CallWithSteps([] { MailMerge(); }, {{none, dir / "data.csv" + "{Enter}"}, {none, "P"},
                                       {[&] { shown = TopRow(); }, "{Esc}"}});
  EXPECT_EQ(shown.substr(0, 18), "File access denied");
  EXPECT_EQ(ReadBytes(dir / "data.csv"), "Ann,x\r\nBo,y\r\n\"Cy, Jr\",z\r\n");
}

TEST_F(MailMergeCommand, UnsavedLetterIsRefused) {
  Type("x");
  EXPECT_THROW(MailMerge(), KeyScriptEmpty);  // waiting on the message
  EXPECT_EQ(TopRow().rfind("Save file before printing - Press ESC", 0), 0u);
  EXPECT_EQ(Lpt1(), "");
}

// A letter gone from the disk stops the merge before its text is emptied.
TEST_F(MailMergeCommand, LetterRemovedFromTheDiskKeepsTheText) {
  std::remove((dir / "letter.txt").c_str());
  Keys(dir / "data.csv" + "{Enter}{Pause}{Esc}");
  MailMerge();
  EXPECT_EQ(TextLines(), std::vector<std::string>{"Dear |1,"});
  EXPECT_EQ(Lpt1(), "");
}

// A data file as Linux programs write it, in UTF-8, fills in letters, not their bytes: "ü" is
// code page 437's 0x81 in the letter, as it is for a letter read from a UTF-8 file. A record
// that is not UTF-8 keeps its bytes.
TEST_F(MailMergeCommand, UtfEightRecordsGiveTheirLetters) {
  WriteBytes(dir / "data.csv", "M\xc3\xbcller\r\nM\x81ller\r\n");
  Keys(dir / "data.csv" + "{Enter}P{Pause}C");
  MailMerge();
  EXPECT_EQ(Lpt1(), "Dear M\x81ller,\r\n\nDear M\x81ller,\r\n\n");
}
