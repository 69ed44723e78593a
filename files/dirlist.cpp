// The directory list: the mask prompt, the pages of names, the selection keys, opening the file.
#include "files/dirlist.h"

#include <algorithm>
#include <cstdio>

#include "commandloop/input.h"
#include "commandloop/mouse.h"
#include "commandloop/spine.h"
#include "files/files.h"
#include "files/utilprompt.h"
#include "files/utiltexts.h"
#include "files/windows.h"
#include "platform/cp437.h"
#include "platform/dosdir.h"
#include "platform/dosfile.h"
#include "platform/platform.h"
#include "screen/cursor.h"
#include "screen/popup.h"
#include "screen/screen.h"

namespace {
constexpr uint8_t Esc = 27, Enter = 13;
constexpr uint8_t NameMark = 0x10;  // ends a name cut to its column

// The box: column 3, row 10, 72 wide; 15 rows high with 9 list rows, or 32 high with 25 in
// 43/50-line mode, where the list starts a row lower. Below the list: the status row, then the
// help row.
constexpr int BoxX = 3, BoxY = 10, BoxW = 72;
constexpr int MaskCol = 23, MaskMax = 50;  // as far as the box lets a mask reach
constexpr int Columns = 5, ColumnStep = 14, FirstColumn = 5, NameWidth = 12;
constexpr int InnerLeft = BoxX + 1, InnerWidth = BoxW - 2;

struct Layout {
  int height, rows, top;  // box height, list rows, first list row
  int statusRow() const { return top + rows; }
  int helpRow() const { return top + rows + 1; }
  int perPage() const { return rows * Columns; }
};

Layout ForScreen() {
  if (VideoModeRows >= 43) return {32, 25, 14};
  return {15, 9, 13};
}

struct Listing {
  std::vector<std::string> names;
  std::string directory;
  Layout at;
  int page = 0;
  int pages() const {
    int n = int(names.size()), per = at.perPage();
    return n == 0 ? 1 : (n + per - 1) / per;
  }
  // The name in row r, column c of the page on display; -1 for a blank cell.
  int IndexAt(int r, int c) const {
    if (r < 0 || r >= at.rows || c < 0 || c >= Columns) return -1;
    int i = page * at.perPage() + c * at.rows + r;
    return i < int(names.size()) ? i : -1;
  }
};

std::string Number(uint64_t n, int width) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%*llu", width, static_cast<unsigned long long>(n));
  return buf;
}

// A name as its column shows it: padded to the column, or cut with the mark at its end.
std::string Shown(const std::string& name) {
  std::string s = NameToScreen(name);
  if (s.size() > size_t(NameWidth)) {
    s.resize(NameWidth - 1);
    s += char(NameMark);
  }
  s.resize(NameWidth, ' ');
  return s;
}

void DrawName(const Listing& l, int r, int c, bool lit) {
  int i = l.IndexAt(r, c);
  if (i < 0) return;
  uint16_t colour = lit ? PLowColor : WNormColor;  // lit as a list's chosen entry
  EdFastWrite(Shown(l.names[size_t(i)]), l.at.top + r, FirstColumn + c * ColumnStep, colour >> 8);
}

void ClearRow(int row) { BoxText("", row, InnerLeft, InnerWidth); }

void DrawHelp(int row) {
  const char* pieces[] = {utiltext::HelpArrows, utiltext::HelpMove,     utiltext::HelpEnter,
                          utiltext::HelpSelect, utiltext::HelpPgDn,     utiltext::HelpNextPage,
                          utiltext::HelpEsc,    utiltext::HelpExit};
  int col = FirstColumn;
  for (int i = 0; i < 8; ++i) {
    std::string piece = pieces[i];
    EdFastWrite(piece, row, col, (i % 2 == 0 ? PLowColor : WNormColor) >> 8);
    col += int(piece.size());
  }
}

