#!/bin/sh
# Opening a large file and reaching its last line, then saving it, in tam, vim and nano side by
# side, against the floor (reading the file and counting its lines), with the peak memory of
# each editor per byte of text. Each editor runs in a pseudo-terminal of 80 x 25; the time runs
# from its start until the file's last line is on the screen, and for the save until the editor
# has written the file.
#
#   bench/open_save.sh [TAM_BINARY] [MEGABYTES] [RUNS]
#
# BENCH_EDITORS="tam vim" limits the run to those editors.
# Defaults: build/tam, 100 MB of prose (lines of 40 to 90 characters), a file of 1,000,000
# short lines and one of 2,000, best of 3 runs. Goals: tam within half the time of the fastest
# other editor and within three times the floor; peak memory at most 1.45 bytes per byte of
# prose and 2.7 per byte of the million short lines.
set -e
TAM=$(realpath "${1:-build/tam}")
MB=${2:-100}
RUNS=${3:-3}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
/usr/bin/python3 - "$TAM" "$WORK" "$MB" "$RUNS" <<'EOF'
import os
import pty
import random
import select
import signal
import struct
import fcntl
import subprocess
import sys
import termios
import time

import pyte

TAM, WORK, MB, RUNS = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
LAST = "zzz the very last line of the file zzz"
WORDS = ("the of and to in is was that for it with as his on be at by had are but from or "
         "have an they which one you were her all she there would their we him been has when "
         "who will more no if out so said what up its about into than them can only other new "
         "some could time these two may then do first any my now such like our over man me "
         "even most made after also did many before must through back years where much your "
         "way well down should because each just those people how too little state good very "
         "make world still own see men work long get here between both life being under never "
         "day same another know while last might us great old year off come since against go "
         "came right used take three editor window margin paragraph").split()


def prose(path, megabytes):
    rnd = random.Random(1)
    target = megabytes * 1000 * 1000
    with open(path, "w") as f:
        size = 0
        chunk = []
        while size < target:
            width = rnd.randint(40, 90)
            line = ""
            while len(line) < width:
                line += rnd.choice(WORDS) + " "
            line = line[:width].rstrip() + "\n"
            chunk.append(line)
            size += len(line)
            if len(chunk) == 10000:
                f.write("".join(chunk))
                chunk = []
        f.write("".join(chunk))
        f.write(LAST + "\n")


def short_lines(path, count):
    with open(path, "w") as f:
        f.write("".join("line %d\n" % i for i in range(count - 1)))
        f.write(LAST + "\n")


class Screen(pyte.Screen):
    # vim sends private SGR sequences (CSI > 4;2 m) that pyte does not take.
    def select_graphic_rendition(self, *attrs, private=False, **kwargs):
        if not private:
            super().select_graphic_rendition(*attrs)


class Pty:
    def __init__(self, argv):
        self.screen = Screen(80, 25)
        self.stream = pyte.ByteStream(self.screen)
        env = dict(os.environ, TERM="xterm-256color", LANG="C.UTF-8", LC_ALL="C.UTF-8")
        self.start = time.monotonic()
        pid, fd = pty.fork()
        if pid == 0:
            os.execvpe(argv[0], argv, env)
        self.pid, self.fd = pid, fd
        fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        self.peak = 0

    def pump(self, seconds):
        end = time.monotonic() + seconds
        while True:
            left = end - time.monotonic()
            if left <= 0:
                return
            r, _, _ = select.select([self.fd], [], [], left)
            if r:
                try:
                    data = os.read(self.fd, 1 << 16)
                except OSError:
                    return
                if not data:
                    return
                self.stream.feed(data)
                self.sample()

    def sample(self):
        try:
            with open("/proc/%d/status" % self.pid) as f:
                for line in f:
                    if line.startswith("VmHWM:"):
                        self.peak = max(self.peak, int(line.split()[1]) * 1024)
        except OSError:
            pass

    def shows(self, text):
        return any(text in row for row in self.screen.display)

    def wait(self, test, timeout=300):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            if test():
                return time.monotonic()
            self.pump(0.002)
        raise RuntimeError("timed out; screen:\n" + "\n".join(self.screen.display))

    def send(self, data):
        os.write(self.fd, data)

    def end(self):
        self.sample()
        try:
            os.kill(self.pid, signal.SIGKILL)
            os.waitpid(self.pid, 0)
        except (ProcessLookupError, ChildProcessError):
            pass
        os.close(self.fd)


