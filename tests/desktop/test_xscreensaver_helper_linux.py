"""corvelle-xscreensaver, the helper that puts Corvelle into a user's
~/.xscreensaver, against Debian's real xscreensaver run by an unprivileged
user, starting from the file the real xscreensaver-settings 6.06 saved
(xscreensaver_files/, made by make_xscreensaver_files.py there): after
--add, `xscreensaver-command -select N` runs our saver and the saver chosen
before is still the one that runs; a second --add changes nothing; --remove
gives back the file byte for byte (or removes the file that --add made);
while xscreensaver-settings runs, both refuse. Then the helper on every
other kind of file, in one table.

The helper, the saver and the `corvelle` that the entry names come from our
install step in a staging folder; the daemon finds that `corvelle` first on
its PATH."""
import os
import re
import shutil
import subprocess
import stat
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
sys.path.insert(0, HERE)
import harness  # noqa: E402
from harness import wait_exit  # noqa: E402
import test_daemons_linux as daemons  # noqa: E402

DEFAULTS = "/etc/X11/app-defaults/XScreenSaver"
STOCK_DIR = "/usr/libexec/xscreensaver"
# Written by the real xscreensaver-settings: saved after choosing a stock
# saver, and the same file once Corvelle had joined the list and was chosen.
SAVED_FIXTURE = "saved.xscreensaver"
CHOSEN_FIXTURE = "corvelle-chosen.xscreensaver"


def default_programs():
    """The physical lines of the system defaults' programs list, without the
    leading '*programs:' name."""
    with open(DEFAULTS, encoding="latin-1") as f:
        lines = f.readlines()
    first = next(i for i, line in enumerate(lines) if line.startswith("*programs:"))
    last = first
    while lines[last].rstrip("\n").endswith("\\"):
        last += 1
    return [lines[first][len("*programs:"):]] + lines[first + 1:last + 1]


def programs_of(data):
    """The physical lines of a ~/.xscreensaver's programs list, without the
    leading 'programs:' name."""
    lines = data.decode("latin-1").splitlines(True)
    first = next(i for i, line in enumerate(lines) if line.startswith("programs:"))
    last = first
    while lines[last].rstrip("\n").endswith("\\"):
        last += 1
    return [lines[first][len("programs:"):]] + lines[first + 1:last + 1]


def entry_commands(programs_lines):
    """The command of each entry of a programs list (its program's name first)."""
    value = re.sub(r"\\\n", "", "".join(programs_lines))
    commands = []
    for entry in value.split("\\n"):
        words = entry.split()
        while words and (words[0] == "-" or words[0].endswith(":")):
            words = words[1:]
        if words:
            commands.append(words)
    return commands


