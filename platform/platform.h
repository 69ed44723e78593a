// The platform layer: the DOS, BIOS and hardware services the editor was designed against, as
// one small interface each, with a real (terminal, POSIX) and a headless (test) implementation.
//
// Everything above platform/ calls only the free functions declared here. Each forwards in one
// line to the active service object; until a service is installed a harmless dummy answers
// (no key ever waiting, a fixed clock, no output), so no caller needs to test for null.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/video.h"

// A key as the BIOS keyboard service reports it: character code and scan code. Extended keys
// (cursor keys, function keys, Alt keys) have character 0 and their PC scan code.
struct BiosKey {
  uint8_t ch;
  uint8_t scan;
};

// Bits of the BIOS keyboard flag byte that the editor reads.
constexpr uint8_t KbdFlagCapsLock = 0x40;
constexpr uint8_t KbdFlagNumLock = 0x20;

// BIOS cursor shape: start scan line in the high byte, end scan line in the low byte;
// bit 13 set hides the cursor.
constexpr uint16_t CursorOff = 0x2000;

// Local date and time, as the DOS clock services give them.
struct DosDateTime {
  int year, month, day;      // 1980.., 1..12, 1..31
  int dayOfWeek;             // 0 = Sunday
  int hour, minute, second;  // 0..23, 0..59, 0..59
  int hundredths;            // 0..99
};

// ---- Console: video memory presentation, cursor, bell, keyboard ------------------------------
struct ConsoleService {
  virtual ~ConsoleService() = default;
  // Show VideoMem rows 1..screen rows on the display; only changed cells are sent, in one write.
  virtual void Flush() {}
  // Screen rows the editor is using (its video mode); the console shows that many rows.
  virtual void SetScreenRows(int rows) {}
  // Size of the terminal in cells (the real one follows SIGWINCH).
  virtual int TerminalRows() { return 25; }
  virtual int TerminalCols() { return 80; }
  // True once after the terminal's size has changed since the last call.
  virtual bool TakeResize() { return false; }
  virtual void SetCursorPos(int row, int col) {}  // 1-based
  virtual void GetCursorPos(int& row, int& col) { row = 1; col = 1; }
  virtual void SetCursorShape(uint16_t shape) {}
  virtual uint16_t GetCursorShape() { return 0x0607; }
  virtual void Beep() {}
  // Keyboard service 1: is a key waiting? Never blocks.
  virtual bool KeyWaiting() { return false; }
  // Keyboard service 0: take the next key; only called after KeyWaiting() said true.
  virtual BiosKey ReadKey() { return {0, 0}; }
  virtual uint8_t KeyFlags() { return 0; }
  // Show pending output, then block until input may be there, or timeoutMs passes (-1: no
  // limit). Called by loops that wait for a key. The headless console fails the running test
  // when its key script is empty, instead of hanging.
  virtual void WaitForKey(int timeoutMs) {}
  // The main loop's idle wait: like WaitForKey, but an empty key script is not an error.
  virtual void IdleWait(int timeoutMs) {}
  // Put the terminal back as the user had it (for a shell or the end), and take it again. After
  // Return the next Flush redraws the whole display.
  virtual void Leave() {}
  virtual void Return() {}
  // While the terminal is left, on the user's own screen: text written as a teletype writes it
  // (code page 437; 7 rings the bell, 10 and 13 move the cursor), in DOS colour `colour` (0..15;
  // -1: the terminal's own) on the terminal's background; the screen cleared; whether a key is
  // already waiting; and one key waited for and taken, whole. Keys left waiting go to the editor
  // after Return.
  virtual void OutsideWrite(const std::string& text, int colour) {}
  virtual void OutsideClear() {}
  virtual bool OutsideKeyWaiting() { return false; }
  virtual void OutsideWaitKey() {}
  // Puts text (UTF-8) on the system clipboard, by asking the terminal (OSC 52); terminals and
  // tmux that do not take it ignore it. Only ever written: the clipboard is never read back.
  virtual void CopyToClipboard(const std::string& utf8) {}
};

// ---- Clock ----------------------------------------------------------------------------------
struct ClockService {
  virtual ~ClockService() = default;
  virtual DosDateTime Now() { return {2000, 1, 1, 6, 0, 0, 0, 0}; }
  virtual int64_t MonotonicMs() { return 0; }
  virtual void Delay(int ms) {}
};

// ---- Programs -------------------------------------------------------------------------------
struct ProcessService {
  virtual ~ProcessService() = default;
  // Runs program (found along PATH when it has no '/') with args, on the editor's terminal and
  // in its current directory, and waits for it to end. 0 when it ran, whatever its exit status;
  // otherwise the DOS error of a failed start (2 not found, 5 not allowed, 8 no memory, 11 not
  // a program). The terminal must have been left first. The dummy runs nothing.
  virtual int Run(const std::string& program, const std::vector<std::string>& args) { return 1; }
};

// Installing services. The platform keeps ownership of nothing: callers keep the objects alive.
void PlatformSetConsole(ConsoleService* c);
void PlatformSetClock(ClockService* c);
void PlatformSetProcess(ProcessService* p);
ConsoleService& PlatformConsole();
ClockService& PlatformClock();
ProcessService& PlatformProcess();

