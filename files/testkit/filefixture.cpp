/*
 * Gives the file tests a private directory, raw byte access, and two views of a text that can be
 * compared. CurrentText reads the lines out of the editor's linked list, while ModelRead and
 * ModelWrite work out the expected result from plain strings without calling the editor's reader
 * or writer. Both views drop trailing blanks and carry the soft-end mark, so equal texts compare
 * equal.
 */
#include "files/testkit/filefixture.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "textstore/textstore.h"

ScratchDir::ScratchDir() {
  const char* tmp = std::getenv("TMPDIR");
  std::string base = (tmp && *tmp) ? tmp : "/tmp";
  std::string pattern = base + "/tam-files-XXXXXX";
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  // mkdtemp fills in the pattern in place, hence the writable copy ending in a zero byte. On
  // failure the path stays empty, and the destructor then removes nothing.
  path = mkdtemp(buf.data()) ? buf.data() : "";
}

ScratchDir::~ScratchDir() {
  if (path.empty()) return;
  std::error_code ec;
  // A test may leave a directory read-only: give permissions back so that it can be removed.
  for (auto it = std::filesystem::recursive_directory_iterator(path, ec);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    // Runs before the iterator steps into the directory, so it can then be read. Symbolic links
    // are passed over because chmod would change what they point to.
    if (it->is_directory(ec) && !it->is_symlink(ec)) chmod(it->path().c_str(), 0700);
  }
  chmod(path.c_str(), 0700);
  std::filesystem::remove_all(path, ec);
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  // The stream is a temporary, closed at the end of the statement, so the bytes can be read back
  // as soon as this returns.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool Exists(const std::string& path) {
  struct stat st;
  // lstat does not follow links, so a symbolic link whose target is missing still counts as
  // existing.
  return lstat(path.c_str(), &st) == 0;
}

std::vector<std::string> Listing(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string n = e->d_name;
      if (n != "." && n != "..") names.push_back(n);
    }
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Goes back to the first line before collecting, as the current line may be anywhere. Byte 0 of a
// line's storage is 0 for a soft end, and the characters start at byte 1.
std::vector<TextLine> CurrentText() {
  std::vector<TextLine> out;
  Plinedesc l = Curwin->Curline;
  while (l->Backlink) l = l->Backlink;
  for (; l; l = l->Fwdlink) {
    int first, last;
    TextLenn(l->Txt, l->BuffLen, first, last);
    out.push_back({std::string(reinterpret_cast<const char*>(l->Txt + 1), size_t(last)),
                   l->Txt[0] == 0});
  }
  return out;
}

std::vector<TextLine> ModelRead(const std::string& file) {
  std::string bytes = file.substr(0, file.find('\x1a'));
  std::vector<TextLine> lines;
  auto emit = [&](std::string part, bool soft) {
    // A line of 600 bytes becomes pieces of 255, 255 and 90, and only the last keeps the soft
    // mark. Exactly 255 bytes stay whole.
    while (part.size() > 255) {
      lines.push_back({part.substr(0, 255), false});
      part.erase(0, 255);
    }
    lines.push_back({part, soft});
  };
  size_t start = 0;
  for (size_t lf; (lf = bytes.find('\n', start)) != std::string::npos; start = lf + 1) {
    std::string part = bytes.substr(start, lf - start);
    bool soft = false;
    // Takes off one byte at most: "a\r\r\n" keeps its first CR as text.
    if (!part.empty() && (part.back() == '\r' || part.back() == '\x8d')) {
      soft = part.back() == '\x8d';
      part.pop_back();
    }
    emit(part, soft);
  }
  // Only bytes after the last line feed make another line, so "a\n" and "a" both give one line.
  if (start < bytes.size()) emit(bytes.substr(start), false);
  if (lines.empty()) lines.push_back({"", false});  // the window keeps its one empty line
  // The text keeps its blanks, but they are not told apart from the padding of a line.
  for (TextLine& l : lines) l.text.erase(l.text.find_last_not_of(' ') + 1);
  return lines;
}

std::string ModelWrite(const std::vector<TextLine>& lines, bool wordStar) {
  std::string out;
  for (const TextLine& l : lines) {
    std::string t = l.text;
    // For a line of blanks the search finds nothing and its result plus one wraps to 0, so the
    // whole line is erased.
    t.erase(t.find_last_not_of(' ') + 1);
    out += t + (wordStar && l.soft ? "\x8d\n" : "\r\n");
  }
  return out;
}

bool RunningAsRoot() { return geteuid() == 0; }

void PrintTo(const TextLine& l, std::ostream* os) {
  *os << (l.soft ? "soft \"" : "hard \"");
  for (unsigned char c : l.text) {
    if (c >= 32 && c < 127) *os << c;
    else *os << "\\x" << "0123456789abcdef"[c >> 4] << "0123456789abcdef"[c & 15];
  }
  *os << '"';
}
