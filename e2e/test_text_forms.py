"""Text files kept as they are, in a real terminal emulator: a UTF-8 file under a UTF-8 name
shows its letters and is saved back as UTF-8 with its line ends; a file with trailing blanks
says so at load and the first save asks; a character the set lacks is refused."""
import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tamterm import Tam, ctrl, run_tests  # noqa: E402

BINARY = sys.argv[1]


def read(path):
    with open(path, "rb") as f:
        return f.read()


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def wait_file(tam, path, data, timeout=5.0):
    end = time.time() + timeout
    while time.time() < end:
        if read(path) == data:
            return
        tam.pump(0.05)
    raise AssertionError("%s holds %r" % (path, read(path)))


def test_utf8_file_shows_its_letters_and_is_saved_as_utf8():
    work = tempfile.mkdtemp()
    try:
        path = os.path.join(work, "café.txt")
        write(path.encode(), "café ╔═╗\r\nnaïve\r\n".encode())
        tam = Tam(BINARY, [path])
        try:
            tam.wait_for("café ╔═╗")
            assert tam.row(1).startswith("File: " + path), tam.row(1)
            assert tam.row(4).startswith("naïve"), tam.dump()
            tam.type("€")  # no exact entry: refused, nothing typed
            tam.type("ü")
            tam.key("F2")
            wait_file(tam, path.encode(), "ücafé ╔═╗\r\nnaïve\r\n".encode())
            tam.send(ctrl("k") + b"x")
            assert tam.wait_exit() == 0
        finally:
            tam.close()
    finally:
        shutil.rmtree(work)


def test_trailing_blanks_are_named_at_load_and_the_first_save_asks():
    work = tempfile.mkdtemp()
    try:
        path = os.path.join(work, "notes")
        write(path, b"keep  \nthis\n")
        tam = Tam(BINARY, [path])
        try:
            tam.wait_for("Trailing blanks will not be saved - Press ESC")
            tam.key("Esc")
            tam.wait_for("File: " + path)
            tam.key("F2")
            tam.wait_for("Trailing blanks will not be saved. Save (Y/N)?")
            tam.type("y")
            wait_file(tam, path, b"keep\nthis\n")
            tam.send(ctrl("k") + b"x")
            assert tam.wait_exit() == 0
        finally:
            tam.close()
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    run_tests([test_utf8_file_shows_its_letters_and_is_saved_as_utf8,
               test_trailing_blanks_are_named_at_load_and_the_first_save_asks])
