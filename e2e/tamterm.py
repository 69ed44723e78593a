"""Runs the real tam binary in a pseudo-terminal read by a terminal emulator (pyte).

The test talks to tam as a user would: it types keys (as the bytes a terminal sends) and reads
the screen the emulator shows.
"""
import os
import pty
import select
import shutil
import signal
import struct
import fcntl
import tempfile
import termios
import time

import pyte

# What an xterm sends for the keys the tests use.
KEYS = {
    "Enter": b"\r", "Esc": b"\x1b", "Tab": b"\t", "Backspace": b"\x7f",
    "Up": b"\x1b[A", "Down": b"\x1b[B", "Right": b"\x1b[C", "Left": b"\x1b[D",
    "Home": b"\x1b[H", "End": b"\x1b[F", "Ins": b"\x1b[2~", "Del": b"\x1b[3~",
    "PgUp": b"\x1b[5~", "PgDn": b"\x1b[6~",
    "F1": b"\x1bOP", "F2": b"\x1bOQ", "F3": b"\x1bOR", "F4": b"\x1bOS",
    "F5": b"\x1b[15~", "F6": b"\x1b[17~", "F7": b"\x1b[18~", "F8": b"\x1b[19~",
    "F9": b"\x1b[20~", "F10": b"\x1b[21~",
    "Ctrl-Enter": b"\x1b[27;5;13~",
}


def ctrl(letter):
    return bytes([ord(letter.upper()) - 64])


def alt(letter):
    return b"\x1b" + letter.encode()


