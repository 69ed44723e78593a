"""The start screen, a message, and leaving with ^K X, in a real terminal emulator."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tamterm import Tam, ctrl, run_tests  # noqa: E402

BINARY = sys.argv[1]


def test_start_screen():
    tam = Tam(BINARY)
    try:
        tam.wait_for("File: <None>")
        status = tam.row(1)
        assert status.startswith("File: <None>"), status
        assert status[40:48] == "F10:MENU", status
        assert status[52:55] == "WW ", status
        assert status.endswith("Pg   1 Ln    1 Col   1"), status
        ruler = tam.row(2)
        assert ruler[0] == "L" and ruler[74] == "R", ruler
        assert ruler[8] == "┬" and ruler[72] == "┬" and ruler[1] == "─", ruler
        assert tam.row(3)[79] == "↑" and tam.row(25)[79] == "↓", tam.dump()
        assert tam.row(4)[79] == "░" and tam.row(5)[79] == "▒", tam.dump()
        assert tam.row(3)[:79].strip() == "", tam.dump()
        assert tam.cursor() == (3, 1), tam.cursor()
        # Colours: the status line is yellow on black, the scroll bar black on light grey.
        cell = tam.screen.buffer[0][0]
        assert cell.fg == "brown" or cell.fg == "yellow" or cell.bold, (cell.fg, cell.bold)
        bar = tam.screen.buffer[5][79]
        assert bar.bg in ("white", "lightgray", "d3d3d3", "aaaaaa"), bar.bg
    finally:
        tam.close()


def test_message_then_exit():
    tam = Tam(BINARY)
    try:
        tam.wait_for("File: <None>")
        tam.type("x" * 76)  # one word wider than the margins
        tam.wait_for("Word too long for current margins - Press ESC")
        tam.key("Esc")
        tam.wait_for("File: <None>")
        tam.send(ctrl("k") + b"x")
        tam.wait_for("Text file has changed. Save (Y/N)?")
        tam.send(b"n")
        assert tam.wait_exit() == 0
    finally:
        tam.close()


def test_a_message_covers_the_whole_file_name():
    import shutil
    import tempfile
    work = tempfile.mkdtemp()
    try:
        path = os.path.join(work, "long-letter.txt")
        with open(path, "wb") as f:
            f.write(b"Dear Sir,\n")
        tam = Tam(BINARY, [path])
        try:
            tam.wait_for("Dear Sir,")
            assert tam.row(1).startswith("File: " + path), tam.row(1)
            tam.key("F5")
            tam.wait_for("Find:")
            tam.type("madam")
            tam.key("Enter")
            tam.key("Enter")
            tam.wait_for("Not found - Press ESC")
            assert tam.row(1)[:40] == "Not found - Press ESC".ljust(40), tam.row(1)
            assert tam.row(1)[40:48] == "F10:MENU", tam.row(1)
            tam.key("Esc")
            tam.wait_for("File: " + path)
            tam.send(ctrl("k") + b"x")
            assert tam.wait_exit() == 0
        finally:
            tam.close()
    finally:
        shutil.rmtree(work)


def test_scroll_bar_without_utf8():
    """In a locale that is not UTF-8 the bar is drawn in ASCII, its elevator apart from its
    track."""
    import shutil
    import tempfile
    work = tempfile.mkdtemp()
    try:
        path = os.path.join(work, "lines.txt")
        with open(path, "wb") as f:
            f.write(b"".join(b"line %d\n" % i for i in range(200)))
        tam = Tam(BINARY, [path], env={"LANG": "C", "LC_ALL": "C"})
        try:
            tam.wait_for("line 0")
            for times in range(3):
                bar = [tam.row(r)[79] for r in range(3, 26)]
                assert bar[0] == "^" and bar[-1] == "v", bar
                track = bar[1:-1]
                assert track.count("#") == 1, bar
                assert set(track) == {"#", ":"}, bar
                tam.key("PgDn", 0.3)
            assert track.index("#") > 0, "the elevator has moved down"
            tam.send(ctrl("k") + b"x")
            assert tam.wait_exit() == 0
        finally:
            tam.close()
    finally:
        shutil.rmtree(work)


def test_unchanged_text_exits_at_once():
    tam = Tam(BINARY)
    try:
        tam.wait_for("File: <None>")
        tam.send(b"\x1bx")  # Alt-X
        assert tam.wait_exit() == 0
    finally:
        tam.close()


def test_too_small_terminal_shows_notice_and_recovers():
    tam = Tam(BINARY, rows=20, cols=70)
    try:
        tam.wait_for("80 x 24")
        tam.resize(25, 80)
        tam.wait_for("File: <None>")
        assert tam.row(25)[79] == "↓", tam.dump()
        tam.send(ctrl("k") + b"x")
        assert tam.wait_exit() == 0
    finally:
        tam.close()


def test_not_a_terminal_is_refused_in_one_line():
    import pty
    import subprocess
    master, slave = pty.openpty()
    try:
        # Input from a file with output on a terminal, and the other way round.
        for stdin, stdout in ((subprocess.DEVNULL, slave), (slave, subprocess.PIPE)):
            r = subprocess.run([BINARY], stdin=stdin, stdout=stdout, stderr=subprocess.PIPE,
                               timeout=10)
            assert r.returncode != 0, r
            assert r.stderr.decode().count("\n") == 1, r.stderr
            assert r.stderr.startswith(b"tam: "), r.stderr
    finally:
        os.close(master)
        os.close(slave)


def test_dumb_terminal_is_refused():
    tam = Tam(BINARY, env={"TERM": "dumb"})
    try:
        assert tam.wait_exit() != 0
        tam.wait_for("dumb")
    finally:
        tam.close()


if __name__ == "__main__":
    run_tests([test_start_screen, test_message_then_exit, test_a_message_covers_the_whole_file_name,
               test_scroll_bar_without_utf8, test_unchanged_text_exits_at_once,
               test_too_small_terminal_shows_notice_and_recovers,
               test_not_a_terminal_is_refused_in_one_line, test_dumb_terminal_is_refused])
