// Printing 1 MB of text: the foreground job (the text in memory, ^K P) and the background job
// (a file, F9) through the plain driver to a print file; and a typed key's trip through the
// scheduler with and without a background job running.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "commandloop/spine.h"
#include "commandloop/testkit/harness.h"
#include "files/testkit/filefixture.h"
#include "platform/printerport.h"
#include "printing/printing.h"
#include "printing/testkit/printfixture.h"
#include "textstore/textstore.h"

namespace {
constexpr int Lines = 16384;  // of 64 bytes with CR LF: 1 MB

std::string Line(int i) {
  std::string s = "A line of text for the printer, numbered " + std::to_string(i);
  s.resize(62, '.');
  return s;
}

std::vector<std::string> Text() {
  std::vector<std::string> v;
  for (int i = 0; i < Lines; ++i) v.push_back(Line(i));
  return v;
}

std::string FileBytes() {
  std::string s;
  for (int i = 0; i < Lines; ++i) s += Line(i) + "\r\n";
  return s;
}

void ToFile(const std::string& path) {
  PlatformSetPrinter(&RealPrinter());
  b_PrintToFile = true;
  s_PrintOutFile = path;
}
}  // namespace

static void BM_PrintMemoryJob1MBToFile(benchmark::State& state) {
  ScratchDir dir;
  StartForPrinting(Text());
  ToFile(dir / "out.prn");
  for (auto _ : state) Type("{^K}pP");
  state.SetBytesProcessed(int64_t(state.iterations()) * Lines * 64);
}
BENCHMARK(BM_PrintMemoryJob1MBToFile)->Unit(benchmark::kMillisecond);

static void BM_PrintFileJob1MBInTheBackground(benchmark::State& state) {
  ScratchDir dir;
  StartForPrinting({""});
  WriteBytes(dir / "in.txt", FileBytes());
  PrintFilename = dir / "in.txt";
  ToFile(dir / "out.prn");
  for (auto _ : state) {
    Keys("{F9}P");
    while (!Printing) EditSchedule();
    while (Printing) EditSchedule();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * Lines * 64);
}
BENCHMARK(BM_PrintFileJob1MBInTheBackground)->Unit(benchmark::kMillisecond);

// One typed character from the keyboard to the text, as the scheduler takes it. With a job
// running, the idle step between keys sends bytes until the key is there: the key waits for
// at most the byte in progress.
static void TypedKey(benchmark::State& state, bool printing) {
  ScratchDir dir;
  StartForPrinting({"a line of text that typing keeps overwriting in one place"});
  Curwin->Insertflag = Typeover;
  std::string big;
  for (int i = 0; i < 64; ++i) big += FileBytes();  // 64 MB: the job outlasts the benchmark
  WriteBytes(dir / "in.txt", big);
  PrintFilename = dir / "in.txt";
  if (printing) {
    PlatformSetPrinter(&RealPrinter());
    PrinterSetPort(1, "/dev/null");
    i_Device = 1;
    prdfile[1] = "PLAIN.PRD";
    Keys("{F9}P");
    while (!Printing) EditSchedule();
  }
  for (auto _ : state) {
    Keys("q");
    Curwin->Colno = 10;
    EditSchedule();
    if (printing) PrintNextChar();  // the poll that found no key before this one came
  }
  if (printing) {
    state.counters["job running"] = Printing ? 1 : 0;
    i_PrintCount = 0;
    PrintExit();
  }
}
static void BM_TypedKeyWithoutAJob(benchmark::State& state) { TypedKey(state, false); }
static void BM_TypedKeyWhileABackgroundJobPrints(benchmark::State& state) { TypedKey(state, true); }
BENCHMARK(BM_TypedKeyWithoutAJob);
BENCHMARK(BM_TypedKeyWhileABackgroundJobPrints);
