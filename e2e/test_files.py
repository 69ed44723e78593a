"""Files in a real terminal emulator: the file named on the command line opens, F2 saves it and
keeps the old version as its .BAK, a second window shows another file, and ^K X asks about
changed text."""
import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tamterm import Tam, alt, ctrl, run_tests  # noqa: E402

BINARY = sys.argv[1]


def read(path):
    with open(path, "rb") as f:
        return f.read()


def wait_file(tam, path, data, timeout=5.0):
    """Waits until the file holds data (the editor saves while the test reads the screen)."""
    end = time.time() + timeout
    while time.time() < end:
        if os.path.exists(path) and read(path) == data:
            return
        tam.pump(0.05)
    raise AssertionError("%s holds %r" % (path, read(path) if os.path.exists(path) else None))


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def test_open_edit_save_keeps_a_backup():
    work = tempfile.mkdtemp()
    try:
        path = os.path.join(work, "Letter.txt")
        write(path, b"Dear Sir,\nthank you.\n")
        tam = Tam(BINARY, [path])
        try:
            tam.wait_for("Dear Sir,")
            assert tam.row(1).startswith("File: " + path), tam.row(1)
            assert tam.row(4).startswith("thank you."), tam.dump()
            tam.type("Hello. ")
            tam.key("F2")
            wait_file(tam, path, b"Hello. Dear Sir,\nthank you.\n")  # LF lines stay LF
            assert read(os.path.join(work, "Letter.txt.BAK")) == b"Dear Sir,\nthank you.\n"
            tam.send(ctrl("k") + b"x")  # saved: no question
            assert tam.wait_exit() == 0
        finally:
            tam.close()
    finally:
        shutil.rmtree(work)


def test_new_file_is_created_on_saving():
    work = tempfile.mkdtemp()
    try:
        path = os.path.join(work, "new.txt")
        tam = Tam(BINARY, [path])
        try:
            tam.wait_for("File is new. Create the file? (Y/N):")
            tam.type("y")
            tam.wait_for("File: " + path)
            tam.type("fresh")
            tam.send(ctrl("k") + b"x")
            tam.wait_for("Text file has changed. Save (Y/N)?")
            tam.type("y")
            assert tam.wait_exit() == 0
            assert read(path) == b"fresh\r\n"
            assert not os.path.exists(os.path.join(work, "new.txt.BAK")), "a new file has no backup"
        finally:
            tam.close()
    finally:
        shutil.rmtree(work)


def test_second_window_shows_another_file():
    work = tempfile.mkdtemp()
    try:
        top, bottom = os.path.join(work, "top.txt"), os.path.join(work, "bottom.txt")
        write(top, b"upper text\n")
        write(bottom, b"lower text\n")
        tam = Tam(BINARY, [top])
        try:
            tam.wait_for("upper text")
            tam.send(ctrl("o") + b"o")
            tam.wait_for("Open File:")
            tam.type(bottom)
            tam.key("Enter")
            tam.wait_for("lower text")
            assert tam.row(16).startswith("lower text"), tam.dump()
            assert tam.row(15)[0] == "L", tam.dump()  # the second window's ruler
            assert tam.row(3).startswith("upper text"), tam.dump()
            assert tam.row(1).startswith("File: " + bottom), tam.row(1)
            assert tam.cursor() == (16, 1), tam.cursor()
            tam.send(alt("w"))
            tam.wait_for("File: " + top)
            assert tam.cursor() == (3, 1), tam.cursor()
            tam.send(ctrl("k") + b"x")  # closes the top window, the bottom one fills the screen
            tam.wait_for("File: " + bottom)
            assert tam.row(3).startswith("lower text"), tam.dump()
            tam.send(ctrl("k") + b"x")
            assert tam.wait_exit() == 0
        finally:
            tam.close()
    finally:
        shutil.rmtree(work)


def test_two_files_open_one_in_each_window():
    work = tempfile.mkdtemp()
    try:
        first, second = os.path.join(work, "first.txt"), os.path.join(work, "second.txt")
        write(first, b"first file\n")
        write(second, b"second file\n")
        tam = Tam(BINARY, [first, second])
        try:
            tam.wait_for("second file")
            assert tam.row(3).startswith("first file"), tam.dump()
            assert tam.row(15)[0] == "L", tam.dump()  # the second window's ruler
            assert tam.row(16).startswith("second file"), tam.dump()
            assert tam.row(1).startswith("File: " + first), tam.row(1)
            assert tam.cursor() == (3, 1), tam.cursor()
            tam.send(alt("w"))
            tam.wait_for("File: " + second)
            tam.type("more ")
            tam.key("F2")
            # Saved under its own name (the line end is the writer's business).
            end = time.time() + 5
            while not read(second).startswith(b"more second file") and time.time() < end:
                tam.pump(0.05)
            assert read(second).startswith(b"more second file"), read(second)
            assert read(first) == b"first file\n", "the other file is left alone"
            tam.send(ctrl("k") + b"x")  # closes the second window
            tam.wait_for("File: " + first)
            tam.send(ctrl("k") + b"x")
            assert tam.wait_exit() == 0
        finally:
            tam.close()
    finally:
        shutil.rmtree(work)


def test_more_than_two_files_are_refused():
    import subprocess
    r = subprocess.run([BINARY, "a.txt", "b.txt", "c.txt"], stdin=subprocess.DEVNULL,
                       capture_output=True, timeout=10)
    assert r.returncode == 2, r
    assert r.stdout == b"", r.stdout
    err = r.stderr.decode()
    assert err.startswith("tam: at most two files"), err
    assert "usage: tam" in err, err


def test_a_pipe_shows_what_its_writer_sends():
    """tam NAMED-PIPE with a writer waiting on it (mkfifo p; cmd > p & tam p), and a shell's
    <(command) (an inherited pipe): the text is what was written, slowly or at once."""
    import subprocess
    work = tempfile.mkdtemp()
    try:
        fifo = os.path.join(work, "p")
        os.mkfifo(fifo)
        writer = subprocess.Popen(["sh", "-c", "printf 'from the pipe\\nline 2\\n' > " + fifo])
        tam = Tam(BINARY, [fifo])
        try:
            tam.wait_for("from the pipe")
            assert tam.row(4).startswith("line 2"), tam.dump()
            assert writer.wait(5) == 0
        finally:
            tam.close()
            writer.kill()
        r, w = os.pipe()
        os.set_inheritable(r, True)
        writer = subprocess.Popen(["sh", "-c", "echo first; sleep 0.5; echo second"], stdout=w)
        os.close(w)
        tam = Tam(BINARY, ["/dev/fd/%d" % r])
        os.close(r)
        try:
            tam.wait_for("second")
            assert tam.row(3).startswith("first"), tam.dump()
        finally:
            tam.close()
            writer.wait(5)
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    run_tests([test_open_edit_save_keeps_a_backup,
               test_new_file_is_created_on_saving,
               test_second_window_shows_another_file,
               test_two_files_open_one_in_each_window,
               test_more_than_two_files_are_refused,
               test_a_pipe_shows_what_its_writer_sends])
