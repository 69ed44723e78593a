// libFuzzer target for the dictionary loader (tools/fuzz-dict.sh builds and runs it): the input
// is taken as ZORMAIN.DIC, and its first bytes as ZORRAM.DIC and ZORAUX.DIC too. Everything is
// loaded as a spelling check loads it, words are looked up in every block the index offers and
// the blocks scored as the suggestion list scores them; then everything is released. Messages
// are answered with Esc. A crash, a read outside a buffer or a leak is a finding.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "platform/platform.h"
#include "spelling/dictionary.h"
#include "spelling/spellcheck.h"
#include "spelling/wordcode.h"

namespace {
// Every wait for a key is answered at once with Esc, and nothing else is waiting after it.
struct EscConsole : ConsoleService {
  bool pending = false;
  bool KeyWaiting() override { return pending; }
  BiosKey ReadKey() override {
    pending = false;
    return {27, 1};
  }
  void WaitForKey(int) override { pending = true; }
};
EscConsole console;
std::string place;

void Setup() {
  char tmpl[] = "/tmp/tam-dictfuzz-XXXXXX";
  if (!mkdtemp(tmpl)) std::abort();
  place = tmpl;
  if (chdir(place.c_str()) != 0) std::abort();
  setenv("XDG_CONFIG_HOME", place.c_str(), 1);
  setenv("PATH", "/nonexistent", 1);
  PlatformSetDataDir(place);
  PlatformSetConsole(&console);
}

void Write(const char* name, const uint8_t* data, size_t size) {
  FILE* f = std::fopen((place + "/" + name).c_str(), "wb");
  if (!f) std::abort();
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);
}

// A word whose sound key selects record k, when soundex can make that key.
bool WordFor(int k, std::string& word) {
  static const char consonant[] = "?BCDLMR";
  int d1 = k / 7 % 7, d2 = k % 7;
  if ((d1 == 0 && d2 != 0) || (d1 != 0 && d1 == d2)) return false;
  word = std::string(1, char('A' + k / 49));
  if (d1) word += std::string(1, consonant[d1]) + "A";
  if (d2) word += consonant[d2];
  word += "O";
  return true;
}

void ScoreBlock(const std::string& word) {
  int len = LastIndexRec.iLen;
  std::string candidate;
  for (bool restart = true;; restart = false) {
    GetNextLikelyWord(candidate, c_Buf + 1, len, restart);
    if (candidate.empty()) break;
    Uncompress(candidate);
    Simil(candidate, word);
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = (Setup(), true);
  (void)ready;
  Write("ZORMAIN.DIC", data, size);
  size_t small = size < 31000 ? size : 31000;
  Write("ZORRAM.DIC", data, small);
  Write("ZORAUX.DIC", data, small);

  RamDictTable table{};
  InitLocalDict(table);
  b_MainDictAvailable = InitMainDict();
  InitAuxiDict();
  InitRamDict();
  for (const char* w : {"THE", "RECEIVE", "A", "ZYZZYVA", "\x82" "CLAIR", "DON'T"})
    IsKnownWord(table, w);
  if (b_MainDictAvailable) {
    std::string word;
    for (int k = 0; k < DictIndexRecords; ++k) {
      if (p_Index[k].iCount <= 0 || !WordFor(k, word)) continue;
      if (!InMainDict(word) && LastIndexRec.iCount > 0) ScoreBlock(word);
    }
  }
  AddAuxiDict("FUZZ");
  FreeDictionaries(table);
  if (b_MainDictAvailable) CloseMainDict();
  b_MainDictAvailable = false;
  return 0;
}
