"""The desktop entry for the screensaver list of MATE
(corvelle.desktop, as the build writes it): desktop-file-validate finds
nothing wrong with it, and its Exec line, run as MATE's screensaver runs it
(XSCREENSAVER_WINDOW set to the window to fill), draws hearts into that
window. The program it names is the installed one; here the build's stands
in for it."""
import configparser
import os
import shlex
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
sys.path.insert(0, os.path.join(HERE, "..", "preview"))
import harness  # noqa: E402
from harness import linux_program, stop  # noqa: E402
import test_preview_linux as preview  # noqa: E402

BUILD_DIR = os.environ.get("CORVELLE_LINUX_BUILD") or os.path.dirname(harness.LINUX_BIN)
DESKTOP_FILE = os.path.join(BUILD_DIR, "packaging", "corvelle.desktop")
INSTALLED_PROGRAM = "/usr/libexec/xscreensaver/corvelle"
# The one hint desktop-file-validate gives, as it does for Debian's own
# screensaver entries: the lists find savers by the category Screensaver,
# and a main category would put the saver into the applications menu too.
KNOWN_HINT = 'value "Screensaver;" for key "Categories" in group "Desktop Entry" does not contain a registered main category'


def read_entry(path):
    parser = configparser.ConfigParser(interpolation=None, delimiters=("=",))
    parser.optionxform = str  # keys are case-sensitive
    with open(path, encoding="utf-8") as f:
        parser.read_file(f)
    return parser["Desktop Entry"]


def exec_arguments(entry):
    """The Exec line as a program and its arguments (it holds no field codes)."""
    return shlex.split(entry["Exec"])


def validation_problems(path):
    """desktop-file-validate's exit code and its lines other than the known hint."""
    result = subprocess.run(["desktop-file-validate", path], capture_output=True, text=True, timeout=60)
    lines = (result.stdout + result.stderr).splitlines()
    return result.returncode, [line for line in lines if KNOWN_HINT not in line]


class DesktopEntryTest(preview.PreviewTestCase):
    def setUp(self):
        harness.require_file(self, DESKTOP_FILE)
        super().setUp()

    def test_validates_and_names_the_installed_saver(self):
        self.assertEqual(validation_problems(DESKTOP_FILE), (0, []))
        entry = read_entry(DESKTOP_FILE)
        self.assertEqual(entry["Type"], "Application")
        self.assertEqual(entry["Name"], "Corvelle")
        self.assertEqual(exec_arguments(entry), [INSTALLED_PROGRAM, "--root"])
        self.assertEqual(entry["TryExec"], INSTALLED_PROGRAM)
        self.assertIn("Screensaver", entry["Categories"].split(";"))
        # Only MATE: its screensaver reads these entries (tested here); Debian 12 has
        # no Xfce screensaver, and GNOME's and KDE's lockers run no savers.
        self.assertEqual(entry["OnlyShowIn"], "MATE;")

    def test_exec_line_draws_hearts_into_the_window_it_is_given(self):
        program, *arguments = exec_arguments(read_entry(DESKTOP_FILE))
        self.assertEqual(program, INSTALLED_PROGRAM)
        host = self.start_host()
        env = self.desktop.env(XSCREENSAVER_WINDOW="0x%x" % host.preview)
        process = self.desktop.start([linux_program()] + arguments, env=env)
        self.addCleanup(preview.close_pipes, process)
        self.addCleanup(stop, process)
        image = self.wait_until_drawn(process, preview.PREVIEW)
        self.assertHeartsInside(image, preview.PREVIEW)
        host.command("destroy")  # the screensaver manager takes its window away
        self.assertEqual(self.assertEndsWithZero(process), "")


if __name__ == "__main__":
    harness.main()
