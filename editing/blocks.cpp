// Block ends and the jumps to them.
#include "editing/blocks.h"

#include <algorithm>

#include "editing/blockwork.h"
#include "editing/movement.h"
#include "files/windows.h"
#include "screen/popup.h"
#include "screen/screen.h"
#include "screen/status.h"
#include "textstore/textstore.h"

using namespace blockwork;

namespace {
// The window whose text holds the block's line p becomes the current one; false (reported)
// when no window shows it.
bool ShowWindowOf(Plinedesc p) {
  Pwindesc w = FindWindow(p);
  if (!w) return Refuse(NotViewableMsg);
  if (w != Curwin) togglewindow();
  return true;
}

// A begin that reaches the end makes the block complete, shown with its middle lines marked;
// otherwise the end (if any) is dropped and the block hidden. Repaints the window.
void SettleBlock() {
  if (Reaches(beginlineno, endlineno)) {
    Blockhide = false;
    EditMarkblock();
  } else {
    endlineno = nullptr;
    Blockhide = true;
  }
  EditUpdwindow(Curwin);
}
}  // namespace

bool EditBlockDefined() {
  return beginlineno && endlineno && beginlineno->begincol != 0 && beginlineno->endcol != 0 &&
         beginlineno->endcol >= beginlineno->begincol;
}

bool WayInblock(Plinedesc L) {
  return L && L->begincol != 0 && L->endcol != 0 && L != beginlineno && L != endlineno;
}

// 1. An unset end, or one that is not below L (left of Col on L itself), drops the block;
//    otherwise the lines above L lose their marks.
// 2. L's begincol := Col, lowered to its BuffLen; endcol 0 without an end, BuffLen with an end
//    on another line (whose begincol becomes 1).
// 3. The end reachable from L: the block is complete and its middle lines are marked.
void EditBlockBegin(Plinedesc L, int Col) {
  if (!endlineno || (L == endlineno && endlineno->endcol < Col) || !Reaches(L, endlineno)) {
    RemoveBlock();
  } else if (beginlineno && L->Backlink && Reaches(beginlineno, L->Backlink)) {
    // Only the block's lines are marked: above L, those from the old begin on.
    ClearMarksOf(beginlineno, L->Backlink);
  }
  L->begincol = uint8_t(std::clamp(Col, 1, int(L->BuffLen)));
  if (!endlineno) {
    L->endcol = 0;
  } else if (endlineno != L) {
    L->endcol = uint8_t(L->BuffLen);
    endlineno->begincol = 1;
  }
  beginlineno = L;
  SettleBlock();
}

void EditBlockEnd(Plinedesc L, int Col) {
  if (!beginlineno || !Reaches(beginlineno, L)) RemoveBlock();
  // Only the block's lines are marked: below L, those down to the old end.
  if (endlineno && L->Fwdlink && Reaches(L->Fwdlink, endlineno)) ClearMarksOf(L->Fwdlink, endlineno);
  L->endcol = uint8_t(std::clamp(Col - 1, 0, int(L->BuffLen)));
  if (!beginlineno) {
    L->begincol = 0;
  } else if (beginlineno != L) {
    L->begincol = 1;
    beginlineno->endcol = uint8_t(beginlineno->BuffLen);
  }
  endlineno = L;
  if (!beginlineno) {
    Blockhide = true;
    return;
  }
  SettleBlock();
}

void EditBlockBeginCommand() {
  bool hadEnd = endlineno != nullptr;
  EditBlockBegin(Curwin->Curline, Curwin->Colno);
  if (!hadEnd) EditBlockEnd(Curwin->Curline, Curwin->Colno + 1);
}

void EditBlockEndCommand() {
  if (!beginlineno && Curwin->Colno > 1) EditBlockBegin(Curwin->Curline, Curwin->Colno - 1);
  EditBlockEnd(Curwin->Curline, Curwin->Colno);
}

void EditBlockHide() { RemoveBlock(); }

void EditTopBlock() {
  if (!beginlineno || !endlineno) {
    EditErrormsg(NoBlockMsg);
    return;
  }
  if (!ShowWindowOf(beginlineno)) return;
  Curwin->Topline = Curwin->Curline = beginlineno;
  Curwin->Lineno = 1;
  Curwin->Colno = std::max(int(beginlineno->begincol), 1);
  EditBackground();
  updstatline = true;
}

void EditBottomBlock() {
  if (!beginlineno || !endlineno) {
    EditErrormsg(NoBlockMsg);
    return;
  }
  if (!ShowWindowOf(endlineno)) return;
  Curwin->Curline = endlineno;
  Curwin->Colno = std::max(int(endlineno->endcol), 1);
  EditAlignLast();
  updstatline = true;
}
