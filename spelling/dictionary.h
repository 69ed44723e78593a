// The five sources that know a word, and how each is loaded, searched, extended and released:
// one-letter words (always right), the common words built into the program (plus the words a
// check was told to ignore) hashed into 212 chains, the RAM dictionary ZORRAM.DIC and the user
// dictionary ZORAUX.DIC held whole in memory, and the main dictionary ZORMAIN.DIC on disk.
//
// ZORMAIN.DIC: an index of 1,274 records of 8 bytes (little-endian: 32-bit offset of the block
// from the start of the file, 16-bit length of at most 8,189 bytes, 16-bit word count, 0 for an
// empty block), then the blocks. Record k holds the words whose sound key starts with letter L
// and digits d, e where k = (L - 'A') * 49 + d * 7 + e; a block is their compressed forms
// separated by spaces. The file is exactly as long as its index says: its last block ends it.
// ZORAUX.DIC and ZORRAM.DIC: entries of a space, the upper-case word, a space, CR LF; at most
// 30,720 bytes are used.
//
// Nothing here outlives one spelling check: the check loads everything at its start and
// releases it at its end. Each source may fail on its own (with its message) and the check goes
// on with the others.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/dosfile.h"

struct DictIndexRec {
  int32_t liOffset;  // block offset from the start of the file
  int16_t iLen;      // block length in bytes
  int16_t iCount;    // words in the block; 0 for an empty block
};
constexpr int DictIndexRecords = 1274;
constexpr int DictIndexRecBytes = 8;
constexpr int DictIndexBytes = DictIndexRecords * DictIndexRecBytes;  // 10,192
constexpr int DictBufBytes = 8192;
// The block buffer holds a leading space, the block and two spaces.
constexpr int DictMaxBlockLen = DictBufBytes - 3;  // 8,189
constexpr int SpellBufferBytes = 30720;             // RAM and user dictionary buffers
constexpr int MaxSpellWord = 80;

// A node of a hash chain. Word is a length-prefixed string: a built-in word in place, or a heap
// copy of exactly length + 1 bytes owned by the table.
struct RamDictRec {
  RamDictRec* Next;
  const uint8_t* Word;
};
using pRamDictPtr = RamDictRec*;
struct RamDictTable {
  pRamDictPtr Bucket[212];
};

// The built-in common words: consecutive length-prefixed strings ended by a zero length byte.
extern const uint8_t* const LocalWordList;
extern const size_t LocalWordListBytes;
constexpr int LocalWordCount = 496;

// ---- State of the dictionaries during a check -----------------------------------------------
extern DosHandle fp_DictFile;           // ZORMAIN.DIC while b_MainDictAvailable
extern DictIndexRec* p_Index;           // the loaded index; nullptr when not loaded
extern uint8_t c_Buf[DictBufBytes];     // the block last read: c_Buf[0] a space, the block from 1
// The index record of the block in c_Buf when the last main-dictionary lookup failed; all zero
// otherwise (the suggestion list takes its candidates from that block).
extern DictIndexRec LastIndexRec;
// The record whose block c_Buf holds, -1 for none: a lookup in the same block reads nothing.
extern int i_BufIndexRec;
extern bool b_MainDictAvailable;
extern int32_t l_DictSize;              // the length the loaded index gives the main dictionary
extern uint8_t* p_SpellCommonBuffer;    // ZORRAM.DIC, i_SpellBuffCount bytes
extern int i_SpellBuffCount;
extern uint8_t* p_SpellAuxiBuffer;      // ZORAUX.DIC, i_SpellAuxiBuffCount bytes
extern int i_SpellAuxiBuffCount;
extern std::string s_AuxDictName;       // where ZORAUX.DIC was found; empty when it was not
extern bool b_UpdateAuxiDict;           // a word was added to the user dictionary in this check
extern std::string s_SoundexWord;       // sound key of the last main-dictionary lookup

// Frees whatever a check left loaded and puts every dictionary global back to its start value.
void ResetDictionaries();

// ---- Loading and releasing, in the order a check calls them ---------------------------------
// Empties all buckets and links in every built-in word; false at the first word that could not
// be added (message 35).
bool InitLocalDict(RamDictTable& table);
// Finds ZORMAIN.DIC (Getfile), checks it and loads its index; the file stays open. Messages:
// 236 not found; 243 when the index does not describe the file (a record whose block is longer
// than 8,189 bytes, negative, or outside the file, or a file longer or shorter than its last
// block's end); 238 with less than 18,384 bytes free; 230 (after the device's message) when the
// index cannot be read.
bool InitMainDict();
// ZORAUX.DIC into a 30,720-byte buffer. Less than 38,912 bytes free: message 233, no buffer.
// Not found: an empty buffer, kept so that words can still be added. Found but unreadable:
// message 230, no buffer.
void InitAuxiDict();
// ZORRAM.DIC the same way, with message 232 for memory; not found: message 234 and no buffer.
void InitRamDict();
// Every chain node and every word copy the table owns, both buffers and the index. The main
// file is closed by the caller.
void FreeDictionaries(RamDictTable& table);
// Closes the main dictionary file; false on an error.
bool CloseMainDict();

// ---- Lookups: each takes an upper-case word -------------------------------------------------
bool InRamTable(const RamDictTable& table, const std::string& word);
bool InRamDict(const std::string& word);
bool InAuxDict(const std::string& word);
// Reads the word's block into c_Buf and searches it for the compressed word. Not found (or a
// key without a block): LastIndexRec keeps the block's record for the suggestions (zero for no
// block). A failed read shows message 230.
bool InMainDict(const std::string& word);
// Upper-cases a copy; a one-character word is known; else the first of the table, the RAM
// dictionary, the user dictionary and the main dictionary that knows it (the later ones are
// not asked).
bool IsKnownWord(const RamDictTable& table, const std::string& word);
// Whether " " + word (word ending in its one space) stands in the first n bytes of buffer, right
// after a space inside the buffer.
bool SpelScan(const std::string& word, const uint8_t* buffer, int n);

// ---- Changes ---------------------------------------------------------------------------------
// Links a length-prefixed word in at the front of its chain; message 35 and false with less than
// 8,200 bytes free. The table does not take ownership here: see AddWordCopy.
bool AddWord(RamDictTable& table, const uint8_t* word);
// A heap copy of the upper-cased word (length + 1 bytes) linked in and owned by the table; message
// 35 and false (nothing kept) when memory is short.
bool AddWordCopy(RamDictTable& table, const std::string& word);
// Appends " WORD " CR LF (word upper-cased) to the user dictionary buffer and sets
// b_UpdateAuxiDict. Message 233 without a buffer, 235 when the entry does not fit in 30,720
// bytes; nothing added while Abortcmd is set. When nothing was added the status text of the
// check is written again, as a message may have covered it.
void AddAuxiDict(const std::string& word);
// Writes the user dictionary buffer to s_AuxDictName, or to ZORAUX.DIC in the configuration
// directory when none was found. The old file is replaced only once the new one is complete on
// disk. Any failure: message 237, the old file as it was.
void UpdateAuxiDict();
