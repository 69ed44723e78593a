// Pop-up boxes, the prompt line editor, yes/no and number prompts, the pick list, and the
// numbered messages. All of it writes video memory only, never Screen.
#pragma once
#include <bitset>
#include <cstdint>
#include <string>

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
extern const CharSet FileCharFilter;
extern const CharSet OpenFileCharFilter;
extern const CharSet PrintingCharFilter;
extern const CharSet OptCharFilter;
extern const CharSet Searchchar;

extern uint8_t IOSave;  // the code last passed to ErrorCheck

void ResetPopup();

void SaveScreen(Character* Buffer, int Count);
void RestoreScreen(const Character* Buffer, int Count);
void MakeWindow(int X, int Y, int W, int H);
void RestoreWindow(int X, int Y, int W, int H);

void enablemouseinput();
void disablemouseinput();

std::string GetString(int X, int Y, int Max, const std::string& Initial, bool Upcase);
char Boolprompt(int Y, const std::string& Msg);
bool GetInteger(int& Value, int Min, int Max, int X, int Y, const std::string& Msg,
                std::string& Item);
int ListBox(int X, int Y, int W, int H, const std::string* Items, int Initial, int Count);
void DispESC();

void EditMessage(int No, std::string& Text);
bool ErrorCheck(int No);
void EditErrormsg(int No);
void EditAbort();
void Beep();

// Reads keys straight from the keyboard (not from the type-ahead queue), waiting as needed.
uint8_t ReadKeyboardDirect();

bool Getfile(std::string& Name);
