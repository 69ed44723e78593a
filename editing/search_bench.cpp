// Search costs on large texts read in by the file reader: the forward scan for a word that occurs only
// on the last line of 100 MB (exact, ignoring case, whole word) and the whole find command for it,
// and a replacement of a frequent word throughout 10 MB without questions.
//
// With TAM_SEARCH_TEXT=path set, the 100 MB text is written there (LF lines) and kept, so that
// bench/search.sh can time grep and vim on exactly the same bytes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

#include "commandloop/testkit/harness.h"
#include "editing/editstate.h"
#include "editing/search.h"
#include "files/files.h"
#include "textstore/textstore.h"

namespace {
constexpr size_t Megabyte = size_t(1) << 20;
const char* const RareWord = "thermostat";  // starts with one of the commonest letters

// Plain English-like prose: no word of it contains RareWord.
const char* const Words[] = {
    "the",     "of",      "and",    "to",      "in",       "a",       "is",       "that",
    "for",     "it",      "as",     "was",     "with",     "be",      "by",       "on",
    "not",     "he",      "this",   "are",     "or",       "his",     "from",     "at",
    "which",   "but",     "have",   "an",      "had",      "they",    "you",      "were",
    "their",   "one",     "all",    "we",      "can",      "her",     "has",      "there",
    "been",    "if",      "more",   "when",    "will",     "would",   "who",      "so",
    "time",    "people",  "editor", "text",    "line",     "window",  "block",    "search",
    "replace", "printer", "margin", "then",    "these",    "them",    "those",    "through",
    "thought", "three",   "thing",  "there's", "theatre",  "theme",   "therapy",  "thermal",
    "letter",  "number",  "screen", "keyboard", "file",    "word",    "quick",    "brown",
    "fox",     "jumps",   "over",   "lazy",    "dog",      "morning", "evening",  "weather",
    "report",  "table",   "chair",  "water",   "stone",    "river",   "mountain", "village",
};
constexpr int WordCount = int(sizeof Words / sizeof Words[0]);

uint64_t rng = 88172645463325252ull;
uint32_t Next() {
  rng ^= rng << 13;
  rng ^= rng >> 7;
  rng ^= rng << 17;
  return uint32_t(rng);
}

// Lines of 50 to 75 characters, about `bytes` in all (LF counted); the last one holds `last`.
template <typename Sink>
size_t MakeText(size_t bytes, const std::string& last, Sink sink) {
  rng = 88172645463325252ull;
  size_t total = 0;
  std::string line;
  int width = 50 + int(Next() % 26);
  while (total + last.size() + 1 < bytes) {
    const char* w = Words[Next() % WordCount];
    if (int(line.size() + 1 + std::strlen(w)) > width) {
      total += line.size() + 1;
      sink(line);
      line.clear();
      width = 50 + int(Next() % 26);
    }
    if (!line.empty()) line += ' ';
    line += w;
  }
  if (!line.empty()) {
    total += line.size() + 1;
    sink(line);
  }
  sink(last);
  return total + last.size() + 1;
}

// A generated text file, written once per run: at TAM_SEARCH_TEXT when that is set (and kept),
// otherwise in a temporary file removed at exit.
struct TextFile {
  std::string path;
  bool temporary = false;
  size_t bytes = 0;
  ~TextFile() {
    if (temporary) std::remove(path.c_str());
  }
};

const TextFile& TextFileOf(size_t bytes, const std::string& last, const char* env) {
  static TextFile files[2];
  TextFile& f = files[env ? 0 : 1];
  if (f.bytes) return f;
  if (const char* path = env ? std::getenv(env) : nullptr) {
    f.path = path;
  } else {
    char name[] = "/tmp/tam-search-bench-XXXXXX";
    int fd = mkstemp(name);
    if (fd >= 0) close(fd);
    f.path = name;
    f.temporary = true;
  }
  FILE* out = std::fopen(f.path.c_str(), "w");
  f.bytes = MakeText(bytes, last, [&](const std::string& s) {
    if (out) std::fprintf(out, "%s\n", s.c_str());
  });
  if (out) std::fclose(out);
  return f;
}

// The editor started afresh with the text read in by the file reader, as ^K R reads it.
size_t LoadText(const TextFile& f) {
  EditorStart start;
  start.memory = size_t(8) << 30;
  StartEditor(start);
  EditFileRead(f.path);
  Plinedesc first = Curwin->Curline;
  while (first->Backlink) first = first->Backlink;
  Curwin->Topline = Curwin->Curline = first;
  Curwin->Lineno = Curwin->Colno = 1;
  return f.bytes;
}

size_t Load100MB() {
  return LoadText(TextFileOf(100 * Megabyte, std::string("the last line has the word ") + RareWord,
                             "TAM_SEARCH_TEXT"));
}

void ScanLastLine(benchmark::State& state, bool ign, bool whole) {
  size_t bytes = Load100MB();
  Plinedesc first = Curwin->Curline;
  std::string pattern = ign ? "THERMOSTAT" : RareWord;
  for (auto _ : state) {
    Plinedesc line = first;
    int col = 1;
    Plinedesc found = EditScanfwdd(line, pattern, col, ign, whole);
    if (!found || found->Fwdlink) state.SkipWithError("the word was not found on the last line");
    benchmark::DoNotOptimize(found);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}
}  // namespace

static void BM_ScanLastLine100MB(benchmark::State& state) { ScanLastLine(state, false, false); }
BENCHMARK(BM_ScanLastLine100MB)->Unit(benchmark::kMillisecond);

static void BM_ScanLastLine100MBIgnoreCase(benchmark::State& state) {
  ScanLastLine(state, true, false);
}
BENCHMARK(BM_ScanLastLine100MBIgnoreCase)->Unit(benchmark::kMillisecond);

static void BM_ScanLastLine100MBWholeWord(benchmark::State& state) {
  ScanLastLine(state, false, true);
}
BENCHMARK(BM_ScanLastLine100MBWholeWord)->Unit(benchmark::kMillisecond);

// The whole find command as ^L runs it: scan, view placed, page and line recount, repaint.
static void BM_FindCommandLastLine100MB(benchmark::State& state) {
  size_t bytes = Load100MB();
  Plinedesc first = Curwin->Curline;
  Searchstr = RareWord;
  Optstr = "";
  for (auto _ : state) {
    state.PauseTiming();
    Curwin->Topline = Curwin->Curline = first;
    Curwin->Lineno = Curwin->Colno = 1;
    state.ResumeTiming();
    FindRep(false, false);
    if (Notfound || Curwin->Curline->Fwdlink) state.SkipWithError("not found on the last line");
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}
BENCHMARK(BM_FindCommandLastLine100MB)->Unit(benchmark::kMillisecond);

// Whole-word occurrences of Pattern from the top of the current text.
int Occurrences(const std::string& pattern) {
  int n = 0, col = 1;
  Plinedesc line = Curwin->Curline;
  while (EditScanfwdd(line, pattern, col, false, true)) {
    ++n;
    col += int(pattern.size());
  }
  return n;
}

// ^Q A with "the" -> "THAT", options G N W, on 10 MB: each replacement grows its line.
static void BM_ReplaceFrequentWord10MB(benchmark::State& state) {
  size_t bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    bytes = LoadText(TextFileOf(10 * Megabyte, "end", nullptr));
    state.counters["replaced"] = Occurrences("the");
    Searchstr = "the";
    Replacestr = "THAT";
    Optstr = "GNW";
    state.ResumeTiming();
    FindRep(true, false);
    state.PauseTiming();
    if (Notfound || Occurrences("the") != 0) state.SkipWithError("not all were replaced");
    state.ResumeTiming();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}
BENCHMARK(BM_ReplaceFrequentWord10MB)->Unit(benchmark::kMillisecond)->Iterations(5);
