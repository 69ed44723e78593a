"""^K E in tmux, which takes OSC 52 with set-clipboard on: the marked block becomes tmux's
paste buffer, letters past ASCII as UTF-8; tam reads nothing back from it."""
import os
import shutil
import subprocess
import sys
import tempfile
import time

BINARY = sys.argv[1]
SOCKET = "tam-e2e-clip-%d" % os.getpid()


def tmux(*args, check=True):
    return subprocess.run(["tmux", "-L", SOCKET, *args], check=check, capture_output=True,
                          text=True).stdout


def wait_for(text, timeout=10):
    end = time.time() + timeout
    while time.time() < end:
        screen = tmux("capture-pane", "-p", "-t", "t")
        if text in screen:
            return screen
        time.sleep(0.1)
    raise AssertionError("never saw %r; screen:\n%s" % (text, tmux("capture-pane", "-p", "-t", "t")))


def buffer_or_none():
    r = subprocess.run(["tmux", "-L", SOCKET, "show-buffer"], capture_output=True, text=True)
    return r.stdout if r.returncode == 0 else None


def main():
    if not shutil.which("tmux"):
        print("tmux is not installed")
        sys.exit(1)
    work = tempfile.mkdtemp()
    path = os.path.join(work, "notes.txt")
    with open(path, "w", encoding="utf-8") as f:
        f.write("Dear café owner,\nplease keep\nthe corner table.\n")
    try:
        tmux("-f", "/dev/null", "new-session", "-d", "-s", "t", "-x", "80", "-y", "25",
             "env", "LANG=C.UTF-8", "LC_ALL=C.UTF-8", BINARY, path)
        tmux("set-option", "-g", "set-clipboard", "on")
        wait_for("notes.txt")
        # From "café" on line 1 to "keep" on line 2: ^K B at column 6, ^K K after "keep".
        for k in ["Right"] * 5:
            tmux("send-keys", "-t", "t", k)
        tmux("send-keys", "-t", "t", "C-k", "b")
        tmux("send-keys", "-t", "t", "Down", "End", "C-k", "k")
        time.sleep(0.3)
        assert buffer_or_none() is None, "nothing on the clipboard before ^K E"
        tmux("send-keys", "-t", "t", "C-k", "e")
        end = time.time() + 5
        while time.time() < end and buffer_or_none() is None:
            time.sleep(0.1)
        got = buffer_or_none()
        assert got == "café owner,\nplease keep", repr(got)
        # The text itself is as it was.
        tmux("send-keys", "-t", "t", "C-k", "x")
        time.sleep(0.5)
        with open(path, encoding="utf-8") as f:
            assert f.read() == "Dear café owner,\nplease keep\nthe corner table.\n"
        print("ok     test_block_to_the_tmux_clipboard")
    finally:
        subprocess.run(["tmux", "-L", SOCKET, "kill-server"], capture_output=True)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
