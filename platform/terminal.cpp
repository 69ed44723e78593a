// The terminal console. All of its state is the one record `term`; the signal handlers
// (platform/signals) only set flags and write a byte to the self-pipe, and the polls act on
// them.
#include "platform/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>

#include "platform/keyparser.h"
#include "platform/mouse.h"
#include "platform/signals.h"
#include "platform/termwriter.h"

namespace {

// The terminal modes the editor sets, each with the sequence that undoes it. Entering sends
// the first column top to bottom; leaving sends the second bottom to top.
struct ModePair {
  const char* enable;
  const char* disable;
  bool mouse = false;  // only with the mouse on (TerminalOptions::mouse)
};
const ModePair screenModes[] = {
    // Alternate screen, saving the cursor: the user's screen and cursor come back at the end.
    {"\x1b[?1049h", "\x1b[?1049l"},
    // Bracketed paste: pasted text arrives between markers, so it is typed, never obeyed.
    {"\x1b[?2004h", "\x1b[?2004l"},
    // xterm modifyOtherKeys level 1: Ctrl-Enter, Ctrl-Tab and the like get sequences of their
    // own instead of sharing the codes of Enter and Tab.
    {"\x1b[>4;1m", "\x1b[>4;0m"},
    // kitty keyboard protocol, "disambiguate" (pushed, then popped): Esc, Ctrl- and Alt- keys
    // arrive unambiguously. Terminals without it ignore both.
    {"\x1b[>1u", "\x1b[<u"},
    // Mouse tracking: presses and releases (1000), and moves while a button is held (1002);
    // reports in the SGR form (1006), which has no limit on the column. Shift with the mouse
    // stays the terminal's own selection.
    {"\x1b[?1000h", "\x1b[?1000l", true},
    {"\x1b[?1002h", "\x1b[?1002l", true},
    {"\x1b[?1006h", "\x1b[?1006l", true},
    // DECTCEM: the cursor stays hidden until a frame places it; shown again at the end.
    {"\x1b[?25l", "\x1b[?25h"},
    // DECSCUSR: frames set the shape; at the end the terminal's default shape (0) returns.
    {"", "\x1b[0 q"},
    // SGR 0: nothing set by frames stays in force after the end.
    {"", "\x1b[0m"},
};

// Keys the console holds for the editor, at most: it reads no more from the terminal until
// the editor has taken some, so a paste of any size waits in the terminal rather than here.
// While the terminal is too small the editor takes none, and this is all it holds meanwhile.
constexpr size_t KeyBufferLimit = 4096;
// Leaving gives up on a terminal that takes no output for this long: it may never take any.
constexpr int LeaveWriteMs = 1000;

struct TerminalState {
  bool started = false;
  bool entered = false;  // raw mode and the screen modes are in force
  int fd = -1;           // /dev/tty, non-blocking
  int pipeRead = -1, pipeWrite = -1;
  termios saved{}, raw{};
  TerminalOptions options;
  bool utf8 = true, truecolor = false;
  int rows = 24, cols = 80;  // the terminal's size
  int screenRows = 25;
  int cursorRow = 1, cursorCol = 1;
  uint16_t cursorShape = 0x0607;
  bool bellPending = false;
  bool resized = false;  // for TakeResize
  bool repaint = true;   // the next Flush clears and redraws
  bool hungUp = false;   // the terminal has gone away
  bool leaving = false;  // the leave sequence is being written
  KeyParser parser;
  std::deque<BiosKey> keys;
  uint64_t mouseReports = 0;  // taken into the mouse driver so far
  uint64_t reportsWaited = 0; // of those, the ones a wait has returned for
  TermShown shown;
  std::string frame;
  std::string enterSequence, leaveSequence;
};
TerminalState term;

int64_t NowMs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// A frame gives way to a signal that ends the program: the terminal may be the very thing
// that stopped taking output, and the poll that acts on the signal comes next. The leave
// sequence waits a little, then gives up.
void WriteAll(int fd, const char* p, size_t n) {
  while (n > 0) {
    if (!term.leaving && PlatformTerminatePending()) return;
    ssize_t w = write(fd, p, n);
    if (w > 0) {
      p += w;
      n -= size_t(w);
    } else if (w < 0 && errno == EINTR) {
      continue;
    } else if (w < 0 && errno == EAGAIN) {
      // The terminal is slower than we are: wait until it takes more.
      pollfd pf{fd, POLLOUT, 0};
      int r = poll(&pf, 1, term.leaving ? LeaveWriteMs : -1);
      if (r == 0 || (r < 0 && errno != EINTR)) return;
      if (pf.revents & (POLLHUP | POLLERR | POLLNVAL)) return;
    } else {
      return;  // the terminal is gone; there is no one left to tell
    }
  }
}

void WriteAll(const std::string& s) { WriteAll(term.fd, s.data(), s.size()); }

void BuildModeSequences() {
  term.enterSequence.clear();
  term.leaveSequence.clear();
  size_t n = sizeof screenModes / sizeof screenModes[0];
  for (size_t i = 0; i < n; ++i)
    if (term.options.mouse || !screenModes[i].mouse) term.enterSequence += screenModes[i].enable;
  for (size_t i = n; i-- > 0;)
    if (term.options.mouse || !screenModes[i].mouse) term.leaveSequence += screenModes[i].disable;
}

void MakeRaw() {
  term.raw = term.saved;
  term.raw.c_iflag &= ~tcflag_t(IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT);
  term.raw.c_oflag &= ~tcflag_t(OPOST);
  term.raw.c_lflag &= ~tcflag_t(ICANON | ECHO | ISIG | IEXTEN);
  term.raw.c_cflag = (term.raw.c_cflag & ~tcflag_t(CSIZE)) | CS8;
  term.raw.c_cc[VMIN] = 1;
  term.raw.c_cc[VTIME] = 0;
#ifdef VDSUSP
  term.raw.c_cc[VDSUSP] = _POSIX_VDISABLE;  // delayed suspend would take ^Y
#endif
}

void ReadSize() {
  winsize ws{};
  if (ioctl(term.fd, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
    term.rows = ws.ws_row;
    term.cols = ws.ws_col;
  }
}

bool Small() { return term.rows < TermMinRows || term.cols < TermMinCols; }

void Leave() {
  if (!term.entered) return;
  SignalsArmFatalRestore(false);
  term.leaving = true;
  WriteAll(term.leaveSequence);
  term.leaving = false;
  tcsetattr(term.fd, TCSANOW, &term.saved);
  term.entered = false;
}

void Return() {
  if (term.entered) return;
  tcsetattr(term.fd, TCSANOW, &term.raw);
  WriteAll(term.enterSequence);
  term.entered = true;
  SignalsArmFatalRestore(true);
  // The terminal may have been resized while someone else had it: the editor hears of it as
  // of any resize, since the SIGWINCH check afterwards compares with the size read here.
  int rows = term.rows, cols = term.cols;
  ReadSize();
  if (rows != term.rows || cols != term.cols) term.resized = true;
  TermShownReset(term.shown);
  term.repaint = true;
}

// ---- The terminal while it is left ------------------------------------------------------------

void DrainSignalPipe();

void OutsideWrite(const std::string& text, int colour) {
  if (!term.started || term.entered) return;
  std::string out;
  TermWriteText(text, colour, term.utf8, term.truecolor, out);
  WriteAll(out);
}

void OutsideClear() {
  if (!term.started || term.entered) return;
  WriteAll("\x1b[H\x1b[2J");  // cursor home (CUP), erase the whole display (ED 2)
}

// The user's settings without line editing or echo, so that a key counts as soon as it is
// pressed; whatever a program left the terminal in, saved is the base.
void KeysOneByOne() {
  termios t = term.saved;
  t.c_lflag &= ~tcflag_t(ICANON | ECHO);
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  tcsetattr(term.fd, TCSANOW, &t);
}

bool InputWithin(int timeoutMs) {
  pollfd pf{term.fd, POLLIN, 0};
  int r;
  do r = poll(&pf, 1, timeoutMs);
  while (r < 0 && errno == EINTR);
  return r > 0 && (pf.revents & POLLIN);
}

bool OutsideKeyWaiting() {
  if (!term.keys.empty()) return true;  // read before the terminal was left
  if (!term.started || term.entered || term.hungUp) return false;
  KeysOneByOne();  // a key typed without Enter is waiting too
  bool waiting = InputWithin(0);
  tcsetattr(term.fd, TCSANOW, &term.saved);
  return waiting;
}

// One key, with the rest of its escape sequence, which comes at once or not at all.
void OutsideWaitKey() {
  if (!term.started || term.entered || term.hungUp) return;
  KeysOneByOne();
  for (;;) {
    pollfd fds[2] = {{term.fd, POLLIN, 0}, {term.pipeRead, POLLIN, 0}};
    int r = poll(fds, 2, -1);
    if (r < 0 && errno == EINTR) continue;
    if (r > 0 && (fds[1].revents & POLLIN)) DrainSignalPipe();
    if (r > 0 && (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL))) term.hungUp = true;
    if (r < 0 || term.hungUp || PlatformTerminatePending() || (r > 0 && (fds[0].revents & POLLIN)))
      break;
  }
  char buf[64];
  while (!term.hungUp && InputWithin(30) && read(term.fd, buf, sizeof buf) > 0) {
  }
  tcsetattr(term.fd, TCSANOW, &term.saved);
}

// The terminal's mouse: its reports come in with the keys, as ReadInput reads the terminal.
struct TerminalMouse : MouseService {
  bool Present() override { return term.started && term.options.mouse; }
  void Poll() override;
};
TerminalMouse mouse;

// Takes every key the parser has finished (refused characters ring the bell) and every mouse
// report; while the terminal is too small to show the editor, a press is not the editor's.
void DrainParser(int64_t now) {
  BiosKey k;
  for (;;) {
    KeyParse r = KeyParserNext(term.parser, now, k);
    if (r == KeyParse::Key) term.keys.push_back(k);
    else if (r == KeyParse::Refused) term.bellPending = true;
    else break;
  }
  MouseReport m;
  while (KeyParserTakeMouse(term.parser, m)) {
    if (!term.options.mouse || (Small() && m.kind == MouseReportKind::Press)) continue;
    MouseDriverApply(mouse.driver, m);
    ++term.mouseReports;
  }
}

bool KeyBufferFull() { return term.keys.size() >= KeyBufferLimit; }

// Reads what the terminal has sent, without waiting, while the key buffer has room. A key
// takes at least one byte, so reading no more bytes than there is room for keeps the bound.
void ReadInput() {
  if (!term.entered || term.hungUp) return;
  uint8_t buf[4096];
  int64_t now = NowMs();
  DrainParser(now);
  while (!KeyBufferFull()) {
    size_t room = std::min(sizeof buf, KeyBufferLimit - term.keys.size());
    ssize_t n = read(term.fd, buf, room);
    if (n > 0) {
      KeyParserFeed(term.parser, buf, size_t(n), now);
      DrainParser(now);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && errno == EAGAIN) {
      KeyParserQuiet(term.parser, now);
      DrainParser(now);
      break;
    } else {
      // End of file or an I/O error: the terminal has been hung up.
      if (n == 0 || errno == EIO) term.hungUp = true;
      break;
    }
  }
}

void DrainSignalPipe() {
  char buf[64];
  while (read(term.pipeRead, buf, sizeof buf) > 0) {
  }
}

void Suspend() {
  bool wasEntered = term.entered;
  Leave();
  struct sigaction dfl {}, mine;
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(SIGTSTP, &dfl, &mine);
  raise(SIGTSTP);  // stops here until continued
  sigaction(SIGTSTP, &mine, nullptr);
  SignalsTake(SIGCONT);
  if (wasEntered) Return();  // not while a child program has the terminal
}

void ProcessSignals(bool allowTerminate) {
  if (SignalsTake(SIGWINCH)) {
    int rows = term.rows, cols = term.cols;
    ReadSize();
    if (rows != term.rows || cols != term.cols) term.resized = true;
    term.repaint = true;  // the terminal may have rearranged what it shows
  }
  if (SignalsTake(SIGTSTP)) Suspend();
  if (SignalsTake(SIGCONT)) {
    // Continued after a stop we did not see coming: whoever had the terminal meanwhile may
    // have changed its modes, so take it afresh.
    if (term.entered) {
      Leave();
      Return();
    }
  }
  if (allowTerminate && (PlatformTerminatePending() || term.hungUp)) {
    int sig = SignalsTakeTerminate();
    SignalsTerminate(sig ? sig : SIGHUP);
  }
}

void Flush() {
  if (!term.started || !term.entered) return;
  ProcessSignals(false);
  TermFrame f;
  f.cells = VideoMem;
  f.rows = term.screenRows;
  f.cursorRow = term.cursorRow;
  f.cursorCol = term.cursorCol;
  f.cursorShape = term.cursorShape;
  f.termRows = term.rows;
  f.termCols = term.cols;
  f.utf8 = term.utf8;
  f.truecolor = term.truecolor;
  f.repaint = term.repaint;
  f.bell = term.bellPending;
  term.frame.clear();
  TermWriteFrame(term.shown, f, term.frame);
  term.repaint = false;
  term.bellPending = false;
  if (!term.frame.empty()) WriteAll(term.frame);
}

bool KeyReady() { return !term.keys.empty() && !Small(); }

void TerminalMouse::Poll() {
  ProcessSignals(true);
  ReadInput();
}

bool KeyWaiting() {
  ProcessSignals(true);
  if (KeyReady()) return true;
  ReadInput();
  return KeyReady();
}

// Shows the screen, then sleeps until input (a key or a mouse report), a signal, the timeout or
// the deadline of a pending ESC, whichever comes first.
void Wait(int timeoutMs) {
  ProcessSignals(true);
  ReadInput();
  Flush();
  // A mouse report read since the last wait returned is input too, whoever read it (a key
  // poll reads reports along with the keys): whoever waits wants to see it.
  bool reported = term.mouseReports != term.reportsWaited;
  term.reportsWaited = term.mouseReports;
  if (KeyReady() || !term.entered || reported) return;
  int timeout = timeoutMs < 0 ? -1 : timeoutMs;
  // A full key buffer (only while the terminal is too small) takes nothing the parser could
  // finish, so its deadlines wait too.
  int64_t deadline = KeyBufferFull() ? -1 : KeyParserDeadline(term.parser);
  if (deadline >= 0) {
    int64_t left = std::max<int64_t>(0, deadline - NowMs());
    if (timeout < 0 || left < timeout) timeout = int(left);
  }
  // With the key buffer full (only while the terminal is too small) the terminal keeps what
  // is typed; a hang-up is still reported.
  short events = KeyBufferFull() ? 0 : POLLIN;
  pollfd fds[2] = {{term.hungUp ? -1 : term.fd, events, 0}, {term.pipeRead, POLLIN, 0}};
  int r = poll(fds, 2, timeout);
  if (r > 0 && (fds[1].revents & POLLIN)) DrainSignalPipe();
  if (r > 0 && (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL))) term.hungUp = true;
  ProcessSignals(true);
  ReadInput();
  term.reportsWaited = term.mouseReports;
}

