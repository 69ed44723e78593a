// Block copy and delete of a 100,000-line block, repaint included, as ^K C and ^K Y run them.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "commandloop/testkit/harness.h"
#include "editing/blocks.h"
#include "textstore/textstore.h"

namespace {
constexpr int BlockLines = 100000;

Plinedesc LineNo(int n) {
  Plinedesc p = Curwin->Curline;
  while (p->Backlink) p = p->Backlink;
  for (int i = 1; i < n; ++i) p = p->Fwdlink;
  return p;
}

// A text of the block's lines and two more; the block runs from column 3 of line 1 to
// column 20 of line 100,000, the cursor on the last line.
void BlockEditor() {
  EditorStart start;
  start.memory = size_t(1) << 30;
  StartEditor(start);
  std::vector<std::string> lines;
  for (int i = 0; i < BlockLines + 2; ++i)
    lines.push_back("Line " + std::to_string(i) + " of the text that the block holds");
  SetText(lines);
}

void MarkLines(int first, int last) {
  EditBlockBegin(LineNo(first), 3);
  EditBlockEnd(LineNo(last), 21);
}

void CursorToLast() {
  Curwin->Curline = LineNo(BlockLines + 2);
  Curwin->Colno = 1;
  EditRealign();
}
}  // namespace

static void BM_BlockCopy100kLines(benchmark::State& state) {
  BlockEditor();
  for (auto _ : state) {
    state.PauseTiming();
    MarkLines(1, BlockLines);
    CursorToLast();
    state.ResumeTiming();
    EditBlockCopy();
    state.PauseTiming();
    EditBlockDelete();  // the copy, which is now the block
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BlockCopy100kLines)->Unit(benchmark::kMillisecond);

static void BM_BlockDelete100kLines(benchmark::State& state) {
  BlockEditor();
  for (auto _ : state) {
    state.PauseTiming();
    MarkLines(1, BlockLines);
    CursorToLast();
    EditBlockCopy();  // a block of 100,000 lines to delete, at the cursor
    state.ResumeTiming();
    EditBlockDelete();
  }
}
BENCHMARK(BM_BlockDelete100kLines)->Unit(benchmark::kMillisecond);
