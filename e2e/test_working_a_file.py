"""Working a real file as a user would: open it from the command line, move by word and page,
mark a block with F7/F8 and see it lit, copy it into a second window with Ctrl-F7, delete lines
with ^Y and get them back with Esc, save both texts with F2 and find on disk exactly what the
screen showed."""
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tamterm import Tam, alt, ctrl, run_tests  # noqa: E402

BINARY = sys.argv[1]
CTRL_RIGHT = b"\x1b[1;5C"
CTRL_F7 = b"\x1b[18;5~"
CTRL_PGDN = b"\x1b[6;5~"
LINES = [f"Line {n}: alpha beta gamma delta" for n in range(1, 41)]
OTHER = ["other one", "other two"]


def lit_columns(tam, row):
    """How many cells of the row, from the left, show in the block colour."""
    cells = tam.screen.buffer[row - 1]
    n = 0
    while n < 79 and cells[n].fg in ("brown", "yellow"):
        n += 1
    return n


def status(tam):
    return tam.row(1)


def line_number(tam):
    return int(status(tam).split("Ln")[1].split()[0])


def test_work_a_file_across_two_windows():
    with tempfile.TemporaryDirectory() as work:
        a, b = os.path.join(work, "a.txt"), os.path.join(work, "b.txt")
        with open(a, "w") as f:
            f.write("\r\n".join(LINES) + "\r\n")
        with open(b, "w") as f:
            f.write("\n".join(OTHER) + "\n")
        tam = Tam(BINARY, args=[a])
        try:
            tam.wait_for("a.txt")
            tam.wait_for("Line 23")
            tam.send(CTRL_RIGHT)
            tam.send(CTRL_RIGHT)
            assert status(tam).endswith("Ln    1 Col   9"), status(tam)  # on "alpha"
            tam.key("PgDn")
            assert line_number(tam) > 20 and tam.row(3).startswith("Line 2"), tam.dump()
            tam.key("PgUp")
            assert line_number(tam) == 1 and tam.row(3).startswith("Line 1:"), tam.dump()

            # Line 3 from its start to the end of line 4's text.
            tam.key("Down")
            tam.key("Down")
            tam.key("Home")
            tam.key("Home")
            tam.key("F7")
            tam.key("Down")
            tam.key("End")
            tam.key("F8")
            assert [lit_columns(tam, r) for r in (4, 5, 6, 7)] == [0, 79, len(LINES[3]), 0], \
                tam.dump()

            tam.send(ctrl("o") + b"o")
            tam.wait_for("Open File:")
            tam.type(b)
            tam.key("Enter")
            tam.wait_for("other two")
            tam.send(CTRL_PGDN)
            tam.key("End")
            tam.key("Enter")  # a third, empty line to copy into
            tam.send(CTRL_F7)
            bottom = [tam.row(r)[:79].rstrip() for r in range(16, 21)]
            assert bottom == OTHER + LINES[2:4] + [""], tam.dump()
            assert [lit_columns(tam, r) for r in (18, 19)] == [79, len(LINES[3])], tam.dump()
            assert [lit_columns(tam, r) for r in (5, 6)] == [0, 0], tam.dump()
            tam.key("F2")
            tam.wait_for("b.txt")

            tam.send(alt("w"))  # back to a.txt, where the cursor stayed on line 4
            tam.wait_for("a.txt")
            tam.send(ctrl("y"))
            tam.send(ctrl("y"))
            top = [tam.row(r)[:79].rstrip() for r in range(3, 7)]
            assert top == LINES[0:3] + [LINES[5]], tam.dump()  # lines 4 and 5 are gone
            tam.key("Esc")
            tam.key("Esc")
            tam.pump(0.3)
            assert [tam.row(r)[:79].rstrip() for r in range(3, 10)] == LINES[0:7], tam.dump()
            tam.key("F2")
            tam.pump(0.5)

            tam.send(ctrl("k") + b"x")  # closes this window
            tam.wait_for("b.txt")
            tam.send(ctrl("k") + b"x")
            tam.wait_exit()
        finally:
            tam.close()
        with open(a, "rb") as f:
            assert f.read() == ("\r\n".join(LINES) + "\r\n").encode()
        with open(b, "rb") as f:
            assert f.read() == ("\n".join(OTHER + LINES[2:4]) + "\n").encode()  # an LF file stays LF
        assert os.path.exists(os.path.join(work, "a.txt.BAK"))
        assert os.path.exists(os.path.join(work, "b.txt.BAK"))


if __name__ == "__main__":
    run_tests([test_work_a_file_across_two_windows])
