// Printer-driver files: the code sequences of the thirteen print attributes and their menu
// names, in memory and as the 1,573-byte file, and the text form the user edits codes in.
//
// File layout (little-endian): 13 records of 100 bytes in attribute order, each the start
// sequence then the stop sequence as 25 16-bit values; then at offset 1,300 the 13 names, each
// a length byte (20) and 20 characters. In memory and on disk a sequence is its values up to
// the first 255 (at most 24); a file's sequence whose first value is 0 is read as empty.
#pragma once
#include <cstdint>
#include <string>

constexpr int NumCodes = 13;
constexpr int CodeValues = 25;             // values of a sequence, its end mark included
constexpr int MaxCodeValues = 24;          // values a sequence holds
constexpr int16_t CodeEnd = 255;
constexpr size_t l_PRDSize = 1573;
constexpr size_t PrdRecordSize = 100;
constexpr size_t PrdNamesOffset = 1300;
constexpr int PrdNameLength = 20;

struct printcodetype {
  int16_t v[CodeValues];
};
struct printcoderecord {
  printcodetype oncode, offcode;
};

// A driver as a whole: codes and names of attributes 1..13 (index 0 unused).
struct PrdImage {
  printcoderecord codes[NumCodes + 1];
  std::string names[NumCodes + 1];
};

// An empty sequence (255 first).
printcodetype EmptyCodes();
// The number of values before the first 255.
int CodeCount(const printcodetype& s);
// The default menu names, 20 characters each: "alt-B  bold         " ... "alt-f8 unused       ".
const std::string& DefaultCodeName(int n);
// All sequences empty, the default names.
PrdImage EmptyDriver();

// The 1,573 bytes of a driver file.
std::string PrdEncode(const PrdImage& d);
// Reads a driver file's bytes; false unless there are exactly 1,573 of them. Names keep the
// characters their length byte covers (at most 20).
bool PrdDecode(const std::string& bytes, PrdImage& d);

// Each value in decimal followed by a backslash: 27, 69 gives "27\69\"; empty gives "".
std::string CodesToText(const printcodetype& s);
// Splits at backslashes from the left; each piece, leading blanks skipped, is a 16-bit number
// (decimal, or hexadecimal after '$', with an optional sign). The first piece that is not a
// number (the empty piece after a final backslash too) ends the sequence, as do 24 values.
printcodetype TextToCodes(const std::string& text);
