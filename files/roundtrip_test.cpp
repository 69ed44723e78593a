// Load and save of the real text files found on this machine (licences and package
// documentation): the text read is exactly what the format says, and the file written back
// differs from the original only as the format says (CR LF line ends, trailing blanks dropped,
// long lines cut) and in nothing else.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "commandloop/testkit/harness.h"
#include "files/files.h"
#include "files/testkit/filefixture.h"
#include "screen/popup.h"

namespace {
namespace fs = std::filesystem;

constexpr uintmax_t LargestFile = 4 << 20;

bool LooksLikeText(const std::string& bytes) {
  if (bytes.empty()) return false;
  static const std::string magics[] = {"\x1f\x8b", "BZh", "\xfd" "7zXZ", "PK\x03\x04", "\x89PNG",
                                       "%PDF", "\x7f" "ELF", "(\xb5/\xfd"};
  for (const std::string& m : magics)
    if (bytes.compare(0, m.size(), m) == 0) return false;
  return bytes.find('\0') == std::string::npos;
}

std::vector<std::string> Corpus() {
  std::vector<std::string> files;
  std::set<fs::path> seen;
  for (const char* root : {"/usr/share/common-licenses", "/usr/share/doc"}) {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
      const fs::path& p = it->path();
      std::string ext = p.extension().string();
      if (ext == ".gz" || ext == ".bz2" || ext == ".xz" || ext == ".zst") continue;
      if (!it->is_regular_file(ec) || it->file_size(ec) > LargestFile) continue;
      if (!seen.insert(fs::canonical(p, ec)).second) continue;
      files.push_back(p.string());
    }
  }
  return files;
}

// The original as the format turns it: CR LF ends, trailing blanks gone. Only for files with no
// CR, no ^Z, no soft return before a line feed and no line over 255 columns, where the change is
// this plain.
bool PlainTurn(const std::string& bytes, std::string& out) {
  if (bytes.find_first_of("\r\x1a") != std::string::npos) return false;
  out.clear();
  size_t start = 0;
  while (start < bytes.size()) {
    size_t lf = bytes.find('\n', start);
    std::string line = bytes.substr(start, lf == std::string::npos ? std::string::npos : lf - start);
    if (line.size() > 255 || (!line.empty() && line.back() == '\x8d')) return false;
    line.erase(line.find_last_not_of(' ') + 1);
    out += line + "\r\n";
    if (lf == std::string::npos) break;
    start = lf + 1;
  }
  return true;
}

TEST(RoundTrip, RealTextFilesLoadAndSaveAsTheFormatSays) {
  std::vector<std::string> corpus = Corpus();
  if (corpus.empty()) GTEST_SKIP() << "no text files under /usr/share/common-licenses or /usr/share/doc";
  ScratchDir dir;
  std::string saved = dir / "saved";
  int tried = 0, plain = 0, failures = 0;
  for (const std::string& path : corpus) {
    std::string bytes = ReadBytes(path);
    if (!LooksLikeText(bytes)) continue;
    ++tried;
    StartEditor();
    EditFileRead(path);
    std::vector<TextLine> expected = ModelRead(bytes);
    bool ok = CurrentText() == expected;
    ASSERT_TRUE(EditBlockWrite(Curwin->Topline, saved)) << path;
    std::string written = ReadBytes(saved);
    ok = ok && written == ModelWrite(expected, false);
    std::string turned;
    if (PlainTurn(bytes, turned)) {
      ++plain;
      ok = ok && written == turned;
    }
    if (!ok) {
      ADD_FAILURE() << "round trip changed " << path;
      if (++failures == 5) break;
    }
  }
  EXPECT_GT(tried, 0);
  RecordProperty("files", tried);
  RecordProperty("plainFiles", plain);
}
}  // namespace
