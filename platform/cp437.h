// Code page 437: the character set of the screen and of the text.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// The glyph of every code, control codes included (0x01 is the smiley, 0x7F the house).
extern const char32_t Cp437ToUnicode[256];
// The code whose glyph is cp (the glyphs of the control codes included), or -1 when code page
// 437 has none. Exact entries only: a look-alike (Greek beta for the sharp s) is not one.
int UnicodeToCp437(char32_t cp);
// The code of cp as a character of text, typed or in a file: ASCII as itself, anything else
// only by an exact entry from 0x80 up (never a control code's glyph); -1 when there is none.
int TextToCp437(char32_t cp);
// One UTF-8 character from p[0..n): its length 1..4, 0 when n ends inside it, -1 when the
// bytes are not UTF-8 (overlong forms, surrogates and values past U+10FFFF are not).
int DecodeUtf8(const uint8_t* p, size_t n, char32_t& cp);
// A plain ASCII look-alike for terminals that cannot show UTF-8 (box drawing becomes + - |).
char Cp437ToAscii(uint8_t code);
// Appends the UTF-8 bytes of cp to out; returns the number of bytes (1..4).
int EncodeUtf8(char32_t cp, char* out);

// Follows UTF-8 text through the pieces it is read in: whether it is valid UTF-8, holds
// characters past ASCII, and whether all of those have text entries.
// With allowSoftReturns, a 141 where a character would begin and just before a line feed is a
// WordStar soft return, not a fault: a UTF-8 text saved in WordStar format has them. Whether
// such a file can still be read as letters depends on what else ends a line there, which the
// last two flags tell (a line end at the end of a piece, not yet seen, counts as one).
struct Utf8Scan {
  bool allowSoftReturns = false;
  bool valid = true;
  bool multibyte = false;
  bool convertible = true;
  bool softReturns = false;        // a soft return was seen
  bool letter141BeforeLf = false;  // a character whose code is 141 (i grave) ends a line
  bool byte141BeforeLf = false;    // a character of two or more bytes, the last 141, ends a line
  uint8_t tail[4];                 // a character cut off at the end of the last piece
  size_t tailLength = 0;
};
void Utf8ScanFeed(Utf8Scan& scan, const uint8_t* p, size_t n);
// The end of the text: a character still cut off is not UTF-8.
void Utf8ScanEnd(Utf8Scan& scan);
// Decodes UTF-8 into code page 437 in place (never longer): the characters of p[0..n) go to
// p[0..out); taken is the count of bytes used, less a character cut off at the end. False when
// a character is not UTF-8 or has no text entry. With softReturns, a soft return (as for
// Utf8Scan) stays the byte 141.
bool Utf8ToCp437InPlace(uint8_t* p, size_t n, size_t& taken, size_t& out,
                        bool softReturns = false);

// File names are bytes on disk (UTF-8, as Linux names are) and code page 437 on the screen.
// The screen form of a name: its letters when it is UTF-8 that converts, else its bytes as
// they are.
std::string NameToScreen(const std::string& name);
// A name as typed or edited in a prompt that offered `offered` (a name on disk, or ""): the
// typed letters become UTF-8; what is left as it was offered keeps its bytes, so a name that
// did not convert still names its file.
std::string NameFromScreen(const std::string& text, const std::string& offered);
