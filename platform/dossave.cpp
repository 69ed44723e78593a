// Saving a file on POSIX without ever losing its previous version: the new file beside the old
// one, or the old file rewritten in place; the backup secured first; owner, permissions and
// extended attributes kept.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <vector>

#include "platform/dosfile.h"
#include "platform/dosfile_parts.h"

namespace {
using dosfile::CreateExclusive;

constexpr int BackupCode = 212;  // "Unable to create ".BAK" file"
constexpr int WriteErrorCode = 101;
constexpr int MaxLinkDepth = 40;
constexpr size_t CopyChunk = 65536;

// Follows symbolic links to the file they finally name (which need not exist yet).
bool ResolveLinks(const std::string& path, std::string& target) {
  target = path;
  for (int depth = 0; depth < MaxLinkDepth; ++depth) {
    struct stat st;
    if (lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
    std::vector<char> buf(size_t(st.st_size > 0 ? st.st_size : 255) + 1);
    ssize_t n = readlink(target.c_str(), buf.data(), buf.size());
    if (n < 0) return false;
    if (size_t(n) >= buf.size()) {  // the link grew meanwhile: look again
      --depth;
      continue;
    }
    std::string link(buf.data(), size_t(n));
    target = link[0] == '/' ? link : DosDirectoryOf(target) + "/" + link;
  }
  errno = ELOOP;
  return false;
}

// A name for a new file beside target that no one else uses.
std::string SiblingName(const std::string& target, const char* kind) {
  static unsigned counter = 0;
  timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  std::string base = DosBaseName(target).substr(0, 100);
  return DosDirectoryOf(target) + "/." + base + "." + kind + "-" + std::to_string(getpid()) + "-" +
         std::to_string(++counter) + "-" + std::to_string(ts.tv_nsec % 1000000);
}

// A new file beside target: its descriptor, or -1 with errno set.
int CreateSibling(const std::string& target, const char* kind, mode_t mode, std::string& name) {
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    name = SiblingName(target, kind);
    fd = CreateExclusive(name, mode);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    int err = errno;
    name.clear();
    errno = err;
  }
  return fd;
}

void SyncDirectory(const std::string& dir) {
  int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);  // not every file system can; the rename itself has happened either way
  close(fd);
}

bool FlushAndClose(int fd) {
  bool ok = fsync(fd) == 0 || errno == EINVAL || errno == EROFS;
  if (close(fd) != 0 && errno != EINTR) ok = false;
  return ok;
}

bool LinksUnsupported(int err) {
  return err == EPERM || err == EOPNOTSUPP || err == ENOTSUP || err == EMLINK || err == ENOSYS ||
         err == EXDEV;
}

bool NoAttributes(int err) { return err == ENOTSUP || err == EOPNOTSUPP || err == ENOSYS; }

// The names of the extended attributes of path (fd when path is empty).
bool AttributeNames(const std::string& path, int fd, std::vector<std::string>& names) {
  names.clear();
  for (;;) {
    ssize_t n = path.empty() ? flistxattr(fd, nullptr, 0) : llistxattr(path.c_str(), nullptr, 0);
    if (n < 0) return NoAttributes(errno);
    std::vector<char> buf(size_t(n) + 1);
    n = path.empty() ? flistxattr(fd, buf.data(), buf.size())
                     : llistxattr(path.c_str(), buf.data(), buf.size());
    if (n < 0 && errno == ERANGE) continue;  // attributes were added meanwhile
    if (n < 0) return false;
    for (size_t i = 0; i < size_t(n); i += std::strlen(buf.data() + i) + 1)
      names.emplace_back(buf.data() + i);
    return true;
  }
}

bool AttributeValue(const std::string& path, int fd, const std::string& name, std::string& value) {
  for (;;) {
    ssize_t n = path.empty() ? fgetxattr(fd, name.c_str(), nullptr, 0)
                             : lgetxattr(path.c_str(), name.c_str(), nullptr, 0);
    if (n < 0) return false;
    value.assign(size_t(n), '\0');
    n = path.empty() ? fgetxattr(fd, name.c_str(), value.data(), value.size())
                     : lgetxattr(path.c_str(), name.c_str(), value.data(), value.size());
    if (n < 0 && errno == ERANGE) continue;
    if (n < 0) return false;
    value.resize(size_t(n));
    return true;
  }
}

// Gives the new file (fd) exactly the extended attributes of the old one (an ACL is the
// attribute system.posix_acl_access), also dropping any it inherited from its directory. False
// when that cannot be done.
bool CopyAttributes(const std::string& from, int fd) {
  std::vector<std::string> want, have;
  if (!AttributeNames(from, -1, want) || !AttributeNames("", fd, have)) return false;
  for (const std::string& name : have) {
    bool wanted = false;
    for (const std::string& w : want) wanted = wanted || w == name;
    if (!wanted && fremovexattr(fd, name.c_str()) != 0) return false;
  }
  for (const std::string& name : want) {
    std::string value, current;
    if (!AttributeValue(from, -1, name, value)) return false;
    if (AttributeValue("", fd, name, current) && current == value) continue;
    if (fsetxattr(fd, name.c_str(), value.data(), value.size(), 0) != 0) return false;
  }
  return true;
}