def file_changed(path, before):
    try:
        st = os.stat(path)
    except OSError:
        return False
    return (st.st_ino, st.st_mtime_ns) != before and st.st_size > 0


def stat_of(path):
    st = os.stat(path)
    return (st.st_ino, st.st_mtime_ns)


# Each editor: its command line, the keys for the last line, the keys for saving, and how to
# tell that the save has finished.
EDITORS = {
    "tam": dict(argv=lambda p: [TAM, p], last=b"\x11c", save=b"\x0bs",
                saved=lambda t, p, before: file_changed(p, before) and not t.shows("Please wait")),
    "vim": dict(argv=lambda p: ["vim", "-u", "NONE", "-i", "NONE", "-n", p], last=b"G",
                save=b":w\r", saved=lambda t, p, before: t.shows("written")),
    "nano": dict(argv=lambda p: ["nano", "--ignorercfiles", p], last=b"\x1b/",
                 save=b"\x0f\r", saved=lambda t, p, before: t.shows("Wrote")),
}


# BENCH_EDITORS="tam vim" runs only those.
if os.environ.get("BENCH_EDITORS"):
    EDITORS = {k: v for k, v in EDITORS.items() if k in os.environ["BENCH_EDITORS"].split()}


def run(editor, path):
    e = EDITORS[editor]
    t = Pty(e["argv"](path))
    try:
        first = open(path).readline().strip()[:30]
        t.wait(lambda: t.shows(first))
        t.send(e["last"])
        opened = t.wait(lambda: t.shows(LAST)) - t.start
        t.pump(0.2)
        peak = t.peak
        before = stat_of(path)
        t0 = time.monotonic()
        t.send(e["save"])
        saved = t.wait(lambda: e["saved"](t, path, before)) - t0
        return opened, saved, peak
    finally:
        t.end()


def floor(path):
    subprocess.run(["cat", path], stdout=subprocess.DEVNULL, check=True)  # warm the page cache
    best = None
    for _ in range(RUNS):
        t0 = time.monotonic()
        subprocess.run(["wc", "-l", path], stdout=subprocess.DEVNULL, check=True)
        d = time.monotonic() - t0
        best = d if best is None else min(best, d)
    return best


def bench(name, path):
    size = os.path.getsize(path)
    lines = sum(1 for _ in open(path, "rb"))
    print("\n%s: %.1f MB, %d lines" % (name, size / 1e6, lines))
    fl = floor(path)
    print("  %-6s open+last %8.3f s" % ("floor", fl))
    results = {}
    for editor in EDITORS:
        best = None
        for _ in range(RUNS):
            r = run(editor, path)
            best = r if best is None else (min(best[0], r[0]), min(best[1], r[1]), max(best[2], r[2]))
        results[editor] = best
        o, s, m = best
        print("  %-6s open+last %8.3f s   save %8.3f s   peak RSS %7.1f MB = %.2f bytes per byte"
              % (editor, o, s, m / 1e6, m / size))
    if "tam" not in results or len(results) < 2:
        return results
    tam = results["tam"]
    others = [results[e] for e in EDITORS if e != "tam"]
    fastest_open = min(r[0] for r in others)
    fastest_save = min(r[1] for r in others)
    print("  tam / fastest other: open %.2f (goal <= 0.5), save %.2f (goal <= 0.5)"
          % (tam[0] / fastest_open, tam[1] / fastest_save))
    print("  tam / floor: open %.2f (goal <= 3)" % (tam[0] / fl))
    return results


prose_path = os.path.join(WORK, "prose.txt")
prose(prose_path, MB)
bench("prose", prose_path)
os.remove(prose_path)
for f in os.listdir(WORK):
    os.remove(os.path.join(WORK, f))
short_path = os.path.join(WORK, "short.txt")
short_lines(short_path, 1000000)
bench("short lines", short_path)
os.remove(short_path)
few_path = os.path.join(WORK, "few.txt")
short_lines(few_path, 2000)
bench("2,000 short lines", few_path)
EOF
