// The printer ports LPT1..LPT3 and the print file, as one service: the BIOS printer service of
// the design (send one byte to a port and answer its status, or read the status alone) and the
// DOS print file the engine writes instead of a port.
//
// A port is a destination the user configures: a device path (a USB or parallel printer
// device, written in place) or a command to pipe into, started without a shell from its
// argument list; LPT1 pipes into `lp` unless configured otherwise. Nothing here ever waits:
// bytes go into a buffer that is handed on as the destination takes them, and while that
// buffer is full the port answers busy. A closed output keeps handing on its last bytes in the
// background (Poll), so a job's end never waits for a slow printer or spooler either.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Status bits, as the BIOS printer service answers them.
constexpr uint8_t PrnTimeout = 0x01;
constexpr uint8_t PrnIoError = 0x08;
constexpr uint8_t PrnSelected = 0x10;
constexpr uint8_t PrnPaperOut = 0x20;
constexpr uint8_t PrnAck = 0x40;
constexpr uint8_t PrnNotBusy = 0x80;
constexpr uint8_t PrnReady = PrnNotBusy | PrnSelected;

constexpr int PrnPorts = 3;  // LPT1..LPT3 are 0..2
constexpr int PrnFile = 3;   // the print file

struct PrinterService {
  virtual ~PrinterService() = default;
  // Opens the output of a job: port 0..2 as configured, or PrnFile with `path` (create: a new
  // or emptied file; otherwise appended to). Answers a DOS error number, 0 when open. A port
  // that is not configured, whose device is missing or whose command cannot be started opens
  // all the same and answers "not ready" (neither not-busy nor selected) to Status.
  virtual int Open(int dest, const std::string& path, bool create) { return dest == PrnFile ? 5 : 0; }
  // The open output's status, never waiting: PrnReady while it takes bytes, busy while its
  // buffer is full, PrnPaperOut when a printer device says so, PrnIoError once handing on
  // failed (the device went away, the command ended or closed its input).
  virtual uint8_t Status() { return 0; }
  // Takes one byte (kept even when busy: callers ask Status first) and answers the status.
  virtual uint8_t Send(uint8_t byte) { return PrnIoError; }
  // Takes a block of bytes whatever the buffer holds (a finished document); the status.
  virtual uint8_t Write(const void* data, size_t n) { return PrnIoError; }
  // Ends the output. A file is written out and closed here (a DOS error number when that
  // fails); a port hands on what it still holds in the background.
  virtual int Close() { return 0; }
  // Background work between keys: closed outputs hand on their last bytes, finished commands
  // are reaped. Answers PrnIoError once for an output that failed after it was closed (a
  // command that ended with an error status, a pipe that closed early), else 0.
  virtual uint8_t Poll() { return 0; }
  // True while closed outputs still hold bytes or their commands still run.
  virtual bool Pending() { return false; }
  // The end of the run: closed outputs get up to `ms` milliseconds to take their last bytes;
  // a command that has not taken all of its input by then is stopped, so that no partial job
  // is printed.
  virtual void Shutdown(int ms) {}
};

// The service in use; the dummy default answers "not ready" for every port and refuses the
// print file. The platform keeps no ownership.
void PlatformSetPrinter(PrinterService* p);
PrinterService& PlatformPrinter();
// The real service (devices, commands, files).
PrinterService& RealPrinter();

// The destination of port 0..2 for the real service: a path (starting with '/' or '.', with
// no blank in it) is a device, or any file but a program, written in place; a program's path
// alone runs it with no arguments; anything else, and whatever
// follows a leading '|', is a command line split into words ('single' and "double" quotes,
// backslash escapes; no shell). Empty: not configured. Port 0 defaults to "lp"; TAM_LPT1..3
// in the environment override the defaults.
void PrinterSetPort(int port, const std::string& destination);
std::string PrinterPort(int port);
// The words of a command line as the real service splits it.
// False for an unclosed quote.
bool PrinterSplitCommand(const std::string& line, std::vector<std::string>& words);

inline int PrnOpen(int dest, const std::string& path, bool create) {
  return PlatformPrinter().Open(dest, path, create);
}
inline uint8_t PrnStatus() { return PlatformPrinter().Status(); }
inline uint8_t PrnSend(uint8_t b) { return PlatformPrinter().Send(b); }
inline uint8_t PrnWrite(const void* d, size_t n) { return PlatformPrinter().Write(d, n); }
inline int PrnClose() { return PlatformPrinter().Close(); }
inline uint8_t PrnPoll() { return PlatformPrinter().Poll(); }
inline bool PrnPending() { return PlatformPrinter().Pending(); }
inline void PrnShutdown(int ms) { PlatformPrinter().Shutdown(ms); }

// The size of a printed sheet in points (1/72 inch): A4 or US letter, from PAPERSIZE or
// /etc/papersize (letter when neither says).
void PrinterPaperSize(double& width, double& height);
