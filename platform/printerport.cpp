// The real printer ports and print file: devices written in place, commands fed through a
// pipe, files. Every descriptor is non-blocking; bytes wait in a buffer of the output until
// the destination takes them.
#include "platform/printerport.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "platform/dosfile.h"
#include "platform/platform.h"

extern char** environ;

namespace {
constexpr size_t ChunkBytes = 4096;   // handed on once this much waits
constexpr size_t HighWater = 65536;   // the port answers busy while more than this waits
constexpr size_t StatusEvery = 4096;  // bytes between two questions to a printer device

struct Output {
  int fd = -1;
  pid_t pid = -1;       // the command fed through fd
  bool device = false;  // a printer device: LPGETSTATUS tells paper out
  bool file = false;
  bool failed = false;  // handing on failed; errnum says why
  bool reported = false;
  int errnum = 0;
  std::string buf;
  size_t off = 0;        // bytes of buf already handed on
  size_t sinceAsked = StatusEvery;
  bool paperOut = false;
  size_t Held() const { return buf.size() - off; }
};

struct Ports {
  bool configured = false;
  std::string dest[PrnPorts];
};
Ports ports;

void EnsurePorts() {
  if (ports.configured) return;
  ports.configured = true;
  ports.dest[0] = "lp";
  for (int i = 0; i < PrnPorts; ++i) {
    std::string env = DosGetEnv("TAM_LPT" + std::to_string(i + 1));
    if (!env.empty()) ports.dest[i] = env;
  }
}

// Writing to a command that has ended must give EPIPE, not end the editor.
void IgnoreSigpipe() {
  struct sigaction old {};
  sigaction(SIGPIPE, nullptr, &old);
  if (old.sa_handler == SIG_DFL) signal(SIGPIPE, SIG_IGN);
}

void HandOn(Output& o) {
  while (o.fd >= 0 && o.Held() > 0 && !o.failed) {
    ssize_t n = write(o.fd, o.buf.data() + o.off, o.Held());
    if (n > 0) {
      o.off += size_t(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      break;
    } else {
      o.failed = true;
      o.errnum = n < 0 ? errno : EIO;
    }
  }
  if (o.off == o.buf.size()) {
    o.buf.clear();
    o.off = 0;
  } else if (o.off >= HighWater) {
    o.buf.erase(0, o.off);
    o.off = 0;
  }
}

void AskDevice(Output& o) {
  if (!o.device || o.sinceAsked < StatusEvery) return;
  o.sinceAsked = 0;
  int st = 0;
  // Parallel-port and USB printer devices both answer LPGETSTATUS; other files do not.
  if (ioctl(o.fd, LPGETSTATUS, &st) == 0) o.paperOut = (st & LP_POUTPA) != 0;
  else o.device = false;
}

bool StartCommand(const std::string& line, Output& o) {
  std::vector<std::string> words;
  if (!PrinterSplitCommand(line, words) || words.empty()) return false;
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  int p[2];
  if (pipe2(p, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, p[0], 0);
  // The spooler's chatter ("request id is ...") must not land on the editor's screen.
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  for (int s : {SIGPIPE, SIGINT, SIGQUIT, SIGHUP, SIGTERM, SIGTSTP, SIGWINCH, SIGCONT})
    sigaddset(&defaults, s);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  // A group of its own: keys and hang-ups of the editor's terminal are not the command's.
  posix_spawnattr_setpgroup(&attr, 0);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF |
                                      POSIX_SPAWN_SETSIGMASK);
  pid_t pid = -1;
  int rc = posix_spawnp(&pid, argv[0], &fa, &attr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  posix_spawnattr_destroy(&attr);
  close(p[0]);
  if (rc != 0) {
    close(p[1]);
    return false;
  }
  fcntl(p[1], F_SETFL, fcntl(p[1], F_GETFL) | O_NONBLOCK);
  o.fd = p[1];
  o.pid = pid;
  return true;
}

// A path alone that names a program (/usr/bin/lp) means running it: written into, the
// program itself would be damaged.
bool IsProgram(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

void OpenDevice(const std::string& path, Output& o) {
  int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return;
  o.fd = fd;
  o.device = true;
}

bool Reap(Output& o, bool wait) {
  if (o.pid <= 0) return true;
  int st = 0;
  pid_t r = waitpid(o.pid, &st, wait ? 0 : WNOHANG);
  if (r == 0) return false;
  if (r == o.pid && (!WIFEXITED(st) || WEXITSTATUS(st) != 0)) o.failed = true;
  o.pid = -1;
  return true;
}

// Ends a command and collects it: SIGTERM, and SIGKILL for one that does not go in 100 ms.
void Stop(Output& o) {
  kill(-o.pid, SIGTERM);
  for (int i = 0; i < 20 && !Reap(o, false); ++i) usleep(5000);
  if (o.pid > 0) {
    kill(-o.pid, SIGKILL);
    Reap(o, true);
  }
}

struct RealPrinterService : PrinterService {
  Output current;
  bool open = false;
  std::vector<Output> closing;
  bool lateError = false;

  int Open(int dest, const std::string& path, bool create) override {
    EnsurePorts();
    IgnoreSigpipe();
    if (open) Close();
    current = Output{};
    if (dest == PrnFile) {
      int flags = O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (create ? O_TRUNC : O_APPEND);
      int fd = ::open(path.c_str(), flags, 0666);
      if (fd < 0) return DosErrorFromErrno(errno, DosOp::Open, path);
      current.fd = fd;
      current.file = true;
    } else if (dest >= 0 && dest < PrnPorts) {
      const std::string& d = ports.dest[dest];
      if (d.empty()) {
      } else if (d[0] == '|') {
        StartCommand(d.substr(1), current);
      } else if ((d[0] == '/' || d[0] == '.') && d.find_first_of(" \t") == std::string::npos &&
                 !IsProgram(d)) {
        OpenDevice(d, current);
      } else {
        StartCommand(d, current);
      }
    }
    open = true;
    return 0;
  }

  uint8_t Status() override {
    if (!open || current.fd < 0) return 0;
    if (current.Held() >= HighWater) HandOn(current);
    if (current.failed) return PrnIoError | PrnSelected;
    AskDevice(current);
    if (current.paperOut) return PrnPaperOut | PrnSelected;
    return current.Held() >= HighWater ? PrnSelected : PrnReady;
  }

  uint8_t Take(const void* data, size_t n) {
    if (!open || current.fd < 0) return PrnIoError;
    current.buf.append(static_cast<const char*>(data), n);
    current.sinceAsked += n;
    if (current.Held() >= ChunkBytes) HandOn(current);
    return current.failed ? PrnIoError | PrnSelected : PrnReady;
  }
  uint8_t Send(uint8_t byte) override { return Take(&byte, 1); }
  uint8_t Write(const void* data, size_t n) override { return Take(data, n); }

  int Close() override {
    if (!open) return 0;
    open = false;
    Output o = std::move(current);
    current = Output{};
    if (o.fd < 0) return 0;
    HandOn(o);
    // The engine has reported a failure it saw; a later one of the same output is news.
    o.reported = o.failed;
    int rc = 0;
    if (o.file && (o.failed || o.Held() == 0)) {
      if (o.failed) rc = DosErrorFromErrno(o.errnum, DosOp::Write, "");
      if (::close(o.fd) != 0 && rc == 0) rc = DosErrorFromErrno(errno, DosOp::Write, "");
      return rc;
    }
    closing.push_back(std::move(o));
    return 0;
  }

  uint8_t Poll() override {
    for (Output& o : closing) {
      if (o.fd >= 0) {
        HandOn(o);
        if (o.Held() == 0 || o.failed) {
          ::close(o.fd);
          o.fd = -1;
        }
      }
      if (o.fd < 0) Reap(o, false);
      if (o.failed && !o.reported) {
        o.reported = true;
        lateError = true;
      }
    }
    std::erase_if(closing, [](const Output& o) { return o.fd < 0 && o.pid <= 0; });
    if (!lateError) return 0;
    lateError = false;
    return PrnIoError;
  }

  bool Pending() override { return !closing.empty(); }

  void Shutdown(int ms) override {
    if (open) Close();
    // The real clock: this waits for real processes whatever clock the editor is given.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
      Poll();
      std::vector<pollfd> fds;
      for (Output& o : closing)
        if (o.fd >= 0) fds.push_back({o.fd, POLLOUT, 0});
      int64_t left = std::chrono::duration_cast<std::chrono::milliseconds>(
                         deadline - std::chrono::steady_clock::now())
                         .count();
      if (fds.empty() || left <= 0) break;
      ::poll(fds.data(), fds.size(), int(left < 50 ? left : 50));
    }
    for (Output& o : closing) {
      if (o.fd < 0) continue;
      // Not all of its input arrived: a cut-off job is worse than none.
      if (o.pid > 0) Stop(o);
      ::close(o.fd);
      o.fd = -1;
    }
    // A command that has its whole input finishes on its own.
    closing.clear();
  }
};

RealPrinterService realPrinter;
PrinterService dummyPrinter;
PrinterService* printer = &dummyPrinter;
}  // namespace

void PlatformSetPrinter(PrinterService* p) { printer = p ? p : &dummyPrinter; }
PrinterService& PlatformPrinter() { return *printer; }
PrinterService& RealPrinter() { return realPrinter; }

void PrinterSetPort(int port, const std::string& destination) {
  EnsurePorts();
  if (port >= 0 && port < PrnPorts) ports.dest[port] = destination;
}

std::string PrinterPort(int port) {
  EnsurePorts();
  return port >= 0 && port < PrnPorts ? ports.dest[port] : std::string();
}

bool PrinterSplitCommand(const std::string& line, std::vector<std::string>& words) {
  words.clear();
  std::string w;
  bool inWord = false;
  char quote = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (quote == '\'') {
      if (c == '\'') quote = 0;
      else w += c;
    } else if (c == '\\' && i + 1 < line.size() && quote != '\'') {
      w += line[++i];
      inWord = true;
    } else if (quote == '"') {
      if (c == '"') quote = 0;
      else w += c;
    } else if (c == '\'' || c == '"') {
      quote = c;
      inWord = true;
    } else if (c == ' ' || c == '\t') {
      if (inWord) words.push_back(w);
      w.clear();
      inWord = false;
    } else {
      w += c;
      inWord = true;
    }
  }
  if (quote) return false;
  if (inWord) words.push_back(w);
  return true;
}

void PrinterPaperSize(double& width, double& height) {
  std::string name = DosGetEnv("PAPERSIZE");
  if (name.empty()) {
    std::ifstream f("/etc/papersize");
    std::string line;
    while (name.empty() && std::getline(f, line)) {
      size_t b = line.find_first_not_of(" \t");
      if (b == std::string::npos || line[b] == '#') continue;
      name = line.substr(b, line.find_first_of(" \t\r", b) - b);
    }
  }
  for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
  if (name == "a4") {
    width = 595.28;
    height = 841.89;
  } else if (name == "legal") {
    width = 612;
    height = 1008;
  } else {
    width = 612;
    height = 792;
  }
}
