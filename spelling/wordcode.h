// How the dictionaries spell a word: the n-gram codes that shorten it, the sound key that
// chooses its block of the main dictionary, the index record of that block, and the hash of
// the common-word table.
//
// Words are code page 437 byte strings in upper case (only a-z are raised; the accented letters
// 128..167 stay as they are). Every comparison is an exact byte comparison.
#pragma once
#include <cstdint>
#include <string>

// Four constant tables map letter groups to one-byte codes; each is searched in list order. No
// code is a letter, '@', '`', an accented letter, the apostrophe, the hyphen, the space, line
// feed or 0, so a compressed word never holds a space and its literal bytes are never codes.
constexpr int NUM5GRAM = 2, NUM4GRAM = 9, NUM3GRAM = 36, NUM2GRAM = 94;
extern const char* const s5gramList[NUM5GRAM];
extern const uint8_t s5gramIndex[NUM5GRAM];
extern const char* const s4gramList[NUM4GRAM];
extern const uint8_t s4gramIndex[NUM4GRAM];
extern const char* const sTrigramList[NUM3GRAM];
extern const uint8_t sTrigramIndex[NUM3GRAM];
extern const char* const sDigramList[NUM2GRAM];
extern const uint8_t sDigramIndex[NUM2GRAM];

// The code of the n-gram equal to the first 5, 4, 3 or 2 bytes of s; 0 when s is shorter or
// none matches.
uint8_t Check5gram(const std::string& s);
uint8_t Check4gram(const std::string& s);
uint8_t CheckTrigram(const std::string& s);
uint8_t CheckDigram(const std::string& s);
// The n-gram of a code in one table; empty when that table has no such code.
std::string Get5gram(uint8_t code);
std::string Get4gram(uint8_t code);
std::string GetTrigram(uint8_t code);
std::string GetDigram(uint8_t code);

// An upper-case word to its compressed form, in place:
//   1. a 5-gram ending a word of more than four bytes is cut off and its code kept for the end;
//   2. from the left, the longest n-gram at each place (5, 4, 3, then 2 bytes) gives its code,
//      else the byte stands for itself; no match reaches past the (shortened) word;
//   3. the kept 5-gram code is appended.
void Compress(std::string& word);
// The exact inverse for every word of letters, apostrophes, hyphens and accented letters.
void Uncompress(std::string& word);

// The four-character sound key of an upper-case word: its first byte, whatever it is, then the
// first three digits kept from the letters after it (BFPV 1, CGJKQSXZ 2, DT 3, L 4, MN 5, R 6;
// AEIOUHWY give 0, which is dropped and separates nothing; a digit equal to the last one kept
// is dropped; the first letter's own digit suppresses nothing), padded with '0'. Bytes that
// are not A-Z give nothing. An empty word has an empty key.
void soundex(std::string& key, const std::string& word);
// The index record 0..1273 of the block for a key: (letter - 'A') * 49 + digit * 7 + digit;
// -1 when that falls outside 0..1273 (a first byte below A or past Z, a key shorter than three).
int GetIndexRec(const std::string& key);

// Bucket 0..i_LastHashBucket of the common-word table: each byte rotates a 16-bit hash left by
// three bits and is xor-ed in; the hash mod 212.
constexpr int i_LastHashBucket = 211;
int RamHash(const std::string& word);
int RamHash(const uint8_t* bytes, size_t n);

// The characters a word is made of: "A".."Z", the apostrophe, and the accented letters 128..167
// of code page 437, after a-z are raised.
bool IsLightChar(uint8_t c);
uint8_t SpellUpcase(uint8_t c);
