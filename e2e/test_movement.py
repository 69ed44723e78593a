"""Cursor movement in a real terminal emulator: arrows, Ctrl-arrows, Home and End move the
terminal's cursor and the status line follows; page keys, top and bottom of the text and the
go-to-line prompt show the right lines."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tamterm import Tam, ctrl, run_tests  # noqa: E402

BINARY = sys.argv[1]

CTRL_LEFT, CTRL_RIGHT = b"\x1b[1;5D", b"\x1b[1;5C"
CTRL_PGUP, CTRL_PGDN = b"\x1b[5;5~", b"\x1b[6;5~"


def status_counters(tam):
    return tam.row(1)[58:80]


def test_cursor_keys_move_the_terminal_cursor():
    tam = Tam(BINARY)
    try:
        tam.wait_for("File: <None>")
        tam.type("alpha can't, gamma\r  delta")
        tam.key("Up")
        tam.key("End")
        assert tam.cursor() == (3, 19), tam.cursor()
        assert status_counters(tam) == "Pg   1 Ln    1 Col  19", tam.row(1)
        tam.send(CTRL_LEFT)
        assert tam.cursor() == (3, 14), tam.cursor()
        tam.send(CTRL_LEFT)
        assert tam.cursor() == (3, 7), "can't, is one word: %r" % (tam.cursor(),)
        tam.key("Home")
        tam.send(CTRL_RIGHT)
        assert tam.cursor() == (3, 7), tam.cursor()
        tam.key("End")
        tam.send(CTRL_RIGHT)
        assert tam.cursor() == (4, 1), "to column 1 of the next line: %r" % (tam.cursor(),)
        tam.key("Right")
        tam.key("Right")
        tam.key("Right")
        tam.key("Left")
        assert tam.cursor() == (4, 3), tam.cursor()
        assert status_counters(tam) == "Pg   1 Ln    2 Col   3", tam.row(1)
    finally:
        tam.close()


def test_page_keys_file_ends_and_go_to_line():
    tam = Tam(BINARY)
    try:
        tam.wait_for("File: <None>")
        tam.type("".join("line %d\r" % n for n in range(1, 61)), settle=0.6)
        tam.send(CTRL_PGUP)
        assert tam.row(3).startswith("line 1 "), tam.dump()
        assert tam.cursor() == (3, 1), tam.cursor()
        tam.key("PgDn")
        assert tam.row(3).startswith("line 23 "), tam.dump()
        tam.key("PgDn")
        tam.key("PgUp")
        assert tam.row(3).startswith("line 23 "), tam.dump()
        tam.send(CTRL_PGDN)
        assert tam.row(25)[:79].strip() == "", "the empty last line is on the last row"
        assert tam.row(24).startswith("line 60 "), tam.dump()
        assert tam.cursor() == (25, 1), tam.cursor()
        tam.send(ctrl("o") + b"n")
        tam.wait_for("Which line:")
        tam.send(b"42\r")
        assert tam.row(3).startswith("line 42 "), tam.dump()
        assert "Which line:" not in tam.dump()
        assert status_counters(tam) == "Pg   1 Ln   42 Col   1", tam.row(1)
    finally:
        tam.close()


if __name__ == "__main__":
    run_tests([test_cursor_keys_move_the_terminal_cursor,
               test_page_keys_file_ends_and_go_to_line])
