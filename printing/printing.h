// Print settings and the state of a print job, as far as the rest of the editor reads them.
#pragma once
#include <string>

extern int i_Device;              // printer port 0..2
extern bool b_PrintToFile;
extern std::string s_PrintOutFile;
extern int i_StartPage, i_StopPage;
extern int i_NumCopies;
extern int i_PrintCount;
extern bool b_PrintingBlock;      // ^K P prints the marked block
extern bool b_FinalFormFeed;
extern bool Printing;             // a background print job is running
extern std::string PrintFilename;

void ResetPrinting();
