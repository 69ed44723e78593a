// DOS file services on POSIX files, with errno mapped to the DOS error numbers.
#include "platform/dosfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <vector>

#include "platform/signals.h"

namespace {
constexpr int FileExistsCode = 80;
constexpr int BackupCode = 212;  // "Unable to create ".BAK" file"
constexpr int MaxLinkDepth = 40;

std::string DirectoryOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A write past a file-size limit must fail like a full disk, not end the editor with the text.
void IgnoreFileSizeSignal() {
  static bool done = false;
  if (!done) {
    std::signal(SIGXFSZ, SIG_IGN);
    done = true;
  }
}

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
    target = link[0] == '/' ? link : DirectoryOf(target) + "/" + link;
  }
  errno = ELOOP;
  return false;
}

// A name for a new file beside target that no one else uses.
std::string SiblingName(const std::string& target, const char* kind) {
  static unsigned counter = 0;
  timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  std::string base = BaseOf(target).substr(0, 100);
  return DirectoryOf(target) + "/." + base + "." + kind + "-" + std::to_string(getpid()) + "-" +
         std::to_string(++counter) + "-" + std::to_string(ts.tv_nsec % 1000000);
}

int CreateExclusive(const std::string& path, mode_t mode) {
  int fd;
  do fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  while (fd < 0 && errno == EINTR);
  return fd;
}

void SyncDirectory(const std::string& dir) {
  int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);  // not every file system can; the rename itself has happened either way
  close(fd);
}

bool LinksUnsupported(int err) {
  return err == EPERM || err == EOPNOTSUPP || err == ENOTSUP || err == EMLINK || err == ENOSYS ||
         err == EXDEV;
}
}  // namespace

int DosErrorFromErrno(int err, DosOp op, const std::string& path) {
  switch (err) {
    case 0: return 0;
    case ENOENT: {
      struct stat st;
      std::string dir = DirectoryOf(path);
      return stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? 2 : 3;
    }
    case ENOTDIR: case ENAMETOOLONG: case ELOOP: return 3;
    case EMFILE: case ENFILE: return 4;
    case EACCES: case EPERM: case EISDIR: case ETXTBSY: return 5;
    case EXDEV: return 17;
    case EROFS: return 150;
    case ENXIO: return 152;  // a pipe or device with nothing on its other side: "not ready"
    case ENOSPC: case EDQUOT: case EFBIG: return 101;
    case EIO: return op == DosOp::Read ? 100 : 101;
    default: return op == DosOp::Read ? 100 : op == DosOp::Write ? 101 : 5;
  }
}

int DosOpenRead(const std::string& path, DosHandle& handle) {
  handle = NoHandle;
  int fd;
  // Not blocking: a named pipe with no writer would otherwise hold the editor for ever.
  do fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) return DosErrorFromErrno(errno, DosOp::Open, path);
  struct stat st;
  if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    close(fd);
    return 5;
  }
  handle = fd;
  return 0;
}

int DosReadBlock(DosHandle handle, void* buffer, size_t n, size_t& got) {
  got = 0;
  ssize_t r;
  do r = read(handle, buffer, n);
  while (r < 0 && errno == EINTR);
  if (r < 0) return DosErrorFromErrno(errno, DosOp::Read, "");
  got = size_t(r);
  return 0;
}

int DosFileSize(DosHandle handle, int64_t& size) {
  struct stat st;
  if (fstat(handle, &st) != 0) return DosErrorFromErrno(errno, DosOp::Other, "");
  size = int64_t(st.st_size);
  return 0;
}

int DosClose(DosHandle handle) {
  if (handle < 0) return 0;
  // After an interrupted close the descriptor is gone on Linux: never close it twice.
  if (close(handle) != 0 && errno != EINTR) return DosErrorFromErrno(errno, DosOp::Write, "");
  return 0;
}

bool DosPathExists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

