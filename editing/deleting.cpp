// Deleting and its safety nets: the delete and backspace buffers replayed one character a
// keystroke, and the undo list of removed lines, which EditDelline fills.
#include "editing/deleting.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "commandloop/textentry.h"
#include "editing/blocks.h"
#include "editing/editstate.h"
#include "screen/menustate.h"
#include "screen/screen.h"
#include "screen/status.h"
#include "settings/settings.h"
#include "textstore/textstore.h"

namespace {
constexpr int NoMemoryMsg = 35;
constexpr uint8_t FormFeed = 12;
constexpr uint8_t Blank = ' ';
constexpr uint8_t JoinMark = 255;  // a line join in the backspace buffer; a line break when replayed
constexpr size_t BufferCapacity = 255;

CharSet MakeAlphas() {
  CharSet s;
  s.set('\'');
  for (int c = '0'; c <= '9'; ++c) s.set(c);
  for (int c = 'A'; c <= 'Z'; ++c) s.set(c);
  for (int c = 'a'; c <= 'z'; ++c) s.set(c);
  return s;
}

enum CharClass { BlankClass, WordClass, OtherClass };

CharClass ClassOf(uint8_t c) {
  if (c == Blank) return BlankClass;
  return Alphas.test(c) ? WordClass : OtherClass;
}

bool HasMark(Plinedesc p) { return p->begincol != 0 || p->endcol != 0; }

// The marks after the character at column col went and the rest of the line closed up: a mark
// keeps to the characters it covered, and one that ran to the buffer end still does.
void MarksAfterRemovalAt(Plinedesc p, int col) {
  if (p->begincol > col) --p->begincol;
  if (p->endcol >= col && p->endcol < p->BuffLen) --p->endcol;
}

// Columns from..BuffLen move left to start at to; the columns freed at the end become blanks.
void CloseUp(Plinedesc p, int to, int from) {
  int n = p->BuffLen - from + 1;
  if (n > 0) std::memmove(p->Txt + to, p->Txt + from, size_t(n));
  std::memset(p->Txt + to + std::max(n, 0), Blank, size_t(from - to));
}

// Where the cursor stood before Backspace left its line, to go back there when the join is refused.
struct CursorPlace {
  Plinedesc Topline, Curline;
  int Lineno, Colno, Leftedge;
  int64_t Clineno;
};

CursorPlace SaveCursor(Pwindesc w) {
  return {w->Topline, w->Curline, w->Lineno, w->Colno, w->Leftedge, w->Clineno};
}

void PutCursorBack(Pwindesc w, const CursorPlace& c) {
  w->Topline = c.Topline;
  w->Curline = c.Curline;
  w->Lineno = c.Lineno;
  w->Colno = c.Colno;
  w->Leftedge = c.Leftedge;
  w->Clineno = c.Clineno;
}

// Backspace at column 1: the line joins the one above at the end of its text.
void JoinWithLineAbove(Pwindesc w) {
  Plinedesc below = w->Curline;
  Plinedesc above = below->Backlink;
  if (!above) {
    EditBackground();
    return;
  }
  CursorPlace before = SaveCursor(w);
  if (w->Topline == below)
    w->Topline = above;
  else
    --w->Lineno;
  w->Curline = above;
  --w->Clineno;
  int last = LastCol(above);
  w->Colno = last + 1;
  // A page break that ends the line above goes with the join.
  bool droppedFormFeed = last > 0 && above->Txt[last] == FormFeed;
  if (droppedFormFeed) {
    above->Txt[last] = Blank;
    w->Colno = last;
  }
  if (!EditJoinline()) {
    // Refused (too long, or no memory; already reported): the page break and the cursor stay.
    if (droppedFormFeed) above->Txt[last] = FormFeed;
    PutCursorBack(w, before);
    EditRealign();
    EditBackground();
    return;
  }
  RecordBackspace(JoinMark);
  EditRealign();
  EditBackground();
}

void DeleteLeftInLine(Pwindesc w) {
  Plinedesc p = w->Curline;
  if (w->Colno <= p->BuffLen + 1) {
    // A mark that ran to the end of the buffer runs to the end of the grown one.
    bool markedToEnd = p->endcol != 0 && p->endcol == p->BuffLen;
    if (w->Colno == p->BuffLen + 1 && !EditSizeline(p, w->Colno + 1)) {
      EditErrormsg(NoMemoryMsg);
      return;
    }
    if (markedToEnd) p->endcol = uint8_t(p->BuffLen);
    int c = w->Colno - 1;  // the column that goes
    RecordBackspace(p->Txt[c]);
    CloseUp(p, c, c + 1);
    MarksAfterRemovalAt(p, c);
  }
  --w->Colno;
  EditPlaceCursor();
  Userstatusline(w);
  if (w->Colno < w->Leftedge) {
    w->Leftedge = w->Colno;
    EditBackground();
  } else {
    editupdline(p);
  }
}

// The only line of a text is cleared rather than removed; a copy of it keeps its text for undo.
void ClearOnlyLine(Plinedesc p) {
  if (p == beginlineno || p == endlineno) editoffblock();
  p->begincol = p->endcol = 0;
  if (Undolimit > 0) {
    Plinedesc copy = EditMaktxtdes(p->BuffLen);
    if (copy) {
      std::memcpy(copy->Txt, p->Txt, size_t(p->BuffLen) + 1);
      EditDelline(copy);  // in no text: this only pushes it onto the undo list
    }
  }
  std::memset(p->Txt, Blank, size_t(p->BuffLen) + 1);
}

void UnlinkCursorLine(Pwindesc w) {
  Plinedesc p = w->Curline;
  Plinedesc prev = p->Backlink, next = p->Fwdlink;
  if (!prev) {
    w->Topline = w->Curline = next;
  } else if (!next) {
    w->Curline = prev;
  } else {
    if (w->Topline == p) w->Topline = next;
    w->Curline = next;
  }
  EditUnlinkLines(p, p);
  EditDelline(p);  // p's own links still name its old neighbours, as EditDelline expects
}

Plinedesc PopUndo() {
  Plinedesc q = Undostack;
  Undostack = q->Fwdlink;
  if (Undostack)
    Undostack->Backlink = nullptr;
  else
    Undoend = nullptr;
  --Undocount;
  q->Fwdlink = q->Backlink = nullptr;
  q->begincol = q->endcol = 0;
  return q;
}

bool IsOneBlankLine(Plinedesc p) {
  return !p->Backlink && !p->Fwdlink && LastCol(p) == 0;
}

// The blank line takes over the restored record's buffer (so this needs no memory at all); its
// own links, marks and markers stay.
void RestoreIntoBlankLine(Plinedesc line, Plinedesc q) {
  std::swap(line->Txt, q->Txt);  // the buffers' sizes go with them
  EditColumn1Changed(line);
  EditDestxtdes(q);
  int len = line->BuffLen;
  if (line->begincol > len) line->begincol = uint8_t(len);
  if (line->endcol > len) line->endcol = uint8_t(len);
}

void LinkAboveCursor(Pwindesc w, Plinedesc q) {
  Plinedesc cur = w->Curline;
  EditLinkLinesBefore(cur, q, q);
  if (w->Topline == cur) w->Topline = q;
  w->Curline = q;
}

// Return typed by the replay; false when it failed for memory (already reported).
bool ReplayLineBreak() {
  uint8_t before = IOSave;
  IOSave = 0;
  EditNewLine();
  if (IOSave == NoMemoryMsg) return false;
  IOSave = before;
  return true;
}

// One character of a delete buffer typed back at the cursor; it leaves the buffer only once
// it is in the text.
void Replay(std::string& buffer) {
  if (buffer.empty()) {
    EditBackground();
    return;
  }
  Pwindesc w = Curwin;
  bool ai = w->AI;
  w->AI = false;  // the characters go back where they stood, not to an indentation
  uint8_t c = uint8_t(buffer.front());
  bool entered = c == JoinMark ? ReplayLineBreak() : EditPrctxt(c);
  if (entered) buffer.erase(0, 1);
  w->AI = ai;
  EditBackground();
}

constexpr int LimitBoxX = 18, LimitBoxY = 16, LimitBoxW = 25, LimitBoxH = 3;
}  // namespace

