// The DOS file services the reader and the writer use, on POSIX files. Every call answers with
// 0 or a DOS error number, so that the numbered messages read as they always did:
// ENOENT 2 (3 when a directory of the path is missing), ENOTDIR 3, EMFILE/ENFILE 4,
// EACCES/EPERM/EISDIR 5, EXDEV 17, EIO 100 on read, ENOSPC/EDQUOT/EFBIG/EIO 101 on write,
// EROFS 150.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

using DosHandle = int;
constexpr DosHandle NoHandle = -1;

enum class DosOp : uint8_t { Open, Read, Write, Other };
// The DOS number for errno value err met by an operation of kind op on path.
int DosErrorFromErrno(int err, DosOp op, const std::string& path);

// Opens a file for reading, never waiting (a pipe without a writer reads as empty). A
// directory is refused with 5.
int DosOpenRead(const std::string& path, DosHandle& handle);
// Reads up to n bytes; got = 0 at the end of the file. Interrupted reads are resumed.
int DosReadBlock(DosHandle handle, void* buffer, size_t n, size_t& got);
// A seek to offset and a read of n bytes in one call, leaving the file position alone: got < n
// only at the end of the file.
int DosReadAt(DosHandle handle, int64_t offset, void* buffer, size_t n, size_t& got);
int DosFileSize(DosHandle handle, int64_t& size);
int DosClose(DosHandle handle);
// Something of that name exists (any kind of file, a dangling link included).
bool DosPathExists(const std::string& path);
// Creates the directory and any missing parents.
bool DosMakePath(const std::string& dir);

// Replacing a file without ever losing its previous version. The new text goes to a new file
// in the same directory as the file it replaces (through a symbolic link: its target); Commit
// flushes it to disk and renames it over, keeping the old file's permission bits (and owner
// where allowed). Until Commit succeeds, the old file and its backup are untouched; on any
// failure the new file is removed. A target that exists but is not a regular file (a device,
// a pipe) is written in place, as there is nothing to rename over. A file that may not be
// written (read-only to this user) is refused with 5, as creating over it always was.
struct DosSaveFile {
  DosHandle handle = NoHandle;
  std::string target;     // the file being replaced (a link resolved)
  std::string temporary;  // the new file until Commit; empty when writing in place
  bool existed = false;   // target existed when Begin looked
  bool inPlace = false;
};
int DosSaveBegin(const std::string& path, DosSaveFile& file);
int DosSaveWrite(DosSaveFile& file, const void* data, size_t n);
// Makes the new text durable and puts it in place. When backupName is not empty and the old
// file exists, the old version then carries that name (in the target's directory, replacing
// an older backup). The new text is in place exactly when the result is 0 or backupFailed is
// set; backupFailed says the old version could not be kept under backupName (the old backup
// is then left as it was).
int DosSaveCommit(DosSaveFile& file, const std::string& backupName, bool& backupFailed);
// Gives up: removes the new file. Safe to call after Commit or twice.
void DosSaveAbandon(DosSaveFile& file);

// Creates a new file that must not exist yet (mode 0600), for rescue copies: never replaces.
// 80 (the DOS "file exists") when the name is taken.
int DosCreateNew(const std::string& path, DosHandle& handle);
// Writes all n bytes (resuming partial and interrupted writes).
int DosWriteBlock(DosHandle handle, const void* data, size_t n);
// Flushes a file's data to the disk.
int DosFlush(DosHandle handle);
// Removes a file.
int DosErase(const std::string& path);
