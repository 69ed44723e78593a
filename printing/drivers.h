// The loaded printer driver, the output-device list, the print-code menu and the translation
// table KEYBOARD.INI.
//
// Markers in the text switch print attributes: 2 bold, 9 italics, 21 (and 19) underline,
// 20 superscript, 22 subscript, 1 3 5 11 14 15 16 17 the user codes 1-8 (attributes 1..13);
// 4 switches double spacing, 8 and 6 make the rest of the line a header or footer line, and a
// line starting with a form feed (12) is a page break.
#pragma once
#include <cstdint>
#include <string>

#include "printing/prdformat.h"

extern printcoderecord ar_printcodes[NumCodes + 1];  // codes of the loaded driver, 1..13
// Menu names: 1..13 the attribute names kept in the driver, 14 "Load printer driver ", 15
// "Save printer driver ".
extern std::string a_PrintCodeStrings[16];
extern bool ab_printcodestate[NumCodes + 1];  // attribute on during printing
extern bool nocode;                           // no valid driver: no codes are sent
extern std::string DeviceList[5];             // 1..4: " LPT1 NAME    " ... " FILE NAME    "
extern uint8_t TranslateTable[256];           // printed character n goes out as TranslateTable[n]

void ResetDrivers();

// The driver that governs the output: the current port's (FILE keeps the port's driver).
std::string& CurrentPrdfile();

// Loads a driver: 1,573 bytes, codes and names. A path that is not there as given is looked
// for like a support file (its bare name in the start, configuration and data directories).
// Messages 227 (empty path, cannot be opened), 226 (wrong length), 216 (read error); any of
// them leaves nocode set and NotPrintInit true. NotPrintInit is false only after a success.
void initprinter(const std::string& path);
// Writes the codes and names to the current device's driver file, replacing it only once the
// new file is complete. 227 when it cannot be created, 216 when writing fails.
void SavePrinterDriver();
// "New Printer Driver: " for the current device: an existing file (found as a support file
// when it is not where the name says) or, asked first, a new one with empty codes and the
// current names; then it is loaded.
void LoadPrinterDriver();
// One attribute's dialog: description, start codes, stop codes, help.
void EditPrintCode(int n);
// The output-device list at column 40, row 10; FILE asks for the file's name (and whether to
// overwrite it). True when a device was chosen; st24 then shows it.
bool GetOutputDest(bool& toFile, int& device);
// The base names (at most 8 characters) of the four driver files into DeviceList.
void RefreshDeviceList();
// st24 := "deviCe" padded to 23, then the DeviceList entry of that output.
void SetDeviceEntry(bool toFile, int device);
// Identity, then the first three characters of each of the first 256 lines of KEYBOARD.INI
// (found as a support file) as the decimal byte printed for that character.
void LoadTranslateTable();

// The PDF driver's codes are its own page language: ESC % ! and a letter, B b bold on and
// off, I i italics, U u underline, T t superscript, V v subscript. True when the loaded driver
// speaks it, so that its output becomes a PDF document.
constexpr uint8_t PdfCodeIntro[3] = {27, '%', '!'};
bool PdfDriverLoaded();
