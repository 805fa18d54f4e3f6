"""What both programs must do on two monitors in full screen:
hearts on the primary head, black on the other, the hearts' window kept
viewable, not iconified and focused, and a cover that ends the screensaver
with 0 on a click, a key, Escape or a close request; a head that goes away
takes its cover with it, and one that comes back gets a new one. With no
head at all, the window fails to open and says so, with exit code 0.

The two heads are Xorg with the dummy driver (tests/support/xorg.py), the
desktop under them painted white. A mixin says how to start a program
(`start`, programs.py)."""
import os
import subprocess
import sys
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
import harness  # noqa: E402
import xorg  # noqa: E402
from harness import Desktop, SCREENSAVER_TITLE, stop, wait_exit  # noqa: E402
from picture_checks import assert_hearts_on_black, red_fraction  # noqa: E402

COVER_TITLE = SCREENSAVER_TITLE + " cover"
PRIMARY, OTHER = xorg.HEADS
TIMEOUT = 120  # safety nets, not speed bounds


def crop(rgb, head):
    x, y, width, height = head
    return rgb[y:y + height, x:x + width]


def black_fraction(rgb):
    return float((rgb.max(axis=-1) <= 8).mean())


class TwoHeadsTestCase(unittest.TestCase):
    """One two-head server for the whole class; each test starts its own
    screensaver. A mixin of programs.py says how to start one."""

    @classmethod
    def setUpClass(cls):
        reason = xorg.cannot_start()
        if reason:
            raise unittest.SkipTest(reason)
        cls.desktop = Desktop(server=xorg.Xorg()).__enter__()
        cls.addClassCleanup(cls.desktop.__exit__, None, None, None)
        cls.desktop.run("xsetroot", "-solid", "white")

    def setUp(self):
        self.restore_other_head()

    # -- to be given by the subclass ------------------------------------------------
    def start(self, *args):
        raise NotImplementedError

    def run_to_the_end(self, *args):
        """Runs the program to its end: ([(caption, text) of each message], exit code)."""
        raise NotImplementedError

    # -- the heads -------------------------------------------------------------------
    def xrandr(self, *args):
        self.desktop.run("xrandr", *args)

    def other_head_off(self):
        self.xrandr("--output", "DUMMY1", "--off")

    def restore_other_head(self):
        """Both heads as the configuration has them (a test may have switched one off)."""
        for output in ("DUMMY0", "DUMMY1"):
            self.desktop.run("xrandr", "--addmode", output, "640x480", check=False)  # already there: fine
        self.xrandr("--output", "DUMMY0", "--mode", "640x480", "--pos", "0x0", "--primary")
        self.xrandr("--output", "DUMMY1", "--mode", "640x480", "--pos", "640x0")

    # -- the windows -----------------------------------------------------------------
    def viewable_windows(self, name):
        return [w for w in self.desktop.windows_named(name) if self.desktop.is_viewable(w)]

    def wait_for(self, what, condition, process, timeout=TIMEOUT):
        deadline = time.monotonic() + timeout
        while True:
            value = condition()
            if value:
                return value
            if process.poll() is not None:
                self.fail("the screensaver ended (code %s) while waiting for %s; standard error: %r"
                          % (process.returncode, what, process.stderr.read()))
            if time.monotonic() > deadline:
                self.fail("no %s within %d s" % (what, timeout))
            time.sleep(0.3)

    def start_screensaver(self):
        """Starts "/s": (process, hearts' window, cover window), once hearts show."""
        process = self.start("/s")
        self.addCleanup(stop, process)
        hearts = self.desktop.wait_for_window(SCREENSAVER_TITLE, timeout=TIMEOUT, process=process)
        covers = self.wait_for("cover window", lambda: self.viewable_windows(COVER_TITLE), process)
        self.assertEqual(len(covers), 1, "one cover for one other head")
        self.wait_for("hearts on the primary head",
                      lambda: red_fraction(crop(self.desktop.screenshot(), PRIMARY)) > 0.01, process)
        time.sleep(0.5)  # the covers select their input a moment after they show
        return process, hearts, covers[0]

    def assert_hearts_window_kept(self, hearts):
        self.assertTrue(self.desktop.is_viewable(hearts), "the hearts' window is no longer viewable")
        probe = os.path.join(harness.LINUX_BIN, "x11_probe")
        self.assertNotEqual(self.desktop.run(probe, "iconic", str(hearts), check=False).returncode, 0,
                            "the hearts' window is iconified (WM_STATE IconicState)")
        self.assertEqual(self.desktop.geometry(hearts), PRIMARY)

    def focus_owner(self):
        return int(self.desktop.run(os.path.join(harness.LINUX_BIN, "x11_probe"), "focus").stdout)

    def assert_ends_with_zero(self, process, action):
        code = wait_exit(process, 60)
        self.assertIsNotNone(code, "the screensaver still runs 60 s after %s" % action)
        self.assertEqual(code, 0, "exit code after %s; standard error: %r" % (action, process.stderr.read()))



