// Helpers the POSIX file services share between their two source files.
#pragma once
#include <fcntl.h>
#include <sys/types.h>

#include <cerrno>
#include <string>

namespace dosfile {
// A new file that must not exist yet.
inline int CreateExclusive(const std::string& path, mode_t mode) {
  int fd;
  do fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  while (fd < 0 && errno == EINTR);
  return fd;
}

// A write past a file-size limit must fail like a full disk, not end the editor with the text.
void IgnoreFileSizeSignal();
}  // namespace dosfile
