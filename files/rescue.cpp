// Rescue copies of changed texts when the editor is ended from outside (a hang-up, any signal
// that would end it, a fatal one): written beside the work file under a new name, never over
// anything; and the offer of such a copy when its file is opened again.
#include <cstdio>
#include <cstdlib>

#include "commandloop/input.h"
#include "commandloop/spine.h"
#include "files/files.h"
#include "files/utilprompt.h"
#include "files/linewriter.h"
#include "platform/cp437.h"
#include "platform/dosfile.h"
#include "platform/platform.h"
#include "platform/printerport.h"
#include "platform/terminal.h"
#include "screen/popup.h"
#include "screen/screen.h"
#include "textstore/textstore.h"

namespace {
constexpr int NameTaken = 80;
constexpr int MaxCopies = 1000;   // NAME.tam-saved, then .1 up to .999
constexpr int CopyGapsSeen = 8;   // copies deleted by hand leave gaps; this many end the search
constexpr uint8_t Esc = 27;

// The rescue's report lines; the offer (RescueOfferQuestion) is asked on the open box's
// question row.
const char* const UnnamedText = "the unnamed text";
const char* const ChangedText = "the changed text of ";
const char* const SavedText = " was saved in ";
const char* const NotSavedText = " could not be saved: ";
constexpr int OfferRow = 23, OfferCol = 3, OfferWidth = 76;

std::string CopyName(const std::string& stem, int n) {
  return SuffixedName(stem, ".tam-saved" + (n ? "." + std::to_string(n) : ""));
}

// Writes the text to a new file named stem + ".tam-saved" (+ ".1", ".2" ... while taken).
int WriteRescue(Plinedesc first, const TextForm& form, const std::string& stem, std::string& saved) {
  int code = NameTaken;
  for (int n = 0; n < MaxCopies && code == NameTaken; ++n) {
    saved = CopyName(stem, n);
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
      code = WriteRescue(first, form, configDir + "/" + DosBaseName(name), saved);
    }
  }
  std::string what = name.empty() ? UnnamedText : ChangedText + name;
  if (code == 0) return "tam: " + what + SavedText + saved;
  std::string message;
  EditMessage(code, message);
  return "tam: " + what + NotSavedText + message;
}

void Tell(const std::vector<std::string>& report) {
  for (const std::string& line : report) std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
}

int64_t WrittenAt(const DosFileStamp& s) { return s.mtimeSec * 1000000000 + s.mtimeNsec; }

std::string TwoDigits(int n) { return std::string(1, char('0' + n / 10 % 10)) + char('0' + n % 10); }

std::string ShownTime(int64_t ns) {
  DosDateTime t = DosLocalTime(ns);
  return std::to_string(t.year) + "-" + TwoDigits(t.month) + "-" + TwoDigits(t.day) + " " +
         TwoDigits(t.hour) + ":" + TwoDigits(t.minute);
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

// The copies first: giving the terminal back may wait on it, and the text must not.
void EmergencyEnd(int sig) {
  static bool ending = false;
  if (ending) return;  // already on the way out
  ending = true;
  std::vector<std::string> report = EmergencySave();
  // A print command still taking its input is stopped now, so that no partial job prints.
  PrnShutdown(0);
  TerminalStop();
  Tell(report);
  std::_Exit(128 + sig);
}

void EmergencyRescue(int sig) { Tell(EmergencySave()); }

bool NewerRescueCopy(const std::string& path, std::string& copy, int64_t& when) {
  DosFileStamp file = DosStampOf(path);
  int64_t fileTime = WrittenAt(file);
  bool found = false;
  for (int n = 0, gaps = 0; n < MaxCopies && gaps < CopyGapsSeen; ++n) {
    std::string name = CopyName(path, n);
    DosFileStamp stamp = DosStampOf(name);
    if (!stamp.present || !DosFileExists(name)) {
      ++gaps;
      continue;
    }
    gaps = 0;
    int64_t t = WrittenAt(stamp);
    if ((!file.present || t > fileTime) && (!found || t > when)) {
      copy = name;
      when = t;
      found = true;
    }
  }
  return found;
}

// The question names the copy and its time; a long name loses its front, where it repeats
// the file's own name shown above it.
bool OfferRescueCopy(const std::string& path, std::string& copy) {
  int64_t when;
  if (!NewerRescueCopy(path, copy, when)) return false;
  std::string pattern = RescueOfferQuestion;
  size_t nameAt = pattern.find("%s");
  std::string before = pattern.substr(0, nameAt);
  std::string after = pattern.substr(nameAt + 2);
  after.replace(after.find("%s"), 2, ShownTime(when));
  size_t room = OfferWidth - before.size() - after.size();
  std::string question = before + KeepEnd(NameToScreen(DosBaseName(copy)), room) + after;
  question.resize(OfferWidth, ' ');
  EdFastWrite(question, OfferRow, OfferCol, WNormColor >> 8);
  return AskYesNo() == 'Y';
}
