"""Deleting in a real terminal emulator: Backspace and Del feed the two buffers that Alt-F10 and
Alt-F9 replay, Backspace at column 1 joins lines, ^Y removes a line that Esc brings back, ^T
removes a word, and ^O S asks for the undo limit."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tamterm import KEYS, Tam, ctrl, run_tests  # noqa: E402

BINARY = sys.argv[1]
ALT_F9 = b"\x1b[20;3~"
ALT_F10 = b"\x1b[21;3~"


def text_rows(tam, first=3, count=4):
    return [tam.row(r)[:79].rstrip() for r in range(first, first + count)]


def test_buffers_replay_what_was_deleted():
    tam = Tam(BINARY)
    try:
        tam.wait_for("File: <None>")
        tam.type("abc def")
        for _ in range(3):
            tam.key("Backspace")
        assert text_rows(tam)[0] == "abc", tam.dump()
        for _ in range(3):
            tam.send(ALT_F10)
        assert text_rows(tam)[0] == "abc def", tam.dump()
        tam.key("Home")
        tam.key("Del")
        tam.key("Del")
        assert text_rows(tam)[0] == "c def", tam.dump()
        tam.send(ALT_F9)
        tam.send(ALT_F9)
        assert text_rows(tam)[0] == "abc def", tam.dump()
        assert tam.row(1).endswith("Col   3"), tam.row(1)
        tam.send(ctrl("t"))
        assert text_rows(tam)[0] == "abdef", tam.dump()
    finally:
        tam.close()


def test_join_delete_line_and_undo():
    tam = Tam(BINARY)
    try:
        tam.wait_for("File: <None>")
        tam.type("first")
        tam.key("Enter")
        tam.type("second")
        tam.key("Home")
        tam.key("Backspace")
        assert text_rows(tam)[:2] == ["firstsecond", ""], tam.dump()
        assert tam.row(1).endswith("Ln    1 Col   6"), tam.row(1)
        tam.send(ALT_F10)
        assert text_rows(tam)[:2] == ["first", "second"], tam.dump()
        tam.send(ctrl("y"))
        assert text_rows(tam)[:2] == ["first", ""], tam.dump()
        tam.send(KEYS["Esc"], settle=0.6)  # a lone Esc is known by the pause after it
        assert text_rows(tam)[:2] == ["second", "first"], "back above the cursor line\n" + tam.dump()
    finally:
        tam.close()


def test_undo_limit_prompt():
    tam = Tam(BINARY)
    try:
        tam.wait_for("File: <None>")
        tam.send(ctrl("o") + b"s")
        tam.wait_for("New undo limit:    20")
        tam.type("5")
        tam.key("Enter")
        assert not any("New undo limit" in r for r in tam.screen.display), tam.dump()
    finally:
        tam.close()


if __name__ == "__main__":
    run_tests([test_buffers_replay_what_was_deleted, test_join_delete_line_and_undo,
               test_undo_limit_prompt])
