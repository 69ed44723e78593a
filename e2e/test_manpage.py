"""The manual page: tam --help names it, it is made beside the program, `cmake --install`
puts it where `man tam` finds it, and it lists the command keys the help screens show."""
import os
import subprocess
import sys
import tempfile

BINARY = os.path.abspath(sys.argv[1])
BUILD = os.path.dirname(BINARY)
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tamterm import run_tests  # noqa: E402

ENV = dict(os.environ, LC_ALL="C.UTF-8", LANG="C.UTF-8", MANWIDTH="80", MANPAGER="cat",
           PAGER="cat")
ENV.pop("MANPATH", None)


def render(args, env=ENV):
    run = subprocess.run(["man"] + args, env=env, capture_output=True, text=True, timeout=60)
    assert run.returncode == 0, run.stderr
    return run.stdout


def test_help_names_the_manual():
    out = subprocess.run([BINARY, "--help"], capture_output=True, text=True, timeout=10).stdout
    assert "man tam" in out, out
    assert "--memory=SIZE" in out, out


def test_manual_renders_cleanly_and_lists_the_keys():
    page = os.path.join(BUILD, "tam.1")
    warnings = subprocess.run(["groff", "-man", "-Tutf8", "-ww", "-z", page],
                              capture_output=True, text=True, timeout=60)
    assert warnings.returncode == 0 and warnings.stderr == "", warnings.stderr
    text = render(["-l", page])
    for expected in ["SYNOPSIS", "--memory=SIZE", "--esc-delay=MS",
                     "^Q T", "Insert Date/Time Stamp", "^N C (Alt-E)", "^O Z (Alt-Z)",
                     "^N G (F1)", "^N H (F10)", "F1 or F10 taken by the terminal: ^NG, ^NH",
                     "Ctrl-◄─....Word Left", "auto saVe ON: saves file every 5 minutes.",
                     "TAM.INI", ".BAK", ".tam-saved", "XDG_CONFIG_HOME"]:
        assert expected in text, expected


def test_installed_where_man_finds_it():
    with tempfile.TemporaryDirectory() as prefix:
        run = subprocess.run(["cmake", "--install", BUILD, "--prefix", prefix],
                             capture_output=True, text=True, timeout=120)
        assert run.returncode == 0, run.stdout + run.stderr
        installed = os.path.join(prefix, "share", "man", "man1", "tam.1")
        assert os.path.isfile(installed), run.stdout
        # man finds the pages of share/man beside each bin directory on PATH.
        env = dict(ENV, PATH=os.path.join(prefix, "bin") + os.pathsep + ENV.get("PATH", ""))
        assert render(["-w", "tam"], env).strip() == installed
        words = " ".join(render(["tam"], env).split())
        assert "tam - a WordStar-style text editor" in words, words[:200]


if __name__ == "__main__":
    run_tests([test_help_names_the_manual, test_manual_renders_cleanly_and_lists_the_keys,
               test_installed_where_man_finds_it])
