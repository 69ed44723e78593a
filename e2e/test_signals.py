"""Signals and waits in a real terminal: every signal that would end tam puts the terminal back
exactly as it was (stty -a compared before and after, the main screen back) and rescues the
changed text, also while a save waits on a pipe; saving to a pipe nobody reads says so instead
of hanging; a memory budget too small to start is refused before the terminal is touched."""
import os
import shutil
import signal
import stat
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tamterm import Tam, ctrl, run_tests  # noqa: E402

BINARY = os.path.abspath(sys.argv[1])

TERMINATING = [signal.SIGHUP, signal.SIGTERM, signal.SIGINT, signal.SIGQUIT, signal.SIGUSR1,
               signal.SIGUSR2, signal.SIGALRM, signal.SIGXCPU, signal.SIGVTALRM, signal.SIGPWR]
FATAL = [signal.SIGSEGV, signal.SIGBUS, signal.SIGABRT, signal.SIGFPE, signal.SIGILL]


def read(path):
    with open(path, "rb") as f:
        return f.read()


class Session:
    """tam run by a shell in the terminal, which records the terminal's modes with stty -a
    before and after it and the status tam ended with."""

    def __init__(self, work, args, env=None, running=True):
        self.work = work
        quoted = " ".join("'%s'" % a for a in [BINARY, *args])
        script = ("ulimit -c 0; stty -a > before; %s 2> stderr; echo $? > status; stty -a > after; "
                  "echo shell-done; sleep 60" % quoted)
        self.tam = Tam("/bin/sh", ["-c", script], cwd=work, env=env)
        self.pid = self.child_pid() if running else None

    def child_pid(self):
        end = time.time() + 5
        while time.time() < end:
            try:
                with open("/proc/%d/task/%d/children" % (self.tam.pid, self.tam.pid)) as f:
                    pids = f.read().split()
            except OSError:
                pids = []
            for pid in pids:
                try:
                    if os.readlink("/proc/%s/exe" % pid) == BINARY:
                        return int(pid)
                except OSError:
                    pass
            time.sleep(0.02)
        raise AssertionError("tam did not start")

    def wait_done(self, timeout=10.0):
        self.tam.wait_for("shell-done", timeout)
        return int(read(os.path.join(self.work, "status")))

    def modes_kept(self):
        before = read(os.path.join(self.work, "before"))
        after = read(os.path.join(self.work, "after"))
        return before == after, (before, after)

    def stderr(self):
        return read(os.path.join(self.work, "stderr")).decode()

    def close(self):
        if self.pid:
            try:
                os.kill(self.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        self.tam.close()


def changed_text_session(work, sig_name):
    path = os.path.join(work, "%s.txt" % sig_name)
    with open(path, "wb") as f:
        f.write(b"kept\n")
    s = Session(work, [path])
    s.tam.wait_for("kept")
    s.tam.type("changed ")
    s.tam.wait_for("changed kept")
    return s, path


def check_rescued(s, path, status, sig):
    assert status == 128 + sig, (signal.Signals(sig).name, status)
    kept, modes = s.modes_kept()
    assert kept, (signal.Signals(sig).name, modes)
    left = s.tam.output.rfind(b"\x1b[?1049l")
    assert left > s.tam.output.rfind(b"\x1b[?1049h") >= 0, "the main screen is not back"
    assert read(path) == b"kept\n"
    # The copy is written the way the file was (LF line ends here).
    assert read(path + ".tam-saved") == b"changed kept\n", (signal.Signals(sig).name,
                                                             read(path + ".tam-saved"))
    # (After a fatal signal the shell adds its own line.)
    assert s.stderr().split("\n")[0] == "tam: the changed text of %s was saved in %s.tam-saved" % (
        path, path), s.stderr()
    assert s.stderr().count("tam: ") == 1, s.stderr()


def signal_each_session(signals):
    for sig in signals:
        work = tempfile.mkdtemp()
        try:
            s, path = changed_text_session(work, signal.Signals(sig).name)
            try:
                os.kill(s.pid, sig)
                check_rescued(s, path, s.wait_done(), sig)
            finally:
                s.close()
        finally:
            shutil.rmtree(work)


def test_every_terminating_signal_restores_the_terminal_and_rescues_the_text():
    signal_each_session(TERMINATING)


def test_fatal_signals_restore_the_terminal_and_try_the_rescue():
    signal_each_session(FATAL)


def test_saving_to_a_pipe_nobody_reads_is_refused_with_a_message():
    work = tempfile.mkdtemp()
    try:
        fifo = os.path.join(work, "pipe")
        os.mkfifo(fifo)
        s = Session(work, [fifo])
        try:
            s.tam.wait_for("File: " + fifo)
            s.tam.type("for nobody")
            s.tam.key("F2")
            s.tam.wait_for("Drive not ready - Press ESC")
            s.tam.key("Esc")
            s.tam.wait_for("File: " + fifo)
            os.kill(s.pid, signal.SIGTERM)
            assert s.wait_done() == 128 + signal.SIGTERM
            # (Line ends as the save would write them: the test is about the text.)
            rescued = read(fifo + ".tam-saved").replace(b"\r\n", b"\n")
            assert rescued == b"for nobody\n", rescued
            assert stat.S_ISFIFO(os.stat(fifo).st_mode)
        finally:
            s.close()
    finally:
        shutil.rmtree(work)


def test_a_signal_ends_a_save_that_waits_on_a_pipe_that_is_never_read():
    work = tempfile.mkdtemp()
    try:
        fifo = os.path.join(work, "pipe")
        os.mkfifo(fifo)
        reader = os.open(fifo, os.O_RDONLY | os.O_NONBLOCK)  # opened, never read
        s = Session(work, [fifo])
        try:
            s.tam.wait_for("File: " + fifo)
            line = "a line that fills the pipe faster than anyone reads it"
            s.tam.send_all(b"\x1b[200~" + "\r".join([line] * 3000).encode() + b"\x1b[201~")
            s.tam.key("F2", settle=1.0)
            assert os.path.exists(os.path.join(work, "status")) is False
            os.kill(s.pid, signal.SIGTERM)
            status = s.wait_done()
            assert status == 128 + signal.SIGTERM, status
            kept, modes = s.modes_kept()
            assert kept, modes
            rescued = read(fifo + ".tam-saved").replace(b"\r\n", b"\n")
            assert rescued == ("\n".join([line] * 3000) + "\n").encode(), rescued[:200]
        finally:
            os.close(reader)
            s.close()
    finally:
        shutil.rmtree(work)


def test_a_signal_does_not_wait_for_a_program_the_editor_runs():
    work = tempfile.mkdtemp()
    try:
        s, path = changed_text_session(work, "program")
        try:
            s.tam.send(ctrl("k") + b"g")
            s.tam.wait_for("Run program:")
            s.tam.type("sleep 30")
            s.tam.key("Enter", settle=0.5)
            os.kill(s.pid, signal.SIGTERM)
            check_rescued(s, path, s.wait_done(timeout=5.0), signal.SIGTERM)
        finally:
            s.close()
    finally:
        shutil.rmtree(work)


def test_a_memory_budget_too_small_to_start_is_refused():
    work = tempfile.mkdtemp()
    try:
        s = Session(work, ["--memory=4K"], running=False)
        try:
            assert s.wait_done() == 1
            kept, modes = s.modes_kept()
            assert kept, modes
            err = s.stderr()
            assert err.startswith("tam: ") and "memory" in err and err.count("\n") == 1, err
            assert b"\x1b[?1049h" not in s.tam.output, "the terminal was taken"
        finally:
            s.close()
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    run_tests([test_every_terminating_signal_restores_the_terminal_and_rescues_the_text,
               test_fatal_signals_restore_the_terminal_and_try_the_rescue,
               test_saving_to_a_pipe_nobody_reads_is_refused_with_a_message,
               test_a_signal_ends_a_save_that_waits_on_a_pipe_that_is_never_read,
               test_a_signal_does_not_wait_for_a_program_the_editor_runs,
               test_a_memory_budget_too_small_to_start_is_refused])
