// The real console in a pseudo-terminal: a child process takes the terminal, the test plays
// the terminal emulator on the other side (libvterm) and types keys.
#include "platform/terminal.h"

#include "platform/mouse.h"
#include "platform/signals.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vterm.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <functional>
#include <string>

namespace {

int64_t Ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// One child on a pseudo-terminal, and the emulator that shows its output.
struct PtyChild {
  pid_t pid = -1;
  int master = -1;
  int report = -1;  // the child's messages to the test
  VTerm* vt = nullptr;
  std::string output;  // everything the child sent to the terminal
  std::string messages;
  termios before{};

  // body runs in the child with its report pipe; its return value is the exit status.
  PtyChild(int rows, int cols, const char* termName, std::function<int(int)> body) {
    int fds[2];
    if (pipe(fds) != 0) return;
    winsize ws{};
    ws.ws_row = uint16_t(rows);
    ws.ws_col = uint16_t(cols);
    // The settings of a fresh terminal, known before the child can change them.
    int m, s;
    if (openpty(&m, &s, nullptr, nullptr, &ws) != 0) return;
    tcgetattr(s, &before);
    close(m);
    close(s);
    pid = forkpty(&master, nullptr, &before, &ws);
    if (pid == 0) {
      close(fds[0]);
      setenv("TERM", termName, 1);
      setenv("LANG", "C.UTF-8", 1);
      unsetenv("LC_ALL");
      unsetenv("LC_CTYPE");
      unsetenv("COLORTERM");
      _exit(body(fds[1]));
    }
    close(fds[1]);
    report = fds[0];
    fcntl(master, F_SETFL, O_NONBLOCK);
    fcntl(report, F_SETFL, O_NONBLOCK);
    vt = vterm_new(rows, cols);
    vterm_set_utf8(vt, 1);
    vterm_screen_reset(vterm_obtain_screen(vt), 1);
  }
  ~PtyChild() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    if (vt) vterm_free(vt);
    if (master >= 0) close(master);
    if (report >= 0) close(report);
  }

  void Pump(int ms) {
    pollfd fds[2] = {{master, POLLIN, 0}, {report, POLLIN, 0}};
    poll(fds, 2, ms);
    char buf[4096];
    ssize_t n;
    while (master >= 0 && (n = read(master, buf, sizeof buf)) > 0) {
      output.append(buf, size_t(n));
      vterm_input_write(vt, buf, size_t(n));
    }
    while ((n = read(report, buf, sizeof buf)) > 0) messages.append(buf, size_t(n));
  }
  // Pumps until cond holds or five seconds pass.
  bool Until(const std::function<bool()>& cond) {
    int64_t end = Ms() + 5000;
    while (!cond()) {
      if (Ms() > end) return false;
      Pump(20);
    }
    return true;
  }
  void Type(const std::string& s) { ASSERT_EQ(write(master, s.data(), s.size()), ssize_t(s.size())); }
  void Resize(int rows, int cols) {
    winsize ws{};
    ws.ws_row = uint16_t(rows);
    ws.ws_col = uint16_t(cols);
    ioctl(master, TIOCSWINSZ, &ws);
    vterm_set_size(vt, rows, cols);
  }
  std::string Row(int row) {  // from 0, as the emulator shows it
    int rows, cols;
    vterm_get_size(vt, &rows, &cols);
    std::string s;
    for (int c = 0; c < cols; ++c) {
      VTermScreenCell cell;
      vterm_screen_get_cell(vterm_obtain_screen(vt), VTermPos{row, c}, &cell);
      uint32_t ch = cell.chars[0] ? cell.chars[0] : ' ';
      s += ch < 0x80 ? char(ch) : '?';
    }
    return s;
  }
  // Exit status after the child ends, with its CPU time; -1 when it does not end in time.
  int Wait(int ms, rusage* usage = nullptr) {
    int64_t end = Ms() + ms;
    int status;
    rusage ru{};
    for (;;) {
      Pump(10);
      pid_t r = wait4(pid, &status, WNOHANG, &ru);
      if (r == pid) break;
      if (Ms() > end) return -1;
    }
    Pump(0);
    pid = -1;
    if (usage) *usage = ru;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
  }
  bool Cooked() {
    termios now;
    tcgetattr(master, &now);
    return now.c_lflag == before.c_lflag && now.c_iflag == before.c_iflag &&
           now.c_oflag == before.c_oflag && now.c_cflag == before.c_cflag &&
           std::memcmp(now.c_cc, before.c_cc, sizeof now.c_cc) == 0;
  }
};

