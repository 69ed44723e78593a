// File names: typed names to full paths, and backup names.
#include "files/files.h"
#include "platform/platform.h"

void ProcessFileName(std::string& name) {
  if (!name.empty()) name = DosFullPath(name);
}

// The whole name is kept: "a.txt" and "a.c" share a stem, and cutting the extension would give
// both one backup, or overwrite an unrelated "a.BAK".
std::string BackupName(const std::string& name) { return name + ".BAK"; }
