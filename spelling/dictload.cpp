// Loading, releasing and saving the dictionaries.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/dosfile.h"
#include "platform/platform.h"
#include "screen/popup.h"
#include "spelling/dictionary.h"
#include "spelling/wordcode.h"

namespace {
constexpr int MsgNoMemory = 35;
constexpr int MsgReadError = 230;
constexpr int MsgNoRamMemory = 232;
constexpr int MsgNoUserMemory = 233;
constexpr int MsgNoRamDict = 234;
constexpr int MsgUpdateError = 237;
constexpr int MsgNoMainDict = 236;
constexpr int MsgNoMainMemory = 238;
constexpr int MsgNotDictionary = 243;

// Free memory each load leaves for the rest of the editor.
constexpr size_t MainDictReserve = 18384;
constexpr size_t BufferReserve = 38912;

const char* const MainDictName = "ZORMAIN.DIC";
const char* const AuxDictName = "ZORAUX.DIC";
const char* const RamDictName = "ZORRAM.DIC";

int16_t Le16(const uint8_t* p) { return int16_t(uint16_t(p[0] | p[1] << 8)); }
int32_t Le32(const uint8_t* p) {
  return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

// A record describes a block that can be read into c_Buf and lies inside a file of `length`
// bytes, after the index.
bool RecordFits(const DictIndexRec& r, int64_t length) {
  if (r.iLen < 0 || r.iLen > DictMaxBlockLen || r.iCount < 0 || r.iCount > r.iLen) return false;
  if (r.iLen == 0) return true;
  return r.liOffset >= DictIndexBytes && int64_t(r.liOffset) + r.iLen <= length;
}

// The index of a file of `length` bytes from its raw bytes; false, with nothing kept, when a
// record does not fit the file or the file does not end where its last block does.
bool DecodeIndex(const uint8_t* raw, int64_t length) {
  int64_t end = DictIndexBytes;
  for (int k = 0; k < DictIndexRecords; ++k) {
    const uint8_t* p = raw + k * DictIndexRecBytes;
    DictIndexRec r{Le32(p), Le16(p + 4), Le16(p + 6)};
    if (!RecordFits(r, length)) return false;
    if (r.iLen > 0 && int64_t(r.liOffset) + r.iLen > end) end = int64_t(r.liOffset) + r.iLen;
    p_Index[k] = r;
  }
  if (end != length) return false;
  l_DictSize = int32_t(end);
  return true;
}

void FreeIndex() {
  if (p_Index) MemFree(p_Index, sizeof(DictIndexRec) * DictIndexRecords);
  p_Index = nullptr;
}

void FreeBuffer(uint8_t*& buffer, int& count) {
  if (buffer) MemFree(buffer, SpellBufferBytes);
  buffer = nullptr;
  count = 0;
}

// Steps shared by the user and RAM dictionaries: a buffer, the file found with Getfile (its
// path into name), read whole up to the buffer's size. found tells whether Getfile found it.
void LoadBuffer(const char* fileName, int memoryMsg, uint8_t*& buffer, int& count,
                std::string& name, bool& found) {
  found = false;
  if (MemMaxAvail() < BufferReserve) {
    EditErrormsg(memoryMsg);
    return;
  }
  buffer = static_cast<uint8_t*>(MemAlloc(SpellBufferBytes));
  count = 0;
  name = fileName;
  if (!Getfile(name)) return;
  found = true;
  DosHandle h;
  size_t got = 0;
  bool ok = DosOpenRead(name, h) == 0;
  if (ok) {
    ok = DosReadAt(h, 0, buffer, SpellBufferBytes, got) == 0;
    DosClose(h);
  }
  if (!ok) {
    FreeBuffer(buffer, count);
    EditErrormsg(MsgReadError);
    return;
  }
  count = int(got);
}

bool InLocalWordList(const uint8_t* word) {
  return word >= LocalWordList && word < LocalWordList + LocalWordListBytes;
}
}  // namespace

// 1. Found with Getfile, else message 236.
// 2. At least the index long, else 243; memory for the index, else 238.
// 3. The index read (a device error is shown, then 230) and checked against the file (243).
// The file stays open for the block reads until the check closes it.
bool InitMainDict() {
  FreeIndex();
  LastIndexRec = {};
  i_BufIndexRec = -1;
  l_DictSize = 0;
  std::string name = MainDictName;
  if (!Getfile(name)) {
    EditErrormsg(MsgNoMainDict);
    return false;
  }
  DosHandle h;
  int err = DosOpenRead(name, h);
  if (err != 0) {
    ErrorCheck(err);
    return false;
  }
  int64_t length = 0;
  err = DosFileSize(h, length);
  if (err != 0 || length < DictIndexBytes) {
    DosClose(h);
    EditErrormsg(err != 0 ? err : MsgNotDictionary);
    return false;
  }
  if (MemMaxAvail() < MainDictReserve) {
    DosClose(h);
    EditErrormsg(MsgNoMainMemory);
    return false;
  }
  p_Index = static_cast<DictIndexRec*>(MemAlloc(sizeof(DictIndexRec) * DictIndexRecords));
  std::memset(p_Index, 0, sizeof(DictIndexRec) * DictIndexRecords);
  uint8_t raw[DictIndexBytes];
  size_t got = 0;
  err = DosReadAt(h, 0, raw, DictIndexBytes, got);
  if (err != 0 || got != size_t(DictIndexBytes)) {
    if (err != 0) ErrorCheck(err);
    DosClose(h);
    FreeIndex();
    EditErrormsg(MsgReadError);
    return false;
  }
  if (!DecodeIndex(raw, length)) {
    DosClose(h);
    FreeIndex();
    EditErrormsg(MsgNotDictionary);
    return false;
  }
  fp_DictFile = h;
  return true;
}

bool CloseMainDict() {
  int err = DosClose(fp_DictFile);
  fp_DictFile = NoHandle;
  i_BufIndexRec = -1;
  return err == 0;
}

void InitAuxiDict() {
  b_UpdateAuxiDict = false;
  bool found = false;
  LoadBuffer(AuxDictName, MsgNoUserMemory, p_SpellAuxiBuffer, i_SpellAuxiBuffCount,
             s_AuxDictName, found);
  if (!found) s_AuxDictName.clear();
}

void InitRamDict() {
  std::string name;
  bool found = false;
  LoadBuffer(RamDictName, MsgNoRamMemory, p_SpellCommonBuffer, i_SpellBuffCount, name, found);
  if (p_SpellCommonBuffer && !found) {
    FreeBuffer(p_SpellCommonBuffer, i_SpellBuffCount);
    EditErrormsg(MsgNoRamDict);
  }
}

void FreeDictionaries(RamDictTable& table) {
  for (pRamDictPtr& head : table.Bucket) {
    while (head) {
      pRamDictPtr next = head->Next;
      if (!InLocalWordList(head->Word)) MemFree(const_cast<uint8_t*>(head->Word), head->Word[0] + 1u);
      MemFree(head, sizeof(RamDictRec));
      head = next;
    }
  }
  FreeBuffer(p_SpellCommonBuffer, i_SpellBuffCount);
  FreeBuffer(p_SpellAuxiBuffer, i_SpellAuxiBuffCount);
  FreeIndex();
}

bool InitLocalDict(RamDictTable& table) {
  for (pRamDictPtr& head : table.Bucket) head = nullptr;
  for (const uint8_t* w = LocalWordList; *w != 0; w += *w + 1)
    if (!AddWord(table, w)) return false;
  return true;
}

bool AddWord(RamDictTable& table, const uint8_t* word) {
  constexpr size_t HashReserve = 8200;
  if (MemMaxAvail() < HashReserve) {
    EditErrormsg(MsgNoMemory);
    return false;
  }
  auto* node = static_cast<RamDictRec*>(MemAlloc(sizeof(RamDictRec)));
  int bucket = RamHash(word + 1, word[0]);
  node->Word = word;
  node->Next = table.Bucket[bucket];
  table.Bucket[bucket] = node;
  return true;
}

bool AddWordCopy(RamDictTable& table, const std::string& word) {
  constexpr size_t CopyReserve = 8193;
  size_t n = std::min(word.size(), size_t(MaxSpellWord));
  if (MemMaxAvail() < n + CopyReserve) {
    EditErrormsg(MsgNoMemory);
    return false;
  }
  auto* copy = static_cast<uint8_t*>(MemAlloc(n + 1));
  copy[0] = uint8_t(n);
  for (size_t i = 0; i < n; ++i) copy[i + 1] = SpellUpcase(uint8_t(word[i]));
  if (!AddWord(table, copy)) {
    MemFree(copy, n + 1);
    return false;
  }
  return true;
}

// The new file is written beside the old one and renamed over it once it is complete on disk,
// so a failed save leaves the user's words as they were.
void UpdateAuxiDict() {
  if (s_AuxDictName.empty()) {
    DosMakePath(PlatformConfigDir());
    s_AuxDictName = PlatformConfigDir() + "/" + AuxDictName;
  }
  if (DosSaveWhole(s_AuxDictName, p_SpellAuxiBuffer, size_t(i_SpellAuxiBuffCount)) != 0)
    EditErrormsg(MsgUpdateError);
}
