// The mouse's costs: a notch of the wheel in a text of a million lines (three one-line scrolls,
// each a full repaint with the elevator and the page count), at its start, middle and end; and
// the key parser taking the reports of a fast drag.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "commandloop/spine.h"
#include "commandloop/testkit/harness.h"
#include "editing/movement.h"
#include "platform/keyparser.h"
#include "platform/mouse.h"
#include "textstore/textstore.h"

namespace {
constexpr int TextLineCount = 1000000;

void MillionLineEditor() { StartWithNumberedText(TextLineCount); }
}  // namespace

// One notch of the wheel, served by one scheduler pass, from line `state.range(0)`.
static void BM_WheelNotch(benchmark::State& state) {
  MillionLineEditor();
  EditGotoLine(int(state.range(0)));
  Plinedesc top = Curwin->Topline;
  for (auto _ : state) {
    MouseDriverApply(TestMouse().driver, {MouseReportKind::WheelDown, -1, 40, 12});
    EditSchedule();
    state.PauseTiming();
    Curwin->Topline = Curwin->Curline = top;
    Curwin->Lineno = 1;
    state.ResumeTiming();
  }
}
BENCHMARK(BM_WheelNotch)->Arg(1)->Arg(TextLineCount / 2)->Arg(TextLineCount - 100)
    ->Unit(benchmark::kMicrosecond);

// 10,000 reports of a drag (moves with the left button held, as xterm sends them) through the
// key parser in reads of 4 KB, as the terminal reads them. "report" is the mean time of one.
static void BM_ParseDragReports(benchmark::State& state) {
  std::string bytes;
  for (int i = 0; i < 10000; ++i)
    bytes += "\x1b[<32;" + std::to_string(1 + i % 80) + ";" + std::to_string(3 + i % 22) + "M";
  const uint8_t* p = reinterpret_cast<const uint8_t*>(bytes.data());
  KeyParser kp;
  MouseDriverState driver;
  for (auto _ : state) {
    KeyParserInit(kp, true, 50);
    for (size_t i = 0; i < bytes.size(); i += 4096) {
      KeyParserFeed(kp, p + i, std::min<size_t>(4096, bytes.size() - i), 0);
      MouseReport r;
      while (KeyParserTakeMouse(kp, r)) MouseDriverApply(driver, r);
    }
  }
  benchmark::DoNotOptimize(driver.x);
  state.counters["report"] = benchmark::Counter(10000.0 * double(state.iterations()),
                                                benchmark::Counter::kIsRate |
                                                    benchmark::Counter::kInvert);
}
BENCHMARK(BM_ParseDragReports)->Unit(benchmark::kMillisecond);
