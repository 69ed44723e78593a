// A PDF document made from the output the print engine sends through the PDF driver: text in
// code page 437, CR, LF, form feeds, and the driver's codes (ESC % ! and a letter) for bold,
// italics, underline, superscript and subscript.
//
// Every `pagelength` line feeds, or a form feed, end a page; each page is a sheet of the
// system's paper size with its lines spaced evenly (six to the inch where they fit) in a
// monospaced font, as wide as the page's longest line needs (80 columns at least). The
// document's bytes go to the job's output as they are made.
#pragma once
#include <cstdint>
#include <string>

// Starts a document. False when none can be made.
bool PdfBegin(const std::string& title);
bool PdfIsOpen();
// One byte of output.
void PdfByte(uint8_t b);
// The status of handing the document on so far (PrnIoError once that failed).
uint8_t PdfStatus();
// Finishes the document (the page in progress included) and hands on its last bytes.
uint8_t PdfEnd();
