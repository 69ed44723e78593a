/*
 * Asks for, checks and writes the files that hold the user's settings. A name is expanded to a
 * full path, shown in an equivalent shorter form if it is too wide for the prompt, and the answer
 * is expanded again. Callers therefore get full paths while the screen shows names that fit.
 */
#include "settings/settingsfile.h"

#include "files/files.h"
#include "files/utilprompt.h"
#include "platform/cp437.h"
#include "platform/dosfile.h"
#include "platform/platform.h"
#include "screen/popup.h"
#include "screen/screen.h"

namespace {
constexpr int LabelCol = 3, NameCol = 13, NameMax = 65;
constexpr uint8_t Esc = 27;

// path under dir: the rest after "dir/"; "" when it is not there.
std::string Below(const std::string& path, const std::string& dir) {
  if (dir.empty() || dir == "/") return "";
  // The separator test keeps /home/u from matching /home/u2/x; /home/u/x gives x, and the
  // directory itself gives an empty result.
  if (path.size() <= dir.size() + 1 || path.compare(0, dir.size(), dir) != 0 ||
      path[dir.size()] != '/')
    return "";
  return path.substr(dir.size() + 1);
}

bool FitsPrompt(const std::string& name) { return NameToScreen(name).size() <= size_t(NameMax); }
}  // namespace

std::string SettingsSaveName(const std::string& name, const std::string& file) {
  return name == file ? PlatformConfigDir() + "/" + file : name;
}

std::string FittingPath(const std::string& path,
                        const std::function<bool(const std::string&)>& fits) {
  if (path.empty() || fits(path)) return path;
  std::string full = DosFullPath(path);
  if (fits(full)) return full;
  std::string rest = Below(full, DosFullPath(DosGetEnv("HOME")));
  if (!rest.empty() && fits("~/" + rest)) return "~/" + rest;
  return "";
}

std::string AskSettingsFileName(int row, const std::string& offered) {
  std::string full = offered;
  ProcessFileName(full);
  std::string shown = FittingPath(full, FitsPrompt);
  // The form relative to the current directory is the last resort; if that is too wide as well,
  // the field starts empty.
  if (shown.empty()) {
    std::string rest = Below(full, DosGetCwd());
    if (!rest.empty() && FitsPrompt(rest)) shown = rest;
  }
  CharFilter = FileCharFilter;
  EdFastWrite("Filename:", row, LabelCol, WLowColor >> 8);
  std::string answer = GetString(NameCol, row, NameMax, NameToScreen(shown), false);
  // Esc comes back as a one-character string and has to be caught before the answer is turned into
  // a path.
  if (answer == std::string(1, char(Esc))) return "";
  answer = NameFromScreen(answer, shown);
  ProcessFileName(answer);
  return answer;
}

bool InConfigurationDirectory(const std::string& file) {
  return file.rfind(PlatformConfigDir() + "/", 0) == 0;
}

bool UserAllows(const std::string& head, const std::string& file) {
  constexpr int Row = 10, Room = 80 - 5;
  std::string tail = " (Y/N)?";
  // With a head of 20 characters, 75 - 20 - 7 leaves 48 for the name. The subtraction is unsigned,
  // so head may have at most 68 characters.
  size_t fits = Room - head.size() - tail.size();
  return Boolprompt(Row, head + KeepEnd(NameToScreen(file), fits) + tail) == 'Y';
}

int WriteSettingsFile(const std::string& path, const std::string& data) {
  if (DosDirectoryOf(path) == PlatformConfigDir()) DosMakePath(PlatformConfigDir());
  return DosSaveWhole(path, data.data(), data.size());
}
