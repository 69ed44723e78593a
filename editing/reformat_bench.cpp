// Reformatting a whole document to the end: ragged paragraphs of words, blank lines between
// them, now and then a page break; justification on. The time per megabyte stays flat as the
// document grows (the argument is its size in MB).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "commandloop/testkit/harness.h"
#include "editing/reformat.h"
#include "textstore/textstore.h"

namespace {
std::vector<std::string> RaggedDocument(size_t bytes) {
  std::vector<std::string> lines;
  uint32_t seed = 12345;
  auto next = [&seed](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  size_t total = 0;
  while (total < bytes) {
    int paragraphLines = 3 + int(next(10));
    for (int l = 0; l < paragraphLines; ++l) {
      std::string line(next(4), ' ');
      size_t width = 20 + next(70);
      while (line.size() < width) {
        for (uint32_t k = 1 + next(9); k > 0; --k) line += char('a' + next(26));
        switch (next(12)) {
          case 0: line += ".  "; break;
          case 1: line += "   "; break;
          case 2: line += "\x02"; break;  // a print code
          default: line += ' '; break;
        }
      }
      total += line.size() + 2;
      lines.push_back(std::move(line));
    }
    lines.push_back(next(40) == 0 ? "\f" : "");
  }
  return lines;
}
}  // namespace

static void BM_ReformatToEnd(benchmark::State& state) {
  EditorStart start;
  start.memory = size_t(2) << 30;
  StartEditor(start);
  justifyon = justifyflag = true;
  const std::vector<std::string> doc = RaggedDocument(size_t(state.range(0)) << 20);
  for (auto _ : state) {
    state.PauseTiming();
    ReplaceText(Curwin, doc);
    Curwin->Lmargin = 1;
    Curwin->Rmargin = 65;
    state.ResumeTiming();
    benchmark::DoNotOptimize(EditReformat(Curwin->Curline, 1, true));
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0) << 20);
  ResetAllSubsystems();
}
BENCHMARK(BM_ReformatToEnd)->Arg(1)->Arg(4)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(3);
