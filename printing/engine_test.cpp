// Page layout, byte for byte: margins, headers and footers, page numbers, form feeds, double
// spacing, attribute codes, copies, block lines, page ranges and the 512-byte input pieces,
// printed through the installed drivers to a real print file.
#include <gtest/gtest.h>

#include "commandloop/testkit/harness.h"
#include "files/testkit/filefixture.h"
#include "platform/printerport.h"
#include "printing/printing.h"
#include "printing/testkit/printfixture.h"
#include "settings/settings.h"
#include "textstore/textstore.h"

namespace {
const std::string ESC = "\x1b";
const std::string UnderlineOn = ESC + "-" + std::string(1, '\x01');
const std::string UnderlineOff = ESC + "-" + std::string(1, '\0');

// Prints the text in memory (^K P, "Print block") to a print file and gives the file's bytes.
std::string PrintBlockToFile(const ScratchDir& dir) {
  PlatformSetPrinter(&RealPrinter());
  b_PrintToFile = true;
  s_PrintOutFile = dir / "out.prn";
  Type("{^K}pP");
  return ReadBytes(s_PrintOutFile);
}

// Prints a file from disk (F9) to a print file; the job runs in the background until done.
std::string PrintFileToFile(const ScratchDir& dir, const std::string& bytes) {
  WriteBytes(dir / "in.txt", bytes);
  PlatformSetPrinter(&RealPrinter());
  b_PrintToFile = true;
  s_PrintOutFile = dir / "out.prn";
  PrintFilename = dir / "in.txt";
  Type("{F9}P");
  EXPECT_FALSE(Printing);
  return ReadBytes(s_PrintOutFile);
}

struct LayoutCase {
  const char* name;
  PrintSetup setup;
  std::vector<std::string> text;
  std::string expected;
};

std::vector<std::string> With(std::vector<std::string> head, int numbered) {
  for (const std::string& l : NumberedLines(numbered)) head.push_back(l);
  return head;
}

class PageLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(PageLayout, PrintsExactly) {
  ScratchDir dir;
  StartForPrinting(GetParam().text, GetParam().setup);
  EXPECT_EQ(PrintBlockToFile(dir), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PageLayout,
    ::testing::Values(
        // 3 header lines, 60 text lines, 3 footer lines; the next page's header follows directly.
        LayoutCase{"TopThreeBottomThree", {66, 3, 3}, NumberedLines(130),
                   LineFeeds(3) + PrintedLines(1, 60) + LineFeeds(3) +
                   LineFeeds(3) + PrintedLines(61, 120) + LineFeeds(3) +
                   LineFeeds(3) + PrintedLines(121, 130) + LineFeeds(50) + LineFeeds(3)},
        // 60 text lines, 2 filler lines, footer slots 1-4 on lines 63-66; # is the page number.
        LayoutCase{"FooterSlotsOnTheLastFourLines", {66, 0, 6}, With({"\x06Page #"}, 70),
                   PrintedLines(1, 60) + LineFeeds(2) + "Page 1\r\n" + LineFeeds(3) +
                   PrintedLines(61, 70) + LineFeeds(52) + "Page 2\r\n" + LineFeeds(3)},
        // Header lines at the top of the text print in page 1's top margin.
        LayoutCase{"HeaderAtTheTopOfTheText", {10, 2, 0}, With({"\x08Title #", "\x08Sub"}, 5),
                   "Title 1\r\nSub\r\n" + PrintedLines(1, 5) + LineFeeds(3)},
        // A form feed line ends the page; what follows it on its line is not printed.
        LayoutCase{"FormFeedLineEndsThePage", {10, 0, 0}, {"a", "b", "\x0cgone", "c"},
                   "a\r\nb\r\n" + LineFeeds(8) + "c\r\n" + LineFeeds(9)},
        // Ctrl-D switches double spacing: a double-spaced line takes two lines of the page.
        LayoutCase{"DoubleSpacing", {10, 0, 0}, {"\x04" "a", "b", "\x04" "c", "d"},
                   "a\r\n\nb\r\n\nc\r\nd\r\n" + LineFeeds(4)},
        // Markers that would read on (a form feed, another header mark) print nothing inside
        // a margin line.
        LayoutCase{"MarginLineKeepsToItself", {4, 1, 0}, {"\x08Top\x0c \x08x", "body"},
                   "Top x\r\nbody\r\n" + LineFeeds(2)},
        // A text that ends exactly at a page end prints no empty page after it.
        LayoutCase{"TextEndingWithItsPage", {5, 0, 0}, NumberedLines(10),
                   PrintedLines(1, 5) + PrintedLines(6, 10)},
        // Start and stop codes of the driver; an underline stops at each line end and comes
        // back after the blanks that indent the next line.
        LayoutCase{"AttributeCodes", {66, 0, 0, "EPSON.PRD"},
                   {"x\x02" "bold\x02y \x09it\x09", "\x15" "ab", "  cd\x15"},
                   "x" + ESC + "Ebold" + ESC + "Fy " + ESC + "4it" + ESC + "5\r\n" +
                       UnderlineOn + "ab\r\n" + UnderlineOff + "  " + UnderlineOn + "cd" +
                       UnderlineOff + "\r\n" + LineFeeds(63)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PrintJob, TwoCopiesFollowEachOtherInTheFile) {
  ScratchDir dir;
  StartForPrinting({"one", "two"}, {4, 0, 0});
  i_NumCopies = 2;
  std::string copy = "one\r\ntwo\r\n" + LineFeeds(2);
  EXPECT_EQ(PrintBlockToFile(dir), copy + copy);
}

TEST(PrintJob, FinalFormFeedEndsTheJob) {
  ScratchDir dir;
  StartForPrinting({"one"}, {3, 0, 0});
  b_FinalFormFeed = true;
  EXPECT_EQ(PrintBlockToFile(dir), "one\r\n" + LineFeeds(2) + "\f");
}

TEST(PrintJob, MarkedBlockPrintsItsWholeLines) {
  ScratchDir dir;
  StartForPrinting(NumberedLines(8), {66, 0, 0});
  Type("{Down}{Down}{Right}{Right}{F7}{Down}{Down}{Right}{F8}");
  ASSERT_NE(beginlineno, nullptr);
  EXPECT_EQ(PrintBlockToFile(dir), PrintedLines(3, 5) + LineFeeds(63));
}

// A block in the other window's text is not this text's: ^K P prints this whole text.
TEST(PrintJob, BlockInTheOtherTextPrintsThisWholeText) {
  ScratchDir dir;
  StartForPrinting(NumberedLines(3), {4, 0, 0});
  Type("{F7}{Down}{F8}{^O}o{Esc}");
  ASSERT_NE(beginlineno, nullptr);
  Type("own text");
  EXPECT_EQ(PrintBlockToFile(dir), "own text\r\n" + LineFeeds(3));
}

// Twelve pages of ten lines with a page-number footer: pages 11 and 12 alone are printed, and
// their footers still count from the first page.
TEST(PrintJob, PageRangeOfAFilePrintsOnlyThosePagesWithTheirNumbers) {
  ScratchDir dir;
  StartForPrinting({""}, {10, 0, 1});
  std::string file = "\x06Page #\r\n";
  for (int i = 1; i <= 120; ++i) file += "line " + std::to_string(i) + "\r\n";
  i_StartPage = 11;
  i_StopPage = 12;
  // Nine lines of text a page, the footer on the tenth.
  EXPECT_EQ(PrintFileToFile(dir, file), PrintedLines(91, 99) + "Page 11\r\n" +
                                            PrintedLines(100, 108) + "Page 12\r\n");
}

// Page 1 ends with the 512th byte of the file: the next byte still begins page 2.
TEST(PrintJob, PageEndingWithAnInputPieceStillBreaks) {
  ScratchDir dir;
  StartForPrinting({""}, {4, 0, 0});
  std::string line(126, 'x');  // 128 bytes with CR LF: four lines make 512
  std::string file;
  for (int i = 0; i < 4; ++i) file += line + "\r\n";
  file += "next\r\n";
  EXPECT_EQ(PrintFileToFile(dir, file), file + LineFeeds(3));
}

// A NUL byte in a printed file prints nothing; the text after it is not lost.
TEST(PrintJob, NulBytesInAFileDropNothingElse) {
  ScratchDir dir;
  StartForPrinting({""}, {2, 0, 0});
  EXPECT_EQ(PrintFileToFile(dir, std::string("a\0b\r\nc\r\n", 7)), "ab\r\nc\r\n");
}

// A job that begins after page 1 sends the start codes of attributes still on from the pages
// it skipped.
TEST(PrintJob, LaterFirstPageResumesAttributesLeftOn) {
  ScratchDir dir;
  StartForPrinting({""}, {2, 0, 0, "EPSON.PRD"});
  i_StartPage = 2;
  EXPECT_EQ(PrintFileToFile(dir, "a\x02" "b\r\nc\r\nd\x02" "e\r\nf\r\n"),
            ESC + "Ed" + ESC + "Fe\r\nf\r\n");
}

// "Printer pause" before every page, the first included; nothing is sent for it.
TEST(PrintJob, PausesBeforeEveryPageOnAPort) {
  StartForPrinting(NumberedLines(4), {2, 0, 0});
  printpause = true;
  int beeps = TestConsole().beeps;
  Type("{^K}pP{Pause}{Esc}{Pause}{Esc}");
  EXPECT_EQ(TestConsole().beeps - beeps, 2);
  EXPECT_EQ(Lpt1(), PrintedLines(1, 4));
}
}  // namespace
