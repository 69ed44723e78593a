// Builds the bytes that bring a terminal from what it shows to what video memory holds: one
// frame at a time, sending only what changed. Pure: no I/O, so tests check the bytes with a
// terminal emulator library.
#pragma once
#include <cstdint>
#include <string>

#include "platform/video.h"

// What the terminal shows now, as far as the writer knows. Reset it whenever the terminal may
// have been changed behind the writer's back; the next frame then clears and redraws.
struct TermShown {
  bool known = false;            // false: contents unknown, the next frame repaints fully
  int termRows = 0, termCols = 0;  // the terminal size the contents were drawn for
  int rows = 0;                  // video memory rows on display
  Character cells[VideoCells];   // as displayed, for rows 1..rows
  int curRow = 0, curCol = 0;    // where the terminal's cursor is (from 1); 0: unknown
  int fg = -1, bg = -1;          // the colours in force (DOS numbers 0..15); -1: unknown
  int cursorVisible = -1;        // 1 shown, 0 hidden, -1 unknown
  int cursorStyle = -1;          // the DECSCUSR style in force, -1 unknown
  bool notice = false;           // the "terminal too small" notice is on display
};

// What the next frame should show.
struct TermFrame {
  const Character* cells = nullptr;  // 80 x rows cells, as VideoMem
  int rows = 25;                     // video memory rows in use
  int cursorRow = 1, cursorCol = 1;  // from 1
  uint16_t cursorShape = 0x0607;     // BIOS shape; CursorOff hides it
  int termRows = 25, termCols = 80;
  bool utf8 = true;                  // else ASCII look-alikes
  bool truecolor = false;            // the exact VGA palette in 24-bit colour
  bool repaint = false;              // clear and redraw everything
  bool bell = false;
};

constexpr int TermMinRows = 24, TermMinCols = 80;

void TermShownReset(TermShown& shown);
// Appends the frame's bytes to out and records the result in shown.
void TermWriteFrame(TermShown& shown, const TermFrame& frame, std::string& out);
// Text for the terminal while the editor has given it back (its own screen, cooked mode), as a
// teletype writes it: code page 437 characters as glyphs (UTF-8 or ASCII look-alikes), the
// controls 7, 10 and 13 as themselves; in DOS colour `colour` (0..15) as the foreground, or the
// terminal's own for -1; the terminal's own colours again at the end.
void TermWriteText(const std::string& text, int colour, bool utf8, bool truecolor,
                   std::string& out);
// The request that puts UTF-8 text on the system clipboard: OSC 52 for the clipboard ("c")
// with the text in base64, ended by BEL.
std::string TermClipboardSequence(const std::string& utf8);
// The one line shown while the terminal is smaller than TermMinCols x TermMinRows.
std::string TermSmallNotice(int rows, int cols);
