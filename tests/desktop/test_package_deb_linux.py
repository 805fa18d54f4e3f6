"""The Debian package, corvelle-screensaver_VERSION_amd64.deb: the package
step makes it with exactly the expected files and dependencies found by
dpkg-shlibdeps; lintian finds no error and no warning in it; its manual page
renders without a warning. Installed with dpkg -i, man finds the page,
Debian's xscreensaver finds the saver by its name and runs it from the
installed files, and the desktop entry's Exec line draws hearts; dpkg -r then
removes every file again.

Installing changes the machine, so that part needs root (it is skipped
otherwise, saying so). While it runs it holds a lock of its own, so two runs
of this test never share the package; it waits while apt or dpkg runs for
someone else; and it removes the package again. A package that someone else
installed is left alone: the test fails instead."""
import fcntl
import gzip
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

import numpy
from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
sys.path.insert(0, HERE)
import harness  # noqa: E402
from harness import stop  # noqa: E402
from picture_checks import assert_hearts_on_black, red_fraction  # noqa: E402
import test_daemons_linux as daemons  # noqa: E402
import test_desktop_entry_linux as desktop_entry  # noqa: E402
import test_command_line_linux as command_line  # noqa: E402

PACKAGE = "corvelle-screensaver"
VERSION = os.environ.get("CORVELLE_VERSION", "")
DEB_NAME = "%s_%s_amd64.deb" % (PACKAGE, VERSION)
INSTALLED_PROGRAM = "/usr/libexec/xscreensaver/corvelle"
INSTALLED_LINK = "/usr/bin/corvelle"
INSTALLED_HELPER = "/usr/bin/corvelle-xscreensaver"
INSTALLED_MANUAL = "/usr/share/man/man6/corvelle.6.gz"
INSTALLED_HELPER_MANUAL = "/usr/share/man/man1/corvelle-xscreensaver.1.gz"
SETTINGS_READER = os.path.join(HERE, "settings_reader.py")
INSTALLED_DESKTOP_FILE = "/usr/share/applications/screensavers/corvelle.desktop"
# Held for the whole install-and-remove run; and the mark that says a package
# on the machine was installed by this test (so a run that was killed midway
# is cleaned up by the next one).
RUN_LOCK = "/run/lock/corvelle-package-test.lock"
INSTALLED_BY_TEST = "/var/tmp/corvelle-package-test.installed"
DPKG_LOCK_WAIT = 900  # how long to wait for someone else's apt or dpkg; safety nets, not speed bounds
COMMAND_TIMEOUT = 600

_package = {}


def package_path(test):
    """The package, made once for this run by the package step (cpack, as the
    package target runs it) into a folder of the test."""
    if "path" not in _package:
        config = os.path.join(daemons.BUILD_DIR, "CPackConfig.cmake")
        harness.require_file(test, config)
        folder = tempfile.mkdtemp(prefix="corvelle-deb-")
        _package["folder"] = folder
        result = subprocess.run(["cpack", "--config", config, "-B", folder], cwd=daemons.BUILD_DIR,
                                capture_output=True, text=True, timeout=COMMAND_TIMEOUT)
        if result.returncode != 0:
            raise AssertionError("cpack failed: %s %s" % (result.stdout, result.stderr))
        made = sorted(name for name in os.listdir(folder) if name.endswith(".deb"))
        if made != [DEB_NAME]:
            raise AssertionError("the package step made %s, not %s" % (made, DEB_NAME))
        _package["path"] = os.path.join(folder, DEB_NAME)
    return _package["path"]


def tearDownModule():
    if "folder" in _package:
        shutil.rmtree(_package["folder"], ignore_errors=True)


def run(args, **kwargs):
    return subprocess.run(args, capture_output=True, text=True, timeout=COMMAND_TIMEOUT, **kwargs)


