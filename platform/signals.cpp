// The signal handlers and what they share with the rest of the platform: flags, the self-pipe,
// and what the fatal handler needs to give the terminal back without the heap.
#include "platform/signals.h"

#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <vector>

#include "platform/terminal.h"

namespace {

volatile sig_atomic_t sigWinch = 0, sigCont = 0, sigTstp = 0, sigTerminate = 0;
volatile sig_atomic_t fatalArmed = 0;  // the fatal handler gives the terminal back
volatile sig_atomic_t inFatal = 0;
int wakePipe = -1;
int fatalFd = -1;
termios fatalTermios;
char fatalSequence[256];
size_t fatalSequenceLength = 0;

void DefaultTerminate(int sig) {
  TerminalStop();
  _exit(128 + sig);
}
void (*terminateHook)(int) = DefaultTerminate;
void (*fatalHook)(int) = nullptr;

// Every signal whose default action would end the program without a word, apart from the
// fatal ones below: all of them give the terminal back and rescue the text. SIGPIPE is
// ignored instead (a write to a closed pipe fails with EPIPE), SIGXFSZ is left to the file
// services, which ignore it.
// The real-time signals, whose default action is the same, are added to them.
const int terminatingSignals[] = {SIGTERM, SIGHUP,    SIGINT,  SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM,
                                  SIGXCPU, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSTKFLT};
const int notifySignals[] = {SIGWINCH, SIGCONT, SIGTSTP};
const int fatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS, SIGTRAP};

struct Saved {
  int sig;
  struct sigaction action;
};
std::vector<Saved> saved;

void OnSignal(int sig) {
  int keep = errno;
  switch (sig) {
    case SIGWINCH: sigWinch = 1; break;
    case SIGCONT: sigCont = 1; break;
    case SIGTSTP: sigTstp = 1; break;
    default: sigTerminate = sig; break;
  }
  if (wakePipe >= 0) {
    char b = 0;
    ssize_t r = write(wakePipe, &b, 1);  // a full pipe is awake already
    (void)r;
  }
  errno = keep;
}

int64_t MonotonicMs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// The rescue after a fatal signal runs in a child: if the damage that caused the signal makes
// it crash or hang, only the child is lost, and the program still dies of its own signal.
// _Fork runs no fork handlers and takes no locks, so it may be called here.
void RescueInChild(int sig) {
  pid_t child = _Fork();
  if (child < 0) return;
  if (child == 0) {
    // In the child every signal does what it always does: it is not the editor any more.
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    for (int s : fatalSignals) sigaction(s, &dfl, nullptr);
    for (int s : terminatingSignals) sigaction(s, &dfl, nullptr);
    for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) sigaction(s, &dfl, nullptr);
    sigTerminate = 0;
    wakePipe = -1;
    alarm(FatalRescueMs / 1000 + 1);  // a backstop should the parent be gone
    fatalHook(sig);
    _exit(0);
  }
  int64_t end = MonotonicMs() + FatalRescueMs;
  while (waitpid(child, nullptr, WNOHANG) == 0) {
    if (MonotonicMs() >= end) {
      kill(child, SIGKILL);
      waitpid(child, nullptr, 0);
      return;
    }
    timespec pause{0, 10 * 1000000L};
    nanosleep(&pause, nullptr);
  }
}

// The program is about to die: give the user the terminal back, try the rescue, then die as
// the signal says (the handler was reset on entry, so raising it again ends the program).
void OnFatalSignal(int sig) {
  if (!inFatal) {
    inFatal = 1;
    if (fatalArmed) {
      ssize_t r = write(fatalFd, fatalSequence, fatalSequenceLength);
      (void)r;
      tcsetattr(fatalFd, TCSANOW, &fatalTermios);
    }
    if (fatalHook) RescueInChild(sig);
  }
  raise(sig);
}

void Install(int sig, void (*handler)(int), int flags) {
  struct sigaction sa {}, old {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = flags;
  if (sigaction(sig, &sa, &old) == 0) saved.push_back({sig, old});
}

}  // namespace

void PlatformSetTerminateHook(void (*hook)(int sig)) { terminateHook = hook ? hook : DefaultTerminate; }

void PlatformSetFatalHook(void (*hook)(int sig)) { fatalHook = hook; }

bool PlatformTerminatePending() { return sigTerminate != 0; }

void PlatformInterrupted() {
  if (int sig = SignalsTakeTerminate()) SignalsTerminate(sig);
}

void SignalsInstall(int wakeFd) {
  wakePipe = wakeFd;
  sigWinch = 0;
  sigCont = 0;
  sigTstp = 0;
  sigTerminate = 0;
  saved.clear();
  // A resize or a stop must not break off a call; a signal that ends the program must.
  for (int sig : notifySignals) Install(sig, OnSignal, SA_RESTART);
  for (int sig : terminatingSignals) Install(sig, OnSignal, 0);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) Install(sig, OnSignal, 0);
  Install(SIGPIPE, SIG_IGN, 0);
  for (int sig : fatalSignals) Install(sig, OnFatalSignal, SA_RESETHAND | SA_NODEFER);
}

void SignalsRestore() {
  for (auto it = saved.rbegin(); it != saved.rend(); ++it) sigaction(it->sig, &it->action, nullptr);
  saved.clear();
  wakePipe = -1;
  fatalArmed = 0;
  fatalFd = -1;
}

void SignalsSetFatalRestore(int fd, const termios& settings, const std::string& sequence) {
  fatalFd = fd;
  fatalTermios = settings;
  fatalSequenceLength = std::min(sequence.size(), sizeof fatalSequence);
  std::memcpy(fatalSequence, sequence.data(), fatalSequenceLength);
}

void SignalsArmFatalRestore(bool armed) { fatalArmed = armed && fatalFd >= 0; }

bool SignalsTake(int sig) {
  volatile sig_atomic_t* flag = sig == SIGWINCH ? &sigWinch : sig == SIGCONT ? &sigCont
                                : sig == SIGTSTP ? &sigTstp : nullptr;
  if (!flag || !*flag) return false;
  *flag = 0;
  return true;
}

int SignalsTakeTerminate() {
  int sig = sigTerminate;
  sigTerminate = 0;
  return sig;
}

void SignalsTerminate(int sig) { terminateHook(sig); }
