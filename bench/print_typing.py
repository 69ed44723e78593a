#!/usr/bin/env python3
"""Key round trip in the real editor while a file is printed in the background.

    bench/print_typing.py [build/tam]

Runs tam in a pseudo-terminal and types characters one at a time, measuring how long each takes
to appear on the screen: with no print job; while a 4 MB file (985 pages; a job prints at most
to page 1000) goes at full speed to a printer that takes everything (a file as LPT1); and while
it goes to a slow printer (a command taking 100 KB a second), so that the port is busy most of
the time. Prints the median and the 95th percentile of each, the keys that arrived while the
job ran, and the full-speed job's throughput.
"""
import os
import shutil
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from tamterm import Tam, ctrl  # noqa: E402

BINARY = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/tam")
PER_LINE = 50
SLOW_SINK = """import sys, time
out = open(sys.argv[1], "wb")
while True:
    b = sys.stdin.buffer.read1(1024)
    if not b:
        break
    out.write(b)
    time.sleep(0.01)
"""


def round_trips(tam, keys, running=lambda: True):
    """Each key's time from being written to the cursor standing after it on the screen, for
    the keys typed while running() holds."""
    times = []
    for i in range(keys):
        if i % PER_LINE == 0:
            tam.send(ctrl("y"), settle=0.1)  # a fresh empty line: the keys stay inside margins
        ch = "abcdefghijklmnopqrstuvwxyz"[i % 26]
        live = running()
        start = time.perf_counter()
        os.write(tam.fd, ch.encode())
        col = i % PER_LINE + 2
        while tam.cursor() != (3, col):
            tam.pump(0.0002)
            if time.perf_counter() - start > 5:
                raise SystemExit("key %d never showed" % i)
        if live:
            times.append(time.perf_counter() - start)
    return times


def report(name, times):
    times = sorted(times)
    print("%-34s %4d keys  median %5.2f ms  p95 %5.2f ms" % (
        name, len(times), statistics.median(times) * 1000, times[int(len(times) * 0.95)] * 1000))


def start_job(tam, big, first):
    tam.send(ctrl("q") + b"p")
    if first:
        tam.wait_for("PRD file not found")
        tam.key("Esc")
    tam.wait_for("Load printer driver")
    tam.type("L")
    tam.wait_for("New Printer Driver:")
    tam.type("PLAIN.PRD")
    tam.key("Enter")
    tam.key("Esc")
    tam.key("F9")
    tam.wait_for("Print from file")
    tam.type("F")
    tam.wait_for("Enter filename to print:")
    tam.type(big)
    tam.key("Enter")
    tam.type("P", settle=0)


def main():
    work = tempfile.mkdtemp()
    try:
        doc = os.path.join(work, "note.txt")
        with open(doc, "wb") as f:
            f.write(b"x\n")
        big = os.path.join(work, "big.txt")
        line = b"A line of text for the printer, a little over sixty bytes long.\r\n"
        with open(big, "wb") as f:
            f.write(line * (4 * 1024 * 1024 // len(line)))
        total = os.path.getsize(big)
        out = os.path.join(work, "out.prn")
        open(out, "wb").close()

        tam = Tam(BINARY, ["--lpt1=" + out, doc])
        try:
            tam.wait_for("x")
            report("no job", round_trips(tam, 200))
            start_job(tam, big, True)
            started = time.perf_counter()
            report("job at full speed", round_trips(tam, 100, lambda: os.path.getsize(out) < total))
            while os.path.getsize(out) < total and time.perf_counter() - started < 120:
                tam.pump(0.01)
            took = time.perf_counter() - started
            print("full-speed job: %.1f MB in %.2f s while typing, %.1f MB/s" % (
                os.path.getsize(out) / 1e6, took, os.path.getsize(out) / took / 1e6))
        finally:
            tam.close()

        sink = os.path.join(work, "sink.py")
        with open(sink, "w") as f:
            f.write(SLOW_SINK)
        slow = os.path.join(work, "slow.prn")
        tam = Tam(BINARY, ["--lpt1=%s %s %s" % (sys.executable, sink, slow), doc])
        try:
            tam.wait_for("x")
            start_job(tam, big, True)
            time.sleep(1)
            report("job on a slow printer", round_trips(tam, 200))
        finally:
            tam.close()
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