class HelperTestCase(daemons.DaemonTestCase):
    def setUp(self):
        super().setUp()
        self.root = os.path.join(self.folder, "root")
        self.helper = os.path.join(self.root, daemons.HELPER)
        self.file = os.path.join(self.home, ".xscreensaver")

    def saver_env(self):
        # Our staged `corvelle` is the one the entry's name finds.
        return {"PATH": "%s:/usr/bin:/bin" % os.path.join(self.root, daemons.HACK_DIR)}

    def write_users_file(self, data):
        with open(self.file, "wb") as f:
            f.write(data)
        shutil.chown(self.file, daemons.SAVER_USER)

    def read_users_file(self):
        with open(self.file, "rb") as f:
            return f.read()

    def helper_says(self, option):
        """(exit code, standard output, standard error) of the helper run by the saver user."""
        result = subprocess.run(self.as_saver_user([self.helper, option]), capture_output=True, text=True,
                                timeout=60)
        return result.returncode, result.stdout, result.stderr

    def start_daemon(self):
        daemon = self.start_as_saver_user(["xscreensaver", "-no-splash", "-verbose"], **self.saver_env())
        self.addCleanup(wait_exit, daemon, daemons.EXIT_TIMEOUT)
        self.addCleanup(self.xscreensaver_command, "-exit")
        return daemon

    def running_saver(self, daemon):
        """(pid, program file) of the saver the daemon runs for the saver user."""
        deadline = time.monotonic() + daemons.START_TIMEOUT
        while time.monotonic() < deadline:
            for pid in daemons.pids_of("-u", daemons.SAVER_USER):
                program = daemons.executable_of(pid)
                # (the daemon's own helpers, xscreensaver-gfx and the like, live beside the savers)
                if program and (program == self.program or (
                        os.path.dirname(program) == STOCK_DIR and
                        not os.path.basename(program).startswith("xscreensaver"))):
                    self.addCleanup(self.kill_if_alive, pid)
                    return pid, program
            if daemon.poll() is not None:
                self.fail("the daemon ended (code %s): %s" % (daemon.returncode, daemon.stdout.read()))
            time.sleep(0.2)
        self.fail("the daemon started no saver within %d s" % daemons.START_TIMEOUT)

    def saver_run_by(self, daemon, *command):
        """The program file of the saver that `xscreensaver-command COMMAND`
        starts; the saver is ended again with -deactivate."""
        self.xscreensaver_command(*command)
        pid, program = self.running_saver(daemon)
        self.xscreensaver_command("-deactivate")
        deadline = time.monotonic() + daemons.EXIT_TIMEOUT
        while os.path.exists("/proc/%d" % pid) and daemons.executable_of(pid) == program:
            if time.monotonic() > deadline:
                self.fail("the saver %s is still running %d s after -deactivate" % (program, daemons.EXIT_TIMEOUT))
            time.sleep(0.2)
        return program


