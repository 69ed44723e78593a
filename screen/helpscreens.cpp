// The help screens, drawn from their texts.
#include "screen/helpscreens.h"

#include <cstdint>
#include <string>

#include "commandloop/input.h"
#include "platform/platform.h"
#include "screen/cursor.h"
#include "screen/popup.h"
#include "screen/screen.h"

namespace {
constexpr uint8_t Enter = 13, Esc = 27;
}  // namespace

// 1. The box (refused: nothing more), then each line at column 3 in WNormColor, padded to the box's inner width.
// 2. Codes are read until Enter or Esc; every other key is ignored.
// 3. The box goes, and the cursor shape comes back as it was.
void ShowHelpScreen(HelpId id) {
  const HelpScreen& s = HelpScreenOf(id);
  if (!OpenPopup(s.X, s.Y, s.W, s.H)) return;
  uint16_t cursor = GetCursorMode();
  SetCursorMode(CursorOff);
  for (const HelpLine& line : s.lines) {
    std::string text = line.text;
    text.resize(size_t(s.W - 4), ' ');
    EdFastWrite(text, line.row, s.X + 2, WNormColor >> 8);
  }
  enablemouseinput();
  uint8_t c;
  do {
    c = ReadChar();
  } while (c != Enter && c != Esc);
  disablemouseinput();
  RestoreWindow(s.X, s.Y, s.W, s.H);
  SetCursorMode(cursor);
}

void dispQuick() { ShowHelpScreen(HelpQuick); }
void dispWS() { ShowHelpScreen(HelpWordStar); }
void dispfunction() { ShowHelpScreen(HelpFunction); }
void dispPrint() { ShowHelpScreen(HelpPrint); }
void dispblock() { ShowHelpScreen(HelpBlock); }
void dispsearch() { ShowHelpScreen(HelpSearch); }
void dispgoto() { ShowHelpScreen(HelpGoto); }
void disppreferences() { ShowHelpScreen(HelpPreferences); }
void dispwindow() { ShowHelpScreen(HelpWindow); }
void dispfilemenu() { ShowHelpScreen(HelpFile); }
void dispMacro() { ShowHelpScreen(HelpMacro); }
