// The real process service: posix_spawn and a wait that follows job control.
#include "platform/process.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/signals.h"

extern char** environ;

namespace {
const int keySignals[] = {SIGINT, SIGQUIT, SIGTSTP};
// Signals the program must not inherit as the editor has them (ignored, or caught).
const int defaultSignals[] = {SIGINT, SIGQUIT, SIGTSTP, SIGPIPE, SIGXFSZ, SIGTTIN, SIGTTOU,
                              SIGCHLD, SIGHUP,  SIGTERM, SIGWINCH, SIGCONT, SIGUSR1, SIGUSR2};

int StartError(int err) {
  switch (err) {
    case ENOENT: return 2;
    case ENOTDIR: case ELOOP: case ENAMETOOLONG: return 3;
    case EMFILE: case ENFILE: return 4;
    case EACCES: case EPERM: case ETXTBSY: case EISDIR: return 5;
    case ENOMEM: case EAGAIN: return 8;
    case E2BIG: return 10;
    case ENOEXEC: return 11;
    default: return 14;
  }
}

void SetHandler(int sig, void (*handler)(int), struct sigaction* old) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sigaction(sig, &sa, old);
}

// The program has stopped: stop the editor too. With SIGTSTP at its default, the system drops
// the signal where no shell would continue the editor (an orphaned process group), and the
// editor goes on at once.
void StopAlongWith(pid_t pid) {
  struct sigaction ignored;
  SetHandler(SIGTSTP, SIG_DFL, &ignored);
  raise(SIGTSTP);
  sigaction(SIGTSTP, &ignored, nullptr);
  kill(pid, SIGCONT);
}

void WaitFor(pid_t pid) {
  for (;;) {
    int status = 0;
    pid_t r = waitpid(pid, &status, WUNTRACED);
    if (r < 0 && errno == EINTR) {
      PlatformInterrupted();  // a signal that ends the editor does not wait for the program
      continue;
    }
    if (r == pid && WIFSTOPPED(status)) {
      StopAlongWith(pid);
      continue;
    }
    return;
  }
}
}  // namespace

int PosixProcess::Run(const std::string& program, const std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  struct sigaction saved[sizeof keySignals / sizeof keySignals[0]];
  for (size_t i = 0; i < sizeof keySignals / sizeof keySignals[0]; ++i)
    SetHandler(keySignals[i], SIG_IGN, &saved[i]);

  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t defaults, none;
  sigemptyset(&defaults);
  for (int sig : defaultSignals) sigaddset(&defaults, sig);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  pid_t pid = -1;
  int err = posix_spawnp(&pid, program.c_str(), nullptr, &attr, argv.data(), environ);
  posix_spawnattr_destroy(&attr);
  if (err == 0) WaitFor(pid);

  for (size_t i = 0; i < sizeof keySignals / sizeof keySignals[0]; ++i)
    sigaction(keySignals[i], &saved[i], nullptr);
  return err == 0 ? 0 : StartError(err);
}
