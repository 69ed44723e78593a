// Repagination (^N K, Ctrl-F9): page-break lines placed page by page with the print engine's
// arithmetic, the user moving each break before it is set.
#include <cstring>

#include "commandloop/input.h"
#include "commandloop/textentry.h"
#include "editing/deleting.h"
#include "editing/movement.h"
#include "printing/printing.h"
#include "printing/printtexts.h"
#include "screen/popup.h"
#include "screen/screen.h"
#include "screen/status.h"
#include "settings/settings.h"
#include "textstore/textstore.h"

namespace {
constexpr uint8_t FF = 12, CtrlD = 4, HeaderMark = 8, FooterMark = 6;
constexpr uint8_t Enter = 13, Esc = 27, Up = 5, Down = 24;

bool IsBreakLine(Plinedesc l) { return l && l->BuffLen >= 1 && l->Txt[1] == FF; }

bool HoldsCtrlD(Plinedesc l) { return std::memchr(l->Txt + 1, CtrlD, size_t(l->BuffLen)) != nullptr; }

// The printed lines a text line takes: none for a header or footer line, two when double
// spaced (a Ctrl-D in it switches double spacing first).
int CountPrintLine(Plinedesc l, bool& ds) {
  if (l->Txt[1] == FooterMark || l->Txt[1] == HeaderMark) return 0;
  if (HoldsCtrlD(l)) ds = !ds;
  return ds ? 2 : 1;
}

void CursorDownTo(Plinedesc target) {
  Curwin->Curline = target;
  EditRealign();
  EditBackground();
}

struct Page {
  Plinedesc start;   // the cursor may not go above it
  Plinedesc lowest;  // nor below it
  bool last = false; // the text ends on this page
};

// The cursor line is a break line: it goes, and the next line takes its place.
void DeleteBreakLine(Page& page) {
  bool wasStart = Curwin->Curline == page.start;
  EditDeleteLine();
  if (wasStart) page.start = Curwin->Curline;
}

// A form feed typed in column 1 of the cursor line and the line split after it: the cursor
// line becomes the break line and the cursor goes on to the next page's first line.
void InsertBreakLine() {
  Curwin->Colno = 1;
  EditPrctxt(FF);
  Curwin->Colno = 2;
  EditNewLine();
  EditGenlineno();
  EditBackground();
  EditClearTypeahead();
}

// Up and Down move the break between the page's start and its lowest line; Enter sets it
// there, Esc stops repagination (false).
bool PlaceBreak(Page& page) {
  if (IsBreakLine(Curwin->Curline)) DeleteBreakLine(page);
  Character topRow[VideoCols];
  SetMemAddress(1, 1);
  SaveScreen(topRow, VideoCols);
  bool go = true;
  for (;;) {
    EdFastWrite(printtext::MoveBreak, 1, 1, PLowColor >> 8);
    EditPlaceCursor();
    uint8_t c = ReadChar();
    if (c == Esc) {
      go = false;
      break;
    }
    if (c == Enter) {
      Plinedesc next = Curwin->Curline->Fwdlink;
      if (!next) {
        page.last = true;
      } else if (IsBreakLine(next)) {
        EditDownLine();
        if (Curwin->Curline->Fwdlink) EditDownLine();
        else page.last = true;
      } else {
        EditDownLine();
        InsertBreakLine();
      }
      break;
    }
    if (c == Up && Curwin->Curline != page.start) {
      EditUpLine();
    } else if (c == Down && Curwin->Curline != page.lowest && Curwin->Curline->Fwdlink) {
      EditDownLine();
      if (IsBreakLine(Curwin->Curline)) DeleteBreakLine(page);
    }
  }
  SetMemAddress(1, 1);
  RestoreScreen(topRow, VideoCols);
  Userstatusline(Curwin);
  return go;
}

// One page from the cursor line: down to where it is full or an existing break comes; the
// break may then move down to where the page would be full without the breaks in between.
bool RepaginatePage(bool& ds) {
  int body = pagelength - topmargin - bottommargin;
  Page page;
  page.start = Curwin->Curline;
  Plinedesc l = page.start;
  int count = CountPrintLine(l, ds);
  while (count < body && l->Fwdlink && !IsBreakLine(l->Fwdlink)) {
    l = l->Fwdlink;
    count += CountPrintLine(l, ds);
  }
  CursorDownTo(l);
  Userstatusline(Curwin);
  bool lowDs = ds;
  page.lowest = l;
  for (Plinedesc p = l; count < body && p->Fwdlink;) {
    p = p->Fwdlink;
    if (IsBreakLine(p)) continue;
    count += CountPrintLine(p, lowDs);
    page.lowest = p;
  }
  if (!Curwin->Curline->Fwdlink) return false;
  if (!PlaceBreak(page)) return false;
  return !page.last && Curwin->Curline->Fwdlink;
}
}  // namespace

// 1. The window works in insert mode at margin 1 without auto-indent while it runs; those
//    settings come back at the end, and so does the double-spacing setting it counts with.
// 2. It starts on the first line of the page that holds the line above the cursor, with
//    double spacing as the text's Ctrl-D markers before that line leave it.
// 3. Page after page until the text ends or the user presses Esc.
void repaginate() {
  Pwindesc w = Curwin;
  EditChangeFlag = true;
  int lmargin = w->Lmargin;
  Insflag mode = w->Insertflag;
  bool ai = w->AI;
  w->Lmargin = 1;
  w->Insertflag = Insert;
  w->AI = false;
  Plinedesc start = w->Curline->Backlink ? w->Curline->Backlink : w->Curline;
  while (start->Backlink && !IsBreakLine(start->Backlink)) start = start->Backlink;
  w->Curline = w->Topline = start;
  w->Colno = 1;
  EditRealign();
  EditBackground();
  bool ds = false;
  for (Plinedesc l = EditFirstLine(start); l != start; l = l->Fwdlink)
    if (HoldsCtrlD(l)) ds = !ds;
  while (RepaginatePage(ds)) {
  }
  w = Curwin;
  w->Lmargin = lmargin;
  w->Insertflag = mode;
  w->AI = ai;
  rulerline(Tabdef);
  EditBackground();
}
