"""The mouse in a real terminal emulator, as an xterm reports it: a click puts the cursor on
a line, a drag lights a block, a held scroll-bar arrow keeps scrolling until it is let go, a
click on the top row opens the menu list under it and a click on an item runs it; ^K E sends
the block to the clipboard; with --no-mouse the terminal keeps the mouse."""
import base64
import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tamterm import Tam, ctrl, run_tests  # noqa: E402

BINARY = sys.argv[1]
SHADES = "░▒▓"
TRACKING = b"\x1b[?1000h\x1b[?1002h\x1b[?1006h"


def lit(tam, row, first, last):
    """Cells first..last of row as '#' (the block colour) and '.'."""
    cells = tam.screen.buffer[row - 1]
    return "".join("#" if cells[c - 1].fg in ("brown", "yellow") else "." for c in range(first, last + 1))


def numbered_file(lines):
    fd, path = tempfile.mkstemp(suffix=".txt")
    with os.fdopen(fd, "w") as f:
        f.write("".join("line %d\n" % i for i in range(1, lines + 1)))
    return path


def test_click_and_drag():
    tam = Tam(BINARY)
    try:
        tam.wait_for("File: <None>")
        assert TRACKING in tam.output, "the mouse modes are on"
        tam.type("first line of text")
        tam.key("Enter")
        tam.type("second line")
        tam.key("Enter")
        tam.type("third line")
        tam.click(7, 3)
        tam.wait_for("Ln    1 Col   7")
        assert tam.cursor() == (3, 7), tam.cursor()

        # From column 3 of the first line to column 5 of the third: the block lights.
        tam.press(3, 3)
        tam.move(9, 4)
        tam.move(5, 5)
        tam.release(5, 5)
        assert lit(tam, 3, 1, 20) == "..##################", lit(tam, 3, 1, 20)
        assert lit(tam, 4, 1, 12) == "############", lit(tam, 4, 1, 12)
        assert lit(tam, 5, 1, 8) == "####....", lit(tam, 5, 1, 8)
        tam.wait_for("Ln    3 Col   5")

        # ^K E: the block goes to the clipboard through the terminal.
        before = len(tam.output)
        tam.send(ctrl("k") + b"e", 0.3)
        want = base64.b64encode(b"rst line of text\nsecond line\nthir")
        assert b"\x1b]52;c;" + want + b"\x07" in tam.output[before:], tam.output[before:]
    finally:
        tam.close()


def test_holding_the_scroll_bar_arrow():
    path = numbered_file(200)
    tam = Tam(BINARY, [path])
    try:
        tam.wait_for("line 23")
        assert tam.row(3).startswith("line 1 "), tam.dump()
        tam.press(80, 25, 0.7)  # held: one line at once, then every 50 ms after 200 ms
        tam.release(80, 25, 0.2)
        top = int(tam.row(3).split()[1])
        assert 4 <= top <= 40, tam.dump()
        time.sleep(0.3)
        tam.pump(0.1)
        assert int(tam.row(3).split()[1]) == top, "it stopped with the release"

        tam.wheel(True, 40, 10, 0.3)
        assert int(tam.row(3).split()[1]) == top + 3, tam.dump()
    finally:
        tam.close()
        os.unlink(path)


def test_menu_click():
    tam = Tam(BINARY)
    try:
        tam.wait_for("File: <None>")
        assert all(c in SHADES for c in (tam.row(r)[79] for r in range(4, 24))), tam.dump()
        tam.click(31, 1)
        tam.wait_for("Scroll bar                ON")
        assert "Press ESC to exit menu" in tam.row(1), tam.dump()
        tam.click(35, 12)  # the Scroll bar item, eighth of the Defaults list
        tam.wait_for("Scroll bar               OFF")
        assert not any(c in SHADES for c in (tam.row(r)[79] for r in range(17, 24))), tam.dump()
        tam.click(10, 20)  # below the list: the menu is left
        time.sleep(0.2)
        tam.pump(0.2)
        assert "Press ESC to exit menu" not in tam.dump(), tam.dump()
        assert "Defaults" not in tam.row(3), tam.dump()
    finally:
        tam.close()


def test_no_mouse():
    for args, env in ((["--no-mouse"], None), ([], {"TAM_NO_MOUSE": "1"})):
        tam = Tam(BINARY, args, env=env, answer_open=False)
        try:
            tam.wait_for("Open File:")
            tam.key("Esc")
            tam.wait_for("File: <None>")
            assert b"\x1b[?1002h" not in tam.output and b"\x1b[?1000h" not in tam.output, args
            tam.type("abc")
            tam.click(1, 3)
            tam.click(30, 1)
            assert tam.cursor() == (3, 4), (args, tam.cursor())
            assert "Press ESC to exit menu" not in tam.dump()
        finally:
            tam.close()


if __name__ == "__main__":
    run_tests([test_click_and_drag, test_holding_the_scroll_bar_arrow, test_menu_click,
               test_no_mouse])
