// Reading and saving large generated texts: throughput, and what the text costs in the memory
// budget per byte of file ("budget/byte") and in resident memory ("resident/byte").
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

#include "commandloop/testkit/harness.h"
#include "files/files.h"
#include "files/testkit/filefixture.h"
#include "platform/platform.h"

namespace {
constexpr size_t Budget = size_t(4) << 30;

// Prose: words of 1 to 10 letters in lines of 40 to 90 columns, CR LF ends.
std::string Prose(size_t bytes) {
  std::mt19937 rng(1);
  std::string out;
  out.reserve(bytes + 100);
  while (out.size() < bytes) {
    size_t width = 40 + rng() % 51, start = out.size();
    while (out.size() - start < width) {
      if (out.size() > start) out += ' ';
      for (size_t n = 1 + rng() % 10; n > 0; --n) out += char('a' + rng() % 26);
    }
    out += "\r\n";
  }
  return out;
}

// The same prose in UTF-8, one letter in 16 accented (two bytes each, one column).
std::string AccentedProse(size_t bytes) {
  std::string plain = Prose(bytes), out;
  out.reserve(bytes + bytes / 8);
  size_t letters = 0;
  for (char c : plain) {
    if (c >= 'a' && c <= 'z' && ++letters % 16 == 0) out += "\xc3\xa9";
    else out += c;
  }
  return out;
}

// Short lines: 0 to 9 columns.
std::string ShortLines(size_t lines) {
  std::mt19937 rng(2);
  std::string out;
  for (size_t i = 0; i < lines; ++i) {
    for (size_t n = rng() % 10; n > 0; --n) out += char('a' + rng() % 26);
    out += "\r\n";
  }
  return out;
}

struct Fixture {
  ScratchDir dir;
  std::string path;
  size_t size = 0;
  explicit Fixture(const std::string& bytes) : path(dir / "text") {
    WriteBytes(path, bytes);
    size = bytes.size();
  }
};

void Read(benchmark::State& state, Fixture& f) {
  double perByte = 0, residentPerByte = 0;
  for (auto _ : state) {
    state.PauseTiming();
    StartEditor({.args = {}, .memory = Budget, .startKeys = {}});
    // Without the trim the read would reuse pages that an earlier round or benchmark freed,
    // and the resident size would not grow at all.
    MemTrimHeap();
    size_t before = MemAllocated();
    double residentBefore = double(MemResidentBytes());
    state.ResumeTiming();
    EditFileRead(f.path);
    state.PauseTiming();
    perByte = double(MemAllocated() - before) / double(f.size);
    residentPerByte = std::max(residentPerByte,
                               (double(MemResidentBytes()) - residentBefore) / double(f.size));
    ResetAllSubsystems();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(int64_t(state.iterations() * f.size));
  state.counters["budget/byte"] = perByte;
  // With the allocator's own headers and rounding: what the machine really gives.
  state.counters["resident/byte"] = residentPerByte;
}

// Saves the text as it was read, in its own form.
void Save(benchmark::State& state, Fixture& f) {
  StartEditor({.args = {}, .memory = Budget, .startKeys = {}});
  EditFileRead(f.path);
  FileForm = LastRead.form;
  std::string out = f.dir / "saved";
  for (auto _ : state) {
    if (!EditBlockWrite(Curwin->Topline, out)) state.SkipWithError("save failed");
  }
  state.SetBytesProcessed(int64_t(state.iterations() * f.size));
  ResetAllSubsystems();
}

void BM_ReadProse100MB(benchmark::State& state) {
  static Fixture f(Prose(size_t(100) << 20));
  Read(state, f);
}
void BM_ReadMillionShortLines(benchmark::State& state) {
  static Fixture f(ShortLines(1000000));
  Read(state, f);
}
void BM_SaveProse100MB(benchmark::State& state) {
  static Fixture f(Prose(size_t(100) << 20));
  Save(state, f);
}
void BM_ReadUtf8Prose100MB(benchmark::State& state) {
  static Fixture f(AccentedProse(size_t(100) << 20));
  Read(state, f);
}
void BM_SaveUtf8Prose100MB(benchmark::State& state) {
  static Fixture f(AccentedProse(size_t(100) << 20));
  Save(state, f);
}

BENCHMARK(BM_ReadProse100MB)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadMillionShortLines)->Unit(benchmark::kMillisecond)->Iterations(3);
// The disk flush is waiting, not computing: the rate is by the clock.
BENCHMARK(BM_SaveProse100MB)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
// UTF-8 text read as code page 437 letters and saved back as UTF-8.
BENCHMARK(BM_ReadUtf8Prose100MB)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SaveUtf8Prose100MB)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
}  // namespace