class Tam:
    def __init__(self, binary, args=(), rows=25, cols=80, env=None, unset=(), stderr_path=None,
                 cwd=None, answer_open=True):
        self.rows, self.cols = rows, cols
        # Started without a file, tam asks for one; unless the test wants the prompt itself,
        # the first wait answers it with Escape (no file) as soon as it shows.
        self.open_pending = answer_open and not args
        self.screen = pyte.Screen(cols, rows)
        self.stream = pyte.ByteStream(self.screen)
        environment = dict(os.environ)
        environment.update({"TERM": "xterm-256color", "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8"})
        environment.pop("COLORTERM", None)
        # The user's own parameter and macro files would change what every test sees: unless
        # the test names one, tam gets a configuration directory of its own.
        self.own_config = tempfile.mkdtemp(prefix="tam-e2e-config-")
        environment["XDG_CONFIG_HOME"] = self.own_config
        if env:
            environment.update(env)
        binary = os.path.abspath(binary)
        for name in unset:
            environment.pop(name, None)
        pid, fd = pty.fork()
        if pid == 0:
            # The size is set here too, before the program starts: set only by the parent, a
            # program quick off the mark (a shell's stty -a) could still see 0 rows.
            fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, 0, 0))
            if stderr_path:  # keep what tam says on stderr apart from the screen
                err = os.open(stderr_path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)
                os.dup2(err, 2)
            if cwd:
                os.chdir(cwd)
            try:
                os.execve(binary, [binary, *args], environment)
            finally:
                os._exit(127)
        self.pid, self.fd = pid, fd
        self.output = bytearray()  # every byte tam has written to the terminal
        self.resize(rows, cols)
        self.exit_status = None

    def resize(self, rows, cols):
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, 0, 0))
        if (rows, cols) != (self.rows, self.cols):
            self.rows, self.cols = rows, cols
            self.screen.resize(rows, cols)
            os.kill(self.pid, signal.SIGWINCH)

    def pump(self, seconds=0.05):
        """Reads whatever tam writes for a while and feeds it to the emulator."""
        end = time.time() + seconds
        while True:
            left = max(0.0, end - time.time())
            ready, _, _ = select.select([self.fd], [], [], left)
            if not ready:
                if left <= 0:
                    return
                continue
            try:
                data = os.read(self.fd, 65536)
            except OSError:
                return
            if not data:
                return
            self.output += data
            self.stream.feed(data)

    def send(self, data, settle=0.15):
        os.write(self.fd, data)
        self.pump(settle)

    def send_all(self, data, timeout=120.0):
        """Writes data of any size, reading what tam shows meanwhile, so that neither side waits
        for the other; returns once the terminal has taken every byte."""
        os.set_blocking(self.fd, False)
        try:
            end = time.time() + timeout
            view = memoryview(data)
            while view:
                if time.time() > end:
                    raise AssertionError("tam stopped taking input with %d bytes left" % len(view))
                readable, writable, _ = select.select([self.fd], [self.fd], [], 0.5)
                if readable:
                    self.pump(0)
                if writable:
                    try:
                        view = view[os.write(self.fd, view[:65536]):]
                    except BlockingIOError:
                        pass
        finally:
            os.set_blocking(self.fd, True)

    def offer(self, data, seconds=0.5):
        """Writes as much of data as the terminal takes within the time; returns that count."""
        os.set_blocking(self.fd, False)
        taken = 0
        try:
            end = time.time() + seconds
            while taken < len(data) and time.time() < end:
                try:
                    taken += os.write(self.fd, data[taken:taken + 4096])
                except BlockingIOError:
                    self.pump(0.02)
        finally:
            os.set_blocking(self.fd, True)
        return taken

    # The mouse, as an xterm reports it in its SGR form (columns and rows from 1; button 0 is
    # the left one, 64 and 65 the wheel up and down, +32 a move with the button held).
    def mouse(self, button, col, row, release=False, settle=0.15):
        self.send(b"\x1b[<%d;%d;%d%s" % (button, col, row, b"m" if release else b"M"), settle)

    def press(self, col, row, settle=0.15):
        self.mouse(0, col, row, settle=settle)

    def move(self, col, row, settle=0.15):
        self.mouse(32, col, row, settle=settle)

    def release(self, col, row, settle=0.15):
        self.mouse(0, col, row, release=True, settle=settle)

    def click(self, col, row, settle=0.2):
        self.press(col, row, 0.05)
        self.release(col, row, settle)

    def wheel(self, down, col, row, settle=0.15):
        self.mouse(65 if down else 64, col, row, settle=settle)

    def type(self, text, settle=0.3):
        self.send(text.encode("utf-8"), settle)

    def key(self, name, settle=0.15):
        self.send(KEYS[name], settle)

    def row(self, r):
        """Screen row r (1-based) as text."""
        return self.screen.display[r - 1]

    def wait_for(self, text, timeout=5.0):
        end = time.time() + timeout
        while time.time() < end:
            if self.open_pending and any("Open File:" in l for l in self.screen.display):
                self.open_pending = False
                self.key("Esc")
                continue
            if any(text in line for line in self.screen.display):
                return True
            self.pump(0.05)
        raise AssertionError("screen never showed %r; it shows:\n%s" % (text, self.dump()))

    def dump(self):
        return "\n".join("%2d|%s|" % (i + 1, l) for i, l in enumerate(self.screen.display))

    def cursor(self):
        return self.screen.cursor.y + 1, self.screen.cursor.x + 1

    def wait_exit(self, timeout=5.0):
        end = time.time() + timeout
        while time.time() < end:
            self.pump(0.05)
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid:
                self.exit_status = os.waitstatus_to_exitcode(status)
                return self.exit_status
        raise AssertionError("tam did not end; screen:\n" + self.dump())

    def close(self):
        shutil.rmtree(self.own_config, ignore_errors=True)
        if self.exit_status is None:
            try:
                os.kill(self.pid, signal.SIGKILL)
                os.waitpid(self.pid, 0)
            except (ProcessLookupError, ChildProcessError):
                pass
        try:
            os.close(self.fd)
        except OSError:
            pass


def run_tests(tests):
    """A tiny runner: each test is a function; prints the outcome, exits non-zero on failure."""
    import sys
    import traceback
    failed = 0
    for test in tests:
        try:
            test()
            print("ok    ", test.__name__)
        except Exception:
            failed += 1
            print("FAILED", test.__name__)
            traceback.print_exc()
    sys.exit(1 if failed else 0)
