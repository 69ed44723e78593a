// File names: typed names to full paths, and backup names.
#include <cstdint>
#include <cstdio>

#include "files/files.h"
#include "platform/platform.h"

void ProcessFileName(std::string& name) {
  if (!name.empty()) name = DosFullPath(name);
}

std::string SuffixedName(const std::string& path, const std::string& suffix) {
  constexpr size_t MostNameBytes = 255;  // NAME_MAX of Linux file systems
  size_t slash = path.find_last_of('/');
  size_t start = slash == std::string::npos ? 0 : slash + 1;
  std::string base = path.substr(start);
  if (base.size() + suffix.size() <= MostNameBytes) return path + suffix;
  // FNV-1a of the whole last part: two long names alike at their start stay apart.
  uint32_t hash = 2166136261u;
  for (unsigned char c : base) hash = (hash ^ c) * 16777619u;
  char mark[10];
  std::snprintf(mark, sizeof mark, "~%08x", unsigned(hash));
  size_t keep = MostNameBytes - suffix.size() - (sizeof mark - 1);
  while (keep > 0 && (uint8_t(base[keep]) & 0xC0) == 0x80) --keep;  // on a letter's edge
  return path.substr(0, start) + base.substr(0, keep) + mark + suffix;
}

// The whole name is kept: "a.txt" and "a.c" share a stem, and cutting the extension would give
// both one backup, or overwrite an unrelated "a.BAK".
std::string BackupName(const std::string& name) { return SuffixedName(name, ".BAK"); }
