// Load and save of the real text files found on this machine (licences and package
// documentation, UTF-8 and plain): each saved back is the file it was, byte for byte, unless
// the load named what the save changes.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "commandloop/spine.h"
#include "commandloop/testkit/harness.h"
#include "files/files.h"
#include "files/testkit/filefixture.h"
#include "files/windows.h"
#include "screen/popup.h"

namespace {
namespace fs = std::filesystem;

constexpr uintmax_t LargestFile = 4 << 20;
constexpr int ShownAsBytes = 252;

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

// Opens path through the editor as a user would and saves it, answering Esc to a message and
// Y to a question. The message the load showed (0 for none), or -1 when the text was left
// unnamed (only part of the file read) and so could not be saved over it.
int OpenAndSave(const std::string& path) {
  StartEditor();
  uint8_t answer = 27;
  TestConsole().onStarved = [&answer] { TestConsole().script.push_back({answer, 0}); };
  WorkFilename = path;
  IOSave = 0;
  OpenFile(false);
  if (NoWorkfile) return -1;
  int shown = IOSave;
  answer = 'Y';
  EXPECT_TRUE(Savefile()) << path;
  return shown;
}

// Every text file there, opened and saved: byte for byte the file it was, or the load named
// what the save would change (and the save asked first).
TEST(RoundTrip, RealTextFilesSaveBackByteForByteOrTheLoadSaysWhy) {
  std::vector<std::string> corpus = Corpus();
  if (corpus.empty()) GTEST_SKIP() << "no text files under /usr/share/common-licenses or /usr/share/doc";
  ScratchDir dir;
  std::string work = dir / "work";
  int tried = 0, same = 0, named = 0, utf8 = 0, failures = 0;
  for (const std::string& path : corpus) {
    std::string bytes = ReadBytes(path);
    if (!LooksLikeText(bytes)) continue;
    ++tried;
    WriteBytes(work, bytes);
    int shown = OpenAndSave(work);
    bool asked = shown > 0 && shown != ShownAsBytes;
    if (FileForm.utf8) ++utf8;
    std::string written = ReadBytes(work);
    bool ok;
    if (shown < 0) {
      ok = written == bytes;  // unnamed: nothing saved over it
    } else if (asked) {
      ok = true;
      ++named;
    } else {
      ok = written == bytes;
      same += ok;
    }
    if (!ok) {
      ADD_FAILURE() << "saving changed " << path << " and the load said nothing";
      if (++failures == 5) break;
    }
  }
  EXPECT_GT(tried, 0);
  RecordProperty("files", tried);
  RecordProperty("byteForByte", same);
  RecordProperty("changesNamed", named);
  RecordProperty("readAsUtf8", utf8);
}
}  // namespace
