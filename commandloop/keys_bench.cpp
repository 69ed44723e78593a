// Key parse to dispatch: terminal bytes through the key parser, the type-ahead queue and the
// dispatcher into the text, as one keystroke travels in the real editor (minus the read call).
#include <benchmark/benchmark.h>

#include <cstring>

#include "commandloop/input.h"
#include "commandloop/spine.h"
#include "commandloop/testkit/harness.h"
#include "platform/keyparser.h"
#include "textstore/textstore.h"

namespace {
// A console whose keyboard is the real key parser fed with bytes.
struct ParserConsole : HeadlessConsole {
  KeyParser parser;
  int64_t now = 0;
  bool KeyWaiting() override {
    BiosKey k;
    KeyParse r = KeyParserNext(parser, now, k);
    if (r == KeyParse::Key) script.push_back(k);
    return !script.empty();
  }
};
ParserConsole parserConsole;

void Start() {
  StartEditor();
  KeyParserInit(parserConsole.parser, true, 50);
  parserConsole.script.clear();
  PlatformSetConsole(&parserConsole);
  SetText({"a line of text that typing keeps overwriting in one place"});
  Curwin->Insertflag = Typeover;
}

void Keystroke(const char* bytes) {
  KeyParserFeed(parserConsole.parser, reinterpret_cast<const uint8_t*>(bytes), std::strlen(bytes),
                parserConsole.now);
  Curwin->Colno = 10;
  EditSchedule();
}
}  // namespace

static void BM_TypedCharacterParseToDispatch(benchmark::State& state) {
  Start();
  for (auto _ : state) Keystroke("q");
  benchmark::DoNotOptimize(Curwin->Curline->Txt[10]);
}
BENCHMARK(BM_TypedCharacterParseToDispatch);

static void BM_EscapeSequenceParseToDispatch(benchmark::State& state) {
  Start();
  for (auto _ : state) Keystroke("\x1b[1;5P");  // Ctrl-F1: parsed, translated, dispatched
}
BENCHMARK(BM_EscapeSequenceParseToDispatch);

// A 1 MB paste of short lines, from the terminal's bytes into the text, as fast as the editor
// takes it: the keys wait in the console and move into the type-ahead queue as it has room.
static void BM_PasteParseToText(benchmark::State& state) {
  std::string paste = "\x1b[200~";
  const char* words[] = {"alpha ", "beta ", "gamma ", "delta ", "epsilon "};
  for (int n = 0; paste.size() < (size_t(1) << 20); ++n) {
    paste += words[n % 5];
    if (n % 11 == 10) paste += "\r";
  }
  paste += "\x1b[201~";
  for (auto _ : state) {
    state.PauseTiming();
    Start();
    SetText({""});
    Curwin->Insertflag = Insert;
    state.ResumeTiming();
    KeyParserFeed(parserConsole.parser, reinterpret_cast<const uint8_t*>(paste.data()), paste.size(),
                  parserConsole.now);
    while (EditKeypressed()) EditClsinp();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(paste.size()));
}
BENCHMARK(BM_PasteParseToText)->Unit(benchmark::kMillisecond);