def dpkg(*args):
    """dpkg with these arguments, waiting while another program holds its lock."""
    deadline = time.monotonic() + DPKG_LOCK_WAIT
    while True:
        result = run(["dpkg"] + list(args), env=dict(os.environ, DEBIAN_FRONTEND="noninteractive"))
        if result.returncode == 0:
            return result.stdout
        locked = re.search(r"lock (is|was) locked|unable to (lock|acquire)", result.stderr)
        if not locked or time.monotonic() > deadline:
            raise AssertionError("dpkg %s failed (%d): %s %s" % (" ".join(args), result.returncode, result.stdout,
                                                                 result.stderr))
        time.sleep(2)


def package_status():
    """dpkg's status of the package, e.g. 'install ok installed'; '' when dpkg does not know it."""
    result = run(["dpkg-query", "-W", "-f=${Status}", PACKAGE])
    return result.stdout.strip() if result.returncode == 0 else ""


def is_installed():
    return package_status().endswith(" installed")


def listed_contents(deb):
    """(mode, owner, path) of each entry of the package, paths without './'."""
    entries = []
    for line in run(["dpkg-deb", "-c", deb], check=True).stdout.splitlines():
        mode, owner, _, _, _, path = line.split(None, 5)
        entries.append((mode, owner, path.split(" -> ")[0][2:].rstrip("/")))
    return entries