void Report(int fd, const std::string& s) {
  ssize_t r = write(fd, s.data(), s.size());
  (void)r;
}

// The child: takes the terminal, shows a line, reports keys ("K ch scan") and resizes
// ("R cols rows") until it reads 'q'; then gives the terminal back.
int KeyEchoChild(int report) {
  std::string error;
  if (!TerminalStart(TerminalOptions{}, error)) {
    Report(report, "E " + error + "\n");
    return 2;
  }
  const char* text = "Hello from the child";
  for (int i = 0; text[i]; ++i) VideoCell(2, 3 + i) = {uint8_t(text[i]), 0x1E};
  VideoCell(3, 1) = {0xC9, 0x07};
  BiosSetCursorPos(2, 5);
  VideoFlush();
  Report(report, "ready\n");
  for (;;) {
    while (!BiosKeyWaiting()) {
      BiosWaitForKey(-1);
      if (VideoTakeResize())
        Report(report, "R " + std::to_string(VideoTerminalCols()) + " " +
                           std::to_string(VideoTerminalRows()) + "\n");
    }
    BiosKey k = BiosReadKey();
    char buf[32];
    std::snprintf(buf, sizeof buf, "K %02X %02X\n", k.ch, k.scan);
    Report(report, buf);
    if (k.ch == 'q') break;
  }
  TerminalStop();
  TerminalStop();
  return 0;
}

bool Has(const std::string& hay, const std::string& needle) { return hay.find(needle) != std::string::npos; }

TEST(Terminal, RefusesWithoutATerminal) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t pid = fork();
  if (pid == 0) {
    int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    std::string error;
    bool ok = TerminalStart(TerminalOptions{}, error);
    Report(fds[1], error);
    _exit(ok ? 1 : 0);
  }
  close(fds[1]);
  int status;
  waitpid(pid, &status, 0);
  char buf[200] = {};
  ssize_t n = read(fds[0], buf, sizeof buf - 1);
  close(fds[0]);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_GT(n, 0);
  EXPECT_EQ(std::strchr(buf, '\n'), nullptr) << "one line";
}

TEST(Terminal, RefusesTheDumbTerminal) {
  PtyChild child(25, 80, "dumb", [](int report) {
    std::string error;
    if (TerminalStart(TerminalOptions{}, error)) return 1;
    Report(report, error);
    return 0;
  });
  EXPECT_EQ(child.Wait(5000), 0);
  EXPECT_TRUE(Has(child.messages, "TERM=dumb")) << child.messages;
  EXPECT_TRUE(child.Cooked());
}

TEST(Terminal, ShowsVideoMemoryReadsKeysAndRestoresTheTerminal) {
  PtyChild child(25, 80, "xterm-256color", KeyEchoChild);
  ASSERT_TRUE(child.Until([&] { return Has(child.messages, "ready\n"); })) << child.messages;
  ASSERT_TRUE(child.Until([&] { return Has(child.Row(1), "Hello from the child"); }));
  EXPECT_EQ(child.Row(2)[0], '?');  // the box corner, sent as UTF-8
  EXPECT_TRUE(Has(child.output, "\x1b[?1049h"));
  EXPECT_TRUE(Has(child.output, "\x1b[?2004h"));
  EXPECT_TRUE(Has(child.output, "\x1b[>4;1m"));
  termios raw;
  tcgetattr(child.master, &raw);
  EXPECT_FALSE(raw.c_lflag & (ICANON | ECHO | ISIG | IEXTEN));
  EXPECT_FALSE(raw.c_iflag & (IXON | ICRNL));
  EXPECT_FALSE(raw.c_oflag & OPOST);

  // ^C, ^S and ^Z are keys; a lone ESC becomes Escape after its timeout.
  child.Type("\x1b[A\x03\x13\x1a\xc3\xa9\x1b[200~x\r\n\x1b[201~");
  child.Pump(10);
  child.Type("\x1b");
  ASSERT_TRUE(child.Until([&] { return Has(child.messages, "K 1B 01\n"); })) << child.messages;
  EXPECT_TRUE(Has(child.messages,
                  "K 00 48\nK 03 2E\nK 13 1F\nK 1A 2C\nK 82 00\nK 78 2D\nK 0D 1C\nK 1B 01\n"))
      << child.messages;

  child.Resize(30, 100);
  ASSERT_TRUE(child.Until([&] { return Has(child.messages, "R 100 30\n"); })) << child.messages;
  ASSERT_TRUE(child.Until([&] { return Has(child.Row(1), "Hello from the child"); }));

  // Too small: the notice, and keys are held until the terminal is large enough again.
  child.Resize(20, 70);
  ASSERT_TRUE(child.Until([&] { return Has(child.Row(0), "Please make the terminal at least 80 x 24 (now 70 x 20)"); }));
  child.Type("k");
  child.Pump(200);
  EXPECT_FALSE(Has(child.messages, "K 6B")) << "a key was delivered while the notice showed";
  child.Resize(25, 80);
  ASSERT_TRUE(child.Until([&] { return Has(child.messages, "K 6B 25\n"); })) << child.messages;
  ASSERT_TRUE(child.Until([&] { return Has(child.Row(1), "Hello from the child"); }));

  child.Type("q");
  EXPECT_EQ(child.Wait(5000), 0);
  EXPECT_TRUE(Has(child.output, "\x1b[?2004l"));
  EXPECT_TRUE(Has(child.output, "\x1b[?25h"));
  EXPECT_TRUE(Has(child.output, "\x1b[?1049l"));
  EXPECT_TRUE(child.Cooked());
}