class XScreensaverHelperTest(HelperTestCase):
    def test_add_to_the_file_settings_saved_keeps_the_choice_and_select_runs_corvelle(self):
        before = fixture(SAVED_FIXTURE)
        self.write_users_file(before)
        commands = entry_commands(programs_of(before))
        # The stock saver chosen in xscreensaver-settings (`selected:` counts from 0).
        stock = os.path.join(STOCK_DIR, commands[int(re.search(rb"\nselected:\s*(\d+)", before).group(1))][0])
        daemon = self.start_daemon()
        self.assertEqual(self.saver_run_by(daemon, "-activate"), stock)

        code, out, err = self.helper_says("--add")
        self.assertEqual((code, err), (0, ""), out)
        after = self.read_users_file()
        number = len(commands) + 1
        self.assertIn("entry %d," % number, out)
        self.assertIn("xscreensaver-command -select %d" % number, out)
        # Our line, the one xscreensaver-settings itself writes for Corvelle,
        # goes before the blank line that closes the list; nothing else changed.
        self.assertEqual(after, before.replace(CLOSING, corvelle_line(fixture(CHOSEN_FIXTURE)) + CLOSING, 1))
        self.assertEqual(entry_commands(programs_of(after))[-1], ["corvelle", "--root"])

        # The daemon reads the changed file: the choice is the same saver,
        # and the new last entry runs our saver by its name.
        self.assertEqual(self.saver_run_by(daemon, "-activate"), stock)
        self.assertEqual(self.saver_run_by(daemon, "-select", str(number)), self.program)
        self.assertEqual(self.saver_run_by(daemon, "-activate"), stock)

        self.assertEqual(self.helper_says("--add")[0], 0)
        self.assertEqual(self.read_users_file(), after, "a second --add changed the file")

        code, out, err = self.helper_says("--remove")
        self.assertEqual((code, err), (0, ""), out)
        self.assertEqual(self.read_users_file(), before)
        self.assertEqual(self.saver_run_by(daemon, "-activate"), stock)
        self.assertEqual(self.helper_says("--remove")[0], 0)
        self.assertEqual(self.read_users_file(), before, "a second --remove changed the file")

    def test_without_a_file_add_makes_it_from_the_system_defaults_and_remove_takes_it_away(self):
        os.remove(self.file)
        code, out, err = self.helper_says("--add")
        self.assertEqual((code, err), (0, ""), out)
        made = self.read_users_file()
        self.assertEqual(os.stat(self.file).st_uid, int(subprocess.check_output(["id", "-u", daemons.SAVER_USER])))
        programs = programs_of(made)
        self.assertEqual(entry_commands(programs), entry_commands(default_programs()) + [["corvelle", "--root"]])
        number = len(entry_commands(programs))
        self.assertIn("-select %d" % number, out)

        daemon = self.start_daemon()
        self.assertEqual(self.saver_run_by(daemon, "-select", str(number)), self.program)
        self.xscreensaver_command("-exit")
        self.assertEqual(wait_exit(daemon, daemons.EXIT_TIMEOUT), 0)

        self.assertEqual(self.helper_says("--add")[0], 0)
        self.assertEqual(self.read_users_file(), made)
        code, out, err = self.helper_says("--remove")
        self.assertEqual((code, err), (0, ""), out)
        self.assertFalse(os.path.exists(self.file), "the file --add made is still there")

    def test_refuses_while_xscreensaver_settings_runs(self):
        before = fixture(SAVED_FIXTURE)
        self.write_users_file(before)
        settings = self.start_as_saver_user(["xscreensaver-settings"])
        self.desktop.wait_for_window("XScreenSaver: .* Settings", timeout=daemons.START_TIMEOUT, process=settings)
        for option in ("--add", "--remove"):
            code, out, err = self.helper_says(option)
            self.assertEqual(code, 1, out + err)
            self.assertIn("xscreensaver-settings is running", err)
            self.assertIn("close it first", err)
            self.assertEqual(self.read_users_file(), before, option)
        settings.terminate()  # runuser hands it on to xscreensaver-settings
        self.assertIsNotNone(wait_exit(settings, daemons.EXIT_TIMEOUT))
        deadline = time.monotonic() + daemons.EXIT_TIMEOUT
        while daemons.pids_of("-u", daemons.SAVER_USER, "-f", "xscreensaver-settings"):
            self.assertLess(time.monotonic(), deadline, "xscreensaver-settings still runs")
            time.sleep(0.2)
        code, out, err = self.helper_says("--add")
        self.assertEqual((code, err), (0, ""), out)

    def test_usage(self):
        code, out, err = self.helper_says("--help")
        self.assertEqual((code, err), (0, ""))
        self.assertIn("Usage: corvelle-xscreensaver --add | --remove", out)
        code, out, err = self.helper_says("--bogus")
        self.assertEqual((code, out), (2, ""))
        self.assertEqual(len(err.splitlines()), 1, err)



