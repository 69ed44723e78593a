// File names: typed names to full paths, and backup names.
#include "files/files.h"
#include "platform/platform.h"

void ProcessFileName(std::string& name) {
  if (!name.empty()) name = DosFullPath(name);
}

std::string BackupName(const std::string& name) {
  size_t slash = name.find_last_of('/');
  size_t part = slash == std::string::npos ? 0 : slash + 1;
  size_t dot = name.find_last_of('.');
  // A dot that starts the last name part (".profile") or lies in a directory name starts no
  // extension.
  if (dot == std::string::npos || dot <= part) return name + ".BAK";
  return name.substr(0, dot) + ".BAK";
}
