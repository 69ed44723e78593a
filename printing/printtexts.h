// The fixed texts of printing: dialog entries, prompts and help lines, as the user sees them.
#pragma once

namespace printtext {
// Print dialogs and their number prompts.
inline constexpr const char* PrintFromFile = "Print from file";
// Shares its name with the command PrintBlock() in printing.h. The namespace keeps the two apart;
// a using directive for printtext would make the bare name ambiguous.
inline constexpr const char* PrintBlock = "Print block";
inline constexpr const char* Filename = "Filename:";
inline constexpr const char* EnterFileToPrint = "Enter filename to print:";
inline constexpr const char* NumberOfCopies = "Number of copies to print: ";
inline constexpr const char* FirstPage = "First page to print: ";
inline constexpr const char* LastPage = "Last page to print: ";
// The callers abort only on 'Y'; after another answer the job goes on.
inline constexpr const char* AbortPrinting = "Abort printing (Y/N):";
// This entry and the next two are 29 columns wide, the number ending in column 28 before one
// blank, so 1 and 1000 line up on the right. The odd capital is the key that picks the entry: M
// here, R and L below, as in F9 M 3 Enter for three copies.
inline constexpr const char* DefaultCopies = "nuMber of copies           1 ";
inline constexpr const char* DefaultFirstPage = "fiRst page                 1 ";
inline constexpr const char* DefaultLastPage = "Last page               1000 ";
// Only the label, picked with C; in the finished entry st24 the device name starts at offset 23.
inline constexpr const char* DeviceEntry = "deviCe";
// The output-device list and the print file.
inline constexpr const char* DeviceNames[4] = {" LPT1", " LPT2", " LPT3", " FILE"};
inline constexpr const char* EnterOutputFile = "Enter output filename:  ";
inline constexpr const char* ExistsOverwrite = " exists.  Overwrite (Y/N)?";
// The print-code menu and its dialogs.
inline constexpr const char* LoadDriverItem = "Load printer driver ";
inline constexpr const char* SaveDriverItem = "Save printer driver ";
inline constexpr const char* NewPrinterDriver = "New Printer Driver: ";
inline constexpr const char* CreateDriver = "Create new printer driver? Y/N";
inline constexpr const char* FileExistsContinue = "File exists. Continue (Y/N)?   ";
inline constexpr const char* Description = "Description:";
inline constexpr const char* DescriptionPrompt = "Description: ";
inline constexpr const char* CodesToStart = "Codes to start...";
// The capital moves to the O because the entry above already has the C.
inline constexpr const char* CodesToStop = "cOdes to stop...";
inline constexpr const char* Help = "Help";
inline constexpr const char* StartCode = "Start code:";
// The trailing blank makes this as wide as "Start code:", 11 columns.
inline constexpr const char* StopCode = "Stop code: ";
inline constexpr const char* CodeHint =
    " (Decimal)  Press ENTER when done, ESC to cancel, Alt-A for ASCII/Hex table.";
inline constexpr const char* CodeHelp[4] = {
    "Enter codes as decimal numbers",
    "seperated  by backslashes just",
    "like this:     027\\083\\",
    "Press Alt-A to see ASCII table",
};
// Repagination.
inline constexpr const char* MoveBreak = "Up/Down arrow key to move, ENTER to set ";
// Mail merge.
inline constexpr const char* MergeDataFile = "Enter Mail Merge data filename: ";
inline constexpr const char* MergeContinue =
    "Press 'C' to Continue mail merge to end of data file.";
// The quoted letters here and in MergeContinue tell the user what to press, so they must change
// together with the code that reads the answer.
inline constexpr const char* MergeStep =
    "Press 'P' to Print and single step, 'S' to Skip this record.";
}  // namespace printtext
