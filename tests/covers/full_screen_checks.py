"""What full screen does to the display and how it ends, for both programs
on the two-head Xorg (covers_checks.py has the heads and the windows):
- the primary keeps the video mode in force, also when a mode of the same
  size with a higher refresh rate is offered, while it runs and after each
  way it ends;
- another program's window that takes the focus ends it with 0, without
  and with a window manager (openbox); the focus moving to a cover does not."""
import os
import shutil
import signal
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from covers_checks import COVER_TITLE, OTHER, PRIMARY, TIMEOUT, TwoHeadsTestCase  # noqa: E402
import harness  # noqa: E402  (covers_checks put tests/support on the path)
from harness import stop  # noqa: E402

# A 640x480 mode at 240 Hz beside the configuration's 59.94 Hz one.
FAST_MODE = ("640x480_240", "100.80", "640", "656", "752", "800", "480", "490", "492", "525", "-hsync", "-vsync")
OTHER_PROGRAM_TITLE = "Another program"


def current_mode(xrandr_output, output):
    """(mode name, refresh rate) in use on the output, from `xrandr`'s listing."""
    lines = xrandr_output.splitlines()
    start = next(i for i, line in enumerate(lines) if line.startswith(output + " "))
    for line in lines[start + 1:]:
        if not line.startswith(" "):
            break
        fields = line.split()
        for rate in fields[1:]:
            if "*" in rate:
                return fields[0], rate.replace("*", "").replace("+", "")
    return None


class FullScreenTestCase(TwoHeadsTestCase):
    # -- the video mode --------------------------------------------------------------
    def offer_fast_mode(self):
        self.desktop.run("xrandr", "--newmode", *FAST_MODE, check=False)  # already there: fine
        self.desktop.run("xrandr", "--addmode", "DUMMY0", FAST_MODE[0], check=False)

    def primary_mode(self):
        return current_mode(self.desktop.run("xrandr").stdout, "DUMMY0")

    def endings(self):
        """(name, how it is ended given the process and the hearts' window)."""
        cases = [
            ("a key", lambda process, hearts: self.desktop.key(hearts, "a")),
            ("a mouse button", lambda process, hearts: (self.desktop.move_pointer(PRIMARY[0] + 320, 240),
                                                        self.desktop.click(1))),
            ("a close request", lambda process, hearts: self.desktop.close_request(hearts)),
        ]
        if not self.wine:
            cases += [("signal %s" % number.name, lambda process, hearts, number=number: process.send_signal(number))
                      for number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP)]
        return cases

    def test_the_video_mode_in_force_stays(self):
        self.offer_fast_mode()
        before = self.primary_mode()
        self.assertEqual(before[0], "640x480", "the test's starting mode")
        for name, end in self.endings():
            with self.subTest(name):
                process, hearts, cover = self.start_screensaver()
                try:
                    self.assertEqual(self.primary_mode(), before, "the mode while it runs")
                    end(process, hearts)
                    self.assert_ends_with_zero(process, name)
                finally:
                    stop(process)  # the next case starts on a desktop without it
                time.sleep(0.5)
                self.assertEqual(self.primary_mode(), before, "the mode after it ended by %s" % name)

    # -- the focus -------------------------------------------------------------------
    def open_other_program_window(self):
        """Another program's plain window over the primary head: its id."""
        window = self.desktop.start([os.path.join(harness.LINUX_BIN, "x11_probe"), "window", OTHER_PROGRAM_TITLE,
                                     "100", "100", "200", "150"])
        self.addCleanup(stop, window)
        return int(window.stdout.readline())

    def start_window_manager(self):
        if shutil.which("openbox") is None:
            self.fail("openbox is missing (scripts/setup installs it)")
        manager = subprocess.Popen(["openbox", "--sm-disable"], env=self.desktop.env(), stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        self.addCleanup(stop, manager)
        deadline = time.monotonic() + 30
        while "window id" not in self.desktop.run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK", check=False).stdout:
            self.assertIsNone(manager.poll(), "openbox ended")
            self.assertLess(time.monotonic(), deadline, "openbox did not start within 30 s")
            time.sleep(0.2)

    def start_focused_screensaver(self):
        process, hearts, cover = self.start_screensaver()
        time.sleep(1)
        if process.poll() is not None:
            self.fail("the screensaver ended by itself (code %s); standard error: %r"
                      % (process.returncode, process.stderr.read()))
        return process, hearts, cover

    def test_another_programs_window_taking_the_focus_ends_with_zero(self):
        process, hearts, cover = self.start_focused_screensaver()
        if self.wine and self.focus_owner() not in (hearts, cover):
            # Measured: Wine 8 without a window manager never gives its
            # windows the X focus (it stays PointerRoot), so no window of ours
            # can lose it; with one it does (the window-manager case below).
            self.skipTest("Wine without a window manager leaves the X focus at PointerRoot")
        other = self.open_other_program_window()
        self.desktop.xdotool("windowfocus", "--sync", str(other))
        self.assert_ends_with_zero(process, "another program's window took the focus")

    def test_with_a_window_manager_another_window_activated_ends_with_zero(self):
        self.start_window_manager()
        process, hearts, cover = self.start_focused_screensaver()
        other = self.open_other_program_window()
        self.desktop.xdotool("windowactivate", "--sync", str(other), check=False)
        self.assert_ends_with_zero(process, "the window manager activated another window")

    def test_the_focus_moving_to_a_cover_does_not_end_it(self):
        process, hearts, cover = self.start_focused_screensaver()
        self.desktop.xdotool("windowfocus", "--sync", str(cover))
        time.sleep(2)
        self.assertIsNone(process.poll(), "the focus moving to our own cover ended the screensaver")
        self.desktop.key(cover, "a")
        self.assert_ends_with_zero(process, "a key sent to the cover")
