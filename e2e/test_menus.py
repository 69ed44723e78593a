"""The pull-down menus in a real terminal emulator: F10 opens the bar, the arrows walk to
Defaults, its Scroll bar item turns the scroll bar off (it goes at once, behind the open list),
Esc twice gives the screen back; its EGA-VGA item switches a 50-row terminal to 50 lines and
back; ^N H and ^N G open the menu where F10 and F1 are taken by the terminal."""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tamterm import Tam, ctrl, run_tests  # noqa: E402

BINARY = sys.argv[1]
SHADES = "░▒▓"


def column_80(tam, first, last):
    return "".join(tam.row(r)[79] for r in range(first, last + 1))


def test_f10_defaults_scroll_bar_off():
    tam = Tam(BINARY)
    try:
        tam.wait_for("File: <None>")
        assert all(c in SHADES for c in column_80(tam, 4, 23)), tam.dump()
        ruler = tam.row(2)

        tam.key("F10")
        tam.wait_for("Press ESC to exit menu")
        assert tam.row(3).startswith("│  File   Print   Windows   Defaults"), tam.dump()
        for _ in range(3):
            tam.key("Right")
        tam.key("Enter")
        tam.wait_for("Scroll bar                ON")
        for _ in range(7):
            tam.key("Down")
        tam.key("Enter")
        tam.wait_for("Scroll bar               OFF")
        assert not any(c in SHADES for c in column_80(tam, 5, 24)), tam.dump()
        assert "Tab size" in tam.dump(), "the list stays open"

        tam.key("Esc")
        tam.key("Esc")
        assert "Press ESC to exit menu" not in tam.dump(), tam.dump()
        assert tam.row(2) == ruler, tam.dump()
        assert not any(c in SHADES for c in column_80(tam, 3, 25)), tam.dump()
        tam.type("typed after the menu")
        assert tam.row(3).startswith("typed after the menu"), tam.dump()
    finally:
        tam.close()


def wait_until(tam, check, timeout=5.0):
    end = time.time() + timeout
    while time.time() < end:
        if check():
            return
        tam.pump(0.05)
    raise AssertionError("the screen never changed as expected:\n" + tam.dump())


def test_fifty_lines_from_the_defaults_list_and_back():
    tam = Tam(BINARY, rows=50)
    try:
        tam.wait_for("File: <None>")
        assert tam.row(25)[79] == "↓", tam.dump()
        tam.key("F10")
        tam.type("d")
        tam.wait_for("EGA-VGA 43/50  Alt-E     OFF")
        tam.type("e")
        wait_until(tam, lambda: tam.row(50)[79] == "↓")
        assert "Press ESC to exit menu" not in tam.dump(), "the item leaves the menu first"

        tam.key("F10")
        tam.type("d")
        tam.wait_for("EGA-VGA 43/50  Alt-E      ON")
        tam.type("e")
        wait_until(tam, lambda: tam.row(25)[79] == "↓")
        assert all(tam.row(r).strip() == "" for r in range(26, 51)), tam.dump()
    finally:
        tam.close()


def test_control_n_twins_of_f10_and_f1():
    tam = Tam(BINARY)
    try:
        tam.wait_for("File: <None>")
        tam.send(ctrl("n") + b"h")
        tam.wait_for("Press ESC to exit menu")
        tam.key("Esc")
        assert "Press ESC to exit menu" not in tam.dump(), tam.dump()

        tam.send(ctrl("n") + b"g")
        tam.wait_for("Wordstar commands")
        tam.key("Esc")
        tam.key("Esc")
        assert "Wordstar commands" not in tam.dump(), tam.dump()
    finally:
        tam.close()


if __name__ == "__main__":
    run_tests([test_f10_defaults_scroll_bar_off, test_fifty_lines_from_the_defaults_list_and_back,
               test_control_n_twins_of_f10_and_f1])
