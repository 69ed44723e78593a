"""Leaving tam puts the terminal back exactly: checked in tmux, a real terminal emulator, by
comparing the shell's screen and the terminal settings before and after."""
import os
import shutil
import subprocess
import sys
import tempfile
import time

BINARY = sys.argv[1]


def tmux(*args, check=True):
    return subprocess.run(["tmux", "-L", SOCKET, *args], check=check, capture_output=True,
                          text=True).stdout


def capture():
    return tmux("capture-pane", "-p", "-t", "t")


def wait_for(text, timeout=10):
    end = time.time() + timeout
    while time.time() < end:
        screen = capture()
        if text in screen:
            return screen
        time.sleep(0.1)
    raise AssertionError("never saw %r; screen:\n%s" % (text, capture()))


SOCKET = "tam-e2e-%d" % os.getpid()


def main():
    if not shutil.which("tmux"):
        print("tmux is not installed")
        sys.exit(1)
    work = tempfile.mkdtemp()
    try:
        tmux("-f", "/dev/null", "new-session", "-d", "-s", "t", "-x", "80", "-y", "25",
             "env", "PS1=$ ", "TERM=screen", "sh")
        tmux("send-keys", "-t", "t", "stty -a > %s/before; echo marker-before" % work, "Enter")
        wait_for("marker-before")
        before = capture()
        cursor_before = tmux("display", "-p", "-t", "t", "#{cursor_x},#{cursor_y},#{cursor_flag}")
        tmux("send-keys", "-t", "t", "%s; stty -a > %s/after" % (BINARY, work), "Enter")
        wait_for("Open File:")
        tmux("send-keys", "-t", "t", "Escape")
        wait_for("File: <None>")
        tmux("send-keys", "-t", "t", "C-k", "x")
        wait_for("$ ", 10)
        time.sleep(0.3)
        after = capture()
        with open(os.path.join(work, "before")) as f:
            stty_before = f.read()
        with open(os.path.join(work, "after")) as f:
            stty_after = f.read()
        assert stty_before == stty_after, (stty_before, stty_after)
        # The shell's screen is back, with only the command line we typed added.
        assert "marker-before" in after and "File: <None>" not in after, after
        lines_before = [l for l in before.splitlines() if l.strip()]
        lines_after = [l for l in after.splitlines() if l.strip()]
        assert lines_after[:len(lines_before) - 1] == lines_before[:-1], (before, after)
        alt = tmux("display", "-p", "-t", "t", "#{alternate_on}").strip()
        assert alt == "0", "still on the alternate screen"
        cursor_after = tmux("display", "-p", "-t", "t", "#{cursor_flag}").strip()
        assert cursor_after == cursor_before.strip().split(",")[2], "cursor visibility changed"
        print("ok     terminal restored")
    finally:
        tmux("kill-server", check=False)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