// Gives the new file the old one's owner, group and permission bits (the owner first: changing
// it may clear the set-id bits, which the mode then restores). False when the owner or group
// could not be given.
bool GiveOwnerAndMode(int fd, const struct stat& old) {
  struct stat now;
  if (fstat(fd, &now) != 0) return false;
  bool same = now.st_uid == old.st_uid && now.st_gid == old.st_gid;
  if (!same && fchown(fd, old.st_uid, old.st_gid) != 0) return false;
  return fchmod(fd, old.st_mode & 07777) == 0;
}

bool CopyBytes(int from, int to) {
  std::vector<char> buf(CopyChunk);
  for (;;) {
    ssize_t n = read(from, buf.data(), buf.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    if (DosWriteBlock(to, buf.data(), size_t(n)) != 0) return false;
  }
}

// Copies the old version (target, as st describes it) to backup through a new file beside it,
// renamed over an older backup only once it is complete on disk.
bool CopyToBackup(const std::string& target, const struct stat& st, const std::string& backup) {
  int from = open(target.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (from < 0) return false;
  std::string temporary;
  int to = CreateSibling(backup, "bak", 0600, temporary);
  bool ok = to >= 0 && CopyBytes(from, to);
  close(from);
  if (ok) {
    // Another user's file copied by this one: the copy cannot have the old group, and must not
    // show the old file to the members of a group it was never shown to.
    mode_t mode = st.st_mode & 0777;
    if (!GiveOwnerAndMode(to, st)) {
      if (fchown(to, uid_t(-1), st.st_gid) != 0) mode &= ~mode_t(070);
      fchmod(to, mode);
    }
    CopyAttributes(target, to);  // as far as they go: the backup is the old text above all
  }
  if (to >= 0 && !FlushAndClose(to)) ok = false;
  if (ok && rename(temporary.c_str(), backup.c_str()) != 0) ok = false;
  if (!ok && !temporary.empty()) unlink(temporary.c_str());
  return ok;
}

// The old version under backup before anything replaces it: a second link to the old file,
// renamed over an older backup (a copy where the file system has no hard links).
bool LinkToBackup(const std::string& target, const std::string& backup) {
  struct stat st;
  if (stat(target.c_str(), &st) != 0) return errno == ENOENT;  // nothing to keep
  std::string hold;
  bool linked = false;
  for (int attempt = 0; attempt < 100 && !linked; ++attempt) {
    hold = SiblingName(target, "old");
    linked = link(target.c_str(), hold.c_str()) == 0;
    if (!linked && errno != EEXIST) break;
  }
  if (!linked) return LinksUnsupported(errno) && CopyToBackup(target, st, backup);
  bool ok = rename(hold.c_str(), backup.c_str()) == 0;
  // A backup name that already was a link to the same file leaves the rename nothing to do:
  // the second link is still there.
  struct stat left;
  if (lstat(hold.c_str(), &left) == 0) unlink(hold.c_str());
  return ok;
}

// Room for size bytes of the file in place, before a byte of it is overwritten.
int ReserveRoom(int fd, int64_t size, const struct stat& st) {
  if (size <= 0) return 0;
  // A reservation is not held to the file-size limit; the writes would be, half-way.
  rlimit limit;
  if (getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
      uint64_t(size) > uint64_t(limit.rlim_cur))
    return WriteErrorCode;
  if (fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, off_t(size)) == 0) return 0;
  if (errno != EOPNOTSUPP && errno != ENOSYS && errno != EINVAL)
    return DosErrorFromErrno(errno, DosOp::Write, "");
  // A file system that cannot reserve: at least the free space must cover the growth.
  struct statvfs vfs;
  if (fstatvfs(fd, &vfs) != 0) return 0;
  int64_t held = int64_t(st.st_blocks) * 512;
  int64_t free = int64_t(vfs.f_bavail) * int64_t(vfs.f_frsize);
  return size - held > free ? WriteErrorCode : 0;
}

// Step 3 of a save: the old file opened for writing over, room reserved, the backup copied.
int BeginInPlace(DosSaveFile& file, const struct stat& st, const std::function<int64_t()>& sizeOf) {
  int fd = open(file.target.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return DosErrorFromErrno(errno, DosOp::Open, file.target);
  int code = ReserveRoom(fd, sizeOf ? sizeOf() : 0, st);
  if (code == 0 && !file.backup.empty()) {
    if (!CopyToBackup(file.target, st, file.backup)) code = BackupCode;
    SyncDirectory(DosDirectoryOf(file.backup));
    file.backup.clear();  // made
  }
  if (code != 0) {
    close(fd);
    return code;
  }
  file.handle = fd;
  file.inPlace = true;
  return 0;
}

// A device or pipe changes its size and time with every use: only which one it is counts.
DosFileStamp StampFrom(const struct stat& st) {
  DosFileStamp s;
  s.present = true;
  s.device = uint64_t(st.st_dev);
  s.inode = uint64_t(st.st_ino);
  if (S_ISREG(st.st_mode)) {
    s.size = int64_t(st.st_size);
    s.mtimeSec = int64_t(st.st_mtim.tv_sec);
    s.mtimeNsec = int64_t(st.st_mtim.tv_nsec);
  }
  return s;
}

// Step 2: the new file beside the old one, with everything the old one has. False (nothing
// left behind) when the new file could not be given its owner, group or attributes.
int BeginBeside(DosSaveFile& file, const struct stat& st, bool& cannot) {
  cannot = false;
  int fd = CreateSibling(file.target, "tam", file.existed ? (st.st_mode & 0777) : 0666,
                         file.temporary);
  if (fd < 0) return DosErrorFromErrno(errno, DosOp::Open, file.target);
  if (file.existed && (!GiveOwnerAndMode(fd, st) || !CopyAttributes(file.target, fd))) {
    close(fd);
    unlink(file.temporary.c_str());
    file.temporary.clear();
    cannot = true;
    return 0;
  }
  file.handle = fd;
  return 0;
}
}  // namespace

DosFileStamp DosStampOf(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? StampFrom(st) : DosFileStamp{};
}

int DosStampOfHandle(DosHandle handle, DosFileStamp& stamp) {
  struct stat st;
  stamp = DosFileStamp{};
  if (fstat(handle, &st) != 0) return DosErrorFromErrno(errno, DosOp::Other, "");
  stamp = StampFrom(st);
  return 0;
}

std::string DosLinkTarget(const std::string& path) {
  std::string target;
  return ResolveLinks(path, target) ? target : path;
}

int DosSaveBegin(const std::string& path, const std::string& backupName,
                 const std::function<int64_t()>& sizeOf, DosSaveFile& file) {
  dosfile::IgnoreFileSizeSignal();
  file = DosSaveFile{};
  if (!ResolveLinks(path, file.target)) return DosErrorFromErrno(errno, DosOp::Open, path);
  struct stat st;
  file.existed = stat(file.target.c_str(), &st) == 0;
  if (file.existed && S_ISDIR(st.st_mode)) return 5;
  // A file its owner made read-only stays so: renaming over it would get round that.
  if (file.existed && access(file.target.c_str(), W_OK) != 0)
    return DosErrorFromErrno(errno, DosOp::Open, file.target);
  if (file.existed && !S_ISREG(st.st_mode)) {
    // Not waiting for a reader: a pipe nobody reads is refused (ENXIO) instead of holding the
    // editor for ever. The writes then wait for the reader as usual.
    int fd = open(file.target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return DosErrorFromErrno(errno, DosOp::Open, file.target);
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    file.handle = fd;
    file.inPlace = true;
    file.regular = false;
    return 0;
  }
  if (file.existed && backupName != file.target) file.backup = backupName;
  bool cannot = file.existed && st.st_nlink > 1;
  if (!cannot) {
    int code = BeginBeside(file, st, cannot);
    if (code != 0) return code;
  }
  return cannot ? BeginInPlace(file, st, sizeOf) : 0;
}

int DosSaveWrite(DosSaveFile& file, const void* data, size_t n) {
  return DosWriteBlock(file.handle, data, n);
}

int DosSaveCommit(DosSaveFile& file) {
  int fd = file.handle;
  file.handle = NoHandle;
  if (file.inPlace && file.regular) {
    off_t end = lseek(fd, 0, SEEK_CUR);
    if (end < 0 || ftruncate(fd, end) != 0) {
      int err = errno;
      close(fd);
      return DosErrorFromErrno(err, DosOp::Write, file.target);
    }
  }
  DosStampOfHandle(fd, file.stamp);
  if (!FlushAndClose(fd)) {
    int err = errno;
    DosSaveAbandon(file);
    return DosErrorFromErrno(err, DosOp::Write, file.target);
  }
  if (file.inPlace) return 0;
  if (!file.backup.empty() && !LinkToBackup(file.target, file.backup)) {
    DosSaveAbandon(file);
    return BackupCode;
  }
  if (rename(file.temporary.c_str(), file.target.c_str()) != 0) {
    int err = errno;
    DosSaveAbandon(file);
    return DosErrorFromErrno(err, DosOp::Write, file.target);
  }
  file.temporary.clear();
  SyncDirectory(DosDirectoryOf(file.target));
  return 0;
}

void DosSaveAbandon(DosSaveFile& file) {
  if (file.handle != NoHandle) {
    close(file.handle);
    file.handle = NoHandle;
  }
  if (!file.temporary.empty()) {
    unlink(file.temporary.c_str());
    file.temporary.clear();
  }
}

int DosSaveWhole(const std::string& path, const void* data, size_t n) {
  DosSaveFile file;
  int code = DosSaveBegin(path, "", [n] { return int64_t(n); }, file);
  if (code == 0) code = DosSaveWrite(file, data, n);
  if (code == 0) code = DosSaveCommit(file);
  if (code != 0) DosSaveAbandon(file);
  return code;
}
