// DOS file services on POSIX files, with errno mapped to the DOS error numbers.
#include "platform/dosfile.h"

#include "platform/dosfile_parts.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/signals.h"

namespace {
constexpr int FileExistsCode = 80;
using dosfile::CreateExclusive;
}  // namespace

void dosfile::IgnoreFileSizeSignal() {
  static bool done = false;
  if (!done) {
    std::signal(SIGXFSZ, SIG_IGN);
    done = true;
  }
}

int DosErrorFromErrno(int err, DosOp op, const std::string& path) {
  switch (err) {
    case 0: return 0;
    case ENOENT: {
      struct stat st;
      std::string dir = DosDirectoryOf(path);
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
  // A writer waiting in its own open of a named pipe is let in by this open but counted a
  // moment later: a read at once would find no writer and take the pipe for empty. Until a
  // writer shows itself, poll() says nothing; a pipe nobody writes to is given up quickly.
  if (S_ISFIFO(st.st_mode)) {
    constexpr int WriterGraceMs = 200;
    pollfd p{fd, POLLIN, 0};
    while (poll(&p, 1, WriterGraceMs) < 0 && errno == EINTR) PlatformInterrupted();
  }
  handle = fd;
  return 0;
}

int DosProbeRead(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode))
    return access(path.c_str(), R_OK) == 0 ? 0 : DosErrorFromErrno(errno, DosOp::Open, path);
  DosHandle probe;
  int code = DosOpenRead(path, probe);
  if (code == 0) code = DosClose(probe);
  return code;
}

int DosReadWhole(const std::string& path, size_t limit, std::string& bytes, bool& oversized) {
  bytes.clear();
  oversized = false;
  DosHandle h;
  int code = DosOpenRead(path, h);
  if (code != 0) return code;
  std::string buffer(limit + 1, '\0');
  size_t have = 0;
  while (code == 0 && have < buffer.size()) {
    size_t got = 0;
    code = DosReadBlock(h, buffer.data() + have, buffer.size() - have, got);
    if (got == 0) break;
    have += got;
  }
  int closed = DosClose(h);
  if (code == 0) code = closed;
  if (code != 0) return code;
  oversized = have > limit;
  bytes = buffer.substr(0, oversized ? limit : have);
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

bool DosIsPipe(DosHandle handle) {
  struct stat st;
  return fstat(handle, &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode));
}

bool DosIsRegular(DosHandle handle) {
  struct stat st;
  return fstat(handle, &st) == 0 && S_ISREG(st.st_mode);
}

int DosReadWaiting(DosHandle handle, void* buffer, size_t n, size_t& got,
                   const std::function<bool()>& giveUp) {
  constexpr int WaitSliceMs = 100;
  for (;;) {
    got = 0;
    ssize_t r = read(handle, buffer, n);
    if (r >= 0) {
      got = size_t(r);
      return 0;
    }
    if (errno == EINTR) {
      PlatformInterrupted();
      continue;
    }
    // The file was opened without waiting, so an empty pipe answers at once instead of waiting.
    if (errno != EAGAIN && errno != EWOULDBLOCK) return DosErrorFromErrno(errno, DosOp::Read, "");
    pollfd p{handle, POLLIN, 0};
    int ready = poll(&p, 1, WaitSliceMs);
    if (ready < 0 && errno == EINTR) PlatformInterrupted();
    if (ready == 0 && giveUp && giveUp()) return DosReadGaveUp;
  }
}

int DosReadAt(DosHandle handle, int64_t offset, void* buffer, size_t n, size_t& got) {
  got = 0;
  if (offset < 0) return DosErrorFromErrno(EINVAL, DosOp::Read, "");
  while (got < n) {
    ssize_t r = pread(handle, static_cast<char*>(buffer) + got, n - got, off_t(offset) + off_t(got));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return DosErrorFromErrno(errno, DosOp::Read, "");
    if (r == 0) break;
    got += size_t(r);
  }
  return 0;
}

int DosFileSize(DosHandle handle, int64_t& size) {
  struct stat st;
  if (fstat(handle, &st) != 0) return DosErrorFromErrno(errno, DosOp::Other, "");
  size = int64_t(st.st_size);
  return 0;
}

int DosRewind(DosHandle handle) {
  if (lseek(handle, 0, SEEK_SET) != 0) return 5;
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
  std::string parent = DosDirectoryOf(dir);
  if (parent != dir && parent != "." && !DosMakePath(parent)) return false;
  return mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST;
}

int DosCreateNew(const std::string& path, DosHandle& handle) {
  dosfile::IgnoreFileSizeSignal();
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
