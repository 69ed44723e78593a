// The one block of the program: setting and removing its ends, jumping to them, and copying,
// moving and deleting its text, within a text or between the two windows' texts.
//
// The block is beginlineno, endlineno and Blockhide (textstore.h) together with the per-line
// marks begincol..endcol. A complete block has the begin line marked from its first column to
// the buffer end, every line between marked whole (1..BuffLen), the end line from 1 to its last
// column (0 when it ends before column 1), both ends in one text, and every other line unmarked.
#pragma once

#include "textstore/textstore.h"

// Both ends set and the begin line's marks non-zero and in order: what copy, move, delete and
// find act on.
bool EditBlockDefined();

// Begin at column Col of L (lowered to L's BuffLen). An end that is unset, above L, or left of
// Col on L drops the block first; otherwise the lines above L lose their marks and the lines
// between are marked. Repaints the current window.
void EditBlockBegin(Plinedesc L, int Col);
// End just before column Col of L (endcol = Col - 1, at most BuffLen). A begin that is unset or
// below L drops the block first; the lines below L lose their marks. Repaints once the block is
// complete.
void EditBlockEnd(Plinedesc L, int Col);
// ^K B, F7: a first ^K B (no end yet) marks the character under the cursor.
void EditBlockBeginCommand();
// ^K K, F8: without a begin, a first ^K K marks the character left of the cursor (at column 1
// it sets the end alone).
void EditBlockEndCommand();
// ^K H: removes the block; it has to be marked again.
void EditBlockHide();
// ^Q B and ^Q K: the cursor to the block's first or last character, in whichever window shows
// it. "No block is defined" without both ends, "Block is not in a viewable window" when no
// window's text holds the line.
void EditTopBlock();
void EditBottomBlock();
// L lies strictly inside the block: marked, and neither its begin nor its end line.
bool WayInblock(Plinedesc L);
// Splits the cursor line at the cursor: the text from Colno on goes to a new line after it, the
// cursor line ends hard, the cursor stays. Block marks are not carried over (copy and move,
// its callers, set the block afresh). "No more memory available" and false when no line can be
// made.
bool EditInsertLine();
// ^K C, Ctrl-F7: a copy of the block goes in at the cursor and becomes the block, the cursor on
// its first character. Refused silently with the cursor strictly inside a block of several
// lines; "Line too long" when a line would pass 255 columns and "No more memory available"
// when records or room are short, with nothing changed.
void EditBlockCopy();
// ^K V, Ctrl-F8: the block's text moves to the cursor (from the other window's text too, which
// is then marked changed) and stays the block. The cursor just after the block's last character
// only takes the cursor to its first; a cursor inside the block is refused silently. The end
// line of a block of several lines goes onto the undo list with the text it held.
void EditBlockMove();
// ^K Y: removes the block's text; the lines it covered wholly, and its end line, go onto the
// undo list. Nothing changes when the joined line would pass 255 columns ("Line too long") or
// cannot be had ("No more memory available").
void EditBlockDelete();
