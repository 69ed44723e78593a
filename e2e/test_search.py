"""Find and replace in a real terminal emulator: a word replaced throughout without questions,
the replace question answered key by key, and a find that moves the cursor to the match."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tamterm import Tam, ctrl, run_tests  # noqa: E402

BINARY = sys.argv[1]

LINES = ["the cat sat on the mat", "a cat and a catalogue", "no animal here", "cat"]


def text_rows(tam, first=3, count=len(LINES)):
    return [tam.row(r)[:79].rstrip() for r in range(first, first + count)]


def start_with_lines():
    tam = Tam(BINARY)
    tam.wait_for("File: <None>")
    for i, line in enumerate(LINES):
        tam.type(line)
        if i < len(LINES) - 1:
            tam.key("Enter")
    assert text_rows(tam) == LINES, tam.dump()
    return tam


def test_replace_throughout_without_asking():
    tam = start_with_lines()
    try:
        tam.key("F6")
        tam.wait_for("Find:")
        tam.type("cat")
        tam.key("Enter")
        tam.wait_for("Replace with:")
        tam.type("dog")
        tam.key("Enter")
        tam.type("gnw")
        tam.key("Enter", settle=0.5)
        assert text_rows(tam) == ["the dog sat on the mat", "a dog and a catalogue",
                                  "no animal here", "dog"], tam.dump()
        assert "Replace with:" not in tam.dump()
        assert tam.row(1).endswith("Ln    4 Col   4"), tam.row(1)
        # ^L does it again: nothing is left, so "Not found" waits for Esc.
        tam.send(ctrl("l"), settle=0.4)
        tam.wait_for("Not found - Press ESC")
        tam.key("Esc", settle=0.4)
        assert "Not found" not in tam.row(1), tam.row(1)
    finally:
        tam.close()


def test_replace_question_and_find():
    tam = start_with_lines()
    try:
        tam.send(ctrl("q") + b"a", settle=0.3)
        tam.type("cat")
        tam.key("Enter")
        tam.type("cow")
        tam.key("Enter")
        tam.type("g")
        tam.key("Enter", settle=0.4)
        tam.wait_for("Replace? (Y/N)")
        assert tam.cursor() == (3, 5), (tam.cursor(), tam.dump())
        tam.type("n", settle=0.4)
        tam.wait_for("Replace? (Y/N)")
        tam.type("y", settle=0.4)
        tam.key("Esc", settle=0.5)
        assert "Replace?" not in tam.dump(), tam.dump()
        assert text_rows(tam) == ["the cat sat on the mat", "a cow and a catalogue",
                                  "no animal here", "cat"], tam.dump()
        # Find backwards from the end of the text, ignoring case.
        tam.key("F5")
        tam.wait_for("Find:")
        tam.type("THE")
        tam.key("Enter")
        tam.type("gbu")
        tam.key("Enter", settle=0.5)
        assert tam.cursor() == (3, 16), (tam.cursor(), tam.dump())
        assert tam.row(1).endswith("Ln    1 Col  16"), tam.row(1)
    finally:
        tam.close()


if __name__ == "__main__":
    run_tests([test_replace_throughout_without_asking, test_replace_question_and_find])
