"""The shell escape and ^K G in tmux, a real terminal emulator: the command runs on the user's own
screen in the terminal's normal (cooked) modes, ^C and ^Z are the program's (the editor stops
along with it and comes back with fg), and afterwards the editor's screen comes back as it was;
at the end the terminal is exactly as before."""
import os
import shutil
import subprocess
import sys
import tempfile
import time

BINARY = os.path.abspath(sys.argv[1])
SOCKET = "tam-e2e-shell-%d" % os.getpid()


def tmux(*args, check=True):
    return subprocess.run(["tmux", "-L", SOCKET, *args], check=check, capture_output=True,
                          text=True).stdout


def capture():
    return tmux("capture-pane", "-p", "-t", "t")


def alternate():
    return tmux("display", "-p", "-t", "t", "#{alternate_on}").strip() == "1"


def wait_for(text, timeout=10):
    end = time.time() + timeout
    while time.time() < end:
        screen = capture()
        if text in screen:
            return screen
        time.sleep(0.1)
    raise AssertionError("never saw %r; screen:\n%s" % (text, capture()))


def wait_until(check, what, timeout=10):
    end = time.time() + timeout
    while time.time() < end:
        if check():
            return
        time.sleep(0.1)
    raise AssertionError("%s never happened; screen:\n%s" % (what, capture()))


def settled_capture(timeout=5):
    """The screen once it has stopped changing."""
    last, end = None, time.time() + timeout
    while time.time() < end:
        time.sleep(0.3)
        now = capture()
        if now == last:
            return now
        last = now
    return last


def read(path):
    with open(path) as f:
        return f.read()


def main():
    if not shutil.which("tmux"):
        print("tmux is not installed")
        sys.exit(1)
    work = tempfile.mkdtemp()
    try:
        with open(os.path.join(work, "story.txt"), "w") as f:
            f.write("Once upon a time\r\nthere was a shell.\r\n")
        tmux("-f", "/dev/null", "new-session", "-d", "-s", "t", "-x", "80", "-y", "25",
             "-c", work, "env", "PS1=$ ", "TERM=screen", "SHELL=/bin/bash", "sh")
        tmux("send-keys", "-t", "t", "stty -a > before; echo marker-before", "Enter")
        wait_for("marker-before")
        tmux("send-keys", "-t", "t", "%s story.txt; stty -a > after" % BINARY, "Enter")
        wait_for("Once upon a time")
        editor = settled_capture()

        # ^K G: the command sees the terminal as the user left it, on the user's own screen.
        tmux("send-keys", "-t", "t", "C-k", "g")
        wait_for("Run program:")
        tmux("send-keys", "-t", "t", "-l", "stty -a > child; echo hello-$((6*7))")
        tmux("send-keys", "-t", "t", "Enter")
        screen = wait_for("Press any key to return to ZORVAN...")
        assert "hello-42" in screen, screen
        assert not alternate(), "the command ran on the editor's alternate screen"
        assert read(os.path.join(work, "child")) == read(os.path.join(work, "before")), \
            (read(os.path.join(work, "child")), read(os.path.join(work, "before")))
        assert " icanon " in read(os.path.join(work, "child"))
        tmux("send-keys", "-t", "t", "q")
        wait_until(alternate, "the editor's screen coming back")
        back = settled_capture()
        assert back == editor, "screen before:\n%s\nafter:\n%s" % (editor, back)

        # ^C interrupts the program, not the editor; ^Z stops both, and fg brings both back.
        tmux("send-keys", "-t", "t", "C-k", "g")
        wait_for("Run program:")
        tmux("send-keys", "-t", "t", "-l", "sleep 30")
        tmux("send-keys", "-t", "t", "Enter")
        wait_until(lambda: not alternate(), "the terminal given to the program")
        time.sleep(0.3)
        tmux("send-keys", "-t", "t", "C-z")
        wait_for("Stopped")
        tmux("send-keys", "-t", "t", "fg", "Enter")
        time.sleep(0.5)
        tmux("send-keys", "-t", "t", "C-c")
        wait_for("Press any key to return to ZORVAN...")
        tmux("send-keys", "-t", "t", "q")
        wait_until(alternate, "the editor's screen coming back after the stop")
        back = settled_capture()
        assert back == editor, "screen before:\n%s\nafter:\n%s" % (editor, back)

        # Alt-S: an interactive shell, left with exit.
        tmux("send-keys", "-t", "t", "M-s")
        wait_for("Type exit to return to ZORVAN")
        tmux("send-keys", "-t", "t", "-l", "stty -a > inner; echo inner-$((7*6))")
        tmux("send-keys", "-t", "t", "Enter")
        wait_for("inner-42")
        assert read(os.path.join(work, "inner")) == read(os.path.join(work, "before"))
        tmux("send-keys", "-t", "t", "-l", "exit")
        tmux("send-keys", "-t", "t", "Enter")
        wait_until(alternate, "the editor's screen coming back after exit")
        back = settled_capture()
        assert back == editor, "screen before:\n%s\nafter:\n%s" % (editor, back)

        # The editor still takes keys, and leaves the terminal as it found it.
        tmux("send-keys", "-t", "t", "C-k", "x")
        wait_until(lambda: os.path.exists(os.path.join(work, "after"))
                   and read(os.path.join(work, "after")), "the editor ending")
        assert read(os.path.join(work, "after")) == read(os.path.join(work, "before"))
        # tmux takes in the editor's last output on its own time, which may come after the file.
        wait_until(lambda: not alternate(), "the main screen back after the editor ended")
        print("ok     shell escape and ^K G")
    finally:
        tmux("kill-server", check=False)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
