// Test support for the file reader and writer: a scratch directory, byte files, the current
// text with its line-end marks, and an independent model of the file format to compare with.
#pragma once
#include <ostream>
#include <string>
#include <vector>

// A fresh directory under the system's temporary directory, removed with everything in it.
struct ScratchDir {
  std::string path;
  ScratchDir();
  ~ScratchDir();
  std::string operator/(const std::string& name) const { return path + "/" + name; }
};

void WriteBytes(const std::string& path, const std::string& bytes);
std::string ReadBytes(const std::string& path);  // "" when missing
bool Exists(const std::string& path);
// The names in a directory, sorted ("." and ".." left out).
std::vector<std::string> Listing(const std::string& dir);

// A line as the text holds it: its columns up to the last non-blank one, and soft-ended or not.
struct TextLine {
  std::string text;
  bool soft;
  bool operator==(const TextLine&) const = default;
};
void PrintTo(const TextLine& l, std::ostream* os);
// The current window's whole text.
std::vector<TextLine> CurrentText();

// What reading bytes into an empty window must give, worked out the plain way (the whole file
// at once).
std::vector<TextLine> ModelRead(const std::string& bytes);
// What writing lines must give (trailing blanks dropped; CR LF, or 141 LF when wordStar and soft).
std::string ModelWrite(const std::vector<TextLine>& lines, bool wordStar);

// True when the test runs with the power to ignore file permissions.
bool RunningAsRoot();
