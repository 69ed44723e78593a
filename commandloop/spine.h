// Start-up, the scheduler loop and shut-down.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

extern bool Rundown;              // the main loop ends when set
extern uint16_t LastSaveMinute;   // minute of the last automatic save; >= 200: none yet
extern std::string StartFilePath; // current directory at start
extern std::string FilePath;
extern bool NotPrintInit;
extern bool NoWorkfile;           // the current window has no file name yet
extern bool TempChangeFlag, SaveChangeFlag, MacroChangeFlag;
// The file names after the options: the first window's, and the second window's if given.
extern std::vector<std::string> CommandLineArgs;

void ResetSpine();

void preinit();
void Editinitialize();
void Init();
void EditSchedule();
// Scheduler step 1: the automatic timed save of the current text, when one is due.
void EditAutoSave();
void exitfile();

// Whether the memory budget holds what start-up cannot do without: the first window's line,
// with the reserve that line storage keeps. Nothing stays allocated.
bool ProgramMemoryFits();
// Program entry steps 1 to 6 (everything before the main loop), the main loop, and step 8.
void ProgramStart(const std::vector<std::string>& args);
void ProgramRun();
void ProgramEnd();
