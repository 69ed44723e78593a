// Deleting characters, words, line ends and lines; undelete and unbackspace from the two delete
// buffers (editing/editstate.h); undo of removed lines from the undo list (textstore/textstore.h).
// Every command acts on Curwin and sets EditChangeFlag on entry, even when it then changes nothing.
#pragma once
#include "screen/popup.h"

// The characters delete-word treats as one word: the apostrophe, 0-9, A-Z and a-z.
extern const CharSet Alphas;

// Both buffers keep their newest 255 characters. The delete buffer holds its characters oldest
// first (the order they stood in the text), the backspace buffer newest first (so also in text
// order); code 255 in the backspace buffer stands for a line join.
void RecordDelete(uint8_t c);
void RecordBackspace(uint8_t c);

// ^G, Del: the character under the cursor goes to the delete buffer and the rest of the line
// closes up; never joins lines (beyond the text a blank is removed). At column 256 a blank is
// recorded and nothing else changes. Message 35, nothing changed, when the buffer cannot grow.
void EditDeleteRightChar();
// ^H, Backspace: the character left of the cursor goes to the backspace buffer. At column 1 the
// line is joined onto the end of the one above (a form feed ending that line is dropped) and 255
// is recorded; a refused join (message 35 or 41) leaves text, form feed and cursor as they were.
void EditDeleteLeftChar();
// ^T: the word, blank run or run of other characters at the cursor, recorded with one blank
// after it, then the blanks that follow (not recorded). Nothing happens past the text.
void EditDeleteRightWord();
// ^Q Y: blanks the line from the cursor on (recorded nowhere) and gives up the spare buffer.
void EditDeleteTextRight();
// ^Y: the cursor line goes onto the undo list. The only line of a text stays, cleared, and a copy
// of it goes onto the undo list instead (none when memory is short); the block on it goes.
void EditDeleteLine();
// Esc: the newest line of the undo list goes back above the cursor line and becomes the cursor
// line; into a text that is one blank line, it replaces that line's contents instead.
void EditUndo();
// Alt-F9, Alt-F10: the first character of the buffer is typed at the cursor (auto-indent off,
// 255 as Return). A character the line refuses stays in the buffer.
void undelete();
void unbackspace();
// ^O S: asks for the undo limit (1..255) and applies it.
void setundolimit();
// Undolimit := n for 0 < n < 32767; anything else is ignored.
void EditSetUndoLimit(int n);
