// DOS directory and drive services on POSIX.
#include "platform/dosdir.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string_view>

#include "platform/dosfile.h"

namespace {
constexpr int PathNotFound = 3;
constexpr int FileExistsCode = 80;

// '*' any run, '?' one character; at the end of the name, what is left of the mask may be only
// '?'s and '*'s, which then match nothing. The usual single-star backtracking: linear in
// practice, never exponential.
bool MatchPart(std::string_view name, std::string_view mask) {
  size_t ni = 0, mi = 0, star = std::string_view::npos, mark = 0;
  while (ni < name.size()) {
    if (mi < mask.size() && (mask[mi] == '?' || mask[mi] == name[ni])) {
      ++ni;
      ++mi;
    } else if (mi < mask.size() && mask[mi] == '*') {
      star = mi++;
      mark = ni;
    } else if (star != std::string_view::npos) {
      mi = star + 1;
      ni = ++mark;
    } else {
      return false;
    }
  }
  return mask.find_first_not_of("?*", mi) == std::string_view::npos;
}

// Name part and extension: split at the last dot; a dot that starts the name starts no
// extension.
void Split(std::string_view s, std::string_view& base, std::string_view& ext) {
  size_t dot = s.find_last_of('.');
  if (dot == std::string_view::npos || dot == 0) {
    base = s;
    ext = {};
  } else {
    base = s.substr(0, dot);
    ext = s.substr(dot + 1);
  }
}

bool NormalFile(const std::string& dir, const dirent* e) {
  if (e->d_type == DT_REG) return true;
  if (e->d_type != DT_LNK && e->d_type != DT_UNKNOWN) return false;
  struct stat st;
  return stat((dir + "/" + e->d_name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

int DirectoryError(int err, const std::string& path) {
  if (err == ENOENT || err == ENOTDIR) return PathNotFound;
  return DosErrorFromErrno(err, DosOp::Open, path);
}
}  // namespace

bool DosMaskMatch(const std::string& name, const std::string& mask) {
  if (mask.find('.') == std::string::npos) return MatchPart(name, mask);
  std::string_view nbase, next, mbase, mext;
  Split(name, nbase, next);
  size_t dot = mask.find_last_of('.');
  mbase = std::string_view(mask).substr(0, dot);
  mext = std::string_view(mask).substr(dot + 1);
  return MatchPart(nbase, mbase) && MatchPart(next, mext);
}

// The names are kept in a heap of at most max, largest on top, so a directory of any size costs
// only max names of memory.
int DosFindFiles(const std::string& dir, const std::string& mask, size_t max,
                 std::vector<std::string>& names) {
  names.clear();
  DIR* d = opendir(dir.c_str());
  if (!d) return DirectoryError(errno, dir);
  while (dirent* e = readdir(d)) {
    if (e->d_name[0] == '.') continue;
    std::string name = e->d_name;
    if (max == 0 || !DosMaskMatch(name, mask) || !NormalFile(dir, e)) continue;
    if (names.size() == max) {
      if (!(name < names.front())) continue;
      std::pop_heap(names.begin(), names.end());
      names.back() = std::move(name);
    } else {
      names.push_back(std::move(name));
    }
    std::push_heap(names.begin(), names.end());
  }
  closedir(d);
  std::sort_heap(names.begin(), names.end());
  return 0;
}

int DosDiskFree(const std::string& path, uint64_t& bytes) {
  bytes = 0;
  struct statvfs vfs;
  if (statvfs(path.c_str(), &vfs) != 0) return DirectoryError(errno, path);
  bytes = uint64_t(vfs.f_bavail) * uint64_t(vfs.f_frsize);
  return 0;
}

bool DosIsDirectory(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

int DosChangeDir(const std::string& dir) {
  if (chdir(dir.c_str()) != 0) return DirectoryError(errno, dir);
  return 0;
}

// 1. renameat2 with RENAME_NOREPLACE: the kernel refuses an existing name, with no gap for
//    another program to create it in between.
// 2. A file system without it: a second link under the new name (which also never replaces),
//    then the old name removed.
// 3. Neither: look first, then rename.
int DosRename(const std::string& from, const std::string& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  int err = errno;
  if (err != EINVAL && err != ENOSYS && err != EOPNOTSUPP) {
    return err == EEXIST ? FileExistsCode : DosErrorFromErrno(err, DosOp::Other, to);
  }
  if (link(from.c_str(), to.c_str()) == 0) {
    if (unlink(from.c_str()) == 0) return 0;
    err = errno;
    unlink(to.c_str());
    return DosErrorFromErrno(err, DosOp::Other, from);
  }
  if (errno == EEXIST) return FileExistsCode;
  struct stat st;
  if (lstat(to.c_str(), &st) == 0) return FileExistsCode;
  if (rename(from.c_str(), to.c_str()) != 0) return DosErrorFromErrno(errno, DosOp::Other, to);
  return 0;
}

bool DosSameFile(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}
