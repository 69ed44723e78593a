// tam-mkdict: makes the spelling dictionaries ZORMAIN.DIC and ZORRAM.DIC from a word list.
//
//   tam-mkdict [-o DIR] [--frequent FILE] [WORDLIST]
//
// WORDLIST is any file of words, one a line (UTF-8 or code page 437); without one, Debian's
// wamerican list. The frequent words that go into ZORRAM.DIC come from FILE, most frequent first
// (only those the word list also holds), or else are the forms of the editor's built-in common
// words that the list holds. Both files are written to DIR (default: the current directory),
// replacing old ones only once both are complete; on an error nothing is replaced and the exit
// status is 1.
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/dosfile.h"
#include "spelling/mkdict.h"

namespace {
const char* const DefaultList = "/usr/share/dict/american-english";

void Usage() {
  std::fputs("usage: tam-mkdict [-o DIR] [--frequent FILE] [WORDLIST]\n", stderr);
}

bool ReadFile(const std::string& path, std::string& bytes) {
  DosHandle h;
  if (DosOpenRead(path, h) != 0) return false;
  bytes.clear();
  char buf[65536];
  size_t got = 0;
  int err;
  while ((err = DosReadBlock(h, buf, sizeof buf, got)) == 0 && got > 0) bytes.append(buf, got);
  DosClose(h);
  return err == 0;
}

// Both files are written in full beside the old ones before either replaces its old one.
bool WriteBoth(const std::string& dir, const std::string& mainDict, const std::string& ramDict) {
  DosSaveFile main, ram;
  auto mainSize = [&] { return int64_t(mainDict.size()); };
  auto ramSize = [&] { return int64_t(ramDict.size()); };
  int err = DosSaveBegin(dir + "/ZORMAIN.DIC", "", mainSize, main);
  if (err == 0) err = DosSaveBegin(dir + "/ZORRAM.DIC", "", ramSize, ram);
  if (err == 0) err = DosSaveWrite(main, mainDict.data(), mainDict.size());
  if (err == 0) err = DosSaveWrite(ram, ramDict.data(), ramDict.size());
  if (err == 0) err = DosSaveCommit(main);
  if (err == 0) err = DosSaveCommit(ram);
  DosSaveAbandon(main);
  DosSaveAbandon(ram);
  return err == 0;
}

int Fail(const std::string& what) {
  std::fprintf(stderr, "tam-mkdict: %s; nothing written\n", what.c_str());
  return 1;
}
}  // namespace

int main(int argc, char** argv) {
  std::string outDir = ".", listPath = DefaultList, frequentPath;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if ((a == "-o" || a == "--frequent") && i + 1 < argc) {
      (a == "-o" ? outDir : frequentPath) = argv[++i];
    } else if (a == "-h" || a == "--help") {
      Usage();
      return 0;
    } else if (!a.empty() && a[0] == '-') {
      Usage();
      return 2;
    } else {
      listPath = a;
    }
  }

  std::string bytes;
  if (!ReadFile(listPath, bytes)) return Fail("cannot read the word list " + listPath);
  WordListStats listStats;
  std::vector<std::string> words = ReadWordList(bytes, listStats);
  if (words.empty()) return Fail(listPath + " holds no words");

  std::string mainDict, error;
  MainDictStats mainStats;
  if (!BuildMainDict(words, mainDict, error, mainStats)) return Fail(listPath + ": " + error);

  std::vector<std::string> frequent;
  if (!frequentPath.empty()) {
    std::string freqBytes;
    if (!ReadFile(frequentPath, freqBytes)) return Fail("cannot read " + frequentPath);
    WordListStats freqStats;
    std::unordered_set<std::string> inList(words.begin(), words.end());
    for (std::string& w : ReadWordList(freqBytes, freqStats))
      if (inList.count(w)) frequent.push_back(std::move(w));
  } else {
    frequent = CommonForms(words);
  }
  RamDictStats ramStats;
  std::string ramDict = BuildRamDict(words, frequent, ramStats);

  DosMakePath(outDir);
  if (!WriteBoth(outDir, mainDict, ramDict)) return Fail("cannot write the dictionaries in " + outDir);

  std::printf("tam-mkdict: %s: %d lines, %d words (%d repeated, %d of one letter left out",
              listPath.c_str(), listStats.lines, listStats.words, listStats.repeated,
              listStats.oneLetter);
  if (listStats.unconvertible) std::printf(", %d lines with characters no word holds", listStats.unconvertible);
  std::printf(")\n  ZORMAIN.DIC: %zu bytes, %d words in %d blocks, largest %d bytes (sound key %s)\n",
              mainDict.size(), mainStats.words, mainStats.blocks, mainStats.largestBlock,
              mainStats.largestKey.c_str());
  std::printf("  ZORRAM.DIC: %d bytes, %d words (%d without a main block)\n", ramStats.bytes,
              ramStats.words, mainStats.noBlock - ramStats.noBlockLeft);
  if (ramStats.noBlockLeft)
    std::printf("  warning: %d words without a main block did not fit in ZORRAM.DIC\n",
                ramStats.noBlockLeft);
  return 0;
}
