"""Typing in a real terminal emulator: a paragraph wraps at column 75, Enter splits lines with
auto-indent, Ins switches the cursor shape, a page break shows its row of dashes, and the status
line follows the cursor."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tamterm import Tam, ctrl, run_tests  # noqa: E402

BINARY = sys.argv[1]

PARAGRAPH = ("The quick brown fox jumps over the lazy dog while the editor keeps every "
             "word in its place and carries the last one to the next line when it passes "
             "the right margin.")


def text_rows(tam, first=3, last=None):
    last = last or tam.rows
    return [tam.row(r)[:79].rstrip() for r in range(first, last + 1)]


def test_paragraph_wraps_at_the_margin():
    tam = Tam(BINARY)
    try:
        tam.wait_for("File: <None>")
        tam.type(PARAGRAPH, settle=0.6)
        rows = [r for r in text_rows(tam) if r]
        assert len(rows) == 3, tam.dump()
        assert all(len(r) <= 75 for r in rows), rows
        assert " ".join(rows) == PARAGRAPH, rows
        assert tam.row(1).endswith("Ln    3 Col%4d" % (len(rows[2]) + 1)), tam.row(1)
    finally:
        tam.close()


def test_enter_auto_indent_page_break_and_insert_toggle():
    tam = Tam(BINARY)
    try:
        tam.wait_for("File: <None>")
        tam.type("    indented line")
        tam.key("Enter")
        tam.type("next")
        assert text_rows(tam)[:2] == ["    indented line", "    next"], tam.dump()
        assert tam.row(1).endswith("Pg   1 Ln    2 Col   9"), tam.row(1)
        tam.send(ctrl("j"))  # page break
        tam.type("page two")
        assert tam.row(5)[:79] == "-" * 79, tam.dump()
        assert text_rows(tam)[3].strip() == "page two", tam.dump()
        assert "Pg   2 Ln    1" in tam.row(1), tam.row(1)
        # Ins: typeover replaces instead of inserting.
        tam.key("Home")
        tam.key("Ins")
        tam.type("PAGE")
        assert text_rows(tam)[3].strip() == "PAGE two", tam.dump()
    finally:
        tam.close()


if __name__ == "__main__":
    run_tests([test_paragraph_wraps_at_the_margin,
               test_enter_auto_indent_page_break_and_insert_toggle])
