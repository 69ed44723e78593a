// Painting costs: a full repaint of a 50-row screen, and the single-row repaint typing uses.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "commandloop/testkit/harness.h"
#include "screen/screen.h"
#include "textstore/textstore.h"

namespace {
void FiftyRowEditor() {
  StartEditor({.termRows = 50});
  Physcrrows = 50;
  VideoModeRows = 50;
  Curwin->Lastlineno = 50;
  std::vector<std::string> lines;
  for (int i = 0; i < 2000; ++i)
    lines.push_back("Line " + std::to_string(i) + std::string(60, char('a' + i % 26)) + " \x02end");
  SetText(lines);
  // A cursor in the middle of the text makes the elevator walk both ways.
  for (int i = 0; i < 1000; ++i) Curwin->Curline = Curwin->Curline->Fwdlink;
  Curwin->Topline = Curwin->Curline;
  Curwin->Lineno = 1;
}
}  // namespace

static void BM_FullRepaint50Rows(benchmark::State& state) {
  FiftyRowEditor();
  for (auto _ : state) {
    EditBackground();
    benchmark::DoNotOptimize(VideoMem);
  }
}
BENCHMARK(BM_FullRepaint50Rows);

static void BM_RowRepaint(benchmark::State& state) {
  FiftyRowEditor();
  Plinedesc p = Curwin->Curline;
  uint8_t c = 'x';
  for (auto _ : state) {
    p->Txt[10] = c;  // one changed cell, as after a keystroke
    c = c == 'x' ? 'y' : 'x';
    editupdline(p);
    benchmark::DoNotOptimize(VideoMem);
  }
}
BENCHMARK(BM_RowRepaint);
