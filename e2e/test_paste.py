"""Input at volume in a real terminal: a 10 MB paste arrives whole and is saved byte for byte,
1,000 PgDn keys written at once move 1,000 pages, a paste whose end marker never comes ends
after two seconds of quiet, terminal strings (OSC, DCS, APC, PM) never reach the text, and keys
typed while the terminal is too small are held, bounded, and run once it is large again."""
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tamterm import Tam, ctrl, run_tests  # noqa: E402

BINARY = sys.argv[1]
PASTE_START, PASTE_END = b"\x1b[200~", b"\x1b[201~"


def read(path):
    with open(path, "rb") as f:
        return f.read()


def wait_file(tam, path, data, timeout):
    end = time.time() + timeout
    while time.time() < end:
        if os.path.exists(path) and os.path.getsize(path) == len(data) and read(path) == data:
            return
        tam.pump(0.1)
    got = read(path) if os.path.exists(path) else None
    raise AssertionError("%s holds %s bytes, not %d; screen:\n%s"
                         % (path, None if got is None else len(got), len(data), tam.dump()))


def prose(total):
    """Lines of words, short enough never to wrap, with no blanks at either end."""
    rng = random.Random(7)
    words = ["alpha", "Beta", "gamma,", "delta.", "(epsilon)", "zeta;", "eta", "theta!",
             "{iota}", "kappa-lambda", "mu", "nu?", "#xi", "omicron", "pi=3", "rho_sigma"]
    lines, size = [], 0
    while size < total:
        line = rng.choice(words)
        for _ in range(rng.randint(0, 8)):
            word = rng.choice(words)
            if len(line) + 1 + len(word) > 70:  # word wrap starts at column 75
                break
            line += " " + word
        lines.append(line)
        size += len(line) + 1
    return lines


def new_file_session(work, name="pasted.txt", **kw):
    path = os.path.join(work, name)
    tam = Tam(BINARY, [path], **kw)
    tam.wait_for("File is new. Create the file? (Y/N):")
    tam.type("y")
    tam.wait_for("File: " + path)
    return tam, path


def test_a_ten_megabyte_paste_arrives_whole_and_is_saved_as_pasted():
    work = tempfile.mkdtemp()
    try:
        tam, path = new_file_session(work)
        try:
            lines = prose(10 << 20)
            tam.send_all(PASTE_START + "\r".join(lines).encode() + PASTE_END, timeout=600)
            tam.key("F2")
            expected = "\r\n".join(lines).encode() + b"\r\n"
            wait_file(tam, path, expected, timeout=600)
            with open(os.path.join(work, "expected"), "wb") as f:
                f.write(expected)
            subprocess.run(["cmp", os.path.join(work, "expected"), path], check=True)
            assert "overflow" not in tam.dump(), tam.dump()
        finally:
            tam.close()
    finally:
        shutil.rmtree(work)


def test_a_thousand_page_downs_written_at_once_move_a_thousand_pages():
    work = tempfile.mkdtemp()
    try:
        path = os.path.join(work, "long.txt")
        with open(path, "wb") as f:
            f.write(b"".join(b"line %d\n" % n for n in range(1, 40001)))
        tam = Tam(BINARY, [path])
        try:
            tam.wait_for("line 1 ")
            tam.send_all(b"\x1b[6~" * 1000)
            # Each PgDn moves the view and the cursor on by 22 lines (a window of 23 rows).
            tam.wait_for("line %d " % (1 + 22 * 1000), timeout=30)
            assert tam.row(3).startswith("line %d " % (1 + 22 * 1000)), tam.dump()
            assert "overflow" not in tam.dump(), tam.dump()
        finally:
            tam.close()
    finally:
        shutil.rmtree(work)


def test_a_paste_without_its_end_marker_ends_after_two_quiet_seconds():
    work = tempfile.mkdtemp()
    try:
        tam, path = new_file_session(work)
        try:
            # Within the paste, control keys are text that cannot be typed: ^Y is dropped.
            tam.send(PASTE_START + b"abc", settle=0.5)
            tam.send(ctrl("y") + b"def", settle=0.5)
            assert tam.row(3).startswith("abcdef "), tam.dump()
            time.sleep(2.2)
            # The paste has ended: ^Y is the delete-line command again.
            tam.send(ctrl("y"), settle=0.5)
            assert tam.row(3)[:79].strip() == "", tam.dump()
        finally:
            tam.close()
    finally:
        shutil.rmtree(work)


def test_terminal_strings_are_dropped_whole():
    work = tempfile.mkdtemp()
    try:
        tam, path = new_file_session(work)
        try:
            tam.send(b"one \x1b]0;window title\x07two \x1b]52;c;aGVsbG8=\x1b\\three "
                     b"\x1bP1$r0;1m\x1b\\four \x1b_Gi=31;OK\x1b\\five \x1b^private\x1b\\six",
                     settle=0.5)
            assert tam.row(3).startswith("one two three four five six "), tam.dump()
            # A string cut off by a pause ends there: what is typed later is text again.
            tam.send(b"\x1b]11;rgb:0000/0000/0000", settle=0.3)
            tam.type(" seven")
            assert tam.row(3).startswith("one two three four five six seven "), tam.dump()
        finally:
            tam.close()
    finally:
        shutil.rmtree(work)


def test_keys_typed_while_the_terminal_is_too_small_are_held_bounded():
    work = tempfile.mkdtemp()
    try:
        tam, path = new_file_session(work)
        try:
            tam.resize(20, 70)
            tam.wait_for("Please make the terminal at least 80 x 24")
            # Far more than any terminal buffers: what tam takes is bounded by its own hold
            # (4,096 keys) and the terminal's buffer, not by what is typed.
            keys = b"".join(b"%06d %s\r" % (n, b"x" * 50) for n in range(1, 100001))
            taken = tam.offer(keys, seconds=2.0)
            assert taken < 1 << 20, "tam took %d bytes of keys while too small" % taken
            tam.resize(25, 80)
            tam.send_all(keys[taken:])
            tam.key("F2")
            wait_file(tam, path, keys.replace(b"\r", b"\r\n") + b"\r\n", timeout=120)
        finally:
            tam.close()
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    run_tests([test_a_ten_megabyte_paste_arrives_whole_and_is_saved_as_pasted,
               test_a_thousand_page_downs_written_at_once_move_a_thousand_pages,
               test_a_paste_without_its_end_marker_ends_after_two_quiet_seconds,
               test_terminal_strings_are_dropped_whole,
               test_keys_typed_while_the_terminal_is_too_small_are_held_bounded])
