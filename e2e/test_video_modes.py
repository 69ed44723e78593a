"""In a real terminal emulator: a 50-row terminal switched to 50-line mode and back with Alt-E,
the answer of a 25-row terminal, a shrunk terminal falling back to 25 rows, the character chart
and a date/time stamp."""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tamterm import Tam, alt, ctrl, run_tests  # noqa: E402

BINARY = sys.argv[1]


def wait_until(tam, check, timeout=5.0):
    end = time.time() + timeout
    while time.time() < end:
        if check():
            return
        tam.pump(0.05)
    raise AssertionError("the screen never changed as expected:\n" + tam.dump())


def test_fifty_line_mode_and_back():
    tam = Tam(BINARY, rows=50)
    try:
        tam.wait_for("File: <None>")
        assert tam.row(25)[79] == "↓", tam.dump()
        assert all(tam.row(r).strip() == "" for r in range(26, 51)), tam.dump()

        tam.type("top line")
        tam.send(alt("e"))
        wait_until(tam, lambda: tam.row(50)[79] == "↓")
        assert tam.row(25)[79] == "▒", tam.dump()
        assert tam.row(3).startswith("top line"), tam.dump()
        assert tam.row(2)[74] == "R", tam.dump()
        assert tam.cursor() == (3, 9), tam.cursor()

        tam.send(alt("e"))
        wait_until(tam, lambda: tam.row(25)[79] == "↓")
        assert all(tam.row(r).strip() == "" for r in range(26, 51)), tam.dump()
        assert tam.row(3).startswith("top line"), tam.dump()

        # Taller again, then the terminal shrinks: the screen falls back to 25 rows.
        tam.send(alt("e"))
        wait_until(tam, lambda: tam.row(50)[79] == "↓")
        tam.resize(30, 80)
        wait_until(tam, lambda: tam.row(25)[79] == "↓")
        assert tam.row(3).startswith("top line"), tam.dump()
    finally:
        tam.close()


def test_no_tall_mode_on_25_rows():
    tam = Tam(BINARY)
    try:
        tam.wait_for("File: <None>")
        tam.send(alt("e"))
        tam.wait_for("EGA required for 43 line mode - Press ESC")
        tam.key("Esc")
        tam.wait_for("File: <None>")
        assert tam.row(25)[79] == "↓", tam.dump()
    finally:
        tam.close()


def test_character_chart_and_time_stamp():
    tam = Tam(BINARY)
    try:
        tam.wait_for("File: <None>")
        tam.send(alt("a"))
        tam.wait_for("Ctl Dec Hx│Ctl Dec Hx│C Dec Hx│")
        assert "A  65 41│" in tam.row(5), tam.dump()
        assert "⌂ 127 7F│" in tam.row(19), tam.dump()
        tam.key("PgDn")
        tam.wait_for("Ç 128 80│")
        tam.key("Esc")
        wait_until(tam, lambda: "C Dec Hx" not in tam.dump())
        assert tam.row(3).strip() == "↑", tam.dump()

        # ^Q T with the default formats: "March 5, 1999 1:07PM ", in local time.
        before = time.localtime()
        tam.send(ctrl("q") + b"t")
        tam.pump(0.3)
        after = time.localtime()
        stamps = set()
        for t in (before, after):
            hour = t.tm_hour % 12 or 12
            stamps.add("%s %d, %d %d:%02d%s" % (time.strftime("%B", t), t.tm_mday, t.tm_year,
                                                hour, t.tm_min, "AM" if t.tm_hour < 12 else "PM"))
        shown = tam.row(3)[:79].rstrip()
        assert shown in stamps, (shown, stamps)
        assert tam.cursor() == (3, 1), tam.cursor()
    finally:
        tam.close()


if __name__ == "__main__":
    run_tests([test_fifty_line_mode_and_back, test_no_tall_mode_on_25_rows,
               test_character_chart_and_time_stamp])
