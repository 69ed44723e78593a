// What one key costs against the size of the text: page down, a typed character and a deleted
// line, each through the scheduler with the pass that follows it once the keyboard is quiet
// (the status line's page and line, the scroll bar), at line 1 and near the end of a text of
// 2,000 lines and of 1,000,000 lines; and the moves to the text's ends, a marker and a block
// end across such a text; a block marked and hidden, and a short file read in. The work of a
// key should not grow with the text.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "commandloop/testkit/harness.h"
#include "editing/deleting.h"
#include "editing/movement.h"
#include "files/files.h"
#include "files/testkit/filefixture.h"
#include "screen/screen.h"
#include "textstore/textstore.h"

namespace {
// A text of `lines` lines, a page break every 60, made once and kept for the next benchmark.
void TextOf(int lines) {
  static int made = 0;
  if (made == lines && Curwin && EditLineCount(Curwin->Curline) == lines) return;
  EditorStart start;
  start.memory = size_t(2) << 30;
  StartEditor(start);
  std::vector<std::string> text;
  text.reserve(size_t(lines));
  for (int i = 1; i <= lines; ++i)
    text.push_back(i % 60 == 0 ? "\f" : "Line " + std::to_string(i) + " of the text, with a few words after it.");
  SetText(text);
  made = lines;
}

// The cursor on line n, at the top of the window, column 10, nothing waiting.
void CursorAt(int n) {
  EditGotoLine(n);
  Curwin->Colno = 10;
  Type("");
}

// state.range(0): the text's lines; state.range(1): the cursor line.
void Place(benchmark::State& state) {
  TextOf(int(state.range(0)));
  CursorAt(int(state.range(1)));
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->Args({2000, 1})->Args({2000, 1900})->Args({1000000, 1})->Args({1000000, 999900});
  b->Unit(benchmark::kMicrosecond);
}
}  // namespace

static void BM_KeyPageDown(benchmark::State& state) {
  Place(state);
  Plinedesc top = Curwin->Topline;
  for (auto _ : state) {
    Type("{PgDn}");
    state.PauseTiming();
    Curwin->Topline = Curwin->Curline = top;
    Curwin->Lineno = 1;
    state.ResumeTiming();
  }
}
BENCHMARK(BM_KeyPageDown)->Apply(Sizes);

// Typeover at one column, so the line stays as long as it was.
static void BM_KeyTypedCharacter(benchmark::State& state) {
  Place(state);
  Curwin->Insertflag = Typeover;
  for (auto _ : state) {
    Curwin->Colno = 10;
    Type("q");
  }
  Curwin->Insertflag = Insert;
}
BENCHMARK(BM_KeyTypedCharacter)->Apply(Sizes);

// ^Y; the line comes back with undo between the rounds.
static void BM_KeyDeletedLine(benchmark::State& state) {
  Place(state);
  for (auto _ : state) {
    Type("{^Y}");
    state.PauseTiming();
    EditUndo();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_KeyDeletedLine)->Apply(Sizes);

namespace {
// Moves to far places, each from line 1 to near the end of the text (Arg 2 picks one): the
// text's last line (^Q C), back to its first (^Q R) from there, a marker set there (^Q 1), the
// block's end set there (^Q K).
const char* const Jumps[] = {"{^Q}c", "{^Q}r", "{^Q}1", "{^Q}k"};

void JumpSizes(benchmark::internal::Benchmark* b) {
  for (int lines : {2000, 1000000})
    for (int jump = 0; jump < 4; ++jump) b->Args({lines, lines - 100, jump});
  b->Unit(benchmark::kMicrosecond);
}
}  // namespace

static void BM_KeyJump(benchmark::State& state) {
  TextOf(int(state.range(0)));
  int jump = int(state.range(2));
  int far = int(state.range(1));
  CursorAt(far);
  Type("{^K}1{F7}{Right}{F8}");  // marker 1 and a one-character block on the far line
  int from = jump == 1 ? far : 1;
  for (auto _ : state) {
    state.PauseTiming();
    CursorAt(from);
    state.ResumeTiming();
    Type(Jumps[jump]);
  }
  Type("{^K}h");
}
BENCHMARK(BM_KeyJump)->Apply(JumpSizes);

// Marking a block: its begin (F7) and its end (F8) a few lines below, then ^K H to hide it,
// at line 1 and near the end of the text.
static void BM_KeyBlockMarks(benchmark::State& state) {
  Place(state);
  for (auto _ : state) {
    Type("{F7}{Down}{Down}{F8}{Up}{Up}{^K}h");
  }
}
BENCHMARK(BM_KeyBlockMarks)->Apply(Sizes);

// A two-line file read in at the cursor (^K R's reading), the lines taken out again between
// the rounds.
static void BM_KeyFileReadIn(benchmark::State& state) {
  static ScratchDir dir;
  WriteBytes(dir / "two.txt", "one\r\ntwo\r\n");
  Place(state);
  for (auto _ : state) {
    EditFileRead(dir / "two.txt");
    state.PauseTiming();
    Type("{^Y}{^Y}");
    state.ResumeTiming();
  }
}
BENCHMARK(BM_KeyFileReadIn)->Apply(Sizes);