bool DosMakePath(const std::string& dir) {
  struct stat st;
  if (stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  std::string parent = DirectoryOf(dir);
  if (parent != dir && parent != "." && !DosMakePath(parent)) return false;
  return mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST;
}

int DosSaveBegin(const std::string& path, DosSaveFile& file) {
  IgnoreFileSizeSignal();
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
    return 0;
  }
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    file.temporary = SiblingName(file.target, "tam");
    fd = CreateExclusive(file.temporary, file.existed ? (st.st_mode & 0777) : 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    int err = errno;
    file.temporary.clear();
    return DosErrorFromErrno(err, DosOp::Open, file.target);
  }
  if (file.existed) {
    // The owner first: changing it may clear the set-id bits, which the mode then restores.
    if (fchown(fd, st.st_uid, st.st_gid) != 0) {
      int ignored = fchown(fd, uid_t(-1), st.st_gid);  // keep at least the group if allowed
      (void)ignored;
    }
    fchmod(fd, st.st_mode & 07777);
  }
  file.handle = fd;
  return 0;
}

int DosSaveWrite(DosSaveFile& file, const void* data, size_t n) {
  int r = DosWriteBlock(file.handle, data, n);
  return r;
}

int DosSaveCommit(DosSaveFile& file, const std::string& backupName, bool& backupFailed) {
  backupFailed = false;
  int fd = file.handle;
  file.handle = NoHandle;
  if (fsync(fd) != 0 && errno != EINVAL && errno != EROFS) {
    int err = errno;
    close(fd);
    DosSaveAbandon(file);
    return DosErrorFromErrno(err, DosOp::Write, file.target);
  }
  if (close(fd) != 0 && errno != EINTR) {
    int err = errno;
    DosSaveAbandon(file);
    return DosErrorFromErrno(err, DosOp::Write, file.target);
  }
  if (file.inPlace) return 0;

  bool backup = !backupName.empty() && file.existed && backupName != file.target &&
                DosPathExists(file.target);
  std::string hold;
  bool moved = false;  // no hard links here: the old file was renamed to the backup name
  if (backup) {
    hold = SiblingName(file.target, "old");
    if (link(file.target.c_str(), hold.c_str()) != 0) {
      hold.clear();
      if (!LinksUnsupported(errno) || rename(file.target.c_str(), backupName.c_str()) != 0) {
        DosSaveAbandon(file);
        return BackupCode;
      }
      moved = true;
    }
  }
  if (rename(file.temporary.c_str(), file.target.c_str()) != 0) {
    int err = errno;
    if (!hold.empty()) unlink(hold.c_str());
    if (moved) rename(backupName.c_str(), file.target.c_str());
    DosSaveAbandon(file);
    return DosErrorFromErrno(err, DosOp::Write, file.target);
  }
  file.temporary.clear();
  if (!hold.empty() && rename(hold.c_str(), backupName.c_str()) != 0) {
    unlink(hold.c_str());
    backupFailed = true;
  }
  SyncDirectory(DirectoryOf(file.target));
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

int DosCreateNew(const std::string& path, DosHandle& handle) {
  IgnoreFileSizeSignal();
  handle = CreateExclusive(path, 0600);
  if (handle >= 0) return 0;
  handle = NoHandle;
  if (errno == EEXIST) return FileExistsCode;
  return DosErrorFromErrno(errno, DosOp::Open, path);
}

int DosWriteBlock(DosHandle handle, const void* data, size_t n) {
  const char* p = static_cast<const char*>(data);
  while (n > 0) {
    ssize_t w = write(handle, p, n);
    // A write to a pipe or device may wait for ever: a signal that ends the program ends it.
    if (w < 0 && errno == EINTR) {
      PlatformInterrupted();
      continue;
    }
    if (w < 0) return DosErrorFromErrno(errno, DosOp::Write, "");
    if (w == 0) return 101;
    p += w;
    n -= size_t(w);
    if (n > 0) PlatformInterrupted();  // cut short by a signal
  }
  return 0;
}

int DosFlush(DosHandle handle) {
  if (fsync(handle) != 0 && errno != EINVAL && errno != EROFS)
    return DosErrorFromErrno(errno, DosOp::Write, "");
  return 0;
}

int DosErase(const std::string& path) {
  if (unlink(path.c_str()) != 0) return DosErrorFromErrno(errno, DosOp::Other, path);
  return 0;
}
