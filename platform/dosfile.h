// The DOS file services the reader and the writer use, on POSIX files. Every call answers with
// 0 or a DOS error number, so that the numbered messages read as they always did:
// ENOENT 2 (3 when a directory of the path is missing), ENOTDIR 3, EMFILE/ENFILE 4,
// EACCES/EPERM/EISDIR 5, EXDEV 17, EIO 100 on read, ENOSPC/EDQUOT/EFBIG/EIO 101 on write,
// EROFS 150.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

using DosHandle = int;
constexpr DosHandle NoHandle = -1;

// The directory of path ("." for a bare name, "/" for a name in the root) and its last part.
inline std::string DosDirectoryOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}
inline std::string DosBaseName(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

enum class DosOp : uint8_t { Open, Read, Write, Other };
// The DOS number for errno value err met by an operation of kind op on path.
int DosErrorFromErrno(int err, DosOp op, const std::string& path);

// Opens a file for reading, never waiting long (a named pipe without a writer reads as empty
// after a fifth of a second). A directory is refused with 5.
int DosOpenRead(const std::string& path, DosHandle& handle);
// 0 when the file would open for reading, else DosOpenRead's error. A named pipe is looked at,
// not opened: a reader there lets a waiting writer in, and closing again throws away what it
// wrote.
int DosProbeRead(const std::string& path);
// Reads a small file whole, up to `limit` bytes: 0 or its DOS error number (a failed close
// too). `oversized` when the file holds more than `limit` bytes (bytes then holds the first
// `limit`).
int DosReadWhole(const std::string& path, size_t limit, std::string& bytes, bool& oversized);
// Reads up to n bytes; got = 0 at the end of the file. Interrupted reads are resumed.
int DosReadBlock(DosHandle handle, void* buffer, size_t n, size_t& got);
// A pipe or socket: it has no size, and its writer may still be sending.
bool DosIsPipe(DosHandle handle);
// A plain file, not a pipe, device or directory.
bool DosIsRegular(DosHandle handle);
// What DosReadWaiting answers when giveUp said to stop waiting; never a DOS number.
constexpr int DosReadGaveUp = -1;
// As DosReadBlock, but a pipe whose writer has sent nothing yet is waited on: giveUp is asked
// every tenth of a second meanwhile, and a signal that ends the program ends the wait.
int DosReadWaiting(DosHandle handle, void* buffer, size_t n, size_t& got,
                   const std::function<bool()>& giveUp);
// A seek to offset and a read of n bytes in one call, leaving the file position alone: got < n
// only at the end of the file.
int DosReadAt(DosHandle handle, int64_t offset, void* buffer, size_t n, size_t& got);
int DosFileSize(DosHandle handle, int64_t& size);
int DosClose(DosHandle handle);
// Back to the start of the file; 5 for a pipe or device that cannot go back.
int DosRewind(DosHandle handle);
// Something of that name exists (any kind of file, a dangling link included).
bool DosPathExists(const std::string& path);
// Creates the directory and any missing parents.
bool DosMakePath(const std::string& dir);

// What identifies a file's contents on disk: when any of it differs, another program wrote,
// replaced or deleted the file.
struct DosFileStamp {
  bool present = false;  // something of that name exists
  uint64_t device = 0, inode = 0;
  int64_t size = 0;
  int64_t mtimeSec = 0, mtimeNsec = 0;
  bool operator==(const DosFileStamp&) const = default;
};
// The file a path names (symbolic links followed); present false when there is none.
DosFileStamp DosStampOf(const std::string& path);
int DosStampOfHandle(DosHandle handle, DosFileStamp& stamp);
// The file a path finally names, symbolic links followed (it need not exist); the path itself
// when a link cannot be read.
std::string DosLinkTarget(const std::string& path);

// Replacing a file without ever losing its previous version.
//  1. Begin follows symbolic links to the file finally named (target). A directory, or a file
//     this user may not write, is refused with 5; a device or pipe is written in place, with no
//     backup, as there is nothing to rename over.
//  2. Normally the new text goes to a new file beside the target, given the old file's owner,
//     group, permission bits and extended attributes (ACLs included). Commit flushes it, secures
//     the old version under backupName (a second link, renamed over an older backup), and only
//     then renames the new file over the target.
//  3. A file with more than one hard link, or whose owner, group or attributes a new file could
//     not be given, is saved in place so that all of them stay: Begin first reserves room for
//     size bytes (101 when the disk has none) and copies the old version to backupName; the
//     text is then written over the old one and Commit cuts the file to its new length.
//  4. When the backup cannot be made (the name is a directory, another user's file in a sticky
//     directory, no room), the save stops with 212 before anything is replaced. On any failure
//     nothing is left behind but what was there: the new file and every link made on the way
//     are removed. Without backupName no backup is made.
// In place, a failure while writing (an I/O error, the disk failing) leaves a partly written
// file; the old version is then only in the backup.
struct DosSaveFile {
  DosHandle handle = NoHandle;
  std::string target;     // the file being replaced (a link resolved)
  std::string temporary;  // the new file until Commit; empty when writing in place
  std::string backup;     // where Commit puts the old version (empty: no backup, or made)
  bool existed = false;   // target existed when Begin looked
  bool inPlace = false;
  bool regular = true;    // a plain file (in place: cut to length at Commit)
  DosFileStamp stamp;     // after Commit: the file as written
};
// sizeOf gives the number of bytes that will be written; it is asked only for a save in place.
int DosSaveBegin(const std::string& path, const std::string& backupName,
                 const std::function<int64_t()>& sizeOf, DosSaveFile& file);
int DosSaveWrite(DosSaveFile& file, const void* data, size_t n);
// Makes the new text durable and puts it in place (steps 2 to 4). 0 when the text is in place
// with the old version kept as asked.
int DosSaveCommit(DosSaveFile& file);
// Gives up: removes the new file. Safe to call after Commit or twice.
void DosSaveAbandon(DosSaveFile& file);
// Begin, write and Commit of a small file held whole in memory (data[0..n), no backup): 0, or
// the DOS error with the old file as it was.
int DosSaveWhole(const std::string& path, const void* data, size_t n);

// Creates a new file that must not exist yet (mode 0600), for rescue copies: never replaces.
// 80 (the DOS "file exists") when the name is taken.
int DosCreateNew(const std::string& path, DosHandle& handle);
// Writes all n bytes (resuming partial and interrupted writes).
int DosWriteBlock(DosHandle handle, const void* data, size_t n);
// Flushes a file's data to the disk.
int DosFlush(DosHandle handle);
// Removes a file.
int DosErase(const std::string& path);
