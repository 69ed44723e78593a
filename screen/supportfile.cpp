// The search for a support file: the current directory, PATH, the start directory, the
// configuration and the data directory.
#include <string>
#include <vector>

#include "commandloop/spine.h"
#include "platform/platform.h"
#include "screen/popup.h"

namespace {
std::vector<std::string> PathDirectories() {
  std::vector<std::string> dirs;
  std::string path = DosGetEnv("PATH");
  size_t i = 0;
  while (i <= path.size()) {
    size_t j = path.find(':', i);
    if (j == std::string::npos) j = path.size();
    if (j > i) dirs.push_back(path.substr(i, j - i));
    i = j + 1;
  }
  return dirs;
}

bool Exists(const std::string& path, std::string& found) {
  if (!DosFileExists(path)) return false;
  found = path;
  return true;
}

// The relative name inside each directory; an absolute name is one file wherever it is looked
// for, so it is not looked for along the path.
bool InDirectories(const std::string& name, const std::vector<std::string>& dirs,
                   std::string& found) {
  if (name.empty() || name[0] == '/') return false;
  for (const std::string& d : dirs)
    if (Exists(d + "/" + name, found)) return true;
  return false;
}
}  // namespace

// 1. Name itself (the current directory), then Name in each PATH directory.
// 2. The file's own name (without its directory) in the start directory, then in each PATH
//    directory, then in the user's configuration directory and the installed data directory.
// 3. Found: Name becomes the file's full path. Names keep their case.
bool Getfile(std::string& Name) {
  if (Name.empty()) return false;
  std::vector<std::string> dirs = PathDirectories();
  size_t slash = Name.find_last_of('/');
  std::string base = slash == std::string::npos ? Name : Name.substr(slash + 1);
  std::string found;
  bool ok = Exists(Name, found) || InDirectories(Name, dirs, found) ||
            (!base.empty() && (Exists(StartFilePath + "/" + base, found) ||
                               InDirectories(base, dirs, found) ||
                               Exists(PlatformConfigDir() + "/" + base, found) ||
                               Exists(PlatformDataDir() + "/" + base, found)));
  if (ok) Name = DosFullPath(found);
  return ok;
}
