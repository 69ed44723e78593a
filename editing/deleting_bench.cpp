// The cost of one deleting keystroke with its repaint: a character out and back in on a line,
// and a line out and back in deep inside a long text, where the repaint recounts the page.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "commandloop/testkit/harness.h"
#include "editing/deleting.h"
#include "editing/editstate.h"
#include "textstore/textstore.h"

namespace {
void StartOver(int lines) {
  StartEditor();
  std::vector<std::string> text(size_t(lines), "a line of text with a few words on it");
  SetText(text);
  for (int i = 1; i < lines; ++i) Curwin->Curline = Curwin->Curline->Fwdlink;
  Curwin->Colno = 10;
  EditRealign();
}
}  // namespace

static void BM_DeleteRightAndUndelete(benchmark::State& state) {
  StartOver(1);
  for (auto _ : state) {
    EditDeleteRightChar();
    undelete();
    Curwin->Colno = 10;
  }
  benchmark::DoNotOptimize(deletebuffer.size());
}
BENCHMARK(BM_DeleteRightAndUndelete);

static void BM_BackspaceJoinAndUnbackspace(benchmark::State& state) {
  StartOver(2);
  for (auto _ : state) {
    Curwin->Colno = 1;
    EditDeleteLeftChar();
    unbackspace();
  }
  benchmark::DoNotOptimize(backspacebuffer.size());
}
BENCHMARK(BM_BackspaceJoinAndUnbackspace);

static void BM_DeleteLineAndUndoAtLine(benchmark::State& state) {
  StartOver(int(state.range(0)));
  for (auto _ : state) {
    EditDeleteLine();
    EditUndo();
  }
  benchmark::DoNotOptimize(Undocount);
}
BENCHMARK(BM_DeleteLineAndUndoAtLine)->Arg(100)->Arg(10000);
