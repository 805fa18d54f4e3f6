"""The Linux program's pace options and the pace itself, as real processes
under Xvfb (behaviour, not speed):
- a table of --delay values: the accepted ones start the screensaver, the
  refused ones end with one line on standard error and exit code 2;
- a paced full screen still ends at once on a key, a mouse button or a close
  request, even while it waits out a --delay of 10 s;
- a paced preview still ends when its host lets go of its window during
  such a wait;
- --window and -window: a normal, resizable 800 x 600 window titled
  "Corvelle Screensaver" that ends with 0 on a key, a button and a close
  request, and makes no single-instance check;
- a daemon's window that nobody can see (1 x 1, or covered whole by another
  window) gets no frames: the process uses under 2 % of a core."""
import os
import subprocess
import sys
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
sys.path.insert(0, os.path.join(HERE, "..", "preview"))
import harness  # noqa: E402
from harness import Desktop, SCREENSAVER_TITLE, linux_program, stop, wait_exit  # noqa: E402
import test_preview_linux as preview  # noqa: E402

EXIT_TIMEOUT = 60  # a safety net, not a speed bound
LONGEST_DELAY = "10000000"
# With a --delay of 10 s every frame is followed by a 10 s wait: a program
# that did not handle events while it waits would need that long to end.
# Ending well before it is what "at once" means here, with room for a busy
# machine.
WELL_BEFORE_THE_DELAY = 6


def refusal(shown):
    return ("corvelle: --delay takes a whole number of microseconds from 0 to 10000000, not %s\n" % shown).encode()


class DelayTableTest(unittest.TestCase):
    def setUp(self):
        harness.require_file(self, linux_program())
        self.desktop = Desktop(160, 120).__enter__()
        self.addCleanup(self.desktop.__exit__, None, None, None)

    def test_delay_values(self):
        # (arguments, accepted, the refusal's shown value)
        cases = [
            (["--delay", "0", "/s"], True, None),
            (["--delay", "30000", "/s"], True, None),
            (["-delay", "30000", "/s"], True, None),
            (["/s", "--delay", "007"], True, None),
            (["--delay", LONGEST_DELAY, "/s"], True, None),
            (["--delay", "-1", "/s"], False, '"-1"'),
            (["-delay", "-30000"], False, '"-30000"'),
            (["--delay", "abc"], False, '"abc"'),
            (["--delay", "1.5"], False, '"1.5"'),
            (["--delay", "30000us"], False, '"30000us"'),
            (["--delay", "+5"], False, '"+5"'),
            (["--delay", " 5"], False, '" 5"'),
            (["--delay", "0x10"], False, '"0x10"'),
            (["--delay", ""], False, '""'),
            (["--delay", "10000001"], False, '"10000001"'),
            (["--delay", "99999999999999999999999"], False, '"99999999999999999999999"'),
            (["/s", "--delay"], False, "no value"),
            (["--delay", "\x1b[31m"], False, '"\\x1b[31m"'),
        ]
        for args, accepted, shown in cases:
            with self.subTest(args=args):
                if accepted:
                    process = self.desktop.start([linux_program()] + args)
                    self.addCleanup(preview.close_pipes, process)
                    self.addCleanup(stop, process)
                    window = self.desktop.wait_for_window(SCREENSAVER_TITLE, process=process)
                    self.desktop.key(window, "a")
                    code = wait_exit(process, EXIT_TIMEOUT)
                    self.assertEqual(code, 0, process.stderr.read() if code is not None else "still running")
                else:
                    result = subprocess.run([linux_program()] + args, env=self.desktop.env(), capture_output=True,
                                            timeout=EXIT_TIMEOUT)
                    self.assertEqual((result.returncode, result.stdout, result.stderr), (2, b"", refusal(shown)))