// The free disk space of the listed directory's file system and the editor's free memory.
void DrawFreeSpace(const Listing& l) {
  uint64_t disk = 0;
  if (DosDiskFree(l.directory, disk) != 0) DosDiskFree(FilePath, disk);
  std::string diskText = Number(disk, 8) + utiltext::DiskFree;
  std::string memText = Number(MemMaxAvail(), 6) + utiltext::MemoryFree;
  int row = l.at.statusRow();
  EdFastWrite(diskText, row, FirstColumn, WNormColor >> 8);
  int lastCol = InnerLeft + InnerWidth - 1;
  int memCol = lastCol - int(memText.size());
  if (memCol < FirstColumn + int(diskText.size()) + 1) memCol = FirstColumn + int(diskText.size()) + 1;
  // Figures of a large disk and a large memory may not both fit: the text stops at the frame
  // rather than running over it and out of the box.
  if (memCol > lastCol) return;
  memText.resize(std::min(memText.size(), size_t(lastCol - memCol + 1)));
  EdFastWrite(memText, row, memCol, WNormColor >> 8);
}

void DrawPage(const Listing& l) {
  for (int r = 0; r < l.at.rows; ++r) ClearRow(l.at.top + r);
  if (l.names.empty()) BoxText(utiltext::NoEntry, l.at.top + 2, 8);
  for (int c = 0; c < Columns; ++c)
    for (int r = 0; r < l.at.rows; ++r) DrawName(l, r, c, false);
  ClearRow(l.at.statusRow());
  if (l.page < l.pages() - 1) BoxText(utiltext::MorePages, l.at.statusRow(), 44);
  else DrawFreeSpace(l);
  ClearRow(l.at.helpRow());
  DrawHelp(l.at.helpRow());
}

// ---- The mouse over the list ---------------------------------------------------------------
constexpr uint8_t PgDn = 3, PgUp = 18, Moved = 0;

bool InBox(const Layout& at, int x, int y) {
  return x >= BoxX && x < BoxX + BoxW && y >= BoxY && y < BoxY + at.height;
}
bool InList(const Layout& at, int x, int y) {
  return InBox(at, x, y) && y >= at.top && y < at.top + at.rows;
}
bool BelowList(const Layout& at, int x, int y) { return InBox(at, x, y) && y >= at.statusRow(); }

// The cell under (x, y) in the list, its column snapped to the name columns; false on a blank.
bool CellAt(const Listing& l, int x, int y, int& r, int& c) {
  int nc = x < FirstColumn ? 0 : std::min((x - FirstColumn) / ColumnStep, Columns - 1);
  int nr = y - l.at.top;
  if (l.IndexAt(nr, nc) < 0) return false;
  r = nr;
  c = nc;
  return true;
}

// What the mouse does at this poll, or -1 for nothing: a button held over a name takes the
// highlight there (Moved); a release on a name chooses it (Enter), one below the list turns
// the page (PgDn), one outside the box leaves (Esc); the wheel turns the pages.
int MouseKey(const Listing& l, int& r, int& c) {
  if (!Mouse_Installed) return -1;
  int x, y, rx = 0, ry = 0;
  uint16_t state = MousePosition(x, y);
  uint16_t released = 0;
  mouserelease(0, released, rx, ry);
  if (int wheel = mousewheel()) return wheel > 0 ? PgDn : PgUp;
  if (released > 0) {
    if (InList(l.at, rx, ry)) return CellAt(l, rx, ry, r, c) ? Enter : -1;
    if (BelowList(l.at, rx, ry)) return PgDn;
    if (!InBox(l.at, rx, ry)) return Esc;
    return -1;
  }
  int nr = r, nc = c;
  if ((state & 7) && InList(l.at, x, y) && CellAt(l, x, y, nr, nc) && (nr != r || nc != c)) {
    r = nr;
    c = nc;
    return Moved;
  }
  return -1;
}

// A macro being recorded keeps what the mouse did as the keys that do it: the arrows from
// (r, c) to (nr, nc), a move to a lower column first, so that no step lands on a blank cell
// (the columns fill from the left), then the key the mouse stood for.
void RecordMouseKeys(int r, int c, int nr, int nc, int key) {
  auto steps = [](int n, uint8_t code) {
    for (int i = 0; i < n; ++i) MacroTap(code);
  };
  if (nc < c) steps(c - nc, 19);
  steps(nr - r, 24);
  steps(r - nr, 5);
  if (nc > c) steps(nc - c, 4);
  if (key != Moved) MacroTap(uint8_t(key));
}

