// Page down through a text of a million lines: one page at a time with the keyboard idle (the
// repaint then also takes the elevator and the page count from the text's counts) at the start,
// middle and end of the text, and the whole way to the end with the key held down.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "commandloop/input.h"
#include "commandloop/testkit/harness.h"
#include "editing/movement.h"
#include "screen/screen.h"
#include "textstore/textstore.h"

namespace {
constexpr int TextLineCount = 1000000;
constexpr uint8_t PgDnCode = 3;  // ^C

void MillionLineEditor() { StartWithNumberedText(TextLineCount); }

}  // namespace

// One page down from line `state.range(0)` with no key waiting, the view put back after each
// step.
static void BM_PageDownOnePage(benchmark::State& state) {
  MillionLineEditor();
  EditGotoLine(int(state.range(0)));
  Plinedesc top = Curwin->Topline;
  for (auto _ : state) {
    EditDownPage();
    state.PauseTiming();
    Curwin->Topline = Curwin->Curline = top;
    Curwin->Lineno = 1;
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PageDownOnePage)->Arg(1)->Arg(TextLineCount / 2)->Arg(TextLineCount - 100)
    ->Unit(benchmark::kMicrosecond);

// A held PgDn key from the first line until the last line is on the top row: the next PgDn is
// always waiting in the type-ahead queue, so the repaint leaves the elevator and the page count
// to the idle pass, as it does for a user holding the key. "page" is the mean time of one page.
static void BM_PageDownToTheEndHeldKey(benchmark::State& state) {
  MillionLineEditor();
  int pages = 0;
  for (auto _ : state) {
    state.PauseTiming();
    EditWindowTopFile();
    Pokechr(PgDnCode);
    pages = 0;
    state.ResumeTiming();
    while (Curwin->Topline->Fwdlink) {
      EditDownPage();
      ++pages;
    }
    state.PauseTiming();
    EditGetinput();
    state.ResumeTiming();
  }
  state.counters["pages"] = pages;
  state.counters["page"] = benchmark::Counter(double(pages) * double(state.iterations()),
                                              benchmark::Counter::kIsRate |
                                                  benchmark::Counter::kInvert);
}
BENCHMARK(BM_PageDownToTheEndHeldKey)->Unit(benchmark::kMillisecond);
