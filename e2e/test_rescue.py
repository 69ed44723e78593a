"""Changed text survives the editor being ended from outside: on SIGHUP, a real hang-up (the
terminal closed) and SIGTERM, each changed text goes to a new file, never over an existing one,
and stderr says where, after the terminal is given back."""
import os
import signal
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tamterm import Tam, ctrl, run_tests  # noqa: E402

BINARY = sys.argv[1]


def read(path):
    with open(path, "rb") as f:
        return f.read()


def wait_gone(tam, timeout=5.0):
    """The exit status of a tam whose terminal has been closed (nothing left to read)."""
    end = time.time() + timeout
    while time.time() < end:
        pid, status = os.waitpid(tam.pid, os.WNOHANG)
        if pid:
            tam.exit_status = os.waitstatus_to_exitcode(status)
            return tam.exit_status
        time.sleep(0.05)
    raise AssertionError("tam did not end after the hang-up")


def start(home, **kw):
    tam = Tam(BINARY, env={"HOME": home}, unset=("XDG_CONFIG_HOME",),
              stderr_path=os.path.join(home, "stderr"), cwd=home, **kw)
    tam.wait_for("File: <None>")
    return tam


def test_sighup_rescues_the_unnamed_text_to_the_configuration_directory():
    with tempfile.TemporaryDirectory() as home:
        tam = start(home)
        try:
            tam.type("hello world")
            tam.key("Enter")
            tam.type("line two   ")
            os.kill(tam.pid, signal.SIGHUP)
            assert tam.wait_exit() == 128 + signal.SIGHUP
            saved = os.path.join(home, ".config", "tam", "NONAME.tam-saved")
            assert read(saved) == b"hello world\r\nline two\r\n", read(saved)
            err = read(os.path.join(home, "stderr")).decode()
            assert err == "tam: the unnamed text was saved in %s\n" % saved, err
        finally:
            tam.close()


def test_sigterm_never_replaces_an_earlier_rescue_and_follows_xdg_config_home():
    with tempfile.TemporaryDirectory() as home:
        config = os.path.join(home, "cfg")
        os.makedirs(os.path.join(config, "tam"))
        earlier = os.path.join(config, "tam", "NONAME.tam-saved")
        with open(earlier, "wb") as f:
            f.write(b"earlier\r\n")
        tam = Tam(BINARY, env={"HOME": home, "XDG_CONFIG_HOME": config},
                  stderr_path=os.path.join(home, "stderr"), cwd=home)
        try:
            tam.wait_for("File: <None>")
            tam.type("new text")
            os.kill(tam.pid, signal.SIGTERM)
            assert tam.wait_exit() == 128 + signal.SIGTERM
            assert read(earlier) == b"earlier\r\n"
            assert read(earlier + ".1") == b"new text\r\n"
            err = read(os.path.join(home, "stderr")).decode()
            assert err == "tam: the unnamed text was saved in %s.1\n" % earlier, err
        finally:
            tam.close()


def test_hang_up_saves_a_named_text_beside_its_file_and_leaves_the_file():
    with tempfile.TemporaryDirectory() as home:
        tam = start(home)
        try:
            tam.type("first")
            tam.send(ctrl("n") + b"l")  # save under a new name
            tam.wait_for("Filename:")
            tam.type("letter.txt")
            tam.key("Enter", settle=0.4)
            work = os.path.join(home, "letter.txt")
            assert read(work) == b"first\r\n", tam.dump()
            tam.type(" and more")
            os.close(tam.fd)  # the terminal goes away
            assert wait_gone(tam) == 128 + signal.SIGHUP
            assert read(work) == b"first\r\n"
            assert read(work + ".tam-saved") == b"first and more\r\n"
            err = read(os.path.join(home, "stderr")).decode()
            assert err == "tam: the changed text of %s was saved in %s.tam-saved\n" % (work, work), err
        finally:
            tam.close()


def test_unchanged_text_leaves_no_file():
    with tempfile.TemporaryDirectory() as home:
        tam = start(home)
        try:
            os.kill(tam.pid, signal.SIGTERM)
            assert tam.wait_exit() == 128 + signal.SIGTERM
            assert not os.path.exists(os.path.join(home, ".config", "tam"))
            assert read(os.path.join(home, "stderr")) == b""
        finally:
            tam.close()


if __name__ == "__main__":
    run_tests([test_sighup_rescues_the_unnamed_text_to_the_configuration_directory,
               test_sigterm_never_replaces_an_earlier_rescue_and_follows_xdg_config_home,
               test_hang_up_saves_a_named_text_beside_its_file_and_leaves_the_file,
               test_unchanged_text_leaves_no_file])
