// Text-mode video memory: the 80-column cell grid that the editor writes and the console shows.
#pragma once
#include <cstdint>

// One screen cell, laid out like a cell of PC text-mode video memory: the code page 437
// character, then the attribute (bits 0-3 foreground, 4-6 background, 7 blink/bright background).
struct Character {
  uint8_t Ch;
  uint8_t Color;
};
static_assert(sizeof(Character) == 2);

constexpr int VideoCols = 80;
constexpr int VideoMaxRows = 50;
constexpr int VideoCells = VideoCols * VideoMaxRows;

// The video buffer itself. Row r, column k (both from 1) is VideoMem[(r - 1) * 80 + (k - 1)].
// Writers store into it directly; the console shows it at the next VideoFlush (or when the editor
// waits for a key), sending only the cells that differ from what the terminal already shows.
extern Character VideoMem[VideoCells];

inline Character& VideoCell(int row, int col) { return VideoMem[(row - 1) * VideoCols + (col - 1)]; }
