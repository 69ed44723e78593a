// Test support for printing: the editor started with a text, an installed driver for LPT1 and
// a page layout, the headless printer taking the output; and the bytes a page should hold.
#pragma once
#include <string>
#include <vector>

struct PrintSetup {
  int pagelength = 66, topmargin = 0, bottommargin = 0;
  std::string driver = "PLAIN.PRD";  // an installed driver, by its bare name ("" for none)
};

// StartEditor, the text in the current window, the layout and LPT1's driver set.
void StartForPrinting(const std::vector<std::string>& lines, const PrintSetup& setup = {});
// "line 1" .. "line n".
std::vector<std::string> NumberedLines(int n);
// What a memory job prints for lines from..to of NumberedLines: each "line k" and CR LF.
std::string PrintedLines(int from, int to);
// n plain line feeds (margin and filler lines).
std::string LineFeeds(int n);
// Scheduler passes until the background job has ended (the test fails when it does not).
void FinishPrinting();
// What LPT1 has received.
const std::string& Lpt1();
// Row 1 of video memory (where messages show), trailing blanks dropped.
std::string TopRow();
