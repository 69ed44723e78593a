// The character chart: every code 0..255 with its glyph, decimal and hexadecimal value, on two
// pages (0..127, then 128..255) in a box at column 2, row 2.
#pragma once

// Alt-A, the Windows menu and the prompt line editor. Keys are read straight from the keyboard
// (neither type-ahead nor a macro answers it): PgUp or PgDn shows the other page, Esc closes
// the chart, any other key draws the page again. The cursor is hidden meanwhile and what the
// box covered comes back.
void ShowAsciiTable();