class PacedFullScreenTest(unittest.TestCase):
    """Full screen, every frame followed by a 10 s wait."""

    def setUp(self):
        harness.require_file(self, linux_program())
        harness.require_file(self, linux_program("x11_probe"))
        self.desktop = Desktop(160, 120).__enter__()
        self.addCleanup(self.desktop.__exit__, None, None, None)
        self.process = self.desktop.start([linux_program(), "/s", "--delay", LONGEST_DELAY])
        self.addCleanup(preview.close_pipes, self.process)
        self.addCleanup(stop, self.process)
        self.window = self.desktop.wait_for_window(SCREENSAVER_TITLE, process=self.process)
        time.sleep(0.5)  # into the wait after the first frame

    def assertEndsAtOnce(self, since):
        code = wait_exit(self.process, EXIT_TIMEOUT)
        self.assertEqual(code, 0, self.process.stderr.read() if code is not None else "still running")
        self.assertLess(time.monotonic() - since, WELL_BEFORE_THE_DELAY, "it ended only after its delay")

    def test_a_key_ends_it_at_once(self):
        since = time.monotonic()
        self.desktop.key(self.window, "a")
        self.assertEndsAtOnce(since)

    def test_a_mouse_button_ends_it_at_once(self):
        since = time.monotonic()
        self.desktop.move_pointer(80, 60)
        self.desktop.click(1)
        self.assertEndsAtOnce(since)

    def test_a_close_request_ends_it_at_once(self):
        since = time.monotonic()
        self.desktop.close_request(self.window)
        self.assertEndsAtOnce(since)


class PacedPreviewTest(preview.PreviewTestCase):
    def test_ends_when_the_host_lets_go_of_its_window_during_a_wait(self):
        for command in ("unmap", "destroy"):
            with self.subTest(command=command):
                host = self.start_host()
                process = self.desktop.start([linux_program(), "/p", str(host.preview), "--delay", LONGEST_DELAY])
                self.addCleanup(preview.close_pipes, process)
                self.addCleanup(stop, process)
                self.wait_until_drawn(process, preview.PREVIEW)
                since = time.monotonic()
                host.command(command)
                self.assertEqual(self.assertEndsWithZero(process), "")
                self.assertLess(time.monotonic() - since, WELL_BEFORE_THE_DELAY)


