"""Blocks in a real terminal emulator: F7 and F8 mark three lines, which show in the block
colour; Ctrl-F7 copies them to the cursor, where the highlight moves; ^K Y deletes the copy and
the highlight is gone. Ctrl-F7 in a second window copies the block out of the first."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tamterm import Tam, ctrl, run_tests  # noqa: E402

BINARY = sys.argv[1]
CTRL_F7 = b"\x1b[18;5~"
LINES = ["first line of text", "second line", "third line", "last"]


def text_rows(tam, first=3, last=10):
    return [tam.row(r)[:79].rstrip() for r in range(first, last + 1)]


def lit(cell):
    """The block colour: yellow on black (the text is light grey)."""
    return cell.fg in ("brown", "yellow")


def highlight(tam, row, last_col=79):
    """Row's cells 1..last_col as '#' (block colour) and '.' (anything else)."""
    cells = tam.screen.buffer[row - 1]
    return "".join("#" if lit(cells[c]) else "." for c in range(last_col))


def test_mark_copy_and_delete_a_block():
    tam = Tam(BINARY)
    try:
        tam.wait_for("File: <None>")
        for i, line in enumerate(LINES):
            tam.type(line)
            if i < len(LINES) - 1:
                tam.key("Enter")
        for _ in range(3):
            tam.key("Up")
        tam.key("Home")
        tam.key("F7")  # begin at column 1 of line 1
        assert highlight(tam, 3, 3) == "#..", tam.dump()
        tam.key("Down")
        tam.key("Down")
        tam.key("End")
        tam.key("F8")  # end after the last character of line 3
        assert highlight(tam, 3) == "#" * 79, highlight(tam, 3)
        assert highlight(tam, 4) == "#" * 79, highlight(tam, 4)
        assert highlight(tam, 5) == "#" * 10 + "." * 69, highlight(tam, 5)
        assert highlight(tam, 6) == "." * 79, highlight(tam, 6)

        tam.key("Down")
        tam.key("Home")
        tam.send(CTRL_F7)
        assert text_rows(tam)[:7] == LINES[:3] + [LINES[0], LINES[1], "third linelast", ""], \
            tam.dump()
        for row in (3, 4, 5):
            assert highlight(tam, row) == "." * 79, (row, highlight(tam, row))
        assert highlight(tam, 6) == "#" * 79, highlight(tam, 6)
        assert highlight(tam, 7) == "#" * 79, highlight(tam, 7)
        assert highlight(tam, 8) == "#" * 10 + "." * 69, highlight(tam, 8)
        assert tam.row(1).endswith("Ln    4 Col   1"), tam.row(1)

        tam.send(ctrl("k") + b"y")
        assert text_rows(tam)[:5] == LINES + [""], tam.dump()
        for row in range(3, 9):
            assert highlight(tam, row) == "." * 79, (row, highlight(tam, row))
    finally:
        tam.close()


def test_copy_into_the_other_window():
    tam = Tam(BINARY)
    try:
        tam.wait_for("File: <None>")
        tam.type("alpha beta")
        tam.key("Enter")
        tam.type("gamma")
        tam.key("Home")
        tam.key("Up")
        tam.key("F7")
        tam.key("Down")
        tam.key("End")
        tam.key("F8")  # "alpha beta" and "gamma"
        tam.send(ctrl("o") + b"o")
        tam.wait_for("Open File:")
        tam.key("Esc")  # the second window, over an empty text, on rows 15 to 25
        tam.type("> ")
        tam.send(CTRL_F7)
        assert text_rows(tam, 16, 17) == ["> alpha beta", "gamma"], tam.dump()
        assert highlight(tam, 16) == ".." + "#" * 77, highlight(tam, 16)
        assert highlight(tam, 17) == "#" * 5 + "." * 74, highlight(tam, 17)
        assert text_rows(tam, 3, 4) == ["alpha beta", "gamma"], tam.dump()
        for row in (3, 4):
            assert highlight(tam, row) == "." * 79, (row, highlight(tam, row))
    finally:
        tam.close()


if __name__ == "__main__":
    run_tests([test_mark_copy_and_delete_a_block, test_copy_into_the_other_window])
