"""The start-up tests that the Linux program and Corvelle.scr under Wine
share: one table of starts, run against either program through a launcher
that starts it on its system and answers what it showed as (caption, text)
pairs. The Linux program writes each message as a "Caption: text" line on
standard error; under Wine, msgbox_runner reports the message boxes.

A test class mixes `StartupChecks` into unittest.TestCase and sets
`launcher_class` to LinuxLauncher or WineLauncher.
"""
import subprocess
import time

import harness
from harness import Desktop, SCREENSAVER_TITLE, WinePrefix, linux_program, stop, wait_exit, windows_program

SCREEN = (160, 120)
RUN_TIMEOUT = 120  # a safety net, not a speed bound

GL_TOO_OLD = ("Debug", "Corvelle Screensaver needs OpenGL 4.2 or later; this computer's OpenGL context is version 3.3.")
OPEN_FAILED = ("Debug", "Failed to open window")
GLFW_REASON = "GLFW's reason"  # an "Error" message whose text the launcher recognises
OLD_GL = {"MESA_GL_VERSION_OVERRIDE": "3.3COMPAT"}

# Starts that fail: (name, switches, environment added, the messages in order).
# Each ends with exit code 0, never with a crash or a hang. Whatever follows
# "/p" (it is read as atoi reads it, saturating), the number names no window of
# the program: GLFW says so, then the window cannot be opened. Windows that
# exist but cannot be used are tested with the preview.
FAILED_STARTS = [
    ("OpenGL below 4.2, full screen", ["/s"], OLD_GL, [GL_TOO_OLD]),
    ("OpenGL below 4.2, no switch", [], OLD_GL, [GL_TOO_OLD]),
    ("/p zero", ["/p", "0"], {}, [GLFW_REASON, OPEN_FAILED]),
    ("/p a number that is no window", ["/p", "12345"], {}, [GLFW_REASON, OPEN_FAILED]),
    ("/p a huge number", ["/p", "99999999999999999999"], {}, [GLFW_REASON, OPEN_FAILED]),
    ("/p a huge negative number", ["/p", "-99999999999999999999"], {}, [GLFW_REASON, OPEN_FAILED]),
    ("/p garbage", ["/p", "garbage"], {}, [GLFW_REASON, OPEN_FAILED]),
    ("/p garbage after digits", ["/p", "0x51a2"], {}, [GLFW_REASON, OPEN_FAILED]),
    ("/p: nothing after the separator", ["/p:"], {}, [GLFW_REASON, OPEN_FAILED]),
    ("/p nothing after the letter", ["/p"], {}, [GLFW_REASON, OPEN_FAILED]),
]

# Without a display: each of these switches, with DISPLAY unset or naming no server.
NO_DISPLAY = {"DISPLAY unset": None, "DISPLAY naming no server": ":4242"}
NO_DISPLAY_SWITCHES = (["/s"], [], ["/p", "1234"], ["/p", "0"])

# Second starts that the single-instance guard ends at once, showing nothing.
GUARDED_SECOND_STARTS = ([], ["/p", "1234"], ["/S"])


class LinuxLauncher:
    """The Linux program on a private X server."""
    window_timeout = 90
    exit_timeout = 60

    def __init__(self, test, screen):
        harness.require_file(test, linux_program())
        self.desktop = Desktop(*screen).__enter__()
        test.addCleanup(self.desktop.__exit__, None, None, None)

    def start(self, args):
        return self.desktop.start([linux_program()] + list(args))

    def run(self, args, env_extra=None, display=False):
        """Runs the program to its end: ([(caption, text), ...], exit code). `display` False keeps the
        desktop's; None unsets DISPLAY; a string names that display instead."""
        env = self.desktop.env(**(env_extra or {}))
        if display is not False:
            env.pop("DISPLAY", None)
            if display:
                env["DISPLAY"] = display
        result = subprocess.run([linux_program()] + list(args), env=env, capture_output=True, text=True,
                                timeout=RUN_TIMEOUT)
        return [tuple(line.split(": ", 1)) if ": " in line else (line, None) for line in result.stderr.splitlines()], \
            result.returncode

    @staticmethod
    def is_glfw_reason(message):
        return message[0] == "Error" and (message[1] or "").startswith("X11: ")

    def check_no_display(self, test, display, messages, code):
        # One line, GLFW's reason, and exit code 1, as xscreensaver's own savers end there.
        test.assertEqual((len(messages), code), (1, 1), messages)
        test.assertTrue(self.is_glfw_reason(messages[0]), messages)
        if display:
            test.assertIn(display, messages[0][1])


class WineLauncher:
    """Corvelle.scr under Wine, in a private prefix on a private X server."""
    window_timeout = 120
    exit_timeout = 90

    def __init__(self, test, screen):
        harness.require_file(test, windows_program())
        harness.require_file(test, windows_program("msgbox_runner.exe"))
        self.desktop = Desktop(*screen).__enter__()
        test.addCleanup(self.desktop.__exit__, None, None, None)
        self.wine = WinePrefix(self.desktop).__enter__()
        test.addCleanup(self.wine.__exit__, None, None, None)

    def start(self, args):
        return self.wine.start(windows_program(), *args)

    def run(self, args, env_extra=None, display=False):
        env = self.wine.env(**(env_extra or {}))
        if display is not False:
            env.pop("DISPLAY", None)
            if display:
                env["DISPLAY"] = display
        return self.wine.run_with_message_boxes(windows_program(), *args, timeout=RUN_TIMEOUT, env=env)

    @staticmethod
    def is_glfw_reason(message):
        return message[0] == "Error"

    def check_no_display(self, test, display, messages, code):
        # Wine can show no message box without a display.
        test.assertEqual((messages, code), ([], 0))