class WindowOptionTest(unittest.TestCase):
    SCREEN = (1024, 768)

    def setUp(self):
        harness.require_file(self, linux_program())
        harness.require_file(self, linux_program("x11_probe"))
        self.desktop = Desktop(*self.SCREEN).__enter__()
        self.addCleanup(self.desktop.__exit__, None, None, None)

    def start(self, args):
        process = self.desktop.start([linux_program()] + args)
        self.addCleanup(preview.close_pipes, process)
        self.addCleanup(stop, process)
        return process

    def open(self, form="--window"):
        process = self.start([form])
        window = self.desktop.wait_for_window(SCREENSAVER_TITLE, process=process)
        return process, window

    def assertEndsWithZero(self, process, sent=None):
        code = wait_exit(process, EXIT_TIMEOUT)
        if code is None:
            self.fail("still running after %s: %s\n%s" % (sent, self.desktop.run("xdotool", "getwindowfocus", check=False),
                                                         harness.describe_running_process(process.pid)))
        self.assertEqual(code, 0, process.stderr.read())

    # Each form on a server of its own: on a shared one, the second window
    # now and then never saw its key (in 2 of 6 fresh suite runs; never when
    # the test ran alone, in repeated suite runs or under added load; the
    # cause is not known). The failure message describes the program if a
    # key is ever missed again.
    def test_a_normal_resizable_window_of_800_by_600_long_form(self):
        self.checkNormalResizableWindow("--window")

    def test_a_normal_resizable_window_of_800_by_600_short_form(self):
        self.checkNormalResizableWindow("-window")

    def checkNormalResizableWindow(self, form):
        process, window = self.open(form)
        self.assertEqual(self.desktop.geometry(window)[2:], (800, 600))
        properties = self.desktop.run("xprop", "-id", str(window)).stdout
        self.assertIn('WM_NAME(STRING) = "Corvelle Screensaver"', properties)
        self.assertNotIn("_NET_WM_STATE_FULLSCREEN", properties)
        attributes = self.desktop.run("xwininfo", "-id", str(window)).stdout
        self.assertIn("Override Redirect State: no", attributes)
        # Resizable: its size hints fix no size (GLFW sets a minimum
        # and maximum equal to the size only for a fixed window).
        hints = self.desktop.run("xprop", "-id", str(window), "WM_NORMAL_HINTS").stdout
        self.assertNotIn("program specified maximum size", hints)
        sent = self.desktop.run("xdotool", "key", "--window", str(window), "a", check=False)
        self.assertEndsWithZero(process, sent)

    def test_ends_on_escape_a_button_and_a_close_request(self):
        process, window = self.open()
        self.desktop.key(window, "Escape")
        self.assertEndsWithZero(process)

        process, window = self.open()
        x, y, width, height = self.desktop.geometry(window)
        self.desktop.move_pointer(x + width // 2, y + height // 2)
        self.desktop.click(1)
        self.assertEndsWithZero(process)

        process, window = self.open()
        self.desktop.close_request(window)
        self.assertEndsWithZero(process)

    def test_makes_no_single_instance_check(self):
        # A switchless full screen holds the marker, and two windows run beside it.
        full_screen = self.start([])
        self.desktop.wait_for_window(SCREENSAVER_TITLE, process=full_screen)
        first = self.start(["--window"])
        second = self.start(["-window"])
        deadline = time.monotonic() + 90
        while len(self.desktop.windows_named(SCREENSAVER_TITLE)) < 3:
            for process in (full_screen, first, second):
                if process.poll() is not None:
                    self.fail("a start ended (code %s): %s" % (process.returncode, process.stderr.read()))
            self.assertLess(time.monotonic(), deadline, "three windows did not appear")
            time.sleep(0.2)


def cpu_seconds(pid):
    """User and system time of the process so far, its threads included (llvmpipe's too)."""
    with open("/proc/%d/stat" % pid) as stat:
        fields = stat.read().rpartition(")")[2].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")  # fields 14 and 15 of stat


class UnseenWindowTest(unittest.TestCase):
    MEASURED_SECONDS = 5
    MOST_CORE = 0.02

    def open_window(self, desktop, name, x, y, width, height):
        """Another program's window: its id."""
        window = desktop.start([linux_program("x11_probe"), "window", name, str(x), str(y), str(width), str(height)])
        self.addCleanup(stop, window)
        self.addCleanup(preview.close_pipes, window)
        return int(window.stdout.readline())

    def test_a_window_nobody_sees_costs_almost_nothing(self):
        harness.require_file(self, linux_program())
        # (name, the daemon's window, a window over it or None)
        cases = [
            ("a 1 x 1 window", (0, 0, 1, 1), None),
            ("a window covered whole", (20, 20, 200, 150), (0, 0, 320, 240)),
        ]
        for name, geometry, over in cases:
            with self.subTest(name):
                desktop = Desktop(320, 240).__enter__()
                self.addCleanup(desktop.__exit__, None, None, None)
                daemon_window = self.open_window(desktop, "Daemon window", *geometry)
                if over:
                    self.open_window(desktop, "Covering window", *over)
                process = desktop.start([linux_program(), "--window-id", str(daemon_window)])
                self.addCleanup(preview.close_pipes, process)
                self.addCleanup(stop, process)
                time.sleep(3)  # past the start-up
                self.assertIsNone(process.poll(), "it ended by itself")
                before = cpu_seconds(process.pid)
                time.sleep(self.MEASURED_SECONDS)
                used = (cpu_seconds(process.pid) - before) / self.MEASURED_SECONDS
                self.assertLess(used, self.MOST_CORE, "%.3f of a core for %s" % (used, name))
                self.assertIsNone(process.poll(), "it ended by itself")
                stop(process)


if __name__ == "__main__":
    harness.main()