const CharSet Alphas = MakeAlphas();

void RecordDelete(uint8_t c) {
  if (deletebuffer.size() >= BufferCapacity) deletebuffer.erase(0, 1);
  deletebuffer.push_back(char(c));
}

void RecordBackspace(uint8_t c) {
  if (backspacebuffer.size() >= BufferCapacity) backspacebuffer.pop_back();
  backspacebuffer.insert(backspacebuffer.begin(), char(c));
}

void EditDeleteRightChar() {
  EditChangeFlag = true;
  Pwindesc w = Curwin;
  Plinedesc p = w->Curline;
  bool markToEnd = HasMark(p) && p->endcol == p->BuffLen;
  if (w->Colno >= p->BuffLen && !EditSizeline(p, w->Colno + 1)) {
    EditErrormsg(NoMemoryMsg);
    return;
  }
  int c = w->Colno;
  if (c > p->BuffLen) {  // column 256: nothing stored there, a blank goes
    RecordDelete(Blank);
  } else {
    RecordDelete(p->Txt[c]);
    CloseUp(p, c, c + 1);
    if (p->begincol > c) --p->begincol;
    if (p->endcol > c) --p->endcol;
  }
  // The buffer may have grown, at column 256 too, where nothing else changes.
  if (markToEnd) p->endcol = uint8_t(p->BuffLen);
  editupdline(p);
}

