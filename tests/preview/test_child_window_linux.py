"""The child window of our own that the screensaver draws in, inside a
daemon's window: opaque under a compositor whatever the daemon's window is,
and never larger than GL and the X connection can draw."""
import os
import re
import signal
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
import harness  # noqa: E402
from harness import Desktop, linux_program, stop, wait_exit  # noqa: E402
from picture_checks import assert_hearts_on_black, red_fraction  # noqa: E402
import test_preview_linux as preview  # noqa: E402
from test_preview_linux import HOST_BLUE, PREVIEW, FakeHost, count_colour, picture, region  # noqa: E402

CHILD_TIMEOUT = 120
LIVE_SECONDS = 10


class ChildWindowTestCase(preview.PreviewTestCase):
    def start_saver(self, window):
        process = self.desktop.start([linux_program(), "--window-id", hex(window)])
        self.addCleanup(preview.close_pipes, process)
        self.addCleanup(stop, process)
        return process

    def our_child(self, window, process):
        """(id, width, height) of the child window inside `window`, once it has
        taken its size (it is made 1 x 1 while GL sets up)."""
        deadline = time.monotonic() + CHILD_TIMEOUT
        while True:
            tree = self.desktop.run("xwininfo", "-children", "-id", str(window), check=False).stdout
            found = re.search(r"^\s+(0x[0-9a-f]+) .*\s(\d+)x(\d+)\+0\+0\s", tree, re.MULTILINE)
            if found and (found.group(2), found.group(3)) != ("1", "1"):
                return int(found.group(1), 16), int(found.group(2)), int(found.group(3))
            if process.poll() is not None:
                self.fail("the screensaver ended (code %s) before it made its child: %s"
                          % (process.returncode, process.stderr.read()))
            self.assertLess(time.monotonic(), deadline, "no child window within %d s" % CHILD_TIMEOUT)
            time.sleep(0.2)


class CompositorTest(ChildWindowTestCase):
    """A daemon's window of a 32-bit visual with alpha, under xcompmgr: the
    shader's alpha used to reach the screen, and 81 % of the window showed
    what lay beneath instead of black around the hearts."""

    def setUp(self):
        harness.require_file(self, linux_program())
        harness.require_file(self, linux_program("fake_host_x11"))
        self.desktop = Desktop(*preview.SCREEN, server_args=("+extension", "Composite")).__enter__()
        self.addCleanup(self.desktop.__exit__, None, None, None)
        compositor = self.desktop.start(["xcompmgr"])
        self.addCleanup(preview.close_pipes, compositor)
        self.addCleanup(stop, compositor)

    def test_black_around_the_hearts_not_what_lies_beneath(self):
        host = FakeHost(self.desktop, argb=True)
        self.addCleanup(host.close)
        # The compositor works: the empty 32-bit window shows the host's blue beneath.
        area = lambda image: region(image, *PREVIEW)
        self.wait_for_screenshot(host.process, lambda image: count_colour(area(image), HOST_BLUE) == len(area(image)),
                                 "the compositor showed what lies beneath the transparent window")
        process = self.start_saver(host.preview)
        image = self.wait_for_screenshot(process, lambda image: red_fraction(picture(image, *PREVIEW)) > 0.01,
                                         "hearts appeared in the 32-bit window")
        image = self.desktop.screenshot()
        self.assertEqual(count_colour(area(image), HOST_BLUE), 0, "what lies beneath shows through")
        assert_hearts_on_black(self, picture(image, *PREVIEW), "in the 32-bit window under a compositor")
        process.send_signal(signal.SIGTERM)
        self.assertEqual(self.assertEndsWithZero(process), "")


class HugeWindowTest(ChildWindowTestCase):
    """A 32767 x 32767 daemon window used to abort in libxcb on the first
    buffer swap (exit 134). Our child takes the largest size that GL can draw
    (GL_MAX_VIEWPORT_DIMS, 16384 on Mesa's llvmpipe) at the window's top left;
    the screensaver draws and ends cleanly."""

    def viewport_limit(self):
        info = self.desktop.run("glxinfo", "-l").stdout
        found = re.search(r"GL_MAX_VIEWPORT_DIMS = (\d+), (\d+)", info)
        self.assertIsNotNone(found, "glxinfo -l names no GL_MAX_VIEWPORT_DIMS")
        return int(found.group(1)), int(found.group(2))

    def test_huge_window_is_drawn_up_to_what_gl_can_and_ends_cleanly(self):
        most_width, most_height = self.viewport_limit()
        for width, height in ((32767, 64), (64, 32767), (32767, 32767)):
            with self.subTest(size="%dx%d" % (width, height)):
                host = FakeHost(self.desktop, preview=(0, 0, width, height))
                self.addCleanup(host.close)
                process = self.start_saver(host.preview)
                child, child_width, child_height = self.our_child(host.preview, process)
                self.assertEqual((child_width, child_height), (min(width, most_width), min(height, most_height)))
                # It draws (a frame of 16384 x 16384 pixels takes seconds on
                # llvmpipe; the abort came with the first buffer swap) and
                # stays up until it is told to end.
                if wait_exit(process, LIVE_SECONDS) is not None:
                    self.fail("it ended by itself: code %s, %s" % (process.returncode, process.stderr.read()))
                process.send_signal(signal.SIGTERM)
                self.assertEqual(self.assertEndsWithZero(process), "")
                host.close()


if __name__ == "__main__":
    harness.main()
