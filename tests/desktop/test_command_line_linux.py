"""The Linux program's own options, as real processes: --help and -h print
the usage, --version and -V the version, and an option it does not know one
line on standard error with exit code 2. None of them opens a window: each
runs with a display present while the root window is watched for new windows,
and again with no display at all. Every form the usage names is accepted,
and README.md shows the usage as the program prints it and names the same
forms in its tables."""
import os
import queue
import re
import subprocess
import sys
import threading
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
sys.path.insert(0, os.path.join(HERE, "..", "preview"))
import harness  # noqa: E402
from harness import SCREENSAVER_TITLE, linux_program, stop  # noqa: E402
import test_preview_linux as preview  # noqa: E402

VERSION = os.environ.get("CORVELLE_VERSION", "")
README = os.path.join(harness.SOURCE_DIR, "README.md")
EXIT_TIMEOUT = 60  # safety nets, not speed bounds
WATCH_TIMEOUT = 60


def run_corvelle(args, env):
    return subprocess.run([linux_program()] + list(args), env=env, capture_output=True, timeout=EXIT_TIMEOUT)


def without_display():
    env = dict(os.environ)
    for name in ("DISPLAY", "XSCREENSAVER_WINDOW", "WAYLAND_DISPLAY"):
        env.pop(name, None)
    return env


def help_text():
    return run_corvelle(["--help"], without_display()).stdout.decode()


def help_forms(text=None):
    """Every form the usage lists, e.g. "/p HANDLE", "--root", "-h"."""
    forms = []
    for line in (text or help_text()).splitlines():
        if re.match(r"^  [-/]", line):
            forms += [form.strip() for form in re.split(r"\s{2,}", line.strip())[0].split(", ")]
    return forms


def unknown_option_line(shown):
    return "corvelle: unknown option \"%s\"; 'corvelle --help' lists the options\n" % shown


class WindowWatch:
    """xev on the root window: every window made on the screen, between two
    marks that the test sets as a property of the root window."""

    def __init__(self, desktop):
        self.desktop = desktop
        self.process = desktop.start(["stdbuf", "-oL", "xev", "-root", "-event", "substructure",
                                      "-event", "property"])
        self.lines = queue.Queue()
        threading.Thread(target=self.read, daemon=True).start()
        self.marks = 0
        # xev watches only once it has selected the events: until then a mark
        # goes unseen, so mark again until one is seen.
        deadline = time.monotonic() + WATCH_TIMEOUT
        while True:
            try:
                self.events_until_mark(timeout=1)
                break
            except AssertionError:
                if time.monotonic() > deadline:
                    raise

    def read(self):
        for line in self.process.stdout:
            self.lines.put(line)

    def close(self):
        stop(self.process)
        self.process.stdout.close()
        self.process.stderr.close()

    def events_until_mark(self, timeout=WATCH_TIMEOUT):
        """The kinds of event xev saw since the last mark ("CreateNotify", ...)."""
        self.marks += 1
        mark = "_CORVELLE_WATCH_%d" % self.marks  # a name of its own, so a late mark is no other's
        self.desktop.run("xprop", "-root", "-f", mark, "32c", "-set", mark, "1")
        events, previous = [], ""
        deadline = time.monotonic() + timeout
        while True:
            try:
                line = self.lines.get(timeout=max(0.1, deadline - time.monotonic()))
            except queue.Empty:
                raise AssertionError("xev did not report the root window's mark within %d s" % timeout)
            if "(%s)" % mark in line and previous.startswith("PropertyNotify"):
                return events
            if re.match(r"^\w+Notify event", line) and not line.startswith("PropertyNotify"):
                events.append(line.split()[0])
            previous = line


