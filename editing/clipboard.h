// ^K E: the block to the system clipboard, through the terminal (OSC 52), for pasting into
// other programs. Nothing is ever read back from the clipboard: what comes in from it is the
// terminal's paste, typed as any paste is.
#pragma once
#include <string>

// The most the clipboard is given: a longer text would pass what terminals and tmux take in
// one request, and they would drop it without a word.
constexpr size_t ClipboardMaxBytes = 512 * 1024;

// The block's text as other programs take it: UTF-8, lines ended by LF, each line without the
// blanks after its text, tabs and page breaks as themselves, the other control characters (the
// print codes) left out.
std::string BlockClipboardText();
// 1. "No block is defined" without a complete block.
// 2. "Block too large for the clipboard" when its text passes ClipboardMaxBytes.
// 3. Otherwise the text goes to the clipboard; the text and the block stay as they are.
void EditBlockClipboard();
