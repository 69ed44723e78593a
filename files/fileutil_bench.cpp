// The utilities on large inputs: the word count of 10 MB of prose, the directory list of a
// directory of 10,000 files, and a copy of a 10 MB file through the safe replacement.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "commandloop/testkit/harness.h"
#include "files/dirlist.h"
#include "files/fileutil.h"
#include "files/testkit/filefixture.h"
#include "textstore/textstore.h"

namespace {
constexpr size_t Megabyte = size_t(1) << 20;

// Lines of about 60 characters: words of 2 to 9 letters, an apostrophe now and then.
std::vector<std::string> Prose(size_t bytes, int64_t& words) {
  std::vector<std::string> lines;
  uint32_t x = 2463534242u;
  size_t total = 0;
  words = 0;
  std::string line;
  while (total < bytes) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    std::string w(2 + x % 8, char('a' + x % 26));
    if (x % 11 == 0) w[1] = '\'';
    if (line.size() + w.size() + 1 > 60) {
      total += line.size() + 2;
      lines.push_back(line);
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += w;
    ++words;
  }
  lines.push_back(line);
  return lines;
}
}  // namespace

static void BM_CountWords10MB(benchmark::State& state) {
  EditorStart start;
  start.memory = size_t(2) << 30;
  StartEditor(start);
  int64_t words = 0;
  ReplaceText(Curwin, Prose(10 * Megabyte, words));
  for (auto _ : state) {
    Keys("{Pause}{Esc}");  // the Esc that closes the result, typed only once it is shown
    CountWords();
  }
  state.counters["words"] = double(words);
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(10 * Megabyte));
}
BENCHMARK(BM_CountWords10MB)->Unit(benchmark::kMillisecond);

static void BM_DirectoryOf10000Files(benchmark::State& state) {
  ScratchDir dir;
  for (int i = 0; i < 10000; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "file%05d.txt", (i * 7919) % 10000);
    WriteBytes(dir / name, "");
  }
  std::vector<std::string> names;
  std::string directory;
  for (auto _ : state) {
    GetDirectoryArray(dir.path, names, directory);
    benchmark::DoNotOptimize(names.data());
  }
  if (names.size() != size_t(MaxFiles) || names.front() != "file00000.txt")
    state.SkipWithError("not the first 300 names");
  state.SetItemsProcessed(int64_t(state.iterations()) * 10000);
}
BENCHMARK(BM_DirectoryOf10000Files)->Unit(benchmark::kMillisecond);

static void BM_Copy10MB(benchmark::State& state) {
  ScratchDir dir;
  WriteBytes(dir / "source", std::string(10 * Megabyte, 'x'));
  StartEditor();
  std::string source = dir / "source", target = dir / "target";
  for (auto _ : state) {
    if (CopyFile(false, source, target) != 10 * 1024) state.SkipWithError("copy failed");
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(10 * Megabyte));
}
BENCHMARK(BM_Copy10MB)->Unit(benchmark::kMillisecond)->UseRealTime();