TEST(Terminal, TerminateSignalsPutTheTerminalBack) {
  for (int sig : {SIGTERM, SIGHUP, SIGUSR1, SIGPWR, SIGRTMIN + 1}) {
    PtyChild child(25, 80, "xterm", KeyEchoChild);
    ASSERT_TRUE(child.Until([&] { return Has(child.messages, "ready\n"); })) << child.messages;
    kill(child.pid, sig);
    EXPECT_EQ(child.Wait(5000), 128 + sig);
    EXPECT_TRUE(Has(child.output, "\x1b[?1049l"));
    EXPECT_TRUE(child.Cooked());
  }
}

TEST(Terminal, AVanishedTerminalEndsTheProgram) {
  PtyChild child(25, 80, "xterm", [](int report) {
    std::string error;
    if (!TerminalStart(TerminalOptions{}, error)) return 2;
    signal(SIGHUP, SIG_IGN);  // the hang-up must be noticed even without its signal
    Report(report, "ready\n");
    for (;;) {
      if (BiosKeyWaiting()) BiosReadKey();
      BiosWaitForKey(-1);
    }
  });
  ASSERT_TRUE(child.Until([&] { return Has(child.messages, "ready\n"); })) << child.messages;
  close(child.master);
  child.master = -1;
  EXPECT_EQ(child.Wait(5000), 128 + SIGHUP);
}

int fatalReport = -1;

TEST(Terminal, FatalSignalPutsTheTerminalBackThenTriesTheRescue) {
  PtyChild child(25, 80, "xterm", [](int report) {
    std::string error;
    if (!TerminalStart(TerminalOptions{}, error)) return 2;
    fatalReport = report;
    PlatformSetFatalHook([](int sig) {
      termios now;
      tcgetattr(STDIN_FILENO, &now);
      Report(fatalReport, std::string("rescue ") + (now.c_lflag & ICANON ? "cooked" : "raw") +
                              " " + std::to_string(sig) + "\n");
    });
    VideoFlush();
    std::abort();
  });
  EXPECT_EQ(child.Wait(5000), 1000 + SIGABRT);
  EXPECT_EQ(child.messages, "rescue cooked " + std::to_string(SIGABRT) + "\n");
  EXPECT_TRUE(Has(child.output, "\x1b[?1049l"));
  EXPECT_TRUE(child.Cooked());
}

TEST(Terminal, ARescueThatHangsAfterAFaultDoesNotKeepTheProgramAlive) {
  PtyChild child(25, 80, "xterm", [](int report) {
    std::string error;
    if (!TerminalStart(TerminalOptions{}, error)) return 2;
    PlatformSetFatalHook([](int) {
      for (;;) pause();  // as a rescue stuck on a lock the fault left taken
    });
    raise(SIGSEGV);
    return 0;
  });
  EXPECT_EQ(child.Wait(FatalRescueMs + 3000), 1000 + SIGSEGV);
  EXPECT_TRUE(child.Cooked());
}

