// The PDF driver: the job's pages, text, headers, footers and page numbers, bold, italics,
// underline, superscript and subscript, read back from the PDF with poppler's tools.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>

#include "commandloop/testkit/harness.h"
#include "files/testkit/filefixture.h"
#include "platform/printerport.h"
#include "printing/printing.h"
#include "printing/testkit/printfixture.h"

namespace {
std::string Output(const std::string& command) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  pclose(p);
  return out;
}

int Pages(const std::string& pdf) {
  std::smatch m;
  std::string info = Output("pdfinfo '" + pdf + "' 2>&1");
  return std::regex_search(info, m, std::regex("Pages:\\s+(\\d+)")) ? std::stoi(m[1]) : -1;
}

struct Box {
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

// The bounding box of a word on page 1, from pdftotext -bbox.
Box WordBox(const std::string& pdf, const std::string& word) {
  std::string html = Output("pdftotext -f 1 -l 1 -bbox '" + pdf + "' - 2>/dev/null");
  std::smatch m;
  std::regex re("xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">" + word +
                "</word>");
  Box b;
  if (std::regex_search(html, m, re)) b = {std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4])};
  return b;
}

// The darkest row across a word's width near its foot (where an underline runs), as the share
// of dark pixels, rendered at two pixels a point.
double DarkBelow(const std::string& pdf, const Box& b, const ScratchDir& dir) {
  constexpr int Scale = 2;
  Output("pdftoppm -f 1 -l 1 -r 144 -gray '" + pdf + "' '" + dir / "page" + "'");
  std::string pgm = ReadBytes(dir / "page-1.pgm");
  int w = 0, h = 0, maxv = 0, at = 0;
  if (std::sscanf(pgm.c_str(), "P5 %d %d %d%n", &w, &h, &maxv, &at) != 3) return 0;
  size_t data = size_t(at) + 1;
  double best = 0;
  for (int y = int(b.yMax * Scale) - 8; y <= int(b.yMax * Scale) + 6; ++y) {
    int dark = 0, all = 0;
    for (int x = int(b.xMin * Scale) + 2; x < int(b.xMax * Scale) - 2; ++x, ++all)
      if (y >= 0 && y < h && uint8_t(pgm[data + size_t(y) * size_t(w) + size_t(x)]) < 128) ++dark;
    if (all) best = std::max(best, double(dark) / all);
  }
  return best;
}

std::string PrintPdf(const ScratchDir& dir) {
  PlatformSetPrinter(&RealPrinter());
  b_PrintToFile = true;
  s_PrintOutFile = dir / "out.pdf";
  Type("{^K}pP");
  return s_PrintOutFile;
}
}  // namespace

TEST(PdfDriver, PagesTextHeadersAndFooters) {
  ScratchDir dir;
  std::vector<std::string> text = {"\x08The title", "\x06Page # of the report"};
  for (const std::string& l : NumberedLines(70)) text.push_back(l);
  StartForPrinting(text, {66, 2, 3, "PDF.PRD"});
  std::string pdf = PrintPdf(dir);
  EXPECT_EQ(Pages(pdf), 2);
  std::string page2 = Output("pdftotext -layout -f 2 -l 2 '" + pdf + "' - 2>/dev/null");
  EXPECT_NE(page2.find("The title"), std::string::npos);
  EXPECT_NE(page2.find("line 70"), std::string::npos);
  EXPECT_NE(page2.find("Page 2 of the report"), std::string::npos);
  EXPECT_EQ(page2.find("line 61"), std::string::npos);  // page 1 holds lines 1 to 61
  std::string page1 = Output("pdftotext -layout -f 1 -l 1 '" + pdf + "' - 2>/dev/null");
  EXPECT_NE(page1.find("line 61"), std::string::npos);
  EXPECT_NE(page1.find("Page 1 of the report"), std::string::npos);
  EXPECT_NE(Output("pdfinfo '" + pdf + "'").find("Creator:         tam"), std::string::npos);
}

TEST(PdfDriver, Attributes) {
  ScratchDir dir;
  StartForPrinting({"plain \x02" "heavy\x02 \x09slanted\x09 \x15under\x15 tail",
                    "base \x14" "up\x14 \x16" "down\x16 end"},
                   {66, 0, 0, "PDF.PRD"});
  std::string pdf = PrintPdf(dir);
  std::string fonts = Output("pdffonts '" + pdf + "' 2>/dev/null");
  EXPECT_NE(fonts.find("Bold"), std::string::npos) << fonts;
  EXPECT_NE(fonts.find("Oblique"), std::string::npos) << fonts;
  Box base = WordBox(pdf, "base"), up = WordBox(pdf, "up"), down = WordBox(pdf, "down");
  ASSERT_GT(base.yMax, 0);
  EXPECT_LT(up.yMax, base.yMax - 1);        // superscript sits higher ...
  EXPECT_GT(down.yMax, base.yMax + 0.5);    // ... subscript lower
  EXPECT_LT(up.yMax - up.yMin, base.yMax - base.yMin);  // both smaller
  double under = DarkBelow(pdf, WordBox(pdf, "under"), dir);
  double plain = DarkBelow(pdf, WordBox(pdf, "plain"), dir);
  EXPECT_GT(under, 0.95);  // a line right across the word
  EXPECT_LT(plain, 0.8) << under;
}

// Copies make one document: their pages follow one another.
TEST(PdfDriver, CopiesMakeOneDocument) {
  ScratchDir dir;
  StartForPrinting(NumberedLines(3), {66, 0, 0, "PDF.PRD"});
  i_NumCopies = 2;
  std::string pdf = PrintPdf(dir);
  EXPECT_EQ(Pages(pdf), 2);
  EXPECT_EQ(ReadBytes(pdf).substr(0, 5), "%PDF-");
}

// A file printed from disk shows in the document as the editor shows it: a UTF-8 file as its
// letters, a file of code page 437 bytes as theirs.
TEST(PdfDriver, FilePrintedFromDiskShowsItsLetters) {
  ScratchDir dir;
  std::string letters(600, 'x');  // the letters cross the input's 512-byte pieces
  for (int i = 0; i < 40; ++i) letters += "M\xc3\xbcller cr\xc3\xa8me \xe2\x94\x80 ";
  WriteBytes(dir / "utf8.txt", letters + "\n");
  WriteBytes(dir / "cp437.txt", "M\x81ller\r\n");
  for (const char* name : {"utf8.txt", "cp437.txt"}) {
    StartForPrinting({""}, {66, 0, 0, "PDF.PRD"});
    PlatformSetPrinter(&RealPrinter());
    b_PrintToFile = true;
    s_PrintOutFile = dir / "out.pdf";
    PrintFilename = dir / name;
    Type("{F9}P");
    FinishPrinting();
    std::string text = Output("pdftotext '" + s_PrintOutFile + "' - 2>/dev/null");
    EXPECT_NE(text.find("M\xc3\xbcller"), std::string::npos) << name << ": " << text;
    EXPECT_EQ(text.find("\xe2\x94\x9c"), std::string::npos) << name << ": no \"\xe2\x94\x9c\" of a byte";
  }
}
