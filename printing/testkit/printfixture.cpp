/*
 * Starts the editor on a text with a page layout and driver chosen by the test, builds numbered
 * lines and the bytes expected from printing them, and runs the scheduler until the background job
 * has ended.
 */
#include "printing/testkit/printfixture.h"

#include <gtest/gtest.h>

#include "commandloop/spine.h"
#include "commandloop/testkit/harness.h"
#include "editing/shaping.h"
#include "printing/printing.h"
#include "settings/settings.h"

void StartForPrinting(const std::vector<std::string>& lines, const PrintSetup& setup) {
  StartEditor();
  SetText(lines);
  pagelength = setup.pagelength;
  topmargin = setup.topmargin;
  bottommargin = setup.bottommargin;
  // Slot 0 is LPT1, the port whose output Lpt1 reads back.
  prdfile[0] = setup.driver;
}

std::vector<std::string> NumberedLines(int n) {
  std::vector<std::string> v;
  for (int i = 1; i <= n; ++i) v.push_back("line " + std::to_string(i));
  return v;
}

std::string PrintedLines(int from, int to) {
  std::string s;
  for (int i = from; i <= to; ++i) s += "line " + std::to_string(i) + "\r\n";
  return s;
}

std::string LineFeeds(int n) { return std::string(size_t(n), '\n'); }

void FinishPrinting() {
  // The limit on passes turns a job that never ends into a failed test instead of a hang.
  for (int i = 0; i < 100000 && Printing; ++i) EditSchedule();
  EXPECT_FALSE(Printing) << "the print job did not end";
}

const std::string& Lpt1() { return TestPrinter().output[0]; }

std::string TopRow() {
  std::string r = VideoRowBytes(1);
  while (!r.empty() && r.back() == ' ') r.pop_back();
  return r;
}
