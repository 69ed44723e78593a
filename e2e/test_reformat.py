"""Reformatting in a real terminal emulator: ragged lines typed with Enter become a paragraph
filled to the right margin with ^B and its choice box, P for one paragraph, D for the rest."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tamterm import Tam, alt, ctrl, run_tests  # noqa: E402

BINARY = sys.argv[1]

RAGGED = ["The   quick", "brown fox jumps", "over", "the lazy dog.    It", "ends here.", "",
          "Second   paragraph", "of  words"]
CHOICE = "Press 'P' to reformat to end of Paragraph, 'D' to end of Document."


def text_rows(tam, first=3, count=8):
    return [tam.row(r)[:79].rstrip() for r in range(first, first + count)]


def test_ragged_paragraphs_are_filled_with_ctrl_b():
    tam = Tam(BINARY)
    try:
        tam.wait_for("File: <None>")
        tam.send(alt("r"))
        tam.wait_for("New right margin:")
        tam.type("30")
        tam.key("Enter")
        for i, line in enumerate(RAGGED):
            if i:
                tam.key("Enter", settle=0.05)
            tam.type(line, settle=0.1)
        tam.wait_for("Ln    8 Col  10")
        assert text_rows(tam) == RAGGED, tam.dump()
        tam.send(ctrl("w"))  # top of the text
        tam.wait_for("Ln    1 Col   1")

        tam.send(ctrl("b"))
        tam.wait_for(CHOICE)
        tam.type("p")
        tam.wait_for("The quick brown fox jumps over")
        tam.wait_for(CHOICE)  # asked again for the next paragraph
        assert text_rows(tam, count=4) == ["The quick brown fox jumps over",
                                           "the lazy dog.  It ends here.", "",
                                           "Second   paragraph"], tam.dump()
        assert tam.row(1).endswith("Ln    4 Col   1"), tam.row(1)

        tam.type("d")
        tam.wait_for("Second paragraph of words")
        assert CHOICE not in tam.dump(), tam.dump()
        assert text_rows(tam, count=5) == ["The quick brown fox jumps over",
                                           "the lazy dog.  It ends here.", "",
                                           "Second paragraph of words", ""], tam.dump()
    finally:
        tam.close()


if __name__ == "__main__":
    run_tests([test_ragged_paragraphs_are_filled_with_ctrl_b])