def wait_for_screensavers(test, desktop, count, process):
    """Waits until `count` screensaver windows are mapped; fails if `process` ends first."""
    deadline = time.monotonic() + 120
    while len([w for w in desktop.windows_named(SCREENSAVER_TITLE) if desktop.is_viewable(w)]) < count:
        if process.poll() is not None:
            test.fail("the screensaver ended (code %s) before its window appeared: %s"
                      % (process.returncode, process.stderr.read()))
        if time.monotonic() > deadline:
            test.fail("fewer than %d screensaver windows after 120 s" % count)
        time.sleep(0.2)


class StartupChecks:
    """The program starting, showing its window and ending, as a user sees it."""
    launcher_class = None

    def setUp(self):
        self.launcher = self.launcher_class(self, SCREEN)
        self.desktop = self.launcher.desktop

    def start(self, *args):
        process = self.launcher.start(args)
        self.addCleanup(lambda: (stop(process), process.stdout.close(), process.stderr.close()))
        return process

    def start_screensaver(self, *args):
        process = self.start(*args)
        window = self.desktop.wait_for_window(SCREENSAVER_TITLE, timeout=self.launcher.window_timeout,
                                              process=process)
        return process, window

    def assertEndsWithZero(self, process):
        code = wait_exit(process, self.launcher.exit_timeout)
        self.assertEqual(code, 0, "stderr: %s" % (process.stderr.read() if code is not None else ""))

    # The full-screen window.

    def test_window_covers_the_screen_with_the_cursor_hidden(self):
        _, window = self.start_screensaver("/s")
        self.assertEqual(self.desktop.geometry(window), (0, 0) + SCREEN)
        self.desktop.move_pointer(80, 60)
        time.sleep(0.5)
        self.assertTrue(self.desktop.cursor_hidden(), "the pointer is visible over the screensaver")

    def test_key_press_ends_the_process(self):
        process, window = self.start_screensaver("/s")
        self.desktop.key(window, "a")
        self.assertEndsWithZero(process)

    def test_mouse_button_ends_the_process(self):
        process, _ = self.start_screensaver("/s")
        self.desktop.move_pointer(80, 60)
        self.desktop.click(1)
        self.assertEndsWithZero(process)

    def test_moving_the_mouse_and_the_wheel_do_not(self):
        process, _ = self.start_screensaver("/s")
        for x, y in ((10, 10), (150, 110), (80, 60)):
            self.desktop.move_pointer(x, y)
        self.desktop.click(4)  # wheel up
        self.desktop.click(5)  # wheel down
        self.assertIsNone(wait_exit(process, 3), "the screensaver ended on mouse motion or the wheel")

    def test_close_request_ends_the_loop(self):
        process, window = self.start_screensaver("/s")
        self.desktop.close_request(window)
        self.assertEndsWithZero(process)

    # Starts that fail.

    def test_failed_starts(self):
        for name, args, env_extra, expected in FAILED_STARTS:
            with self.subTest(name, args=args):
                messages, code = self.launcher.run(args, env_extra)
                self.assertEqual(code, 0, messages)
                self.assertEqual(len(messages), len(expected), messages)
                for message, wanted in zip(messages, expected):
                    if wanted == GLFW_REASON:
                        self.assertTrue(self.launcher.is_glfw_reason(message), messages)
                    else:
                        self.assertEqual(message, wanted)

    def test_no_display(self):
        for name, display in NO_DISPLAY.items():
            for args in NO_DISPLAY_SWITCHES:
                with self.subTest(display=name, args=args):
                    messages, code = self.launcher.run(args, display=display)
                    self.launcher.check_no_display(self, display, messages, code)

    # One instance at a time.

    def test_second_preview_or_switchless_start_returns_at_once(self):
        first = self.start()
        wait_for_screensavers(self, self.desktop, 1, first)
        for args in GUARDED_SECOND_STARTS:
            self.assertEqual(self.launcher.run(args), ([], 0), "a guarded second start: %r" % (args,))
            self.assertEqual(len(self.desktop.windows_named(SCREENSAVER_TITLE)), 1)
        # "/s" skips the guard and opens a second screensaver. Its window may
        # take the focus from the first, which then ends with 0 (another
        # program took the focus), as Windows' screensaver library would.
        second = self.start("/s")
        deadline = time.monotonic() + 120
        while True:
            viewable = [w for w in self.desktop.windows_named(SCREENSAVER_TITLE) if self.desktop.is_viewable(w)]
            if len(viewable) >= 2:
                break
            if first.poll() is not None:
                self.assertEqual(first.returncode, 0, "the first screensaver's exit code")
                self.desktop.wait_for_window(SCREENSAVER_TITLE, timeout=120, process=second)
                break
            if second.poll() is not None:
                self.fail("the second screensaver ended (code %s) before its window appeared" % second.returncode)
            self.assertLess(time.monotonic(), deadline, "no second screensaver window after 120 s")
            time.sleep(0.2)
