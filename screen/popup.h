// Pop-up boxes, the prompt line editor, yes/no and number prompts, the pick list, and the
// numbered messages. All of it writes video memory only, never Screen.
#pragma once
#include <bitset>
#include <cstdint>
#include <string>

#include "platform/platform.h"
#include "platform/video.h"

// Box-drawing characters (code page 437).
constexpr uint8_t WUpperleft = 0xDA, WHorizontal = 0xC4, WUpperright = 0xBF;
constexpr uint8_t WVertical = 0xB3, WLowLeft = 0xC0, WLowRight = 0xD9;

constexpr int MaxSavedWindows = 5;
extern Character* SavedWindowArray[MaxSavedWindows + 1];  // slots 1..5
extern int SavedArraySize[MaxSavedWindows + 1];           // bytes of each saved rectangle
extern int SavedWindowIndex;                              // open boxes, 0..5

using CharSet = std::bitset<256>;
extern CharSet CharFilter;  // what GetString accepts; prompts copy one of the sets below into it
// File names: every printable character, either case ('/', '~', space, '*', '?' and the letters
// past ASCII included), since a Linux name may hold them all; so the two file filters are the
// same set.
extern const CharSet FileCharFilter;
extern const CharSet OpenFileCharFilter;
extern const CharSet PrintingCharFilter;  // codes 32..127
extern const CharSet OptCharFilter;       // 0-9 B G N U W
extern const CharSet Searchchar;          // every code but 10, 13 and 141

extern uint8_t IOSave;  // the code last passed to ErrorCheck

void ResetPopup();

// Count cells between video memory at MemAdr and Buffer.
void SaveScreen(Character* Buffer, int Count);
void RestoreScreen(const Character* Buffer, int Count);
// Saves the W x H rectangle at column X, row Y and draws a single-line frame there (frame in
// WFrameColor, inside blank in WNormColor); MenuColor is left at WFrameColor for the caller's
// texts. Refused with message 35, nothing saved or drawn, when five boxes are open (or the
// rectangle is larger than the screen). What a box covers is kept in storage of its own, not
// taken from the text's memory, so a box opens however full the text has made the memory.
// Every MakeWindow, refused or not, is closed by exactly one RestoreWindow with the same
// values, in reverse order of opening; closing a refused box changes nothing on the display.
void MakeWindow(int X, int Y, int W, int H);
void RestoreWindow(int X, int Y, int W, int H);
// MakeWindow for callers that give up when the box is refused: false then, and the refused box
// is already closed again, so only an opened box needs its RestoreWindow.
bool OpenPopup(int X, int Y, int W, int H);

// While enabled, ReadChar takes a release of the left mouse button as Enter; enabling forgets
// the releases (and wheel notches) counted before.
void enablemouseinput();
void disablemouseinput();

// Edits at most Max (<= 80) characters at column X, row Y, starting from Initial, drawn in
// MenuColor; keys come through ReadChar, so macros can answer. Typeover mode to begin with
// (Ins toggles); the first character typed replaces the proposed text, editing keys (Home,
// End, Left, Right, Backspace, Del) keep it; only characters in CharFilter are taken, and none
// once the text is Max long. Upcase capitalises a-z. Returns the text on Enter and the
// one-character string "\x1b" on Esc (an empty answer is ""). The cursor's place and shape are
// put back afterwards.
std::string GetString(int X, int Y, int Max, const std::string& Initial, bool Upcase);
// A yes/no box centred on Msg around row Y (moved off the cursor's row); keys are read straight
// from the keyboard, so neither type-ahead nor a macro answers it. Returns 'Y', 'N' or 27.
char Boolprompt(int Y, const std::string& Msg);
// Msg at (X, Y) and the number after it; digits, Backspace/Left; Enter outside Min..Max beeps.
// On Enter: Value and the five characters before Item's last one take the number, true. On
// Esc: nothing changes, false. Keys come through ReadChar.
bool GetInteger(int& Value, int Min, int Max, int X, int Y, const std::string& Msg,
                std::string& Item);
// GetInteger in a box of three rows at (X, Y), W wide, Msg one row down and two columns in; no
// menu item shows the number. True when a number in Min..Max was confirmed into Value.
bool GetIntegerBox(int& Value, int Min, int Max, int X, int Y, int W, const std::string& Msg);
// Items[0..Count-1] at rows Y + 1.., column X + 1, each drawn as wide as the first; Up/Down
// wrap, a letter that is an item's hot key chooses it at once, and so does a click (a release
// of the left button) on an item; a click elsewhere means nothing. Returns 1..Count, 0 on Esc.
// Keys come from the type-ahead queue, as ReadChar's do. W and H (the caller's box) are not
// used.
int ListBox(int X, int Y, int W, int H, const std::string* Items, int Initial, int Count);
// For lists that take the item clicked: the next code from the type-ahead queue, as ReadChar
// gives it, or ClickCode for a release of the left button, at (x, y), whatever mouseenabled
// says. ForgetClicks drops the releases made before the list opened; RecordListChoice gives a
// macro being recorded the keys of a click's choice (the arrows from item `from` to item `to`,
// then Enter).
constexpr int ClickCode = -1;
int ReadCharOrClick(int& x, int& y);
void ForgetClicks();
void RecordListChoice(int from, int to);
// "Press ESC to exit menu" at row 1, column 30.
void DispESC();

// Text of message No; a number not in the table gives "   Error <No>  -  Message not found ".
void EditMessage(int No, std::string& Text);
// IOSave := No. For No != 0: beep, show the message and " - Press ESC " on row 1 (padded to
// cover the file-name half, columns 1..40), wait (keys read straight from the keyboard) for an
// Esc with nothing typed after it, redraw the status line, empty the type-ahead queue. Always
// leaves Intrflag at Intrpt. Returns No != 0.
bool ErrorCheck(int No);
// Empties the type-ahead queue, then ErrorCheck(No).
void EditErrormsg(int No);
// Message 37 once (not again while it is on screen), then Abortcmd := true.
void EditAbort();
void Beep();

// Reads keys straight from the keyboard (not from the type-ahead queue), waiting as needed:
// the key's character code, 0 for an extended key. The mouse means nothing meanwhile.
uint8_t ReadKeyboardDirect();
// The same with the key's scan code too.
BiosKey ReadBiosKeyDirect();

// Finds a support file: Name as given (the current directory), then along PATH; then its bare
// file name in the start directory (StartFilePath), along PATH, in the configuration directory
// and in the installed data directory. Found: Name becomes the full path and the result is
// true. Not found: Name is unchanged. Case is kept.
bool Getfile(std::string& Name);