// The next key for the list: one typed, or what the mouse does (it may move the highlight to
// r, c).
uint8_t ListKey(const Listing& l, int& r, int& c) {
  for (;;) {
    if (EditKeypressed()) return EditGetinput();
    int fromR = r, fromC = c;
    int m = MouseKey(l, r, c);
    if (m >= 0) {
      RecordMouseKeys(fromR, fromC, r, c, m);
      return uint8_t(m);
    }
    EditWaitForKey();
  }
}

enum class Turn { Choose, Leave, Next, Previous };

// The selection keys on the page on display. Moves onto a blank cell are not made.
Turn Select(const Listing& l, int& chosen) {
  int r = 0, c = 0;
  for (;;) {
    DrawName(l, r, c, true);
    int hr = r, hc = c;
    uint8_t k = ListKey(l, hr, hc);
    DrawName(l, r, c, false);
    r = hr;  // where the mouse took the highlight
    c = hc;
    int nr = r, nc = c;
    switch (k) {
      case 5: --nr; break;   // Up, ^E
      case 24: ++nr; break;  // Down, ^X
      case 19: --nc; break;  // Left, ^S
      case 4: ++nc; break;   // Right, ^D
      case 3: return Turn::Next;       // PgDn, ^C
      case 18: return Turn::Previous;  // PgUp, ^R
      case 17: {                       // Home (^Q S), End (^Q D)
        uint8_t k2 = ReadChar();
        if (k2 == 19) nr = nc = 0;
        if (k2 == 4) {
          int last = int(l.names.size()) - 1 - l.page * l.at.perPage();
          if (last >= l.at.perPage()) last = l.at.perPage() - 1;
          if (last >= 0) {
            nc = last / l.at.rows;
            nr = last % l.at.rows;
          }
        }
        break;
      }
      case Enter:
        chosen = l.IndexAt(r, c);
        if (chosen >= 0) return Turn::Choose;
        break;
      case Esc: return Turn::Leave;
      default: break;
    }
    if (l.IndexAt(nr, nc) >= 0) {
      r = nr;
      c = nc;
    }
  }
}

// The pages until a name is chosen (its index) or the list is left (-1).
int Browse(Listing& l) {
  for (;;) {
    DrawPage(l);
    int chosen = -1;
    switch (Select(l, chosen)) {
      case Turn::Choose: return chosen;
      case Turn::Leave: return -1;
      case Turn::Next: l.page = (l.page + 1) % l.pages(); break;
      case Turn::Previous: l.page = (l.page + l.pages() - 1) % l.pages(); break;
    }
  }
}

void CloseBox(const Layout& at) {
  RestoreWindow(BoxX, BoxY, BoxW, at.height);
  SetCursorForInsertflag();
}
}  // namespace

void GetDirectoryArray(const std::string& mask, std::vector<std::string>& list,
                       std::string& directory) {
  std::string m = mask;
  if (m.empty() || m.back() == '/') m += "*.*";
  else if (DosIsDirectory(DosFullPath(m))) m += "/*.*";
  directory = DosFullPath(DosDirectoryOf(m));
  DosFindFiles(directory, DosBaseName(m), MaxFiles, list);
}

void getdirectory() {
  Listing l;
  l.at = ForScreen();
  MakeWindow(BoxX, BoxY, BoxW, l.at.height);
  BoxText(utiltext::DirMaskPrompt, BoxY + 1, FirstColumn);
  std::string answer = AskNameText(MaskCol, BoxY + 1, MaskMax, DirMask, OpenFileCharFilter);
  SetCursorMode(CursorOff);
  if (answer == std::string(1, char(Esc))) {
    CloseBox(l.at);
    return;
  }
  DirMask = answer;
  if (DirMask.empty() || DirMask.back() == '/') DirMask += "*.*";
  BoxText(NameToScreen(ProposedName(DirMask, MaskMax)), BoxY + 1, MaskCol, MaskMax);
  GetDirectoryArray(DirMask, l.names, l.directory);
  uint16_t earlier;  // releases before the list showed are not its
  int x, y;
  mouserelease(0, earlier, x, y);
  int chosen = Browse(l);
  CloseBox(l.at);
  if (chosen < 0) return;
  std::string name = l.directory + (l.directory == "/" ? "" : "/") + l.names[size_t(chosen)];
  if (AbandonFile()) OpenListedFile(name);
}
