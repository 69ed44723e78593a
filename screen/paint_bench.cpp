// Painting costs: a full repaint of a 50-row screen, and the single-row repaint typing uses.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "commandloop/testkit/harness.h"
#include "platform/termwriter.h"
#include "screen/screen.h"
#include "textstore/textstore.h"

namespace {
void FiftyRowEditor() {
  EditorStart start;
  start.termRows = 50;
  StartEditor(start);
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

namespace {
TermFrame Frame(bool repaint) {
  TermFrame f;
  f.cells = VideoMem;
  f.rows = 50;
  f.termRows = 50;
  f.repaint = repaint;
  return f;
}
TermShown shown;
}  // namespace

// A scroll by one line changes every text row: repaint into video memory, then the bytes the
// terminal gets for the changed cells.
static void BM_ScrolledRepaint50RowsToTerminalBytes(benchmark::State& state) {
  FiftyRowEditor();
  std::string out;
  TermShownReset(shown);
  TermWriteFrame(shown, Frame(true), out);
  size_t bytes = 0;
  bool down = true;
  for (auto _ : state) {
    Curwin->Topline = down ? Curwin->Topline->Fwdlink : Curwin->Topline->Backlink;
    Curwin->Curline = Curwin->Topline;
    down = !down;
    EditBackground();
    out.clear();
    TermWriteFrame(shown, Frame(false), out);
    bytes = out.size();
  }
  state.counters["bytes/frame"] = double(bytes);
}
BENCHMARK(BM_ScrolledRepaint50RowsToTerminalBytes);

// After a resize or a shell the whole screen is sent again.
static void BM_ForcedFullFrame50Rows(benchmark::State& state) {
  FiftyRowEditor();
  EditBackground();
  std::string out;
  for (auto _ : state) {
    out.clear();
    TermWriteFrame(shown, Frame(true), out);
  }
  state.counters["bytes/frame"] = double(out.size());
}
BENCHMARK(BM_ForcedFullFrame50Rows);

// One typed character: the row writer changes one cell and the frame sends just that.
static void BM_TypedCellToTerminalBytes(benchmark::State& state) {
  FiftyRowEditor();
  EditBackground();
  std::string out;
  TermShownReset(shown);
  TermWriteFrame(shown, Frame(true), out);
  Plinedesc p = Curwin->Curline;
  uint8_t c = 'x';
  for (auto _ : state) {
    p->Txt[10] = c;
    c = c == 'x' ? 'y' : 'x';
    editupdline(p);
    out.clear();
    TermWriteFrame(shown, Frame(false), out);
  }
  state.counters["bytes/frame"] = double(out.size());
}
BENCHMARK(BM_TypedCellToTerminalBytes);
