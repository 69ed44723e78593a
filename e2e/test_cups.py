"""Printing through a real CUPS server: the test starts a cupsd of its own (a private
configuration, a local socket, a raw queue whose device appends each job to a file), and tam
sends its jobs through LPT1's default, `lp`. A plain job arrives byte for byte; a job through
the PDF driver arrives as a PDF with the text in it. Everything the test started is stopped,
whatever happens, and no step waits without a time limit."""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tamterm import Tam, ctrl, run_tests  # noqa: E402

BINARY = sys.argv[1]
CUPS_BIN = "/usr/lib/cups"

# The queue's device: each job is appended to the file the device URI names.
BACKEND = """#!/bin/sh
if [ $# -eq 0 ]; then echo 'direct tamfile "Unknown" "tam test file"'; exit 0; fi
out="${DEVICE_URI#tamfile:}"
if [ $# -ge 6 ]; then cat "$6" >> "$out"; else cat >> "$out"; fi
"""


class Cups:
    """A cupsd of the test's own in a scratch directory."""

    def __init__(self, root):
        self.root = root
        self.socket = os.path.join(root, "cups.sock")
        self.out = os.path.join(root, "out", "job.prn")
        for d in ("spool", "state", "cache", "tmp", "out", "bin/backend"):
            os.makedirs(os.path.join(root, d))
        os.chmod(os.path.join(root, "out"), 0o777)
        os.chmod(root, 0o755)
        for d in ("daemon", "filter", "notifier", "monitor", "cgi-bin", "driver"):
            if os.path.exists(os.path.join(CUPS_BIN, d)):
                os.symlink(os.path.join(CUPS_BIN, d), os.path.join(root, "bin", d))
        backend = os.path.join(root, "bin", "backend", "tamfile")
        with open(backend, "w") as f:
            f.write(BACKEND)
        os.chmod(backend, 0o755)
        with open(os.path.join(root, "cupsd.conf"), "w") as f:
            f.write("Listen %s\nLogLevel warn\nBrowsing No\nWebInterface No\n"
                    "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                    "<Policy default>\n  <Limit All>\n    Order deny,allow\n    Allow all\n"
                    "  </Limit>\n</Policy>\n" % self.socket)
        user = "" if os.geteuid() == 0 else "User %s\n" % os.environ.get("USER", "nobody")
        with open(os.path.join(root, "cups-files.conf"), "w") as f:
            f.write("ServerRoot {r}\nRequestRoot {r}/spool\nStateDir {r}/state\nCacheDir {r}/cache\n"
                    "TempDir {r}/tmp\nServerBin {r}/bin\nDataDir /usr/share/cups\n"
                    "ErrorLog {r}/error_log\nAccessLog {r}/access_log\nPageLog {r}/page_log\n{u}"
                    .format(r=root, u=user))
        self.env = dict(os.environ, CUPS_SERVER=self.socket)
        self.env.pop("TAM_LPT1", None)
        self.proc = subprocess.Popen(
            ["/usr/sbin/cupsd", "-f", "-c", os.path.join(root, "cupsd.conf"),
             "-s", os.path.join(root, "cups-files.conf")],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            # lpstat -r says whether the scheduler answers (its exit status does not).
            self.wait(lambda: os.path.exists(self.socket) and
                      b"scheduler is running" in self.run(["lpstat", "-r"]).stdout,
                      "cupsd to answer")
            self.run(["lpadmin", "-p", "tamtest", "-E", "-v", "tamfile:" + self.out, "-m", "raw"],
                     check=True)
            self.run(["lpadmin", "-d", "tamtest"], check=True)
        except BaseException:
            self.stop()  # a server that started is stopped even when setting it up failed
            raise

    def run(self, argv, check=False):
        r = subprocess.run(argv, env=self.env, stdin=subprocess.DEVNULL, capture_output=True,
                           timeout=20)
        if check and r.returncode != 0:
            raise AssertionError("%s failed: %s" % (argv, r.stderr.decode(errors="replace")))
        return r

    def wait(self, cond, what, timeout=30):
        end = time.time() + timeout
        while time.time() < end:
            if self.proc.poll() is not None:
                raise AssertionError("cupsd ended; its log:\n" + self.log())
            if cond():
                return
            time.sleep(0.1)
        raise AssertionError("gave up waiting for %s; cupsd log:\n%s" % (what, self.log()))

    def take_output(self, until):
        """Waits until the device file satisfies `until`, then gives its bytes and empties it."""
        def done():
            return os.path.exists(self.out) and until(open(self.out, "rb").read())
        self.wait(lambda: done() and not self.run(["lpstat", "-o"]).stdout.strip(), "the job")
        data = open(self.out, "rb").read()
        os.remove(self.out)
        return data

    def log(self):
        try:
            with open(os.path.join(self.root, "error_log"), errors="replace") as f:
                return f.read()[-4000:]
        except OSError:
            return "(no log)"

    def stop(self):
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
            try:
                self.proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait(timeout=10)


WAIT = 15  # seconds a screen may take to show on a busy machine


def load_driver(tam, name, first=True):
    tam.send(ctrl("q") + b"p")
    if first:
        tam.wait_for("PRD file not found", WAIT)
        tam.key("Esc")
    tam.wait_for("Load printer driver", WAIT)
    tam.type("L")
    tam.wait_for("New Printer Driver:", WAIT)
    tam.type(name)
    tam.key("Enter")
    tam.key("Esc")


def print_text(tam):
    tam.send(ctrl("k") + b"p")
    tam.wait_for("Print block", WAIT)
    tam.type("P")


def test_jobs_through_a_cups_server():
    root = tempfile.mkdtemp(prefix="tam-cups-")
    cups = None
    tam = None
    try:
        cups = Cups(root)
        doc = os.path.join(root, "letter.txt")
        with open(doc, "wb") as f:
            f.write(b"Dear reader,\n\x02this\x02 came through CUPS.\n")
        tam = Tam(BINARY, [doc], env={"CUPS_SERVER": cups.socket}, unset=("TAM_LPT1",))
        tam.wait_for("Dear reader,", WAIT)
        load_driver(tam, "PLAIN.PRD")
        print_text(tam)
        plain = cups.take_output(lambda b: len(b) >= 66)
        assert plain == b"Dear reader,\r\nthis came through CUPS.\r\n" + b"\n" * 64, plain

        load_driver(tam, "PDF.PRD", first=False)
        print_text(tam)
        pdf = cups.take_output(lambda b: b.rstrip().endswith(b"%%EOF"))
        assert pdf.startswith(b"%PDF-"), pdf[:20]
        path = os.path.join(root, "job.pdf")
        with open(path, "wb") as f:
            f.write(pdf)
        text = subprocess.run(["pdftotext", "-layout", path, "-"], capture_output=True,
                              timeout=20).stdout.decode()
        assert "Dear reader," in text and "this came through CUPS." in text, text
        tam.send(ctrl("k") + b"x")
        assert tam.wait_exit() == 0
    finally:
        if tam:
            tam.close()
        if cups:
            cups.stop()
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    run_tests([test_jobs_through_a_cups_server])
