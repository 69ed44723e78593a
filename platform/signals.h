// Signals. Three kinds: those that tell the console something (resize, stop, continue), those
// that would end the program (hang-up, termination, the user signals, the timers and limits),
// and the fatal ones (a fault, an abort).
//
// Handlers of the first two kinds only set a flag and write a byte to the console's self-pipe;
// the console's next poll acts on them. A call that waits on something outside (a pipe's
// reader, the terminal taking output) is interrupted by them instead of restarted, and calls
// PlatformInterrupted before it tries again, so that even a wait that would last for ever ends
// the program. The fatal handler alone acts at once: it gives the terminal back with
// async-signal-safe calls, tries the rescue in a child process, and dies of the signal.
#pragma once
#include <string>

struct termios;

// Called at the next poll after a signal that would end the program, when the terminal has
// gone away (as SIGHUP), or from a call such a signal interrupted. The default gives the
// terminal back and ends with status 128 + sig. A hook is expected to end the program too:
// once the terminal has gone, waiting for a key waits for ever.
void PlatformSetTerminateHook(void (*hook)(int sig));
// Called after a fatal signal, once the terminal is back, in a child process of the dying
// program, which gets FatalRescueMs to finish (the program's memory may be damaged: the child
// may crash or hang where the program would). Nothing by default.
void PlatformSetFatalHook(void (*hook)(int sig));
constexpr int FatalRescueMs = 5000;
// For a call that a signal interrupted (EINTR), before it tries again: a signal that would end
// the program ends it now (through the terminate hook), since the wait may never end by itself.
void PlatformInterrupted();
// A signal that would end the program has come and not been acted on yet.
bool PlatformTerminatePending();

// ---- For the console ----------------------------------------------------------------------
// Installs the handlers; every handler writes a byte to wakeFd (non-blocking).
void SignalsInstall(int wakeFd);
// Puts back the handlers found by SignalsInstall.
void SignalsRestore();
// What the fatal handler writes to fd and the settings it gives fd, while armed.
void SignalsSetFatalRestore(int fd, const termios& settings, const std::string& sequence);
void SignalsArmFatalRestore(bool armed);
// SIGWINCH, SIGCONT or SIGTSTP has come since the last call for it.
bool SignalsTake(int sig);
// The signal that would end the program, taken (0 when none came).
int SignalsTakeTerminate();
// Runs the terminate hook for sig.
void SignalsTerminate(int sig);
