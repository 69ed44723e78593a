"""Printing in a real terminal: a file printed in the background to a slow printer while the
user goes on typing; the output arrives whole and the typed text is intact."""
import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tamterm import Tam, ctrl, run_tests  # noqa: E402

BINARY = sys.argv[1]

# A printer that takes about 100 KB a second.
SLOW_SINK = """import sys, time
out = open(sys.argv[1], "wb")
while True:
    b = sys.stdin.buffer.read1(1024)
    if not b:
        break
    out.write(b)
    out.flush()
    time.sleep(0.01)
"""


def read(path):
    with open(path, "rb") as f:
        return f.read()


def size(path):
    return os.path.getsize(path) if os.path.exists(path) else 0


def load_plain_driver(tam):
    """^Q P with no driver yet says so first; then the installed plain driver by its name."""
    tam.send(ctrl("q") + b"p")
    tam.wait_for("PRD file not found")
    tam.key("Esc")
    tam.wait_for("Load printer driver")
    tam.type("L")
    tam.wait_for("New Printer Driver:")
    tam.type("PLAIN.PRD")
    tam.key("Enter")
    tam.key("Esc")


def test_background_job_while_typing():
    work = tempfile.mkdtemp()
    try:
        doc = os.path.join(work, "note.txt")
        with open(doc, "wb") as f:
            f.write(b"start\n")
        big = os.path.join(work, "big.txt")
        lines = b"".join(b"printed line %05d\r\n" % i for i in range(20000))
        with open(big, "wb") as f:
            f.write(lines)
        expected = lines + b"\n" * 64  # the last page's filler lines (20000 = 303 * 66 + 2)
        sink = os.path.join(work, "sink.py")
        with open(sink, "w") as f:
            f.write(SLOW_SINK)
        out = os.path.join(work, "out.prn")
        tam = Tam(BINARY, ["--lpt1=%s %s %s" % (sys.executable, sink, out), doc])
        try:
            tam.wait_for("start")
            load_plain_driver(tam)
            tam.key("F9")
            tam.wait_for("Print from file")
            tam.type("F")
            tam.wait_for("Enter filename to print:")
            tam.type(big)
            tam.key("Enter")
            tam.type("P")
            typed = "While it prints, the editor takes every key at once. "
            started = time.time()
            for ch in typed:
                tam.send(ch.encode(), settle=0.01)
            tam.wait_for(typed.strip())
            typing_took = time.time() - started
            assert size(out) < len(expected), "the job ended before the typing did"
            end = time.time() + 60
            while size(out) < len(expected) and time.time() < end:
                tam.pump(0.1)
            assert read(out) == expected, "output of %d bytes, %d expected" % (size(out), len(expected))
            assert tam.row(3).startswith(typed + "start"), tam.dump()
            assert typing_took < 10, typing_took
            tam.key("F2")
            tam.send(ctrl("k") + b"x")
            assert tam.wait_exit() == 0
            assert read(doc) == (typed + "start\n").encode()  # saved with its own line ends
        finally:
            tam.close()
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    run_tests([test_background_job_while_typing])