bool LocaleIsUtf8() {
  const char* names[] = {"LC_ALL", "LC_CTYPE", "LANG"};
  for (const char* name : names) {
    const char* v = std::getenv(name);
    if (!v || !*v) continue;
    std::string s(v);
    for (char& c : s) c = char(std::tolower((unsigned char)c));
    return s.find("utf-8") != std::string::npos || s.find("utf8") != std::string::npos;
  }
  return false;
}

struct TerminalConsole : ConsoleService {
  void Flush() override { ::Flush(); }
  void SetScreenRows(int rows) override { term.screenRows = rows; }
  int TerminalRows() override {
    ProcessSignals(false);
    return term.rows;
  }
  int TerminalCols() override {
    ProcessSignals(false);
    return term.cols;
  }
  bool TakeResize() override {
    ProcessSignals(false);
    bool r = term.resized;
    term.resized = false;
    return r;
  }
  void SetCursorPos(int row, int col) override {
    term.cursorRow = row;
    term.cursorCol = col;
  }
  void GetCursorPos(int& row, int& col) override {
    row = term.cursorRow;
    col = term.cursorCol;
  }
  void SetCursorShape(uint16_t shape) override { term.cursorShape = shape; }
  uint16_t GetCursorShape() override { return term.cursorShape; }
  void Beep() override { term.bellPending = true; }
  bool KeyWaiting() override { return ::KeyWaiting(); }
  BiosKey ReadKey() override {
    while (!KeyReady() && term.entered) Wait(-1);
    if (term.keys.empty()) return {0, 0xFF};
    BiosKey k = term.keys.front();
    term.keys.pop_front();
    return k;
  }
  uint8_t KeyFlags() override { return KeyParserLockFlags(term.parser); }
  void WaitForKey(int timeoutMs) override { Wait(timeoutMs); }
  void IdleWait(int timeoutMs) override { Wait(timeoutMs); }
  void Leave() override { ::Leave(); }
  void Return() override { ::Return(); }
  void OutsideWrite(const std::string& text, int colour) override { ::OutsideWrite(text, colour); }
  void OutsideClear() override { ::OutsideClear(); }
  bool OutsideKeyWaiting() override { return ::OutsideKeyWaiting(); }
  void OutsideWaitKey() override { ::OutsideWaitKey(); }
  void CopyToClipboard(const std::string& utf8) override {
    if (term.entered) WriteAll(TermClipboardSequence(utf8));
  }
};