// Leaving the terminal to a program: the user's modes and screen while away, text written there
// and one key waited for (taken whole), then the editor's screen again, a resize while away
// reported.
TEST(Terminal, LeavingAndReturningForAProgram) {
  PtyChild child(25, 80, "xterm", [](int report) {
    std::string error;
    termios user;
    tcgetattr(0, &user);
    if (!TerminalStart(TerminalOptions{}, error)) return 2;
    for (Character& c : VideoMem) c = {' ', 0x07};  // whatever tests before left there
    VideoCell(2, 3) = {'E', 0x07};
    VideoFlush();
    BiosWaitForKey(0);
    ConsoleLeave();
    termios away;
    tcgetattr(0, &away);
    bool cooked = away.c_lflag == user.c_lflag && away.c_iflag == user.c_iflag &&
                  away.c_oflag == user.c_oflag;
    ConsoleOutsideClear();
    ConsoleOutsideWrite("Outside \x82t\x82\r\n", 14);
    Report(report, std::string(cooked ? "cooked " : "raw ") +
                       (ConsoleOutsideKeyWaiting() ? "waiting\n" : "left\n"));
    ConsoleOutsideWaitKey();
    ConsoleReturn();
    VideoFlush();
    Report(report, std::string(VideoTakeResize() ? "resized " : "same ") +
                       (BiosKeyWaiting() ? "keys\n" : "no-keys\n"));
    while (!BiosKeyWaiting()) BiosWaitForKey(-1);
    TerminalStop();
    return 0;
  });
  ASSERT_TRUE(child.Until([&] { return Has(child.messages, "cooked left\n"); }))
      << child.messages;
  EXPECT_TRUE(Has(child.output, "\x1b[?1049l"));
  ASSERT_TRUE(child.Until([&] { return Has(child.Row(0), "Outside ?t?"); })) << child.Row(0);
  EXPECT_TRUE(Has(child.output, "\x1b[93mOutside \xc3\xa9t\xc3\xa9"));
  child.Resize(30, 90);
  child.Type("\x1b[A");  // one key: its whole sequence is taken
  ASSERT_TRUE(child.Until([&] { return Has(child.messages, "resized no-keys\n"); }))
      << child.messages;
  ASSERT_TRUE(child.Until([&] { return Has(child.Row(1), "  E"); }));
  child.Type("q");
  EXPECT_EQ(child.Wait(5000), 0);
  EXPECT_TRUE(child.Cooked());
}

TEST(Terminal, IdleWaitSleeps) {
  PtyChild child(25, 80, "xterm", [](int report) {
    std::string error;
    if (!TerminalStart(TerminalOptions{}, error)) return 2;
    int64_t end = ClockMs() + 600;
    while (ClockMs() < end) {
      if (BiosKeyWaiting()) BiosReadKey();
      BiosIdleWait(int(end - ClockMs()));
    }
    TerminalStop();
    return 0;
  });
  child.Pump(50);
  child.Type("\x1b");  // a pending ESC must not make the wait spin either
  rusage usage{};
  EXPECT_EQ(child.Wait(5000, &usage), 0);
  double cpuMs = usage.ru_utime.tv_sec * 1000.0 + usage.ru_utime.tv_usec / 1000.0 +
                 usage.ru_stime.tv_sec * 1000.0 + usage.ru_stime.tv_usec / 1000.0;
  EXPECT_LT(cpuMs, 200.0) << "the idle wait used the processor";
}

// The child: reports what the mouse driver holds each time input wakes it ("M x y buttons
// presses releases wheel", left button), and keys ("K ch"), until 'q'.
int MouseEchoChild(int report, bool mouseOn) {
  std::string error;
  TerminalOptions options;
  options.mouse = mouseOn;
  if (!TerminalStart(options, error)) return 2;
  Report(report, std::string("ready ") + (MouseReset() == MousePresent ? "mouse\n" : "none\n"));
  MouseSetRange(1, 1, 80, 25);
  ConsoleCopyToClipboard("h\xc3\xa9llo");
  for (;;) {
    BiosWaitForKey(-1);
    int x, y, px, py, rx, ry;
    uint16_t presses, releases;
    uint16_t buttons = MouseGetPosition(x, y);
    MouseGetPress(MouseLeft, presses, px, py);
    MouseGetRelease(MouseLeft, releases, rx, ry);
    int wheel = MouseGetWheel();
    if (buttons || presses || releases || wheel) {
      char buf[64];
      std::snprintf(buf, sizeof buf, "M %d %d %d %d %d %d\n", x, y, buttons, presses, releases,
                    wheel);
      Report(report, buf);
    }
    if (!BiosKeyWaiting()) continue;
    BiosKey k = BiosReadKey();
    if (k.ch == 'q') break;
    Report(report, std::string("K ") + char(k.ch) + "\n");
  }
  TerminalStop();
  return 0;
}

