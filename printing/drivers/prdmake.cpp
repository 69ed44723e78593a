// Makes a printer-driver file from its readable description, at build time.
//
//   prdmake SOURCE OUTPUT
//
// The description has one line per print attribute, in any order; attributes left out keep
// empty codes and their default names. A line is the attribute's key as the menu names it
// (alt-B alt-I alt-U alt-T alt-V alt-f1 .. alt-f8), its description in double quotes (at
// most 12 characters), then the start and the stop codes in the editor's code text: decimal
// values each followed by a backslash (27\69\), '-' for none. '#' starts a comment.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "printing/prdformat.h"

namespace {
int Attribute(const std::string& key) {
  for (int n = 1; n <= NumCodes; ++n) {
    const std::string& name = DefaultCodeName(n);
    if (name.substr(0, name.find(' ')) == key) return n;
  }
  return 0;
}

bool Fail(const std::string& source, int line, const std::string& why) {
  std::cerr << source << ":" << line << ": " << why << "\n";
  return false;
}

bool ParseLine(const std::string& source, int lineNo, const std::string& text, PrdImage& d) {
  std::string line = text.substr(0, text.find('#'));
  std::istringstream in(line);
  std::string key;
  if (!(in >> key)) return true;
  int n = Attribute(key);
  if (n == 0) return Fail(source, lineNo, "unknown attribute " + key);
  in >> std::ws;
  std::string description;
  if (in.peek() != '"' || !std::getline(in.ignore(), description, '"'))
    return Fail(source, lineNo, "the description must be in double quotes");
  if (description.size() > 12) return Fail(source, lineNo, "a description has at most 12 characters");
  std::string codes[2];
  in >> codes[0] >> codes[1];
  std::string rest;
  if (in >> rest) return Fail(source, lineNo, "more than a start and a stop code");
  printcodetype* seq[2] = {&d.codes[n].oncode, &d.codes[n].offcode};
  for (int i = 0; i < 2; ++i) {
    if (codes[i].empty() || codes[i] == "-") continue;
    *seq[i] = TextToCodes(codes[i]);
    if (CodesToText(*seq[i]) != codes[i]) return Fail(source, lineNo, "bad codes " + codes[i]);
  }
  description.resize(12, ' ');
  d.names[n] = DefaultCodeName(n).substr(0, 7) + description + " ";
  return true;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: prdmake SOURCE OUTPUT\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::cerr << argv[1] << ": cannot be read\n";
    return 1;
  }
  PrdImage d = EmptyDriver();
  std::string line;
  for (int n = 1; std::getline(in, line); ++n)
    if (!ParseLine(argv[1], n, line, d)) return 1;
  std::string bytes = PrdEncode(d);
  std::string tmp = std::string(argv[2]) + ".tmp";
  std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  out.close();
  if (!out || std::rename(tmp.c_str(), argv[2]) != 0) {
    std::cerr << argv[2] << ": cannot be written\n";
    std::remove(tmp.c_str());
    return 1;
  }
  return 0;
}
