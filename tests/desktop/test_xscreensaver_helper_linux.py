"""corvelle-xscreensaver, the helper that puts Corvelle into a user's
~/.xscreensaver, against Debian's real xscreensaver run by an unprivileged
user: after --add, `xscreensaver-command -select N` runs our saver and the
saver chosen before is still the one that runs; a second --add changes
nothing; --remove gives back the file byte for byte (or removes the file
that --add made); while xscreensaver-settings runs, both refuse.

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
ENTRY = "  GL:  corvelle --root  \\n\n"
STOCK_DIR = "/usr/libexec/xscreensaver"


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


def users_file(selected):
    """A ~/.xscreensaver as xscreensaver-settings writes it (names, a tab,
    the value), choosing one saver; its programs list is the system's."""
    return ("# XScreenSaver Preferences File\n# Written by xscreensaver-settings 6.06 for corvelle-saver.\n\n"
            "timeout:\t0:30:00\ncycle:\t\t0:10:00\nlock:\t\tFalse\nfade:\t\tFalse\nunfade:\t\tFalse\n"
            "dpmsEnabled:\tFalse\nsplash:\t\tFalse\nmode:\t\tone\nselected:\t%d\n\n" % selected +
            "programs:" + "".join(default_programs()) + "\n\npointerHysteresis:\t10\n")


class HelperTestCase(daemons.DaemonTestCase):
    def setUp(self):
        super().setUp()
        self.root = os.path.join(self.folder, "root")
        self.helper = os.path.join(self.root, daemons.HELPER)
        self.file = os.path.join(self.home, ".xscreensaver")

    def saver_env(self):
        # Our staged `corvelle` is the one the entry's name finds.
        return {"PATH": "%s:/usr/bin:/bin" % os.path.join(self.root, daemons.HACK_DIR)}

    def write_users_file(self, text):
        with open(self.file, "w", encoding="latin-1") as f:
            f.write(text)
        shutil.chown(self.file, daemons.SAVER_USER)

    def read_users_file(self):
        with open(self.file, encoding="latin-1", newline="") as f:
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
    def test_add_keeps_the_choice_and_select_runs_corvelle_and_remove_gives_the_file_back(self):
        commands = entry_commands(default_programs())
        # A stock saver of the list that is installed here, as the user's choice
        # (`selected:` counts from 0).
        chosen = next(i for i, words in enumerate(commands)
                      if i > 0 and os.access(os.path.join(STOCK_DIR, words[0]), os.X_OK))
        before = users_file(chosen)
        self.write_users_file(before)
        daemon = self.start_daemon()
        stock = os.path.join(STOCK_DIR, commands[chosen][0])
        self.assertEqual(self.saver_run_by(daemon, "-activate"), stock)

        code, out, err = self.helper_says("--add")
        self.assertEqual((code, err), (0, ""), out)
        after = self.read_users_file()
        number = len(commands) + 1
        self.assertIn("entry %d," % number, out)
        self.assertIn("xscreensaver-command -select %d" % number, out)
        # The list's last line goes on into our entry, which ends the list; nothing else changed.
        last = default_programs()[-1]
        head, _, tail = before.partition(last)
        self.assertEqual(after, head + last[:-1] + "\\\n" + ENTRY + tail)
        self.assertEqual(entry_commands(after.split("programs:", 1)[1].split("\n\n")[0] + "\n")[-1],
                         ["corvelle", "--root"])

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
        programs = made.split("\nprograms:", 1)[1].splitlines(True)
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
        before = users_file(0)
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
    """The helper's edits on files of other shapes, run by this user on a
    home of the test's own (no daemon)."""

    def setUp(self):
        self.helper = os.path.join(daemons.BUILD_DIR, "packaging", "corvelle-xscreensaver")
        harness.require_file(self, self.helper)
        self.home = tempfile.mkdtemp(prefix="corvelle-helper-")
        self.addCleanup(shutil.rmtree, self.home, ignore_errors=True)
        self.file = os.path.join(self.home, ".xscreensaver")

    def helper_says(self, option):
        result = subprocess.run([self.helper, option], env=dict(os.environ, HOME=self.home), capture_output=True,
                                text=True, timeout=60)
        return result.returncode, result.stdout, result.stderr

    def write(self, text, path=None):
        with open(path or self.file, "w", encoding="latin-1") as f:
            f.write(text)

    def read(self, path=None):
        with open(path or self.file, encoding="latin-1", newline="") as f:
            return f.read()

    def test_remove_after_entries_added_by_hand_keeps_the_choice(self):
        self.write("selected:\t1\nprograms:\t\\\n  maze --root \\n\\\n  GL: glmatrix --root \\n\n")
        self.assertEqual(self.helper_says("--add")[0], 0)
        # The user adds two savers after ours by hand, and chooses the second of them.
        text = self.read().replace(ENTRY, ENTRY[:-1] + "\\\n  xjack --root \\n\\\n  GL: gears --root \\n\n")
        self.write(text.replace("selected:\t1", "selected:\t4"))
        code, out, err = self.helper_says("--remove")
        self.assertEqual((code, err), (0, ""), out)
        self.assertEqual(self.read(), "selected:\t3\nprograms:\t\\\n  maze --root \\n\\\n  GL: glmatrix --root \\n\\\n"
                                      "  xjack --root \\n\\\n  GL: gears --root \\n\n")

    def test_a_list_already_naming_corvelle_is_left_alone(self):
        for entry in ("- GL: corvelle --root", "GL: /usr/libexec/xscreensaver/corvelle --root"):
            before = "programs:\t\\\n  %s \\n\\\n  maze --root \\n\n" % entry
            self.write(before)
            code, out, err = self.helper_says("--add")
            self.assertEqual((code, err), (0, ""))
            self.assertIn("already has Corvelle; nothing changed", out)
            self.assertEqual(self.read(), before)

    def test_a_list_not_ending_as_xscreensaver_writes_it_is_refused(self):
        before = "programs:\t\\\n  maze --root \\n\\\n  GL: glmatrix --root\n"
        self.write(before)
        code, out, err = self.helper_says("--add")
        self.assertEqual((code, out), (1, ""))
        self.assertIn("nothing changed", err)
        self.assertEqual(self.read(), before)

    def test_a_linked_file_is_changed_through_the_link_and_keeps_its_permissions(self):
        target = os.path.join(self.home, "dotfiles-xscreensaver")
        before = "programs:\t\\\n  maze --root \\n\n"
        self.write(before, target)
        os.chmod(target, 0o600)
        os.symlink("dotfiles-xscreensaver", self.file)
        self.assertEqual(self.helper_says("--add")[0], 0)
        self.assertTrue(os.path.islink(self.file))
        self.assertEqual(self.read(target), "programs:\t\\\n  maze --root \\n\\\n" + ENTRY)
        self.assertEqual(stat.S_IMODE(os.stat(target).st_mode), 0o600)
        self.assertEqual(self.helper_says("--remove")[0], 0)
        self.assertEqual(self.read(target), before)
        self.assertTrue(os.path.islink(self.file))


if __name__ == "__main__":
    harness.main()