class HelperFileTest(unittest.TestCase):
    """The helper on the files users have, run by this user on a home of
    the test's own (no daemon): the two files the real xscreensaver-settings
    wrote, the same with other line ends and bytes, and what is not a
    regular file or may not change. One row a case: the exit code, the
    message, the bytes before and after."""

    def setUp(self):
        self.helper = os.path.join(daemons.BUILD_DIR, "packaging", "corvelle-xscreensaver")
        harness.require_file(self, self.helper)

    def make_home(self):
        home = tempfile.mkdtemp(prefix="corvelle-helper-")
        self.addCleanup(shutil.rmtree, home, ignore_errors=True)
        return home

    def helper_says(self, option, home):
        """(exit code, standard output, standard error) of the helper with
        HOME=home, in the folder of the test's homes (where a relative HOME
        points)."""
        result = subprocess.run([self.helper, option], env=dict(os.environ, HOME=home), capture_output=True,
                                text=True, timeout=60, cwd=tempfile.gettempdir())
        return result.returncode, result.stdout, result.stderr

    def test_each_kind_of_file(self):
        saved, chosen, ours = fixture(SAVED_FIXTURE), fixture(CHOSEN_FIXTURE), corvelle_line(fixture(CHOSEN_FIXTURE))
        added = saved.replace(CLOSING, ours + CLOSING, 1)
        taken_out = chosen.replace(ours, b"", 1)
        hand_made = (b"selected:\t4\nprograms:\t\\\n  maze --root \\n\\\n  GL: glmatrix --root \\n\\\n"
                     b"%s  xjack --root \\n\\\n  GL: gears --root \\n\n")
        defaults_layout = b"programs:\t\\\n  maze --root \\n\\\n  GL: glmatrix --root \\n\n"
        foreign = b"# \xc3\x85 is \xc5 in UTF-8; \x85 is NEL in Latin-1\n"
        A, R = "--add", "--remove"
        # name, option, HOME ("." the row's home, "relative" its name alone), what ~/.xscreensaver
        # is, exit code, what the message says, the bytes after (None: as before)
        rows = [
            ("saved by xscreensaver-settings", A, ".", saved, 0, "as entry", added),
            ("Corvelle chosen in xscreensaver-settings", R, ".", chosen, 0, "took Corvelle out", taken_out),
            ("Corvelle chosen, --add", A, ".", chosen, 0, "already has Corvelle; nothing changed", None),
            ("the system defaults' layout", A, ".", defaults_layout, 0, "as entry 3,",
             defaults_layout[:-1] + b"\\\n" + ours.replace(b"\\n\\\n", b"\\n\n")),
            ("entries added by hand after Corvelle", R, ".", hand_made % b"  GL:  corvelle --root  \\n\\\n", 0,
             "took Corvelle out", (hand_made % b"").replace(b"selected:\t4", b"selected:\t3")),
            ("one line holding the list", R, ".", b"mode:\tone\nprograms:\tGL: corvelle --root \\n maze --root \\n\n",
             0, "took Corvelle out", b"mode:\tone\nprograms:\tmaze --root \\n\n"),
            ("disabled and named by its path", A, ".",
             b"programs:\t\\\n  - GL: /usr/libexec/xscreensaver/corvelle --root \\n\\\n  maze --root \\n\n", 0,
             "already has Corvelle", None),
            ("CR LF, --add", A, ".", crlf(saved), 1, "ends its lines with CR LF", None),
            ("CR LF, --remove", R, ".", crlf(chosen), 0, "took Corvelle out", crlf(taken_out)),
            ("CR alone, --add", A, ".", cr(saved), 1, "ends its lines with CR alone", None),
            ("CR alone, --remove", R, ".", cr(chosen), 0, "took Corvelle out", cr(taken_out)),
            ("a byte-order mark", A, ".", BOM + saved, 0, "as entry", BOM + added),
            ("a byte-order mark on the programs line", A, ".", BOM + defaults_layout, 1,
             "no programs list (the file starts with a byte-order mark", None),
            ("bytes 0x85 and 0xC5", A, ".", foreign + saved, 0, "as entry", foreign + added),
            ("UTF-16", A, ".", b"\xff\xfe" + "programs: maze --root\n".encode("utf-16-le"), 1, "NUL byte", None),
            ("last entry without \\n", A, ".", defaults_layout[:-4] + b"\n", 1, "has no \\n after it", None),
            ("a FIFO", A, ".", FIFO, 1, "is a FIFO, not a regular file", None),
            ("a FIFO, --remove", R, ".", FIFO, 1, "is a FIFO, not a regular file", None),
            ("read-only", A, ".", ReadOnly(saved), 1, "is read-only (mode 0444)", None),
            ("read-only, --remove", R, ".", ReadOnly(chosen), 1, "is read-only (mode 0444)", None),
            ("empty HOME", A, "", saved, 1, "HOME is empty", None),
            ("relative HOME", A, "relative", saved, 1, "is not an absolute path", None),
            ("a link to /dev/null", A, ".", Link("/dev/null"), 1,
             "is a link to /dev/null, a character device, not a regular file", None),
            ("a link to nothing", A, ".", Link("gone"), 1, "is a link to gone, which does not exist", None),
            ("a link to a file", A, ".", Link("dotfiles-xscreensaver", saved), 0, "as entry", added),
        ]
        root_file = os.path.lexists("/.xscreensaver")  # where an empty HOME would point
        for name, option, home_name, made, code, message, after in rows:
            with self.subTest(name):
                home = self.make_home()
                before = make_file(home, made)
                home_env = {".": home, "relative": os.path.basename(home)}.get(home_name, home_name)
                got = self.helper_says(option, home_env)
                said = got[1] if code == 0 else got[2]
                self.assertEqual((got[0], got[2 if code == 0 else 1]), (code, ""), got)
                self.assertIn(message, said)
                if code:
                    self.assertEqual(len(said.splitlines()), 1, said)
                self.assertEqual(file_state(home), before if after is None else changed(before, after), said)
                if option == A and code == 0 and after is not None:
                    self.assertEqual(self.helper_says(R, home)[0], 0)
                    self.assertEqual(file_state(home), before, "--add then --remove")
        self.assertEqual(os.path.lexists("/.xscreensaver"), root_file, "an empty HOME pointed the helper at /")


