"""The spelling check in a real terminal emulator, with the dictionaries the build made from
wamerican: a misspelt word offered its right spelling, chosen, its capital kept; a word added
to the user dictionary, which goes to the configuration directory."""
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tamterm import Tam, ctrl, run_tests  # noqa: E402

BINARY = sys.argv[1]


def start(scratch):
    # No dictionary or user file of the machine's user may interfere: the current and the
    # configuration directory are scratch ones; the data directory is the build's.
    tam = Tam(BINARY, env={"XDG_CONFIG_HOME": scratch}, cwd=scratch)
    tam.wait_for("File: <None>")
    return tam


def spell_check(tam):
    tam.key("Home")
    tam.send(ctrl("k") + b"l", settle=0.5)


def wait_check_done(tam):
    tam.wait_for("Ln    1")
    for _ in range(40):
        if "Spelling check" not in tam.row(1):
            return
        tam.pump(0.05)
    raise AssertionError("the check did not end:\n" + tam.dump())


def test_recieve_becomes_receive():
    with tempfile.TemporaryDirectory() as scratch:
        tam = start(scratch)
        try:
            tam.type("Recieve the letter.")
            spell_check(tam)
            tam.wait_for("Word not recognized")
            assert tam.row(3).startswith("Recieve the letter."), tam.dump()
            tam.type("l", settle=0.5)
            tam.wait_for("RECEIVE ")
            # The best suggestion comes first, and the light starts on it.
            first = [r for r in range(2, 26) if "\u2502RECEIVE " in tam.row(r)]
            assert first, tam.dump()
            col = tam.row(first[0]).index("RECEIVE")
            assert tam.screen.buffer[first[0] - 1][col].reverse or \
                tam.screen.buffer[first[0] - 1][col].bg != "default", tam.dump()
            tam.key("Enter", settle=0.5)
            wait_check_done(tam)
            assert tam.row(3).startswith("Receive the letter."), tam.dump()
            assert "Word not recognized" not in tam.dump(), tam.dump()
        finally:
            tam.close()


def test_added_word_is_kept_for_the_next_check():
    with tempfile.TemporaryDirectory() as scratch:
        tam = start(scratch)
        try:
            tam.type("Zorptastic ideas")
            spell_check(tam)
            tam.wait_for("Word not recognized")
            tam.type("a", settle=0.5)
            wait_check_done(tam)
            with open(os.path.join(scratch, "tam", "ZORAUX.DIC"), "rb") as f:
                assert f.read() == b" ZORPTASTIC \r\n"
            spell_check(tam)
            wait_check_done(tam)
            assert "Word not recognized" not in tam.dump(), tam.dump()
            assert tam.row(3).startswith("Zorptastic ideas"), tam.dump()
        finally:
            tam.close()


if __name__ == "__main__":
    run_tests([test_recieve_becomes_receive, test_added_word_is_kept_for_the_next_check])