// ---- The DOS-era calls the editor makes, each forwarded to a service -----------------------
inline void VideoFlush() { PlatformConsole().Flush(); }
inline void VideoSetScreenRows(int rows) { PlatformConsole().SetScreenRows(rows); }
inline int VideoTerminalRows() { return PlatformConsole().TerminalRows(); }
inline int VideoTerminalCols() { return PlatformConsole().TerminalCols(); }
inline bool VideoTakeResize() { return PlatformConsole().TakeResize(); }
inline void BiosSetCursorPos(int row, int col) { PlatformConsole().SetCursorPos(row, col); }
inline void BiosGetCursorPos(int& row, int& col) { PlatformConsole().GetCursorPos(row, col); }
inline void BiosSetCursorShape(uint16_t shape) { PlatformConsole().SetCursorShape(shape); }
inline uint16_t BiosGetCursorShape() { return PlatformConsole().GetCursorShape(); }
inline void SpeakerBeep() { PlatformConsole().Beep(); }
inline bool BiosKeyWaiting() { return PlatformConsole().KeyWaiting(); }
inline BiosKey BiosReadKey() { return PlatformConsole().ReadKey(); }
inline uint8_t BiosKeyFlags() { return PlatformConsole().KeyFlags(); }
inline void BiosWaitForKey(int timeoutMs) { PlatformConsole().WaitForKey(timeoutMs); }
inline void BiosIdleWait(int timeoutMs) { PlatformConsole().IdleWait(timeoutMs); }
inline DosDateTime DosGetDateTime() { return PlatformClock().Now(); }
inline int64_t ClockMs() { return PlatformClock().MonotonicMs(); }
inline void ConsoleLeave() { PlatformConsole().Leave(); }
inline void ConsoleReturn() { PlatformConsole().Return(); }
inline void ConsoleOutsideWrite(const std::string& text, int colour) {
  PlatformConsole().OutsideWrite(text, colour);
}
inline void ConsoleOutsideClear() { PlatformConsole().OutsideClear(); }
inline bool ConsoleOutsideKeyWaiting() { return PlatformConsole().OutsideKeyWaiting(); }
inline void ConsoleOutsideWaitKey() { PlatformConsole().OutsideWaitKey(); }
inline void ConsoleCopyToClipboard(const std::string& utf8) {
  PlatformConsole().CopyToClipboard(utf8);
}
inline int DosExec(const std::string& program, const std::vector<std::string>& args) {
  return PlatformProcess().Run(program, args);
}

// ---- Memory budget --------------------------------------------------------------------------
// "The largest free heap block" of the design: a limit minus what the editor has allocated
// through MemAlloc. The limit defaults to the machine's available memory; tests and users set it
// (option --memory, environment TAM_MEMORY) to reach every out-of-memory path.
void* MemAlloc(size_t bytes);           // never fails for the budget's sake; callers test first
void MemFree(void* p, size_t bytes);    // bytes must be the size that was allocated
size_t MemMaxAvail();                   // limit - allocated (0 when over)
size_t MemAllocated();
void MemSetLimit(size_t bytes);
size_t MemDefaultLimit();               // the machine's available memory
// What the machine really gives, headers and rounding of the allocator included: the resident
// size of the process, and a call that hands the allocator's free pages back to the system so
// that a later resident size counts only what is in use. For benchmarks.
size_t MemResidentBytes();
void MemTrimHeap();
// Reads a size such as "65536", "512K", "64M" or "2G"; false when it is not one.
bool MemParseSize(const std::string& text, size_t& bytes);
// Address space for a pool whose objects are found by number: up to `bytes` (fewer when the
// system refuses that much, and at most an eighth of what a limit on the address space leaves;
// `bytes` then says how many), aligned to `align` (a power of two, a
// multiple of the page size), readable and writable, each page taken from the system only when
// first touched, zero then. Not charged to the budget: the pool charges what it hands out.
// nullptr when not even a page is given. MemPopulatePages takes the pages of a
// range at once, which costs far less than a page fault for each (nothing happens where the
// system cannot); MemReleasePages hands pages back (they read as zero when touched again) and
// keeps the addresses.
void* MemReservePages(size_t& bytes, size_t align);
void MemPopulatePages(void* p, size_t bytes);
// Asks for huge pages (2 MB, where the system has them) behind a range of reserved space that
// is not in use yet: filling it then costs one page fault instead of 512. MemSmallPages asks
// for small pages again.
void MemHugePages(void* p, size_t bytes);
void MemSmallPages(void* p, size_t bytes);
void MemReleasePages(void* p, size_t bytes);

// ---- Shared libraries needed only by some commands --------------------------------------------
// A library loaded when first needed rather than at start-up, so that the editor does not carry
// it (and what it brings) in every run: the library by its file name ("libcairo.so.2"), then
// its functions by name. nullptr when the system has no such library or function.
void* PlatformOpenLibrary(const char* name);
void* PlatformLibraryFunction(void* library, const char* name);
// The budget's side of memory that does not come from MemAlloc.
void MemCharge(size_t bytes);
void MemUncharge(size_t bytes);

// ---- DOS file and environment services used so far ------------------------------------------
std::string DosGetCwd();                        // absolute current directory, no trailing '/'
bool DosChdir(const std::string& dir);
bool DosMkdir(const std::string& dir);
bool DosFileExists(const std::string& path);    // a regular file (or a link to one)
DosDateTime DosLocalTime(int64_t ns);  // nanoseconds since 1970 as the local date and time
std::string DosGetEnv(const std::string& name); // empty when unset
std::string DosFullPath(const std::string& path);  // absolute, lexically normalised, '~' expanded
// Where support files are looked for after the current directory, PATH and the start directory:
std::string PlatformConfigDir();  // $XDG_CONFIG_HOME/tam, default ~/.config/tam
std::string PlatformDataDir();    // the installed data directory (next to the program first)
void PlatformSetProgramPath(const std::string& argv0);
// Tests put their own data directory in place of the installed one; "" goes back to it.
void PlatformSetDataDir(const std::string& dir);
