// The print dialogs and their prompts. Within printing/ only.
#pragma once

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
