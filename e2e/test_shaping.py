"""Shaping commands in a real terminal emulator: Alt-C centres a title, the Tab key opens blanks
to the next stop, the left-margin prompt moves the ruler's L, ^O W clears the word-wrap
indicator."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tamterm import Tam, alt, ctrl, run_tests  # noqa: E402

BINARY = sys.argv[1]


def test_centre_tab_margin_and_word_wrap():
    tam = Tam(BINARY)
    try:
        tam.wait_for("File: <None>")
        tam.type("Title")
        tam.send(alt("c"))
        assert tam.row(3)[:40] == " " * 35 + "Title", tam.dump()
        assert tam.row(1).endswith("Col  41"), tam.row(1)

        tam.key("Enter")
        tam.key("Home")
        tam.type("ab")
        tam.key("Home")
        tam.key("Tab")
        assert tam.row(4)[:10] == " " * 8 + "ab", tam.dump()
        assert tam.row(1).endswith("Col   9"), tam.row(1)

        tam.send(alt("l"))
        tam.wait_for("New left margin:")
        tam.type("10")
        tam.key("Enter")
        assert tam.row(2)[9] == "L", tam.dump()
        assert "New left margin" not in tam.dump(), tam.dump()

        assert "WW" in tam.row(1)[48:56], tam.row(1)
        tam.send(ctrl("o") + b"w")
        assert "WW" not in tam.row(1)[48:56], tam.row(1)
    finally:
        tam.close()


if __name__ == "__main__":
    run_tests([test_centre_tab_margin_and_word_wrap])