void EditDeleteLeftChar() {
  EditChangeFlag = true;
  Pwindesc w = Curwin;
  if (w->Colno == 1)
    JoinWithLineAbove(w);
  else
    DeleteLeftInLine(w);
}

void EditDeleteRightWord() {
  EditChangeFlag = true;
  Pwindesc w = Curwin;
  Plinedesc p = w->Curline;
  if (w->Colno >= p->BuffLen) return;
  int s = w->Colno;
  if (p->Txt[s] != Blank) {
    CharClass cls = ClassOf(p->Txt[s]);
    int col = s;
    while (ClassOf(p->Txt[col]) == cls && col < p->BuffLen) {
      RecordDelete(p->Txt[col]);
      MarksAfterRemovalAt(p, s);  // each character goes from the cursor column once closed up
      ++col;
    }
    RecordDelete(Blank);
    CloseUp(p, s, col);
  } else if (LastCol(p) < s) {
    return;  // only blanks from here on
  }
  if (p->Txt[s] == Blank) {
    int col = s;
    while (p->Txt[col] == Blank && col < p->BuffLen) ++col;
    // Blanks that run to the end of the buffer are left alone, and so are the marks over them.
    if (p->Txt[col] != Blank) {
      CloseUp(p, s, col);
      for (int i = s; i < col; ++i) MarksAfterRemovalAt(p, s);
    }
  }
  EditBackground();
}

void EditDeleteTextRight() {
  EditChangeFlag = true;
  Pwindesc w = Curwin;
  Plinedesc p = w->Curline;
  if (w->Colno <= p->BuffLen) {
    std::memset(p->Txt + w->Colno, Blank, size_t(p->BuffLen - w->Colno + 1));
    if (!EditSizeline(p, w->Colno)) {
      EditErrormsg(NoMemoryMsg);
      return;
    }
  }
  // Marks never point past the buffer: a block that began in the blanked part now begins at
  // the new buffer end, as a begin set past the buffer does.
  if (p->endcol > p->BuffLen) p->endcol = uint8_t(p->BuffLen);
  if (p->begincol > p->BuffLen) p->begincol = uint8_t(p->BuffLen);
  editupdline(p);
}

void EditDeleteLine() {
  EditChangeFlag = true;
  Pwindesc w = Curwin;
  Plinedesc p = w->Curline;
  if (!p->Backlink && !p->Fwdlink)
    ClearOnlyLine(p);
  else
    UnlinkCursorLine(w);
  w->Colno = w->Lmargin;
  EditRealign();
  EditBackground();
  updstatline = true;
}

namespace {
// A line put back between the block's ends is one of its middle lines: marked whole, like the
// others. Unmarked, it would be inside the block for the text but outside it for the commands
// that look at the marks, and a block moved onto it would be moved into itself.
void MarkIfInsideBlock(Plinedesc q) {
  if (!beginlineno || !endlineno || beginlineno == endlineno || q == beginlineno) return;
  for (Plinedesc p = beginlineno->Fwdlink; p && p != endlineno; p = p->Fwdlink)
    if (p == q) {
      q->begincol = 1;
      q->endcol = uint8_t(q->BuffLen);
      return;
    }
}
}  // namespace

void EditUndo() {
  if (Undolimit == 0 || Undocount == 0 || !Undostack) return;
  EditChangeFlag = true;
  Pwindesc w = Curwin;
  Plinedesc q = PopUndo();
  if (IsOneBlankLine(w->Curline)) {
    RestoreIntoBlankLine(w->Curline, q);
  } else {
    LinkAboveCursor(w, q);
    MarkIfInsideBlock(q);
  }
  EditRealign();
  EditBackground();
}

void undelete() { Replay(deletebuffer); }

void unbackspace() { Replay(backspacebuffer); }

void setundolimit() {
  if (!OpenPopup(LimitBoxX, LimitBoxY, LimitBoxW, LimitBoxH)) return;  // refused, and said so
  int n = Undodef;
  if (GetInteger(n, 1, 255, LimitBoxX + 2, LimitBoxY + 1, "New undo limit: ", st4a)) {
    Undodef = n;
    EditSetUndoLimit(Undodef);
  }
  RestoreWindow(LimitBoxX, LimitBoxY, LimitBoxW, LimitBoxH);
}

void EditSetUndoLimit(int n) {
  if (n > 0 && n < 32767) Undolimit = n;
}