class CoversTestCase(TwoHeadsTestCase):
    def test_hearts_on_the_primary_head_and_black_on_the_other(self):
        process, hearts, cover = self.start_screensaver()
        self.assertEqual(self.desktop.geometry(cover), OTHER)
        picture = self.desktop.screenshot()
        assert_hearts_on_black(self, crop(picture, PRIMARY), "on the primary head")
        self.assertEqual(black_fraction(crop(picture, OTHER)), 1.0, "the other head is not all black")
        self.assert_hearts_window_kept(hearts)
        # Without a window manager the focus stays where the one-head start
        # leaves it: on the hearts' window, or PointerRoot (0) when GLFW's
        # focus request came before the window was viewable. Never a cover.
        focus = self.focus_owner()
        self.assertNotEqual(focus, cover, "the cover took the focus")
        self.assertIn(focus, (hearts, 0), "the focus went elsewhere")
        # The pointer is hidden over the cover as over the hearts.
        self.assertTrue(self.desktop.cursor_at(OTHER[0] + 100, 100).endswith("hidden"))
        self.assertTrue(self.desktop.cursor_at(PRIMARY[0] + 100, 100).endswith("hidden"))
        # The hearts still move a while later, the other head still black.
        time.sleep(2)
        later = self.desktop.screenshot()
        self.assertGreater(red_fraction(crop(later, PRIMARY)), 0.01)
        self.assertGreater(float(abs(later.astype(int) - picture.astype(int)).mean()), 0.05,
                           "the hearts stand still")
        self.assertEqual(black_fraction(crop(later, OTHER)), 1.0)
        self.assert_hearts_window_kept(hearts)
        self.assertIsNone(process.poll())

    def test_click_on_the_other_head_ends_with_zero(self):
        process, hearts, cover = self.start_screensaver()
        self.desktop.move_pointer(OTHER[0] + 320, 240)
        self.assertIsNone(process.poll(), "moving the mouse onto the cover ended the screensaver")
        self.desktop.click(1)
        self.assert_ends_with_zero(process, "a click on the other head")

    def test_key_to_the_cover_ends_with_zero(self):
        process, hearts, cover = self.start_screensaver()
        self.desktop.key(cover, "a")
        self.assert_ends_with_zero(process, "a key sent to the cover")

    def test_escape_to_the_cover_ends_with_zero(self):
        process, hearts, cover = self.start_screensaver()
        self.desktop.key(cover, "Escape")
        self.assert_ends_with_zero(process, "Escape sent to the cover")

    def test_close_request_to_the_cover_ends_with_zero(self):
        process, hearts, cover = self.start_screensaver()
        self.desktop.close_request(cover)
        self.assert_ends_with_zero(process, "a close request to the cover")

    def test_a_head_that_goes_takes_its_cover_and_one_that_comes_gets_one(self):
        process, hearts, cover = self.start_screensaver()
        self.other_head_off()
        self.wait_for("cover gone with its head", lambda: not self.viewable_windows(COVER_TITLE), process)
        time.sleep(1)
        self.assertIsNone(process.poll(), "the screensaver ended when a head went")
        self.assert_hearts_window_kept(hearts)
        self.assertGreater(red_fraction(crop(self.desktop.screenshot(), PRIMARY)), 0.01)

        self.restore_other_head()
        covers = self.wait_for("cover on the head that came back", lambda: self.viewable_windows(COVER_TITLE),
                               process)
        self.assertEqual(len(covers), 1)
        self.assertEqual(self.desktop.geometry(covers[0]), OTHER)
        self.wait_for("black on the head that came back",
                      lambda: black_fraction(crop(self.desktop.screenshot(), OTHER)) == 1.0, process, timeout=30)
        self.assert_hearts_window_kept(hearts)
        time.sleep(0.5)
        self.desktop.key(covers[0], "a")
        self.assert_ends_with_zero(process, "a key sent to the new cover")

    # What the hearts' own head going away does. GLFW on X11 knows a monitor
    # by its RandR output, so DUMMY0 is gone and the screensaver ends with 0.
    # Wine names its monitors by place instead: the head that is left becomes
    # the primary \\.\DISPLAY1 (measured), so to Corvelle.scr it is the
    # *other* monitor that went, and the hearts stay on the one that is left.
    hearts_head_going_ends = True

    def test_the_hearts_head_going_leaves_nothing_stale(self):
        process, hearts, cover = self.start_screensaver()
        self.xrandr("--output", "DUMMY0", "--off")  # xrandr moves DUMMY1 to (0,0)
        if self.hearts_head_going_ends:
            self.assert_ends_with_zero(process, "the hearts' head went")
            return
        self.wait_for("cover gone", lambda: not self.viewable_windows(COVER_TITLE), process)
        time.sleep(1)
        self.assertIsNone(process.poll())
        self.assert_hearts_window_kept(hearts)
        self.wait_for("hearts on the head that is left",
                      lambda: red_fraction(crop(self.desktop.screenshot(), PRIMARY)) > 0.01, process, timeout=30)
        self.desktop.key(hearts, "a")
        self.assert_ends_with_zero(process, "a key sent to the hearts' window")

    def test_one_head_makes_no_cover(self):
        self.other_head_off()
        process = self.start("/s")
        self.addCleanup(stop, process)
        hearts = self.desktop.wait_for_window(SCREENSAVER_TITLE, timeout=TIMEOUT, process=process)
        self.wait_for("hearts", lambda: red_fraction(crop(self.desktop.screenshot(), PRIMARY)) > 0.01, process)
        self.assertEqual(self.desktop.windows_named(COVER_TITLE), [])
        self.assertEqual(self.desktop.geometry(hearts), PRIMARY)
        self.desktop.key(hearts, "a")
        self.assert_ends_with_zero(process, "a key sent to the hearts' window")

    # With every head switched off GLFW knows no monitor at all. Full screen
    # asked for the null primary monitor's video mode and crashed (SIGSEGV);
    # now the window cannot open, which is said as any such failure is.
    def test_no_head_at_all_is_a_failure_to_open_the_window(self):
        self.other_head_off()
        self.xrandr("--output", "DUMMY0", "--off")
        messages, code = self.run_to_the_end("/s")
        self.assertEqual(code, 0, messages)
        self.assertIn(("Debug", "Failed to open window"), messages)

    # -- heads over the hearts' own, heads that move -----------------------------------
    def mirror_other_head(self):
        self.xrandr("--output", "DUMMY1", "--same-as", "DUMMY0")

    def other_head_off_and_on(self):
        self.other_head_off()
        self.xrandr("--output", "DUMMY1", "--auto")  # lands at +0+0, over the primary

    def assert_hearts_in_sight(self, process, hearts):
        """Hearts on the primary's area, and no cover anywhere over it."""
        self.wait_for("the cover over the hearts' head to go", lambda: not self.viewable_windows(COVER_TITLE), process,
                      timeout=30)
        self.wait_for("hearts on the primary's area",
                      lambda: red_fraction(crop(self.desktop.screenshot(), PRIMARY)) > 0.01, process)
        time.sleep(1)
        self.assertGreater(red_fraction(crop(self.desktop.screenshot(), PRIMARY)), 0.01, "the hearts went out of sight")
        self.assertEqual(self.viewable_windows(COVER_TITLE), [], "a cover over the hearts' head")
        self.assertIsNone(process.poll())
        self.desktop.key(hearts, "a")
        self.assert_ends_with_zero(process, "a key sent to the hearts' window")

    def test_a_head_over_the_hearts_head_gets_no_cover(self):
        # A cover over a monitor that shows the primary's area hid the hearts
        # on both. (name, what puts the other head over the primary, before the start)
        cases = [
            ("mirrored before the start", self.mirror_other_head, True),
            ("off then on before the start", self.other_head_off_and_on, True),
            ("mirrored while it runs", self.mirror_other_head, False),
        ]
        for name, overlay, before in cases:
            with self.subTest(name):
                self.restore_other_head()
                if before:
                    overlay()
                    process = self.start("/s")
                    self.addCleanup(stop, process)
                    hearts = self.desktop.wait_for_window(SCREENSAVER_TITLE, timeout=TIMEOUT, process=process)
                else:
                    process, hearts, cover = self.start_screensaver()
                    overlay()
                try:
                    self.assert_hearts_in_sight(process, hearts)
                finally:
                    stop(process)  # the next case starts on a desktop without it

    def add_small_mode(self, output):
        self.desktop.run("xrandr", "--newmode", "320x240_corvelle", "12.59", "320", "336", "384", "400",
                         "240", "245", "246", "262", check=False)  # already there: fine
        self.desktop.run("xrandr", "--addmode", output, "320x240_corvelle", check=False)

    def test_a_head_that_moves_or_resizes_keeps_its_cover(self):
        process, hearts, cover = self.start_screensaver()
        self.add_small_mode("DUMMY1")
        # (what changes, xrandr's arguments, the head's place afterwards)
        steps = [
            ("resized", ["--output", "DUMMY1", "--mode", "320x240_corvelle", "--pos", "640x0"], (640, 0, 320, 240)),
            ("moved", ["--output", "DUMMY1", "--pos", "960x240"], (960, 240, 320, 240)),
        ]
        for what, arguments, head in steps:
            with self.subTest(what):
                self.xrandr(*arguments)
                self.wait_for("cover on the %s head" % what,
                              lambda: [w for w in self.viewable_windows(COVER_TITLE)
                                       if self.desktop.geometry(w) == head], process, timeout=30)
                self.wait_for("black on the %s head" % what,
                              lambda: black_fraction(crop(self.desktop.screenshot(), head)) == 1.0, process,
                              timeout=30)
                self.assertEqual(len(self.viewable_windows(COVER_TITLE)), 1, "a stale cover stays")
                self.assert_hearts_window_kept(hearts)
        self.desktop.key(self.viewable_windows(COVER_TITLE)[0], "a")
        self.assert_ends_with_zero(process, "a key sent to the moved cover")

    def test_click_on_a_cover_just_after_it_shows_ends_with_zero(self):
        process = self.start("/s")
        self.addCleanup(stop, process)
        self.desktop.move_pointer(OTHER[0] + 320, 240)
        deadline = time.monotonic() + TIMEOUT
        while not self.viewable_windows(COVER_TITLE):
            self.assertIsNone(process.poll(), "the screensaver ended before its cover showed")
            self.assertLess(time.monotonic(), deadline, "no cover within %d s" % TIMEOUT)
            time.sleep(0.01)
        time.sleep(0.05)
        self.desktop.click(1)
        self.assert_ends_with_zero(process, "a click on the cover 50 ms after it showed")