TEST(Terminal, MouseReportsReachTheDriverAndTheClipboardIsWritten) {
  PtyChild child(25, 80, "xterm-256color", [](int report) { return MouseEchoChild(report, true); });
  ASSERT_TRUE(child.Until([&] { return Has(child.messages, "ready mouse\n"); })) << child.messages;
  ASSERT_TRUE(child.Until([&] { return Has(child.output, "\x1b]52;c;aMOpbGxv\x07"); }));
  EXPECT_TRUE(Has(child.output, "\x1b[?1000h\x1b[?1002h\x1b[?1006h"));
  struct Step {
    const char* bytes;
    const char* seen;
  } steps[] = {
      {"\x1b[<0;10;5M", "M 10 5 1 1 0 0\n"},     // a press
      {"\x1b[<32;12;6M", "M 12 6 1 0 0 0\n"},    // a move with the button held
      {"\x1b[<0;12;7m", "M 12 7 0 0 1 0\n"},     // its release
      {"\x1b[<65;3;4M", "M 3 4 0 0 0 1\n"},      // the wheel, towards the user
      {"\x1b[<4;20;20Mx", "K x\n"},              // Shift: the terminal's, and no key
      {"\x1b[M *%y", "K y\n"},                   // the old form: a press at 10, 5 ...
  };
  for (const Step& s : steps) {
    child.Type(s.bytes);
    ASSERT_TRUE(child.Until([&] { return Has(child.messages, s.seen); }))
        << s.bytes + 1 << ": " << child.messages;
  }
  EXPECT_TRUE(Has(child.messages, "M 10 5 1 1 0 0\nK y\n")) << "... seen with the key after it";
  EXPECT_FALSE(Has(child.messages, "M 20 20")) << "the shifted press";
  child.Type("\x1b[<0;10;5mq");
  EXPECT_EQ(child.Wait(5000), 0);
  EXPECT_TRUE(Has(child.output, "\x1b[?1006l\x1b[?1002l\x1b[?1000l"));
  EXPECT_TRUE(child.Cooked());
}

// A report a key poll took in between two waits (the editor polls the keyboard before it waits)
// still wakes the next wait: the release of a drag would otherwise wait for the next input.
TEST(Terminal, AMouseReportTakenByAKeyPollWakesTheNextWait) {
  PtyChild child(25, 80, "xterm-256color", [](int report) {
    std::string error;
    TerminalOptions options;
    options.mouse = true;
    if (!TerminalStart(options, error)) return 2;
    MouseReset();
    Report(report, "ready\n");
    int x, y;
    while (!MouseGetPosition(x, y)) {
      if (BiosKeyWaiting()) BiosReadKey();  // the poll reads the press into the driver
      usleep(5000);
    }
    int64_t start = ClockMs();
    BiosWaitForKey(3000);
    Report(report, ClockMs() - start < 1000 ? "woke\n" : "slept\n");
    TerminalStop();
    return 0;
  });
  ASSERT_TRUE(child.Until([&] { return Has(child.messages, "ready\n"); })) << child.messages;
  child.Type("\x1b[<0;10;5M");
  ASSERT_TRUE(child.Until([&] { return Has(child.messages, "woke\n") || Has(child.messages, "slept\n"); }));
  EXPECT_TRUE(Has(child.messages, "woke\n")) << child.messages;
  EXPECT_EQ(child.Wait(5000), 0);
}

TEST(Terminal, WithoutTheMouseTheTerminalKeepsIt) {
  PtyChild child(25, 80, "xterm-256color", [](int report) { return MouseEchoChild(report, false); });
  ASSERT_TRUE(child.Until([&] { return Has(child.messages, "ready none\n"); })) << child.messages;
  child.Type("\x1b[<0;10;5Mx");
  ASSERT_TRUE(child.Until([&] { return Has(child.messages, "K x\n"); })) << child.messages;
  EXPECT_FALSE(Has(child.messages, "M ")) << "no mouse reports to the editor";
  child.Type("q");
  EXPECT_EQ(child.Wait(5000), 0);
  EXPECT_FALSE(Has(child.output, "\x1b[?1000h"));
  EXPECT_FALSE(Has(child.output, "\x1b[?1002h"));
}

}  // namespace