class PackageTest(unittest.TestCase):
    def test_holds_exactly_the_expected_files(self):
        entries = listed_contents(package_path(self))
        files = sorted(path for mode, _, path in entries if not mode.startswith("d"))
        folders = sorted(path for mode, _, path in entries if mode.startswith("d"))
        expected = daemons.expected_installed_files()
        self.assertEqual(files, expected)
        parents = {os.path.dirname(path) for path in expected}
        for path in list(parents):
            while os.path.dirname(path):
                path = os.path.dirname(path)
                parents.add(path)
        self.assertEqual(folders, sorted(parents))
        self.assertEqual({owner for _, owner, _ in entries}, {"root/root"})
        modes = {path: mode for mode, _, path in entries}
        for path in expected:
            mode = "lrwxrwxrwx" if path == INSTALLED_LINK[1:] else (
                "-rwxr-xr-x" if path in (INSTALLED_PROGRAM[1:], INSTALLED_HELPER[1:]) else "-rw-r--r--")
            self.assertEqual(modes[path], mode, path)
        # `corvelle` on PATH is a relative link to the program.
        links = [line for line in run(["dpkg-deb", "-c", package_path(self)], check=True).stdout.splitlines()
                 if line.startswith("l")]
        self.assertEqual([line.split(None, 5)[5] for line in links],
                         ["./usr/bin/corvelle -> ../libexec/xscreensaver/corvelle"])

    def test_control_fields(self):
        deb = package_path(self)
        fields = {}
        for name in ("Package", "Version", "Architecture", "Depends", "Section", "Maintainer", "Homepage"):
            fields[name] = run(["dpkg-deb", "-f", deb, name], check=True).stdout.strip()
        self.assertEqual(fields["Package"], PACKAGE)
        self.assertEqual(fields["Version"], VERSION)
        self.assertEqual(fields["Architecture"], "amd64")
        depends = [d.strip() for d in fields["Depends"].split(",")]
        # dpkg-shlibdeps versions what the program links; GLFW opens libGL.so.1 at run time.
        for library in ("libc6", "libstdc++6", "libx11-6"):
            self.assertTrue(any(re.match(r"^%s \(>= [^)]+\)$" % re.escape(library), d) for d in depends),
                            "%s with a version from dpkg-shlibdeps in %s" % (library, depends))
        self.assertIn("libgl1", depends)
        self.assertIn("python3", depends)  # corvelle-xscreensaver is a Python 3 script
        self.assertEqual(fields["Maintainer"], "Kestrova <support@kestrova.example>")
        self.assertEqual(fields["Homepage"], "https://kestrova.example/")

    def test_lintian_finds_no_error_no_warning_and_full_hardening(self):
        result = run(["lintian", "--display-info", "--display-experimental", "--tag-display-limit", "0",
                      package_path(self)])
        tags = [line for line in result.stdout.splitlines() if re.match(r"^[EW]: ", line)]
        self.assertEqual(tags, [], result.stdout + result.stderr)
        # The program is built hardened, as Debian builds its packages.
        hardening = [line for line in result.stdout.splitlines() if " hardening-" in line]
        self.assertEqual(hardening, [], result.stdout)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def unpacked(self):
        folder = tempfile.mkdtemp(prefix="corvelle-unpacked-")
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        run(["dpkg-deb", "-x", package_path(self), folder], check=True)
        return folder

    def test_installed_size_is_what_dpkg_gencontrol_counts_for_its_files(self):
        # dpkg's own tool counts the unpacked files (needing only a minimal
        # debian/ folder beside them); apt shows this figure before it installs.
        root = tempfile.mkdtemp(prefix="corvelle-gencontrol-")
        self.addCleanup(shutil.rmtree, root, ignore_errors=True)
        tree = os.path.join(root, "debian", PACKAGE)
        os.makedirs(tree)
        run(["dpkg-deb", "-x", package_path(self), tree], check=True)
        with open(os.path.join(root, "debian", "control"), "w", encoding="ascii") as f:
            f.write("Source: %s\nMaintainer: Kestrova <support@kestrova.example>\n\n"
                    "Package: %s\nArchitecture: amd64\nDescription: hearts\n hearts\n" % (PACKAGE, PACKAGE))
        with open(os.path.join(root, "debian", "changelog"), "w", encoding="ascii") as f:
            f.write("%s (%s) unstable; urgency=medium\n\n  * Test.\n\n"
                    " -- Kestrova <support@kestrova.example>  Sun, 13 Dec 2026 00:00:00 +0000\n" % (PACKAGE, VERSION))
        counted = run(["dpkg-gencontrol", "-p" + PACKAGE, "-P" + tree, "-O"], cwd=root, check=True).stdout
        expected = int(re.search(r"^Installed-Size: (\d+)$", counted, re.M).group(1))
        declared = int(run(["dpkg-deb", "-f", package_path(self), "Installed-Size"], check=True).stdout)
        self.assertEqual(declared, expected)
        # ...and that is the files' own total, give or take a KiB per entry
        # (rounding, and a KiB for each folder and link).
        total = 0
        for folder, _, files in os.walk(tree):
            for name in files:
                total += os.lstat(os.path.join(folder, name)).st_size
        self.assertLess(abs(declared * 1024 - total), 1024 * (len(listed_contents(package_path(self))) + 1))

    def test_changelog_and_copyright(self):
        docs = os.path.join(self.unpacked(), "usr", "share", "doc", PACKAGE)
        with gzip.open(os.path.join(docs, "changelog.gz"), "rt", encoding="utf-8") as f:
            top = f.readline()
        # A new version needs its changelog entry.
        self.assertTrue(top.startswith("%s (%s) " % (PACKAGE, VERSION)), top)
        with open(os.path.join(docs, "copyright"), encoding="utf-8") as f:
            copyright_text = f.read()
        self.assertTrue(copyright_text.startswith("Format: https://www.debian.org/doc/packaging-manuals/"
                                                  "copyright-format/1.0/\n"))
        self.assertIn("\nCopyright: 2026 Kestrova\n", copyright_text)
        self.assertIn("\nLicense: Zlib\n", copyright_text)  # GLFW, linked into the program

    def test_manual_page_renders_without_a_warning(self):
        page = os.path.join(self.unpacked(), INSTALLED_MANUAL.lstrip("/"))
        with gzip.open(page, "rt", encoding="ascii") as f:
            source = f.read()
        checked = run(["groff", "-man", "-ww", "-z"], input=source)
        self.assertEqual((checked.returncode, checked.stderr), (0, ""))
        shown = run(["man", "--warnings", "-l", page], env=dict(os.environ, MANWIDTH="80", MAN_KEEP_FORMATTING="",
                                                                  LC_ALL="C.UTF-8"))
        self.assertEqual((shown.returncode, shown.stderr), (0, ""))
        text = re.sub(r".\x08", "", shown.stdout)
        for section in ("NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "ENVIRONMENT", "EXIT STATUS", "FILES"):
            self.assertRegex(text, r"(?m)^%s$" % section)
        self.assertIn("corvelle - glossy red hearts", text)
        self.assertIn("Corvelle Screensaver %s" % VERSION, text)
        for words in ("XSCREENSAVER_WINDOW", "DISPLAY", "GL:  corvelle --root", "XSECURELOCK_SAVER=" + INSTALLED_PROGRAM,
                      INSTALLED_PROGRAM, "/usr/share/xscreensaver/config/corvelle.xml", INSTALLED_DESKTOP_FILE):
            self.assertIn(words, text)
        # Every form of the program's own usage is described.
        options = text[text.index("\nOPTIONS\n"):text.index("\nENVIRONMENT\n")]
        for form in command_line.help_forms():
            option, *value = form.split()  # the manual writes the value's name in lower case
            written = " ".join([option] + [word.lower() for word in value])
            self.assertRegex(options, r"(?m)^ {7}(.*, )?%s(,|$| )" % re.escape(written), form)

    def test_helpers_manual_page_renders_without_a_warning(self):
        page = os.path.join(self.unpacked(), INSTALLED_HELPER_MANUAL.lstrip("/"))
        with gzip.open(page, "rt", encoding="ascii") as f:
            source = f.read()
        checked = run(["groff", "-man", "-ww", "-z"], input=source)
        self.assertEqual((checked.returncode, checked.stderr), (0, ""))
        shown = run(["man", "--warnings", "-l", page], env=dict(os.environ, MANWIDTH="80", LC_ALL="C.UTF-8"))
        self.assertEqual((shown.returncode, shown.stderr), (0, ""))
        text = " ".join(re.sub(r".\x08", "", shown.stdout).split())
        for words in ("corvelle-xscreensaver - add Corvelle", "--add", "--remove", "xscreensaver-settings",
                      "~/.xscreensaver", "Corvelle Screensaver %s" % VERSION):
            self.assertIn(words, text)


class InstallsThePackage:
    """Installs the package on this machine for one test (as root, holding
    the run lock) and removes it again."""

    def saver_program(self):
        return INSTALLED_PROGRAM

    def programs_entry(self):
        return "corvelle"

    def setUp(self):
        if os.geteuid() != 0:
            self.skipTest("needs root: dpkg -i and dpkg -r install and remove the package on this machine")
        self.deb = package_path(self)
        self.hold_run_lock()
        super().setUp()

    def hold_run_lock(self):
        os.makedirs(os.path.dirname(RUN_LOCK), exist_ok=True)
        lock = open(RUN_LOCK, "w")
        self.addCleanup(lock.close)
        fcntl.flock(lock, fcntl.LOCK_EX)  # another run of this test is done in a few minutes

    def install(self):
        if is_installed():
            if not os.path.exists(INSTALLED_BY_TEST):
                self.fail("%s is installed on this machine, not by this test; it is left alone "
                          "(dpkg -r %s lets the test run)" % (PACKAGE, PACKAGE))
            dpkg("-r", PACKAGE)  # left by a run of this test that was killed
        with open(INSTALLED_BY_TEST, "w") as f:
            f.write(self.deb + "\n")
        self.addCleanup(self.remove_if_installed)
        dpkg("-i", self.deb)

    def remove_if_installed(self):
        if is_installed():
            dpkg("-r", PACKAGE)
        if os.path.exists(INSTALLED_BY_TEST):
            os.remove(INSTALLED_BY_TEST)


class InstalledPackageTest(InstallsThePackage, daemons.DaemonTestCase):
    """The package installed on this machine: xscreensaver finds `corvelle`
    by name, as the manual page tells the user to write it."""

    def check_desktop_entry_runs(self):
        """The installed entry validates, and its Exec line, with the root window
        in XSCREENSAVER_WINDOW, draws hearts on the screen."""
        self.assertEqual(desktop_entry.validation_problems(INSTALLED_DESKTOP_FILE), (0, []))
        arguments = desktop_entry.exec_arguments(desktop_entry.read_entry(INSTALLED_DESKTOP_FILE))
        root = int(self.desktop.run("xwininfo", "-root").stdout.split("Window id: ")[1].split()[0], 16)
        process = self.desktop.start(arguments, env=self.desktop.env(XSCREENSAVER_WINDOW=hex(root)))
        self.addCleanup(stop, process)
        deadline = time.monotonic() + daemons.START_TIMEOUT
        while red_fraction(self.desktop.screenshot()) <= 0.01:
            if process.poll() is not None:
                self.fail("the desktop entry's saver ended (%s): %s" % (process.returncode, process.stderr.read()))
            if time.monotonic() > deadline:
                self.fail("no hearts from the desktop entry's saver within %d s" % daemons.START_TIMEOUT)
            time.sleep(0.5)
        assert_hearts_on_black(self, self.desktop.screenshot(), "from the desktop entry's Exec line")
        process.send_signal(signal.SIGTERM)
        self.assertEqual(harness.wait_exit(process, daemons.EXIT_TIMEOUT), 0)
        process.stdout.close()
        process.stderr.close()

    def test_installs_runs_and_removes_every_file(self):
        self.install()
        self.assertEqual(package_status(), "install ok installed")
        installed = sorted(path.lstrip("/") for path in dpkg("-L", PACKAGE).split() if not os.path.isdir(path))
        self.assertEqual(installed, daemons.expected_installed_files())

        answer = run([INSTALLED_PROGRAM, "--version"])
        self.assertEqual((answer.returncode, answer.stdout), (0, "corvelle %s\n" % VERSION))
        # `corvelle` and the helper by their names on a plain PATH, as the manual pages show them.
        plain = dict(os.environ, PATH="/usr/bin:/bin")
        self.assertEqual(shutil.which("corvelle", path=plain["PATH"]), INSTALLED_LINK)
        answer = run(["corvelle", "--help"], env=plain)
        self.assertEqual(answer.returncode, 0, answer.stderr)
        self.assertTrue(answer.stdout.startswith("Usage: corvelle"), answer.stdout)
        answer = run(["corvelle-xscreensaver", "--version"], env=plain)
        self.assertEqual((answer.returncode, answer.stdout), (0, "corvelle-xscreensaver %s\n" % VERSION))
        where = run(["man", "-w", "corvelle"])
        self.assertEqual((where.returncode, where.stdout.strip()), (0, INSTALLED_MANUAL), where.stderr)
        where = run(["man", "-w", "corvelle-xscreensaver"])
        self.assertEqual((where.returncode, where.stdout.strip()), (0, INSTALLED_HELPER_MANUAL), where.stderr)
        self.check_desktop_entry_runs()
        self.check_xscreensaver_runs_our_saver()

        dpkg("-r", PACKAGE)
        self.assertEqual(package_status(), "")  # no configuration files kept either: dpkg forgets it
        left = [path for path in installed if os.path.lexists("/" + path)]
        self.assertEqual(left, [], "files the package installed are still there")
        self.assertFalse(os.path.exists("/usr/share/doc/" + PACKAGE), "its documentation folder is still there")
        self.assertNotEqual(run(["man", "-w", "corvelle"]).returncode, 0, "man still finds a page")



def ink_columns(picture, background):
    """The columns of a picture (rows x columns x RGB) where some pixel
    differs clearly from the background colour: where text is drawn."""
    difference = numpy.abs(picture.astype(int) - numpy.asarray(background, dtype=int)).sum(axis=2)
    return numpy.nonzero((difference > 96).any(axis=0))[0]


class XScreensaverSettingsTest(InstallsThePackage, daemons.DaemonTestCase):
    """xscreensaver-settings as a new user sees it, with the package
    installed and Corvelle selected: the description under the preview shows
    plain text, no markup, and ends with the author line that stock savers
    end with; the saver's settings dialog holds the frame-rate slider and
    the "Show frame rate" box.

    What each label shows is read through the accessibility bus (AT-SPI),
    the text GTK itself holds for that label and the place it gives it on
    the screen; the screenshot then shows that each of those labels is
    painted there and not covered: the description text fills its box's
    width, the author line is a short line centred under it (a raw
    `<a href=...>` line would start at the box's left edge and run out of
    it on the right), and the preview above the text shows hearts. No OCR: the screenshot alone cannot
    tell which letters are drawn; the accessibility bus tells that."""

    screen = (1024, 768)  # xscreensaver-settings' window is 966 x 576

    def read(self, reader, request):
        reader.stdin.write(request + "\n")
        reader.stdin.flush()
        while True:
            line = reader.stdout.readline()
            if not line:
                self.fail("the settings reader ended: %s" % reader.stderr.read())
            if line.startswith("["):  # the bus's programs may write lines of their own
                return json.loads(line)

    @staticmethod
    def end_reader(reader):
        """Closing its input ends the reader and its xscreensaver-settings."""
        if not reader.stdin.closed:
            reader.stdin.close()
        if harness.wait_exit(reader, daemons.EXIT_TIMEOUT) is None:
            stop(reader)
        reader.stdout.close()
        reader.stderr.close()

    def test_settings_window_shows_corvelles_description_and_its_frame_rate_slider(self):
        self.install()
        # The user's file lists one stock saver; the installed helper adds
        # Corvelle after it, and the user has chosen Corvelle (counted from 0).
        with open(os.path.join(self.home, ".xscreensaver"), "w") as f:
            f.write("mode:\tone\nselected:\t1\nsplash:\tFalse\nlock:\tFalse\n"
                    "programs:\t\t\\\n  GL: \t\tglmatrix --root\t\t\\n\n")
        result = subprocess.run(self.as_saver_user([INSTALLED_HELPER, "--add"]), capture_output=True, text=True,
                                timeout=COMMAND_TIMEOUT)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertIn("as entry 2,", result.stdout)
        # The daemon runs, so xscreensaver-settings opens without asking to start it.
        daemon = self.start_as_saver_user(["xscreensaver", "-no-splash"])
        self.addCleanup(harness.wait_exit, daemon, daemons.EXIT_TIMEOUT)
        self.addCleanup(self.xscreensaver_command, "-exit")
        self.xscreensaver_command("-time")

        reader_copy = os.path.join(self.folder, "settings_reader.py")  # readable by the saver user
        shutil.copy(SETTINGS_READER, reader_copy)
        reader = subprocess.Popen(self.as_saver_user(["dbus-run-session", "--", "/usr/bin/python3", reader_copy]),
                                  stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        self.addCleanup(self.end_reader, reader)
        nodes = self.read(reader, "main")
        time.sleep(1)  # the last paint after the widgets have their text
        picture = self.desktop.screenshot()
        shot = os.path.join(tempfile.gettempdir(), "corvelle-settings-%d.png" % os.getpid())
        Image.fromarray(picture).save(shot)
        seen = "screenshot %s; widgets: %s" % (shot, json.dumps([n for n in nodes if n["showing"] and
                                                                  n["role"] in ("label", "panel")]))

        # What the labels show.
        showing = [n for n in nodes if n["showing"]]
        marked_up = [n["text"] for n in showing if n["text"] and re.search(r"<\s*/?\s*a\b|href=", n["text"])]
        self.assertEqual(marked_up, [], seen)
        panel = [n for n in showing if n["role"] == "panel" and n["name"] == "Corvelle (2026)"]
        self.assertEqual(len(panel), 1, seen)  # the saver's box, titled with the year of its author line
        description = [n for n in showing if n["role"] == "label" and n["within"][-1:] == ["Corvelle (2026)"]
                       and n["text"] and n["text"] != "Corvelle (2026)"]  # less the box's own title
        texts = [n["text"] for n in description]
        self.assertEqual(len(texts), 2, seen)
        self.assertTrue(texts[0].startswith("Glossy red hearts on black"), seen)
        self.assertEqual(texts[1], "Written by Kestrova; 2026.", seen)
        chosen = [n["name"] for n in showing if n["role"] == "table cell" and n["selected"]]
        self.assertEqual(chosen, ["Corvelle"], seen)

        # Where and how they are painted.
        px, py, pw, ph = panel[0]["extents"]
        background = picture[py + ph - 3, px + pw // 2]  # the box's own colour, below its texts
        for node in description:
            x, y, w, h = node["extents"]
            self.assertTrue(px <= x and x + w <= px + pw and py <= y and y + h <= py + ph, seen)
            columns = ink_columns(picture[y:y + h, x:x + w], background)
            self.assertGreater(len(columns), 0, "no text painted where %r is; %s" % (node["text"], seen))
        # (within the labels' own boxes, which span the box's inside: the box's border is not text)
        x, y, w, h = description[0]["extents"]
        columns = ink_columns(picture[y:y + h, x:x + w], background)
        self.assertGreater(columns[-1] - columns[0], w * 0.8, "the description does not fill its box; " + seen)
        x, y, w, h = description[1]["extents"]
        columns = ink_columns(picture[y:y + h, x:x + w], background)
        left, right = columns[0], w - 1 - columns[-1]
        self.assertLess(columns[-1] - columns[0], w * 0.4, "the author line is not a short line; " + seen)
        self.assertLess(abs(left - right), 12, "the author line is not centred; " + seen)
        # The preview above the text runs the installed saver: hearts on black.
        preview = self.desktop.wait_for_window("XScreenSaver Settings Preview", timeout=daemons.START_TIMEOUT)
        x, y, w, h = self.desktop.geometry(preview)
        self.assertTrue(px <= x and x + w <= px + pw and py <= y and y + h <= py + ph, seen)
        deadline = time.monotonic() + daemons.START_TIMEOUT
        while red_fraction(picture[y:y + h, x:x + w]) <= 0.01 and time.monotonic() < deadline:
            time.sleep(0.5)
            picture = self.desktop.screenshot()
        assert_hearts_on_black(self, picture[y:y + h, x:x + w], "in the settings' preview")

        # The saver's own settings: the frame-rate slider, at its high end by
        # default (delay 0, shown inverted).
        dialog = self.read(reader, "settings")
        showing = [n for n in dialog if n["showing"]]
        seen = json.dumps([n for n in showing
                           if n["role"] in ("label", "slider", "text", "dialog", "frame", "check box")])
        self.assertIn("Frame rate", [n["text"] for n in showing if n["role"] == "label"], seen)
        sliders = [n for n in showing if n["role"] == "slider"]
        self.assertEqual(len(sliders), 1, seen)
        self.assertEqual(sliders[0]["value"], 100000.0, seen)
        self.assertEqual([n["text"] for n in showing if n["role"] == "label" and n["text"] in ("Low", "High")],
                         ["Low", "High"], seen)
        # The "Show frame rate" box of the stock savers, which passes --fps
        # (the main window's own boxes, such as "Lock Screen", show too).
        self.assertEqual([n["name"] for n in showing if n["role"] == "check box"].count("Show frame rate"), 1, seen)
        # The dialog shows the whole text: the URL on a line of its own, the author line last.
        full = [n["text"] for n in showing if n["role"] == "label" and (n["text"] or "").startswith("Glossy")
                and "\n" in n["text"]]  # (the main window shows the first paragraph)
        self.assertEqual(len(full), 1, seen)
        self.assertNotIn("href", full[0])
        self.assertTrue(full[0].endswith("\n\nhttps://kestrova.example/\n\nWritten by Kestrova; 2026."), seen)
        reader.stdin.close()
        self.assertEqual(harness.wait_exit(reader, daemons.EXIT_TIMEOUT), 0)
        os.remove(shot)


if __name__ == "__main__":
    harness.main()
