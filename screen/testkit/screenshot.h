// Golden screens for tests: rows of video memory or of the editor's Screen image as text, and
// their attributes as a grid of one character per cell, to compare with expected string arrays.
//
// Text: each cell's code page 437 character as UTF-8 (0xC4 is "─", 0x18 "↑", 0x01 "☺"; the NUL
// character shows as a blank).
//
// Attributes, one character per cell:
//   - black background, no blink: the foreground as an upper-case hex digit
//     (0x07 '7', 0x0E 'E', 0x0F 'F', 0x00 '0');
//   - 0x70 (black on light grey, reverse video): 'r';
//   - anything else: the character the legend gives it, else '?'.
//
// Rows and columns are 1-based and inclusive, as on the screen.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/video.h"

using AttrLegend = std::map<uint8_t, char>;

char AttrCode(uint8_t attr, const AttrLegend& legend = {});

std::vector<std::string> VideoText(int firstRow, int lastRow, int firstCol = 1,
                                   int lastCol = VideoCols);
std::vector<std::string> VideoAttrs(int firstRow, int lastRow, int firstCol = 1,
                                    int lastCol = VideoCols, const AttrLegend& legend = {});
std::vector<std::string> ScreenText(int firstRow, int lastRow, int firstCol = 1,
                                    int lastCol = VideoCols);
std::vector<std::string> ScreenAttrs(int firstRow, int lastRow, int firstCol = 1,
                                     int lastCol = VideoCols, const AttrLegend& legend = {});

// One row of video memory as text, trailing blanks dropped: handy for status-line checks.
std::string VideoLine(int row);

// Compares row by row and names the first rows that differ, with both versions.
::testing::AssertionResult RowsMatch(const std::vector<std::string>& actual,
                                     const std::vector<std::string>& expected);

// Convenience: the image of video memory and Screen agree on these rows (text and attributes).
::testing::AssertionResult VideoMatchesScreen(int firstRow, int lastRow);