TerminalConsole console;
RealClock realClock;

}  // namespace

bool TerminalStart(const TerminalOptions& options, std::string& error) {
  if (term.started) return true;
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    error = "standard input and output must be a terminal";
    return false;
  }
  const char* type = std::getenv("TERM");
  if (!type || !*type) {
    error = "TERM is not set, so the terminal cannot be used";
    return false;
  }
  if (std::strcmp(type, "dumb") == 0) {
    error = "a dumb terminal (TERM=dumb) cannot show a full-screen editor";
    return false;
  }
  int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    error = std::string("cannot open the terminal /dev/tty: ") + std::strerror(errno);
    return false;
  }
  termios saved;
  int pipeFds[2];
  if (tcgetattr(fd, &saved) != 0 || pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) {
    error = std::string("cannot set up the terminal: ") + std::strerror(errno);
    close(fd);
    return false;
  }
  term = TerminalState();
  term.fd = fd;
  term.saved = saved;
  term.pipeRead = pipeFds[0];
  term.pipeWrite = pipeFds[1];
  term.options = options;
  term.utf8 = LocaleIsUtf8();
  std::string colorterm = DosGetEnv("COLORTERM");
  term.truecolor = colorterm == "truecolor" || colorterm == "24bit";
  KeyParserInit(term.parser, term.utf8, options.escTimeoutMs);
  TermShownReset(term.shown);
  MakeRaw();
  BuildModeSequences();
  // A fatal signal may strike in the middle of a frame's escape sequence: CAN ends it first.
  SignalsSetFatalRestore(fd, saved, "\x18" + term.leaveSequence);
  SignalsInstall(term.pipeWrite);
  Return();
  term.started = true;
  PlatformSetConsole(&console);
  PlatformSetClock(&realClock);
  PlatformSetMouse(options.mouse ? &mouse : nullptr);  // off: the platform has no mouse
  static bool atExitRegistered = false;
  if (!atExitRegistered) {
    atExitRegistered = true;
    std::atexit(TerminalStop);
  }
  return true;
}

void TerminalStop() {
  if (!term.started) return;
  Leave();
  SignalsRestore();
  close(term.pipeRead);
  close(term.pipeWrite);
  close(term.fd);
  term.started = false;
  if (&PlatformConsole() == &console) PlatformSetConsole(nullptr);
  if (&PlatformMouse() == &mouse) PlatformSetMouse(nullptr);
}

// ---- The real clock ---------------------------------------------------------------------------

DosDateTime RealClock::Now() {
  timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  DosDateTime now = DosLocalTime(int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec);
  now.second = std::min(now.second, 59);  // a leap second is not a time of day the editor shows
  return now;
}

int64_t RealClock::MonotonicMs() { return NowMs(); }

void RealClock::Delay(int ms) {
  if (ms <= 0) return;
  timespec want{ms / 1000, long(ms % 1000) * 1000000L}, left;
  while (nanosleep(&want, &left) != 0 && errno == EINTR) want = left;
}
