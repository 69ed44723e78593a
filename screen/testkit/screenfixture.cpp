/*
 * Prepares the editor's global state for a test and builds windows by hand on top of it. SetUp
 * resets the subsystems before it installs the console and makes the window pool that OpenWindow
 * draws from. TearDown detaches the console, which belongs to the fixture and dies with it.
 */
#include "screen/testkit/screenfixture.h"

#include <cstring>

#include "commandloop/input.h"
#include "files/files.h"
#include "screen/cursor.h"
#include "screen/menustate.h"
#include "screen/popup.h"
#include "screen/screen.h"
#include "screen/status.h"
#include "settings/macros.h"
#include "settings/settings.h"

void ScreenFixture::SetUp() {
  ResetAllSubsystems();
  console.onStarved = [] { throw KeyWaitStarved(); };
  PlatformSetConsole(&console);
  MemSetLimit(size_t(64) << 20);
  EditMakeWindowPool();
}

void ScreenFixture::TearDown() {
  ResetPopup();
  ResetTextstore();
  PlatformSetConsole(nullptr);
}

Pwindesc ScreenFixture::OpenWindow(int first, int last, const std::vector<std::string>& lines) {
  Pwindesc w = EditCrewindow(first, last - first + 1, "NONAME", 1, 1);
  if (!w) {
    ADD_FAILURE() << "no window descriptor left";
    return nullptr;
  }
  w->Insertflag = Insert;
  if (!Window1) {
    w->Fwdlink = w->Backlink = w;
    Window1 = w;
  } else {
    // With two windows, both links of each point at the other, so the ring built here holds at
    // most two.
    w->Fwdlink = Window1;
    w->Backlink = Window1;
    Window1->Fwdlink = Window1->Backlink = w;
  }
  Curwin = w;
  SetLines(w, lines);
  return w;
}

void ScreenFixture::SetLines(Pwindesc w, const std::vector<std::string>& lines) {
  ReplaceText(w, lines);
}

Plinedesc ScreenFixture::LineAt(Pwindesc w, int n) {
  Plinedesc p = w->Topline;
  while (p->Backlink) p = p->Backlink;
  // Gives null when n is past the last line.
  for (int i = 1; i < n && p; ++i) p = p->Fwdlink;
  return p;
}

void ScreenFixture::CursorToLine(Pwindesc w, int n) {
  w->Curline = LineAt(w, n);
  int row = 1;
  for (Plinedesc p = w->Topline; p && p != w->Curline; p = p->Fwdlink) ++row;
  w->Lineno = row;
}

void ScreenFixture::Keys(std::string_view script) {
  if (!HeadlessType(console, script)) ADD_FAILURE() << "unknown key in \"" << script << "\"";
}
