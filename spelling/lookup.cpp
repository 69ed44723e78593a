// Looking words up in the five sources, and adding the user's words.
#include <cstring>
#include <string>

#include "commandloop/input.h"
#include "platform/dosfile.h"
#include "screen/popup.h"
#include "spelling/dictionary.h"
#include "spelling/spellcheck.h"
#include "spelling/wordcode.h"

namespace {
constexpr int MsgReadError = 230;
constexpr int MsgNoUserMemory = 233;
constexpr int MsgNoRoom = 235;

// A space, the word, a space, CR, LF.
constexpr int EntryOverhead = 4;

bool SameWord(const uint8_t* prefixed, const std::string& word) {
  return prefixed[0] == word.size() && std::memcmp(prefixed + 1, word.data(), word.size()) == 0;
}

bool InBuffer(const uint8_t* buffer, int count, const std::string& word) {
  if (count < 1) return false;
  return SpelScan(word + ' ', buffer, count);
}
}  // namespace

// An occurrence must follow a space inside the buffer, so the search is for the space and the
// word together; the word holds no space before its end, so no occurrence hides another.
bool SpelScan(const std::string& word, const uint8_t* buffer, int n) {
  if (word.empty() || !buffer || n <= 0) return false;
  char needle[MaxSpellWord + 8];
  size_t len = word.size() + 1;
  if (len > sizeof needle) return false;
  needle[0] = ' ';
  std::memcpy(needle + 1, word.data(), word.size());
  return memmem(buffer, size_t(n), needle, len) != nullptr;
}

bool InRamTable(const RamDictTable& table, const std::string& word) {
  for (pRamDictPtr p = table.Bucket[RamHash(word)]; p; p = p->Next)
    if (SameWord(p->Word, word)) return true;
  return false;
}

bool InRamDict(const std::string& word) {
  return InBuffer(p_SpellCommonBuffer, i_SpellBuffCount, word);
}

bool InAuxDict(const std::string& word) {
  return InBuffer(p_SpellAuxiBuffer, i_SpellAuxiBuffCount, word);
}

// 1. The sound key chooses the record; no record or an empty block: not found, no block kept.
// 2. The block is read into c_Buf after its leading space (unless c_Buf holds it already), the
//    rest of c_Buf blank; a failed read shows message 230.
// 3. The compressed word with its space is searched in the leading space, the block and the
//    two spaces after it. Not found: the block's record is kept for the suggestions.
bool InMainDict(const std::string& word) {
  if (!b_MainDictAvailable || !p_Index) return false;
  soundex(s_SoundexWord, word);
  int k = GetIndexRec(s_SoundexWord);
  if (k < 0 || p_Index[k].iCount <= 0) {
    LastIndexRec = {};
    return false;
  }
  const DictIndexRec& r = p_Index[k];
  if (i_BufIndexRec != k) {
    std::memset(c_Buf, ' ', sizeof c_Buf);
    i_BufIndexRec = -1;
    size_t got = 0;
    int err = DosReadAt(fp_DictFile, r.liOffset, c_Buf + 1, size_t(r.iLen), got);
    if (err != 0 || got < size_t(r.iLen)) {
      std::memset(c_Buf, ' ', sizeof c_Buf);
      EditErrormsg(MsgReadError);
      LastIndexRec = {};
      return false;
    }
    i_BufIndexRec = k;
  }
  std::string packed = word;
  Compress(packed);
  packed += ' ';
  if (SpelScan(packed, c_Buf, r.iLen + 3)) {
    LastIndexRec = {};
    return true;
  }
  LastIndexRec = r;
  return false;
}

bool IsKnownWord(const RamDictTable& table, const std::string& word) {
  std::string w = word;
  for (char& c : w) c = char(SpellUpcase(uint8_t(c)));
  if (w.size() == 1) return true;
  return InRamTable(table, w) || InRamDict(w) || InAuxDict(w) || InMainDict(w);
}

// 1. No buffer: message 233.
// 2. While Abortcmd is set nothing is added.
// 3. The entry fits in what is left of the 30,720 bytes: appended, b_UpdateAuxiDict set;
//    otherwise message 235.
// 4. When nothing was added the status text goes back over whatever a message left on row 1.
void AddAuxiDict(const std::string& word) {
  if (!p_SpellAuxiBuffer) {
    EditErrormsg(MsgNoUserMemory);
    WriteInProgress();
    return;
  }
  bool added = false;
  if (!Abortcmd) {
    std::string w = word.substr(0, MaxSpellWord);
    if (i_SpellAuxiBuffCount + int(w.size()) + EntryOverhead <= SpellBufferBytes) {
      std::string entry = " ";
      for (char c : w) entry += char(SpellUpcase(uint8_t(c)));
      entry += " \r\n";
      std::memcpy(p_SpellAuxiBuffer + i_SpellAuxiBuffCount, entry.data(), entry.size());
      i_SpellAuxiBuffCount += int(entry.size());
      b_UpdateAuxiDict = true;
      added = true;
    } else {
      EditErrormsg(MsgNoRoom);
    }
  }
  if (!added) WriteInProgress();
}