class AnsweringOptionsTest(preview.PreviewTestCase):
    """Options that answer and end; the table runs with a display and without."""

    def setUp(self):
        harness.require_file(self, linux_program())
        super().setUp()
        self.watch = WindowWatch(self.desktop)
        self.addCleanup(self.watch.close)

    def run_without_windows(self, args):
        """Runs the program with the display and without one; both runs must
        give the same answer, and the display must see no new window."""
        with_display = run_corvelle(args, self.desktop.env())
        self.assertEqual(self.watch.events_until_mark(), [], "windows appeared for %r" % (args,))
        alone = run_corvelle(args, without_display())
        self.assertEqual((alone.returncode, alone.stdout, alone.stderr),
                         (with_display.returncode, with_display.stdout, with_display.stderr), "without a display")
        return with_display

    def test_help_version_and_unknown_options(self):
        usage = help_text().encode()
        version = ("corvelle %s\n" % VERSION).encode()
        self.assertTrue(VERSION, "the build tells the test the project's version")
        cases = [
            (["--help"], 0, usage, b""),
            (["-h"], 0, usage, b""),
            (["--version"], 0, version, b""),
            (["-V"], 0, version, b""),
            (["--bogus"], 2, b"", unknown_option_line("--bogus").encode()),
            (["-v"], 2, b"", unknown_option_line("-v").encode()),
            (["-s"], 2, b"", unknown_option_line("-s").encode()),  # Windows switches take a slash
            (["/s", "--bogus"], 2, b"", unknown_option_line("--bogus").encode()),
            (["--help", "/s"], 0, usage, b""),
            (["/p", "12", "--version"], 0, version, b""),
            # A terminal's title-setting and colour sequences come out as text.
            (["--\x1b]0;owned\x07\x1b[31m"], 2, b"", unknown_option_line("--\\x1b]0;owned\\x07\\x1b[31m").encode()),
        ]
        for args, code, stdout, stderr in cases:
            with self.subTest(args=args):
                result = self.run_without_windows(args)
                self.assertEqual((result.returncode, result.stdout, result.stderr), (code, stdout, stderr))
        self.assertTrue(usage.startswith(b"Usage: corvelle"), usage)

    def test_an_answer_that_cannot_be_written_is_not_a_success(self):
        # Standard output on a full device, and a pipe whose reader is gone
        # (the program ignores SIGPIPE, so the write itself fails).
        def full_device():
            return open("/dev/full", "wb")

        def closed_pipe():
            reader, writer = os.pipe()
            os.close(reader)
            return os.fdopen(writer, "wb")

        outputs = [(full_device, "No space left on device"), (closed_pipe, "Broken pipe")]
        for args in (["--help"], ["--version"]):
            for output, reason in outputs:
                with self.subTest(args=args, output=output.__name__):
                    with output() as stdout:
                        result = subprocess.run([linux_program()] + args, env=without_display(), stdout=stdout,
                                                stderr=subprocess.PIPE, timeout=EXIT_TIMEOUT)
                    self.assertEqual((result.returncode, result.stderr.decode()),
                                     (1, "corvelle: cannot write to standard output: %s\n" % reason))


class AcceptedFormsTest(preview.PreviewTestCase):
    """Each form the usage lists starts the screensaver, the About window or
    an answer: none is refused as unknown."""

    def start(self, args, env):
        process = self.desktop.start([linux_program()] + args, env=env)
        self.addCleanup(preview.close_pipes, process)
        self.addCleanup(stop, process)
        return process

    def check_draws_into_a_host_window(self, args, daemon_window=False):
        host = self.start_host()
        window = str(host.preview)
        if daemon_window:
            process = self.start(args, self.desktop.env(XSCREENSAVER_WINDOW=hex(host.preview)))
        else:
            process = self.start([window if a in ("HANDLE", "ID") else a for a in args], self.desktop.env())
        self.wait_until_drawn(process, preview.PREVIEW)
        stop(process)
        host.close()

    def check_opens_window(self, args, title):
        process = self.start(args, self.desktop.env())
        self.desktop.wait_for_window(title, process=process)
        stop(process)

    def test_every_form_of_the_usage_is_accepted(self):
        forms = help_forms()
        self.assertEqual(sorted(forms), sorted(["/s", "/p HANDLE", "/c", "--root", "-root", "--window-id ID",
                                                "-window-id ID", "--window", "-window", "--delay MICROSECONDS",
                                                "-delay MICROSECONDS", "--fps", "-fps", "-h", "--help", "-V",
                                                "--version"]))
        for form in forms:
            args = form.split()
            with self.subTest(form=form):
                if args[0] in ("-h", "--help", "-V", "--version"):
                    result = run_corvelle(args, self.desktop.env())
                    self.assertEqual((result.returncode, result.stderr), (0, b""))
                    self.assertTrue(result.stdout)
                elif args[0] == "/s":
                    self.check_opens_window(args, SCREENSAVER_TITLE)
                elif args[0] == "/c":
                    self.check_opens_window(args, "About")
                elif args[0] in ("--window", "-window", "--fps", "-fps"):
                    self.check_opens_window(args, SCREENSAVER_TITLE)
                elif args[0] in ("--delay", "-delay"):
                    self.check_opens_window([args[0], "30000"], SCREENSAVER_TITLE)
                else:
                    self.check_draws_into_a_host_window(args, daemon_window=args[0].endswith("root"))


class ReadmeTest(unittest.TestCase):
    """README.md says what the program says."""

    def setUp(self):
        harness.require_file(self, linux_program())
        with open(README, encoding="utf-8") as f:
            self.readme = f.read()

    def test_shows_the_usage_as_printed(self):
        block = "\n".join("    " + line if line else "" for line in help_text().splitlines())
        self.assertIn("\n" + block + "\n", self.readme)

    def test_tables_name_the_forms_of_the_usage(self):
        forms = set()
        for row in re.findall(r"(?m)^\|([^|\n]*)\|", self.readme):
            forms |= {span for span in re.findall(r"`([^`]+)`", row) if span[0] in "-/"}
        self.assertEqual(forms, set(help_forms()))


if __name__ == "__main__":
    harness.main()
