// Rescue copies of changed texts when the editor is ended from outside (hang-up, SIGTERM):
// written beside the work file under a new name, never over anything.
#include <cstdio>
#include <cstdlib>

#include "commandloop/spine.h"
#include "files/files.h"
#include "files/linewriter.h"
#include "platform/dosfile.h"
#include "platform/platform.h"
#include "platform/terminal.h"
#include "screen/popup.h"
#include "textstore/textstore.h"

namespace {
constexpr int NameTaken = 80;

std::string BaseName(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Writes the text to a new file named stem + ".tam-saved" (+ ".1", ".2" ... while taken).
int WriteRescue(Plinedesc first, const TextForm& form, const std::string& stem, std::string& saved) {
  int code = NameTaken;
  for (int n = 0; n < 1000 && code == NameTaken; ++n) {
    saved = stem + ".tam-saved" + (n ? "." + std::to_string(n) : "");
    DosHandle h;
    code = DosCreateNew(saved, h);
    if (code != 0) continue;
    TextWalk lines(first);
    code = WriteLines(h, lines, form);
    if (code == 0) code = DosFlush(h);
    int closed = DosClose(h);
    if (code == 0) code = closed;
    if (code != 0) DosErase(saved);  // a cut-short copy would only mislead
  }
  return code;
}

// The copy is written as a save would write the text (its line ends and encoding).
std::string RescueText(Plinedesc first, const TextForm& form, const std::string& name) {
  std::string saved;
  std::string configDir = PlatformConfigDir();
  int code;
  if (name.empty()) {
    DosMakePath(configDir);
    code = WriteRescue(first, form, configDir + "/NONAME", saved);
  } else {
    code = WriteRescue(first, form, name, saved);
    if (code != 0 && DosMakePath(configDir)) {
      // Nothing can be written beside the file: the configuration directory is the next best.
      code = WriteRescue(first, form, configDir + "/" + BaseName(name), saved);
    }
  }
  std::string what = name.empty() ? "the unnamed text" : "the changed text of " + name;
  if (code == 0) return "tam: " + what + " was saved in " + saved;
  std::string message;
  EditMessage(code, message);
  return "tam: " + what + " could not be saved: " + message;
}
}  // namespace

std::vector<std::string> EmergencySave() {
  std::vector<std::string> report;
  if (!Curwin) return report;
  if (EditChangeFlag) report.push_back(RescueText(FirstLineOf(Curwin), FileForm, WorkFilename));
  if (SecondWindow && Window1) {
    Pwindesc other = Curwin == Window1 ? Window1->Fwdlink : Window1;
    if (other && other != Curwin && SaveChangeFlag &&
        !(other->Stream == Curwin->Stream && EditChangeFlag))
      report.push_back(RescueText(FirstLineOf(other), SaveFileForm, OldFileName));
  }
  return report;
}

void EmergencyEnd(int sig) {
  static bool ending = false;
  if (ending) return;  // already on the way out
  ending = true;
  std::vector<std::string> report = EmergencySave();
  TerminalStop();
  for (const std::string& line : report) std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
  std::_Exit(128 + sig);
}
