// The "Print from file" and "Print block" dialogs and their prompts.
#include "printing/printdialogs.h"

#include <algorithm>
#include <string>

#include "commandloop/spine.h"
#include "files/files.h"
#include "files/utilprompt.h"
#include "platform/cp437.h"
#include "printing/drivers.h"
#include "printing/printing.h"
#include "printing/printtexts.h"
#include "screen/menustate.h"
#include "screen/popup.h"
#include "screen/screen.h"

namespace {
constexpr uint8_t Esc = 27;
constexpr int FileItemWidth = 49;   // inside the 51 columns of the file dialog
constexpr int BlockItemWidth = 29;  // inside the 31 columns of the block dialog

std::string Padded(std::string s, size_t width) {
  s.resize(width, ' ');
  return s;
}

// "Filename:" and the name, centred; a name too long for the entry keeps its end.
std::string FilenameEntry() {
  std::string head = std::string(printtext::Filename) + " ";
  std::string text = head + KeepEnd(NameToScreen(PrintFilename), FileItemWidth - head.size());
  size_t left = (FileItemWidth - text.size()) / 2;
  return Padded(std::string(left, ' ') + text, FileItemWidth);
}
}  // namespace

void SetNumCopies() {
  MakeWindow(18, 7, 36, 3);
  GetInteger(i_NumCopies, 1, 1000, 20, 8, printtext::NumberOfCopies, st2g);
  RestoreWindow(18, 7, 36, 3);
}

// A first page beyond the last one would print nothing: the last page follows it up.
void SetFirstPage() {
  MakeWindow(18, 8, 30, 3);
  if (GetInteger(i_StartPage, 1, 1000, 20, 9, printtext::FirstPage, st22) &&
      i_StopPage < i_StartPage) {
    i_StopPage = i_StartPage;
    SetNumberItem(st23, i_StopPage);
  }
  RestoreWindow(18, 8, 30, 3);
}

void SetLastPage() {
  MakeWindow(18, 9, 30, 3);
  GetInteger(i_StopPage, i_StartPage, 1000, 20, 10, printtext::LastPage, st23);
  RestoreWindow(18, 9, 30, 3);
}

std::string AskNameInBox(int x, int y, int w, int h, const char* label, int labelCol, int nameCol,
                         const std::string& offered) {
  constexpr int MostTyped = 40;
  MakeWindow(x, y, w, h);
  EdFastWrite(label, y + 1, labelCol, WLowColor >> 8);
  CharFilter = FileCharFilter;
  // Shown and typed as letters, kept as the file system's bytes, as in the file prompts: a
  // name typed with letters past ASCII names its file on disk, not the code page's bytes.
  std::string proposed = ProposedName(offered, MostTyped);
  std::string name = GetString(nameCol, y + 1, MostTyped, NameToScreen(proposed), false);
  RestoreWindow(x, y, w, h);
  return name == std::string(1, char(Esc)) ? "" : NameFromScreen(name, proposed);
}

void AskPrintFileName() {
  std::string name = AskNameInBox(6, 13, 68, 3, printtext::EnterFileToPrint, 8, 33, PrintFilename);
  ProcessFileName(name);
  PrintFilename = name;
}

// 1 prints (asking for the name first when there is none), 2-4 the number prompts, 5 the
// device, 6 the name; Esc cancels. Printing the current window's own file while it has
// unsaved changes is refused: the disk would not hold what the user sees.
bool PrintFileDialog() {
  if (!WorkFilename.empty()) PrintFilename = WorkFilename;
  SetDeviceEntry(b_PrintToFile, i_Device);
  constexpr int X = 11, Y = 6, W = 51, H = 8;
  MakeWindow(X, Y, W, H);
  int cur = 1;
  bool print = false;
  for (;;) {
    const std::string items[6] = {Padded(printtext::PrintFromFile, FileItemWidth), st2g, st22,
                                  st23, st24, FilenameEntry()};
    int c = ListBox(X, Y, W, H, items, cur, 6);
    if (c == 0) break;
    cur = c;
    if (c == 1) {
      if (PrintFilename.empty()) AskPrintFileName();
      if (PrintFilename.empty()) {
        cur = 6;
        continue;
      }
      print = true;
      break;
    }
    if (c == 2) SetNumCopies();
    else if (c == 3) SetFirstPage();
    else if (c == 4) SetLastPage();
    else if (c == 5) GetOutputDest(b_PrintToFile, i_Device);
    else AskPrintFileName();
  }
  RestoreWindow(X, Y, W, H);
  if (print && EditChangeFlag && !WorkFilename.empty() && PrintFilename == WorkFilename) {
    ErrorCheck(241);
    return false;
  }
  return print;
}

bool PrintBlockDialog() {
  SetDeviceEntry(b_PrintToFile, i_Device);
  constexpr int X = 11, Y = 6, W = 31, H = 5;
  MakeWindow(X, Y, W, H);
  int cur = 1;
  bool print = false;
  for (;;) {
    const std::string items[3] = {Padded(printtext::PrintBlock, BlockItemWidth), st2g,
                                  st24.substr(0, BlockItemWidth)};
    int c = ListBox(X, Y, W, H, items, cur, 3);
    if (c == 0) break;
    cur = c;
    if (c == 1) {
      print = true;
      break;
    }
    if (c == 2) SetNumCopies();
    else GetOutputDest(b_PrintToFile, i_Device);
  }
  RestoreWindow(X, Y, W, H);
  return print;
}
