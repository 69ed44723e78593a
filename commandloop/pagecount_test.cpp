// The page and line on the status line, and the elevator, after sessions of commands that add,
// remove or change lines in numbers (a file read in, blocks within and between windows, deletes
// and undo, reformat, repagination, macros, the elevator dragged): what the user sees against a
// count by hand over the text, and the kept counts against a walk.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commandloop/testkit/harness.h"
#include "files/testkit/filefixture.h"
#include "files/windows.h"
#include "printing/printing.h"
#include "printing/testkit/printfixture.h"
#include "screen/screen.h"
#include "textstore/textstore.h"

namespace {
using Lines = std::vector<std::string>;

Plinedesc FirstOf(Plinedesc p) {
  while (p->Backlink) p = p->Backlink;
  return p;
}

// Page and line of the cursor line counted by hand: a page ends with its form-feed line, and
// a form feed on the text's first line ends none.
void HandCount(Pwindesc w, int64_t& page, int64_t& line, int64_t& number, int64_t& total) {
  page = 1;
  line = 0;
  number = total = 0;
  int64_t n = 0;
  for (Plinedesc p = FirstOf(w->Curline); p; p = p->Fwdlink) {
    ++n;
    if (number == 0) {
      ++line;
      if (p == w->Curline) number = n;
      else if (p->Txt[1] == '\f') {
        if (n > 1) ++page;
        line = 0;
      }
    }
  }
  total = n;
}

std::string Field(int64_t v, size_t width) {
  std::string s = std::to_string(v);
  if (s.size() < width) return std::string(width - s.size(), ' ') + s;
  return s.substr(0, width);
}

// What the user sees is what the text says: the status line's page and line, the elevator's
// row after a repaint, and every kept count.
::testing::AssertionResult FiguresRight() {
  std::string counts = EditCheckCounts();
  if (!counts.empty()) return ::testing::AssertionFailure() << "counts: " << counts;
  int64_t page, line, number, total;
  HandCount(Curwin, page, line, number, total);
  std::string row = VideoRowBytes(1);
  std::string want = "Pg " + Field(page, 3) + " Ln" + Field(line, 5);
  if (row.substr(58, 14) != want)
    return ::testing::AssertionFailure() << "status \"" << row.substr(58, 14) << "\", by hand \"" << want << "\"";
  EditRepaintAll();
  int rows = Curwin->Lastlineno - Curwin->Firstlineno;
  int64_t scaleByHand = std::max<int64_t>((total + 1) / rows, 1);
  int64_t at = Curwin->Firstlineno + number / scaleByHand;
  at = std::max<int64_t>(at, Curwin->Firstlineno + 2);
  at = std::min<int64_t>(at, Curwin->Lastlineno - 1);
  if (elevator != at) return ::testing::AssertionFailure() << "elevator " << int(elevator) << ", by hand " << at;
  return ::testing::AssertionSuccess();
}

Lines Paged(int count, int every) {
  Lines out;
  for (int i = 1; i <= count; ++i) out.push_back(i % every == 0 ? "\f" : "line " + std::to_string(i));
  return out;
}

std::string FileOf(const Lines& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\r\n";
  return s;
}

struct Session {
  const char* what;
  std::string keys;
};

class PageCounts : public ::testing::TestWithParam<Session> {};

TEST_P(PageCounts, StatusLineAndElevatorFollowTheText) {
  ScratchDir dir;
  WriteBytes(dir / "paged.txt", FileOf(Paged(120, 7)));
  WriteBytes(dir / "other.txt", FileOf(Paged(300, 11)));
  std::string keys = GetParam().keys;
  for (size_t at; (at = keys.find("DIR/")) != std::string::npos;) keys.replace(at, 3, dir.path);
  EditorStart start;
  start.args = {dir / "other.txt"};
  StartEditor(start);
  ASSERT_TRUE(FiguresRight());
  int64_t recounts = TextRecounts;
  // After a "|" the editor waits with a box up, as a user waits before answering it.
  std::vector<std::string> parts;
  for (size_t from = 0, bar; from <= keys.size(); from = bar + 1) {
    bar = std::min(keys.find('|', from), keys.size());
    parts.push_back(keys.substr(from, bar - from));
  }
  std::vector<WaitStep> steps;
  for (size_t i = 1; i < parts.size(); ++i) steps.push_back({[] {}, parts[i]});
  RunWithSteps(parts[0], steps);
  EXPECT_TRUE(FiguresRight()) << GetParam().what;
  EXPECT_EQ(TextRecounts, recounts) << "a link written outside the primitives made every text count again";
}

INSTANTIATE_TEST_SUITE_P(
    Sessions, PageCounts,
    ::testing::Values(
        Session{"a paged file read in mid-page", "{^O}n40{Enter}{^K}rDIR/paged.txt{Enter}"},
        Session{"read in, then the cursor to its end", "{^O}n40{Enter}{^K}rDIR/paged.txt{Enter}{^Q}c{^O}n45{Enter}"},
        Session{"read in at the text's end", "{^Q}c{^K}rDIR/paged.txt{Enter}{^Q}r"},
        Session{"read in at the first line", "{^K}rDIR/paged.txt{Enter}{Down}{Down}"},
        Session{"a block of page breaks copied", "{^O}n20{Enter}{F7}{^O}n60{Enter}{F8}{^O}n200{Enter}{Ctrl-F7}"},
        Session{"a block of page breaks moved up", "{^O}n200{Enter}{F7}{^O}n260{Enter}{F8}{^O}n20{Enter}{Ctrl-F8}"},
        Session{"a block of page breaks moved down", "{^O}n20{Enter}{F7}{^O}n60{Enter}{F8}{^O}n200{Enter}{Ctrl-F8}"},
        Session{"a block of page breaks deleted", "{^O}n20{Enter}{F7}{^O}n60{Enter}{F8}{^K}y{^O}n50{Enter}"},
        Session{"deleted and brought back", "{^O}n20{Enter}{F7}{^O}n60{Enter}{F8}{^K}y{^O}n50{Enter}{^Y}{^Y}{Esc}{Esc}{Esc}"},
        Session{"lines deleted across breaks and undone",
                "{^O}n30{Enter}{^Y}{^Y}{^Y}{^Y}{^Y}{^Y}{^Y}{^Y}{^Y}{^Y}{^Y}{^Y}{Esc}{Esc}{Esc}{Esc}{Esc}"},
        Session{"a block copied into the second window",
                "{^O}n20{Enter}{F7}{^O}n60{Enter}{F8}{^O}oDIR/paged.txt{Enter}{^O}n50{Enter}{Ctrl-F7}"},
        Session{"a block moved into the second window",
                "{^O}n20{Enter}{F7}{^O}n60{Enter}{F8}{^O}oDIR/paged.txt{Enter}{^O}n50{Enter}{Ctrl-F8}"},
        Session{"moved into the second window and back",
                "{^O}n20{Enter}{F7}{^O}n60{Enter}{F8}{^O}oDIR/paged.txt{Enter}{^O}n50{Enter}{Ctrl-F8}{Alt-W}"},
        Session{"a block deleted from the other window",
                "{^O}oDIR/paged.txt{Enter}{^O}n20{Enter}{F7}{^O}n60{Enter}{F8}{Alt-W}{^O}n250{Enter}{^K}y{Alt-W}"},
        Session{"reformat across page breaks", "{^O}n30{Enter}{^B}|d"},
        Session{"a macro adding page breaks", "{Alt-M}{^J}{Down}{Down}{Alt-M}1{Enter}Pb{Enter}{^O}n30{Enter}{Alt-1}{Alt-1}{Alt-1}"},
        Session{"the elevator let go lower on the bar", "{Press 80 4}{Release 80 13}"},
        Session{"repaginated, breaks moved", "{^O}n100{Enter}{Ctrl-F9}{Enter}{Pause}{Down}{Down}{Enter}{Pause}{Up}{Enter}{Pause}{Esc}"},
        Session{"another file opened from the directory list", "{^O}n50{Enter}{F4}|DIR/p*.txt{Enter}|{Enter}{^O}n30{Enter}"},
        Session{"the second window closed after a copy into it",
                "{^O}n20{Enter}{F7}{^O}n60{Enter}{F8}{^O}oDIR/paged.txt{Enter}{Ctrl-F7}{^O}y|y"},
        Session{"WordStar text made plain", "{^O}n100{Enter}{^Q}w"},
        Session{"page breaks typed and taken out", "{^O}n100{Enter}{^J}{^J}{Up}{^Y}{Up}{Home}{Del}{Up}{^P}{^L}"}),
    [](const auto& info) {
      std::string n = info.param.what;
      for (char& c : n)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
      return n;
    });

}  // namespace

namespace {
// A form letter of several pages merged with every record of a data file, and printed to a
// file: the window shows the letter again, counted as it was.
TEST(PageCountsPrinting, MailMergeAndPrintingLeaveTheLetterCounted) {
  ScratchDir dir;
  Lines letter;
  for (int i = 1; i <= 200; ++i) letter.push_back(i % 9 == 0 ? "\f" : "Dear |1, line " + std::to_string(i));
  WriteBytes(dir / "letter.txt", FileOf(letter));
  WriteBytes(dir / "data.csv", "Ann\r\n\"\f\"\r\nBo\r\n");
  StartForPrinting({""}, {20, 0, 0});
  Type("{^K}q" + dir / "letter.txt" + "{Enter}{^O}n100{Enter}");
  ASSERT_TRUE(FiguresRight());
  int64_t recounts = TextRecounts;
  Keys(dir / "data.csv" + "{Enter}P{Pause}C");
  MailMerge();
  FinishPrinting();
  Type("");
  EXPECT_EQ(TextLines().size(), letter.size());
  EXPECT_TRUE(FiguresRight());
  EXPECT_EQ(TextRecounts, recounts);
}
}  // namespace
