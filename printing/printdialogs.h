// The print dialogs and their prompts. Within printing/ only.
#pragma once
#include <string>

// "Print from file": copies, first and last page, device and the file's name. True when the
// user chose to print (PrintFilename then names a file); false on Esc.
bool PrintFileDialog();
// "Print block": copies and device. True when the user chose to print.
bool PrintBlockDialog();
// The number prompts behind the dialogs' entries; each rewrites its entry's number.
void SetNumCopies();
void SetFirstPage();
void SetLastPage();
// "Enter filename to print:"; Esc empties the name.
void AskPrintFileName();
// A file name asked in a box of its own, w x h at (x, y): label at column labelCol of the box's
// second row, the name edited at column nameCol (file-name characters, up to 40) starting from
// offered. The box is gone again on return. The answer as typed; "" for Esc or no answer.
std::string AskNameInBox(int x, int y, int w, int h, const char* label, int labelCol, int nameCol,
                         const std::string& offered);