BOM = b"\xef\xbb\xbf"
FIFO = "FIFO"
CLOSING = b"\n\npointerHysteresis:"  # xscreensaver-settings closes the list with a blank line


class ReadOnly:
    def __init__(self, data):
        self.data = data


class Link:
    """~/.xscreensaver as a symbolic link; with data, to a file beside it."""

    def __init__(self, target, data=None):
        self.target, self.data = target, data


def fixture(name):
    with open(os.path.join(HERE, "xscreensaver_files", name), "rb") as f:
        return f.read()


def corvelle_line(data):
    """The whole line that runs corvelle, with its line end."""
    start = data.index(b"corvelle --root")
    return data[data.rindex(b"\n", 0, start) + 1:data.index(b"\n", start) + 1]


def crlf(data):
    return data.replace(b"\n", b"\r\n")


def cr(data):
    return data.replace(b"\n", b"\r")


def make_file(home, made):
    """Makes ~/.xscreensaver as a row says; what it is then."""
    path = os.path.join(home, ".xscreensaver")
    if made == FIFO:
        os.mkfifo(path)
    elif isinstance(made, Link):
        os.symlink(made.target, path)
        if made.data is not None:
            with open(os.path.join(home, made.target), "wb") as f:
                f.write(made.data)
            os.chmod(os.path.join(home, made.target), 0o600)
    else:
        with open(path, "wb") as f:
            f.write(made.data if isinstance(made, ReadOnly) else made)
        if isinstance(made, ReadOnly):
            os.chmod(path, 0o444)
    return file_state(home)


def changed(before, data):
    """`before` (a file_state) with other bytes."""
    return before[:-2] + (data,) + before[-1:]


def file_state(home):
    """What ~/.xscreensaver is: a link (its target, the bytes and mode it
    leads to), a FIFO, or a file (its bytes and mode; a read-only file also
    its inode, which must stay the same)."""
    path = os.path.join(home, ".xscreensaver")
    status = os.lstat(path)
    if stat.S_ISLNK(status.st_mode):
        target = os.path.join(home, os.readlink(path))
        if not os.path.isfile(target):
            return ("link", os.readlink(path))
        with open(target, "rb") as f:
            return ("link", os.readlink(path), f.read(), stat.S_IMODE(os.stat(target).st_mode))
    if stat.S_ISFIFO(status.st_mode):
        return ("fifo",)
    with open(path, "rb") as f:
        data = f.read()
    mode = stat.S_IMODE(status.st_mode)
    return ("file", data, mode) + ((status.st_ino,) if mode == 0o444 else ())


if __name__ == "__main__":
    harness.main()
