#include "printing/printing.h"

int i_Device = 0;
bool b_PrintToFile = false;
std::string s_PrintOutFile;
int i_StartPage = 1, i_StopPage = 1000;
int i_NumCopies = 1;
int i_PrintCount = 0;
bool b_PrintingBlock = false;
bool b_FinalFormFeed = false;
bool Printing = false;
std::string PrintFilename;

void ResetPrinting() {
  i_Device = 0;
  b_PrintToFile = false;
  s_PrintOutFile.clear();
  i_StartPage = 1;
  i_StopPage = 1000;
  i_NumCopies = 1;
  i_PrintCount = 0;
  b_PrintingBlock = false;
  b_FinalFormFeed = false;
  Printing = false;
  PrintFilename.clear();
}
