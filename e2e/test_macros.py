"""Macros and the parameter file in a real terminal emulator: a macro recorded with Alt-M,
named, saved from the Macros menu to the configuration directory, and played with its Alt key
after tam is started again; a setting saved to the parameter file and there at the next start."""
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tamterm import Tam, alt, run_tests  # noqa: E402

BINARY = sys.argv[1]


def start(scratch):
    tam = Tam(BINARY, env={"XDG_CONFIG_HOME": os.path.join(scratch, "config")}, cwd=scratch)
    tam.wait_for("File: <None>")
    return tam


def leave(tam, text_changed):
    tam.send(alt("x"), settle=0.3)
    if text_changed:
        tam.wait_for("Text file has changed. Save (Y/N)?")
        tam.type("n")
    assert tam.wait_exit() == 0


def test_a_recorded_macro_is_saved_and_played_after_a_new_start():
    with tempfile.TemporaryDirectory() as scratch:
        tam = start(scratch)
        try:
            tam.send(alt("m"))
            tam.wait_for("Recording Macro: Alt-M to end")
            tam.type("hello")
            tam.key("Enter")
            tam.type("world")
            tam.send(alt("m"))
            tam.wait_for("Select macro number:")
            assert "0     (Not defined)" in tam.dump(), tam.dump()
            tam.type("3")
            tam.key("Enter")
            tam.wait_for("Name:")
            tam.type("Greeting")
            tam.key("Enter", settle=0.3)
            assert "Recording Macro" not in tam.row(1), tam.dump()
            tam.key("F10")
            tam.type("m")
            tam.wait_for("3 Greeting")
            tam.type("s")
            tam.wait_for("Filename:")
            saved = os.path.join(scratch, "config", "tam", "TAM.MAC")
            assert saved in tam.dump(), tam.dump()
            tam.key("Enter", settle=0.3)
            leave(tam, text_changed=True)  # the macros are saved: no question about them
        finally:
            tam.close()
        data = open(saved, "rb").read()
        assert len(data) == 2820
        record = data[3 * 282:4 * 282]
        assert record[26] == 12 and record[27:39] == b"3hello\xfeworld", record[:40]

        tam = start(scratch)
        try:
            tam.send(alt("3"), settle=0.5)
            tam.wait_for("world")
            assert tam.row(3).startswith("hello"), tam.dump()
            assert tam.row(4).startswith("world"), tam.dump()
            leave(tam, text_changed=True)
        finally:
            tam.close()


def test_a_setting_saved_to_the_parameter_file_is_there_at_the_next_start():
    with tempfile.TemporaryDirectory() as scratch:
        tam = start(scratch)
        try:
            assert tam.row(3)[79] != " ", tam.dump()  # the scroll bar
            tam.key("F10")
            tam.type("d")
            tam.wait_for("Scroll bar                ON")
            tam.type("s")
            tam.wait_for("Scroll bar               OFF")
            tam.type("v")
            tam.wait_for("Filename:")
            tam.key("Enter", settle=0.3)
            leave(tam, text_changed=False)
        finally:
            tam.close()
        assert os.path.getsize(os.path.join(scratch, "config", "tam", "TAM.INI")) == 2157

        tam = start(scratch)
        try:
            assert tam.row(3)[79] == " ", tam.dump()
            tam.key("F10")
            tam.type("d")
            tam.wait_for("Scroll bar               OFF")
        finally:
            tam.close()


if __name__ == "__main__":
    run_tests([test_a_recorded_macro_is_saved_and_played_after_a_new_start,
               test_a_setting_saved_to_the_parameter_file_is_there_at_the_next_start])
