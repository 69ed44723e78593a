// Text entry: one typed character into the current line, with word wrap and auto-indent.
#pragma once
#include <cstdint>

// True once c is in the text (word wrap may then have moved it); false when the line refused it.
bool EditPrctxt(uint8_t c);
// Carries the last word of the current line over to a new line (allowance k print codes).
void EditWordwrap(int k);
