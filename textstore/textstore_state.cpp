// The text store's globals in one place, the window pool, and the reset that tests start from.
#include <vector>

#include "textstore/linecount.h"
#include "textstore/textstore.h"

Pwindesc Window1 = nullptr;
Pwindesc Curwin = nullptr;
Pwindesc Winstack = nullptr;
int Nextstream = 0;
Plinedesc Marker[Maxmarker + 1] = {};
Plinedesc beginlineno = nullptr, endlineno = nullptr;
bool Blockhide = true;
bool EditChangeFlag = false;
int64_t pagenumber = 1;

Plinedesc Undostack = nullptr, Undoend = nullptr;
int Undocount = 0;
int Undolimit = 0;

constexpr int WindowPoolSize = 4;

void EditMakeWindowPool() {
  for (int i = 0; i < WindowPoolSize; ++i) {
    Pwindesc w = new Windesc{};
    w->Fwdlink = Winstack;
    Winstack = w;
  }
}

namespace {

template <typename T>
bool Seen(const std::vector<T>& seen, T x) {
  for (T y : seen)
    if (y == x) return true;
  return false;
}

// Frees the whole line list that `any` belongs to, from its first line on.
void FreeText(Plinedesc any) {
  Plinedesc p = any;
  while (p->Backlink) p = p->Backlink;
  while (p) {
    Plinedesc next = p->Fwdlink;
    EditDestxtdes(p);
    p = next;
  }
}

// The windows of the ring through `start`, each once, even if the ring is broken open.
void CollectRing(Pwindesc start, std::vector<Pwindesc>& windows) {
  for (Pwindesc w = start; w && !Seen(windows, w); w = w->Fwdlink) windows.push_back(w);
}

}  // namespace

void ResetTextstore() {
  std::vector<Pwindesc> windows;
  CollectRing(Window1, windows);
  CollectRing(Curwin, windows);
  std::vector<int> streams;
  for (Pwindesc w : windows) {
    Plinedesc any = w->Curline ? w->Curline : w->Topline;
    if (any && !Seen(streams, w->Stream)) {
      streams.push_back(w->Stream);
      FreeText(any);
    }
    delete w;
  }
  while (Winstack) {
    Pwindesc next = Winstack->Fwdlink;
    delete Winstack;
    Winstack = next;
  }
  while (Undostack) {
    Plinedesc next = Undostack->Fwdlink;
    EditDestxtdes(Undostack);
    Undostack = next;
  }
  Window1 = Curwin = nullptr;
  Nextstream = 0;
  for (Plinedesc& m : Marker) m = nullptr;
  beginlineno = endlineno = nullptr;
  Blockhide = true;
  EditChangeFlag = false;
  pagenumber = 1;
  Undoend = nullptr;
  Undocount = 0;
  Undolimit = 0;
  ResetLineCounts();
  ResetLinepool();
}
