// Spelling costs: making the dictionaries from Debian's wamerican list, and checking 1 MB of
// English in a window (the check's own scanner and lookups over every word, with the
// dictionaries the build made; the fix menu for unknown words is not part of it).
//
// The text is read from TAM_SPELL_TEXT when that names a file (bench/spelling.sh makes it and
// times hunspell on the same bytes); otherwise it is made the same way here: Debian's license
// texts and package copyright files, one after another, cut to 1 MB.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "commandloop/testkit/harness.h"
#include "files/testkit/filefixture.h"
#include "platform/platform.h"
#include "spelling/dictionary.h"
#include "spelling/mkdict.h"
#include "spelling/spellcheck.h"
#include "textstore/textstore.h"

namespace {
constexpr size_t Megabyte = size_t(1) << 20;

std::string EnglishText() {
  if (const char* path = std::getenv("TAM_SPELL_TEXT")) {
    std::string t = ReadBytes(path);
    if (!t.empty()) return t;
  }
  std::vector<std::string> files;
  namespace fs = std::filesystem;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator("/usr/share/common-licenses", ec))
    if (e.is_regular_file()) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  std::vector<std::string> copyrights;
  for (const auto& e : fs::directory_iterator("/usr/share/doc", ec))
    if (fs::is_regular_file(e.path() / "copyright")) copyrights.push_back(e.path() / "copyright");
  std::sort(copyrights.begin(), copyrights.end());
  files.insert(files.end(), copyrights.begin(), copyrights.end());
  std::string text;
  for (const std::string& f : files) {
    text += ReadBytes(f);
    if (text.size() >= Megabyte) break;
  }
  text.resize(std::min(text.size(), Megabyte));
  return text.substr(0, text.rfind('\n') + 1);
}

// Lines as the reader would make them: split at LF, CR dropped, at most 255 columns.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string l = text.substr(pos, end - pos);
    if (!l.empty() && l.back() == '\r') l.pop_back();
    for (size_t i = 0; i == 0 || i < l.size(); i += 255) lines.push_back(l.substr(i, 255));
    pos = end + 1;
  }
  return lines;
}

void BM_MakeDictionaries(benchmark::State& state) {
  std::string list = ReadBytes("/usr/share/dict/american-english");
  if (list.empty()) {
    state.SkipWithError("the wamerican word list is missing");
    return;
  }
  size_t words = 0;
  for (auto _ : state) {
    WordListStats stats;
    std::vector<std::string> w = ReadWordList(list, stats);
    std::string mainDict, error;
    MainDictStats mainStats;
    BuildMainDict(w, mainDict, error, mainStats);
    RamDictStats ramStats;
    std::string ram = BuildRamDict(w, CommonForms(w), ramStats);
    benchmark::DoNotOptimize(ram.data());
    words = w.size();
  }
  state.counters["words"] = double(words);
}
BENCHMARK(BM_MakeDictionaries)->Unit(benchmark::kMillisecond);

void BM_SpellCheck1MB(benchmark::State& state) {
  ScratchDir config;
  setenv("XDG_CONFIG_HOME", config.path.c_str(), 1);  // no user dictionary of the machine's user
  std::string text = EnglishText();
  StartEditor();
  ReplaceText(Curwin, Lines(text));
  SpellRange range{};
  if (!InitLocalDict(range.iRamDictTable)) return;
  b_MainDictAvailable = InitMainDict();
  if (!b_MainDictAvailable) {
    state.SkipWithError("no main dictionary: build the dictionaries first");
    return;
  }
  InitAuxiDict();
  InitRamDict();
  Plinedesc first = Curwin->Curline;
  size_t words = 0, unknown = 0;
  for (auto _ : state) {
    Curwin->Curline = Curwin->Topline = first;
    Curwin->Colno = Curwin->Lineno = 1;
    c_ScanState = ' ';
    words = unknown = 0;
    std::string word;
    bool atEnd = false;
    for (;;) {
      NextWord(nullptr, word, atEnd);
      if (atEnd) break;
      ++words;
      if (!IsKnownWord(range.iRamDictTable, word)) ++unknown;
    }
  }
  FreeDictionaries(range.iRamDictTable);
  CloseMainDict();
  b_MainDictAvailable = false;
  state.counters["bytes"] = double(text.size());
  state.counters["words"] = double(words);
  state.counters["unknown"] = double(unknown);
  state.counters["words/s"] = benchmark::Counter(double(words), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_SpellCheck1MB)->Unit(benchmark::kMillisecond);
}  // namespace
