// The numbered messages and the routine that shows one on the top row and waits for Esc.
// Numbers 2-17 and 100-162 are the operating system's and the run time's I/O error codes;
// 21-43 and 210-254 are the editor's own.
#include <string>

#include "commandloop/input.h"
#include "platform/platform.h"
#include "screen/popup.h"
#include "screen/screen.h"
#include "screen/status.h"
#include "textstore/textstore.h"

namespace {
struct MessageRec {
  uint8_t No;
  const char* Text;
};

const MessageRec MessageTable[] = {
    {2, "File not found"},
    {3, "Path not found"},
    {4, "Too many open files"},
    {5, "File access denied"},
    {12, "Invalid file access code"},
    {15, "Invalid drive number"},
    {16, "Cannot remove current directory"},
    {17, "Cannot rename across drives"},
    {21, "Typeahead buffer overflow"},
    {22, "Window size too small"},
    {23, "Cannot delete the only window"},
    {25, "Word too long for current margins"},
    {26, "No block is defined"},
    {27, "Block is not in a viewable window"},
    {28, "Invalid marker number"},
    {29, "Marker has not been set"},
    {30, "Marker is not in a viewable window"},
    {31, "Invalid margin specification"},
    {35, "No more memory available"},
    {37, "Command aborted"},
    {38, "Not found"},
    {40, "File too big! Partial file read"},
    {41, "Line too long"},
    {42, "File already exists"},
    {43, "Cannot copy a file onto itself"},
    {100, "Disk read error"},
    {101, "Disk write error"},
    {102, "File not assigned"},
    {103, "File not open"},
    {104, "File not open for input"},
    {105, "File not open for output"},
    {106, "Invalid numeric format"},
    {150, "Disk is write-protected"},
    {151, "Unknown unit"},
    {152, "Drive not ready"},
    {153, "Unknown command"},
    {154, "CRC error in data"},
    {155, "Bad drive request structure length"},
    {156, "Disk seek error"},
    {157, "Unknown media type"},
    {158, "Sector not found"},
    {159, "Printer out of paper"},
    {160, "Device write fault"},
    {161, "Device read fault"},
    {162, "Hardware failure"},
    // Settings files refused whole: a value out of its range, a file of other records.
    {208, "Setting out of range in TAMBREL INI file"},
    {209, "Not a current TAMBREL macro file"},
    {210, "Unable to close target file"},
    {211, "Unable to close source file"},
    {212, "Unable to create \".BAK\" file"},
    {213, "Printing error"},
    {214, "Printer pause"},
    {215, "Error reading macro file"},
    {216, "Error reading print file"},
    {217, "Error closing print file"},
    {218, "Print file not found"},
    {219, "EGA required for 43 line mode"},
    {220, "Maximum of two windows allowed"},
    {221, "Second window not open"},
    {222, "Invalid directory path"},
    {223, "Data after ^Z not read"},
    {224, "Unable to release memory"},
    {225, "Error loading COMSPEC"},
    {226, "Invalid PRD file"},
    {227, "PRD file not found"},
    {228, "Printer not ready"},
    {229, "Dictionary file not found"},
    {230, "Error reading dictionary file"},
    {231, "Error closing dictionary file"},
    {232, "Not enough memory for RAM dictionary"},
    {233, "Not enough memory for USER dictionary"},
    {234, "Cannot find ZORRAM.DIC"},
    {235, "No more room in ZORAUX.DIC"},
    {236, "Cannot find ZORMAIN.DIC"},
    {237, "Error updating ZORAUX.DIC"},
    {238, "Not enough memory for MAIN dictionary"},
    {239, "Max. Macro size of 253 chars reached"},
    {240, "Error writing print file"},
    {241, "Save file before printing"},
    {242, "Not a current TAMBREL INI file"},
    {243, "Not a current Dictionary file"},
    {244, "Block too large for the clipboard"},
    // What a file read cannot keep, named once at load (the first save then asks first), and
    // why a timed save passed a text by.
    {245, "Trailing blanks will not be saved"},
    {246, "Lines over 255 columns were split"},
    {247, "Line ends are CR only: lines split at 255"},
    {248, "Mixed line ends will be saved as CR LF"},
    {249, "Soft returns will be saved as hard returns"},
    {250, "The ^Z end mark will not be saved"},
    {251, "Data after ^Z not read: text left unnamed"},
    {252, "UTF-8 text outside code page 437 shown as bytes"},
    {253, "File changed on disk: automatic save skipped"},
    {254, "Automatic save skipped: save once with ^K S"},
    {255, nullptr},  // end of the table
};

constexpr uint8_t Esc = 27;
constexpr int StatusHalf = 40;  // the status line's file-name half, columns 1..40
}  // namespace

uint8_t IOSave = 0;

void EditMessage(int No, std::string& Text) {
  for (const MessageRec& m : MessageTable) {
    if (m.No == 255) break;
    if (m.No == No) {
      Text = m.Text;
      return;
    }
  }
  Text = "   Error " + std::to_string(No) + "  -  Message not found ";
}

// 1. IOSave := No.
// 2. No non-zero: beep; the message and " - Press ESC " on row 1 over the status line, at least
//    over its whole left half; keys
//    read straight from the keyboard until an Esc with nothing typed after it; then the status
//    line comes back and the type-ahead queue is emptied.
// 3. Painting is switched on again in every case, so an error inside a long command never
//    leaves it off.
bool ErrorCheck(int No) {
  IOSave = uint8_t(No);
  if (No != 0) {
    Beep();
    std::string text;
    EditMessage(No, text);
    text += " - Press ESC ";
    // A short message covers the whole file-name half, so no tail of the name shows after it.
    if (text.size() < size_t(StatusHalf)) text.resize(size_t(StatusHalf), ' ');
    EdFastWrite(text, 1, 1, PLowColor >> 8);
    uint8_t c;
    do {
      c = ReadKeyboardDirect();
    } while (c != Esc || BiosKeyWaiting());
    // The message is longer than the file-name half that the status line rewrites in full.
    RedrawStatusLine();
    EditClearTypeahead();
  }
  Intrflag = Intrpt;
  return No != 0;
}

void EditErrormsg(int No) {
  EditClearTypeahead();
  ErrorCheck(No);
}

void EditAbort() {
  if (Aborting) return;
  Aborting = true;
  Abortcmd = false;
  EditErrormsg(37);
  Abortcmd = true;
  Aborting = false;
}

void Beep() { SpeakerBeep(); }
